#pragma once

// The processor time this process has used, user and system together, in milliseconds. Tests that show
// a piece of work is bounded measure it in a child process with this, not with the clock: a busy
// machine stretches the wall time of the same work, never its processor time.
long ProcessCpuMilliseconds();
