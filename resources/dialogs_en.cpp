// English dialog templates.
#include "resources/tables.h"

std::span<const DialogResource> DialogsEnglish() { return {}; }
