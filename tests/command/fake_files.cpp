// TEMPORARY stand-in for the file-list dialog, until they land. Test code only:
// each does nothing and reports failure.
#include "files/arglist.h"

void ShowFileList() {}
