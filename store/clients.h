// What the store and the undo log report to the layers above them. They never include
// those layers: each layer fills in its entries from a static initializer in the file that
// owns the state concerned, so an entry is set whenever its owner is linked in. A program
// of the store alone (tests/storeonly) leaves them null, and the store then calls nothing.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"

// One row start of the display: the row's first position and its cached absolute offset.
using RowStartVisit = void (*)(TextPos &start, DWORD &startIndex, void *context);

struct StoreClients {
  void (*visitRowStarts)(RowStartVisit visit, void *context); // the display's rows 0..RowCount, in order
  bool (*rowStartsBefore)(DWORD abs); // every row start visitRowStarts gives has a cached offset below abs
  void (*rowsReset)();                // the text is new: the rows and line numbers start afresh
  void (*selectionReset)();           // the text is new: nothing is selected
  void (*showMessage)(int id);        // an error message (IDS_) in the status line
  int (*loadString)(int id, char *buffer, int size); // a string (IDS_) of the language in use; its length
  HWND (*boxOwner)();                                // the window the store's message boxes belong to
  bool (*pagingDisabled)();                          // the session is ending: no page file, no reload boxes
  const char *(*pageFileFolder)();                   // the folder asked for the page file (null: none)
  void (*undoAvailable)(bool available);             // the undo log holds a record, or none (toolbar)
  bool (*viewOnly)();                                // nothing may change the text: no undo steps start
};
extern StoreClients StoreClient; // all null until the layers above fill them in

// Calls f(TextPos &start, DWORD &startIndex) for every row start the display holds.
template <class F> void ForEachRowStart(F f) {
  if (StoreClient.visitRowStarts == nullptr) return;
  StoreClient.visitRowStarts(
      [](TextPos &start, DWORD &index, void *context) { (*static_cast<F *>(context))(start, index); }, &f);
}

// True when every row start of the display lies before abs by its cached offset: an edit at
// abs (or after it) moves none of them, so the visit of the rows can be left out. An edit
// behind the screen (most of a substitution over a long text) then costs nothing here.
inline bool RowStartsBefore(DWORD abs) {
  return StoreClient.rowStartsBefore != nullptr && StoreClient.rowStartsBefore(abs);
}

// The store's message boxes: owned by the boxOwner window (none without one).
inline HWND StoreBoxOwner() { return StoreClient.boxOwner ? StoreClient.boxOwner() : HWND(); }
inline bool StorePagingDisabled() { return StoreClient.pagingDisabled && StoreClient.pagingDisabled(); }
