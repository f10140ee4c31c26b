#pragma once

class LayoutHost;
class wxWindow;

// The toolbar's save and open commands for the settings file. Their file choosers and messages go
// through platform/Prompts.

// Asks for a file ("quillonsettings.xml" offered) and writes LayoutSettings into it; tells the user
// that it worked, or why not. Changes nothing in the program.
void SaveSettingsCommand(wxWindow* parent);

// Asks for a settings file, starting in the working directory with "quillonsettings.xml" offered, and
// applies it: the design follows a change of unit, the layout goes through the shared sheet rule
// (host.RecalcLayout) and the canvas repaints. An export folder from the file is taken only when it is
// an existing folder (an empty one means the working directory); otherwise the current folder stays
// and the user is told. A file that can't be used changes nothing and the user is told why. Returns
// true when settings were applied, so that the caller can show them in an open sheet panel.
bool OpenSettingsCommand(wxWindow* parent, LayoutHost& host);
