// TEMPORARY stand-in for the clipboard operations of the shell, until they land. Test code
// only: each does nothing and reports failure.
#include "shell/clipboard.h"

int CopySelection() { return 0; }
int CopyStatusField(int) { return 0; }
int CutSelection() { return 0; }
int PasteClipboard() { return 0; }
