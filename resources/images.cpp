// The toolbar sheet (bitmap 100) and the program icon (icon 100), generated as byte arrays.
#include "resources/tables.h"

const BinaryResource ToolbarBitmapResource = {RES_TOOLBAR_BITMAP, nullptr, 0};
const BinaryResource MainIconResource = {RES_ICON_MAIN, nullptr, 0};
