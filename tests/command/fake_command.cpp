// TEMPORARY stand-in for the special-key and mouse entry points, until they land. Test code only:
// each does nothing and reports failure.
#include "command/specialkeys.h"

void DestroyFieldTip() {}
