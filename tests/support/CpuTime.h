#pragma once

// The processor time this process and the children it has waited for have used, user and system
// together, in milliseconds: work a piece of code hands to a program of its own counts as its work. Tests
// that show a piece of work is bounded measure it in a child process with this, not with the clock: a busy
// machine stretches the wall time of the same work, never its processor time.
long ProcessCpuMilliseconds();
