// The clipboard: copy, cut and paste of the selection, and copying the status line's
// message field. Text that holds NUL bytes is kept exactly: the block carries the bytes
// after the first NUL behind a marker that our instances read back, while other programs
// see the text up to the NUL.
#pragma once

#include "platform/types.h"

int CopySelection();  // copies the selection; 1 on success
int CutSelection();   // copies, then deletes the selection; 1 on success
int PasteClipboard(); // inserts the clipboard text at the cursor, replacing the selection
// The PRIMARY selection of X: the selection is offered there once it settles (the main
// loop calls this when its queue is empty), and a middle click pastes from it.
void OfferPrimarySelection();
int PastePrimarySelection();      // inserts its text at the cursor as one undo step; 1 on success
int CopyStatusField(int command); // 910 the message field, 911 the file name in it; 0 otherwise
