// TEMPORARY stand-in for the command-line window and the tags of the ex commands, until they land. Test code only:
// each does nothing and reports failure.
#include "excmd/cmdline.h"
#include "excmd/tags.h"

void CloseCommandLine(int a0) {

  (void)a0;
}
HWND CommandLineWindow{};
void DestroyCompletionMenu() {

}
void OpenCommandLine(int a0) {

  (void)a0;
}
int TagBack(int a0) {
  return {};
  (void)a0;
}
int TagJump(const char *a0, int a1) {
  return {};
  (void)a0;
  (void)a1;
}
int TagJumpAtCursor() {
  return {};
}
void TakeCompletion(int a0) {

  (void)a0;
}
bool FilterCommandLineMessage(MSG *) { return false; }
