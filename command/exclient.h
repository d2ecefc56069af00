// What the vi commands ask of the ex commands above them: running a line (":x" for ZZ,
// ":q!" for ZQ, ":e#" for Ctrl+^, ":s" for &), the tag stack (Ctrl+], Ctrl+T), opening the
// command line, and the window size a ":set" asked for. The ex commands register each
// function in ExClient from a static initializer of the file that holds it, so it is in
// place whenever that file is linked; a null entry does nothing.
#pragma once

struct ExClients {
  int (*execute)(char *text);         // ExecuteCommandLine (excmd/excmd.cpp)
  int (*tagJumpAtCursor)();           // Ctrl+]: the tag under the cursor (excmd/tags.cpp)
  int (*tagBack)(int go);             // Ctrl+T: back along the tag stack (excmd/tags.cpp)
  void (*openCommandLine)(int first); // the field with ":" "/" "?" or "!" (excmd/cmdline.cpp)
  void (*resizeToOptions)();          // the window size of "columns" and "lines" (excmd/window.cpp)
};
extern ExClients ExClient;

inline int ExecuteExLine(char *text) { return ExClient.execute ? ExClient.execute(text) : 0; }
inline void OpenExCommandLine(int first) {
  if (ExClient.openCommandLine) ExClient.openCommandLine(first);
}
