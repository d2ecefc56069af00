// German dialog templates; a template missing here is taken from the English table.
#include "resources/tables.h"

std::span<const DialogResource> DialogsGerman() { return {}; }
