// German string table, numbered relative to the German language base; a number missing here
// is taken from the English table.
#include "resources/tables.h"

std::span<const StringResource> StringsGerman() { return {}; }
