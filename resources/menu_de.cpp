// German menu bar (menu 100); while missing, the English menu is used.
#include "resources/tables.h"

std::span<const MenuResource> MenusGerman() { return {}; }
