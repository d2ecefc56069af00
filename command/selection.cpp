#include "command/selection.h"

#include "app/app.h"
#include "app/commandstate.h"
#include "display/screenrows.h"
#include "platform/user.h"
#include "store/clients.h"

TextPos SelectionStart = {nullptr, 0};
DWORD SelectionOffset = 0;
DWORD SelectionLength = 0;

void SetSelection(TextPos start, DWORD offset, DWORD length) {
  SelectionStart = start;
  SelectionOffset = offset;
  SelectionLength = length;
}

void MoveSelectionStart(TextPos start) { SelectionStart = start; }

void ClearSelection(int flags) {
  bool had = SelectionLength != 0;
  if (had && (flags & SEL_ERASE)) InvalidateSpan(SelectionStart, SelectionLength, SPAN_ERASE);
  SelectionLength = 0;
  if (flags & SEL_UPDATE_STATE) CommandStateChanged();
  if (had && (flags & SEL_UPDATE_WINDOW)) UpdateWindow(MainWindow);
}

void SelectAll() {
  SetSelection(TextPos{FirstPage, 0}, 0, TextLength());
  RedrawAll();
  CommandStateChanged();
}

namespace {

// A new text has nothing selected.
[[maybe_unused]] const bool SelectionRegistered = [] {
  StoreClient.selectionReset = [] { ClearSelection(SEL_QUIET); };
  return true;
}();

} // namespace
