// TEMPORARY stand-in for the clipboard, menu and toolbar operations of the shell, until they land. Test code only:
// each does nothing and reports failure.
#include "shell/clipboard.h"
#include "shell/menus.h"
#include "shell/toolbar.h"

HMENU ContextMenu{};
int CopySelection() {
  return {};
}
int CopyStatusField(int a0) {
  return {};
  (void)a0;
}
int CutSelection() {
  return {};
}
void InitMenuPopup(int a0, HMENU a1) {

  (void)a0;
  (void)a1;
}
int OpenRecentFile(int a0) {
  return {};
  (void)a0;
}
int PasteClipboard() {
  return {};
}
POINT RightClickPoint{};
void ShowContextMenu(HWND a0, int a1, int a2) {

  (void)a0;
  (void)a1;
  (void)a2;
}
void ShowStatusFieldMenu(POINT a0) {

  (void)a0;
}
void UpdateCommandState() {

}
void PaintToolbar(HDC, const RECT *) {}
