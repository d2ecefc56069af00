// The editor's state back to its start for in-process tests: each folder's own reset in
// turn, so a fixture does not set the globals one by one. A fixture then sets only what its
// tests assume beyond the start (a window, a threshold, an option that differs).
#pragma once

// Faults and scripted message boxes, the options, the character set, hexadecimal mode and
// the class table, the interpreter, the registers, the selection, the pattern and the
// substitution, the argument list, the undo log and an empty text.
void ResetEditorState();
