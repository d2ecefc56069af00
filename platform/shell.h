// SHELL: files dropped on a window. A window that accepts files gets WM_DROPFILES with an
// HDROP in wParam when files are dropped on it; the names come back as the system's bytes.
#pragma once

#include "platform/types.h"

void DragAcceptFiles(HWND hwnd, BOOL accept); // starts or stops accepting drops
UINT DragQueryFile(HDROP drop, UINT index, LPSTR buffer,
                   UINT size);                 // index 0xFFFF or -1: the count; else the
                                               // name's length without a buffer, or the
                                               // bytes copied (at most size-1, and a NUL)
BOOL DragQueryPoint(HDROP drop, POINT *point); // the drop point in client coordinates;
                                               // TRUE when it lies in the client area
void DragFinish(HDROP drop);                   // releases the drop's memory
