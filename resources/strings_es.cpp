// Spanish string table, numbered relative to the Spanish language base; a number missing here
// is taken from the English table.
#include "resources/tables.h"

std::span<const StringResource> StringsSpanish() { return {}; }
