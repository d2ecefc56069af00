// Resources of the program: string tables, menus, dialog templates, the toolbar bitmap and
// the icon, and the functions that find them by number.
//
// Numbering. Strings, menus and dialogs are a three-digit number plus a language base
// (English 9000, German 7000, Spanish 10000, French 12000): string 9402 is the English text of
// DOS error 2, menu 7100 the German menu bar, dialog 12306 the French search dialog. Each kind
// has its own number space, so string 9313 and dialog 9313 are unrelated. The bitmap and the
// icon are numbered 100 without a base.
//
// Sources. resources/ holds one file per language and kind (strings_en.cpp, menu_de.cpp,
// dialogs_fr.cpp, ...), each a constexpr table of the records below with texts written in
// UTF-8 and numbered relative to the base. On first use every text is converted once to code
// page 1252; the records handed out by the Find functions point to the converted copies and
// stay valid until the process ends. A character 1252 cannot hold becomes "?" and is listed
// by ResourceConversionFaults (the resource tests require that list to be empty).
//
// Fallback. A string, menu or dialog that a non-English table lacks is taken from the
// English table under the same relative number, so a partly translated language still gives
// a complete program. A number English lacks as well is absent: LoadString returns 0.
//
// Menus are a flat list of items in display order; each item has a nesting level (0 for the
// popups of the menu bar, 1 for their items, 2 for the items of a nested popup, ...). An item
// with RMF_POPUP owns the items of deeper level that follow it.
//
// Dialogs give caption, style, position and size in dialog units, the font, and the controls
// in tab order, each with its class name, id, text, style bits and rectangle in dialog units.
// The style bits are the WS_, DS_, BS_, ES_, SS_, LBS_ and CBS_ values of platform/user.h.
#pragma once

#include "platform/types.h"

#include <cstddef>
#include <string>
#include <vector>

// Language bases added to the three-digit numbers of strings, menus and dialogs.
constexpr UINT LANG_BASE_GERMAN = 7000;   // German
constexpr UINT LANG_BASE_ENGLISH = 9000;  // English, the fallback of the others
constexpr UINT LANG_BASE_SPANISH = 10000; // Spanish
constexpr UINT LANG_BASE_FRENCH = 12000;  // French
constexpr UINT LANG_COUNT = 4;            // languages with resources
constexpr UINT LANG_SPAN = 1000;          // numbers 0 to 999 belong to a base

constexpr UINT RES_MENU_MAIN = 100;      // the menu bar (plus the base)
constexpr UINT RES_TOOLBAR_BITMAP = 100; // the toolbar sheet (no base)
constexpr UINT RES_ICON_MAIN = 100;      // the program icon (no base)

// Menu item flags of the resource records (the editor owns the MF_ prefix).
constexpr WORD RMF_POPUP = 0x0001;        // opens the items of the next deeper level
constexpr WORD RMF_SEPARATOR = 0x0002;    // a separator line, no id and no text
constexpr WORD RMF_CHECKED = 0x0004;      // initially checked
constexpr WORD RMF_GRAYED = 0x0008;       // initially disabled and grayed
constexpr WORD RMF_MENUBARBREAK = 0x0010; // starts a new column, with a dividing line

// The id of a control that has none (labels, frames); never looked up.
constexpr WORD RES_NO_ID = 0xFFFF;

// One string of a language table.
struct StringResource {
  WORD id;          // number relative to the language base (102 ... 913)
  const char *text; // UTF-8 in the sources, code page 1252 once found
};

// One menu item.
struct MenuItemResource {
  BYTE level;       // nesting: 0 menu-bar popups, 1 their items, ...
  WORD flags;       // RMF_ bits
  WORD id;          // command id (0 for popups and separators)
  const char *text; // with "&" mnemonic and "\t" shortcut text; "" for separators
};

// One menu.
struct MenuResource {
  UINT id;                       // number relative to the base in the sources, absolute once found
  const MenuItemResource *items; // items in display order
  std::size_t count;             // number of items
};

// One control of a dialog template.
struct DialogControlResource {
  const char
      *className;   // "Button", "Edit", "Static", "ListBox", "ComboBox", "ScrollBar" or a registered class
  WORD id;          // control id, RES_NO_ID for none
  const char *text; // window text ("" for none)
  DWORD style;      // WS_ and class style bits
  short x, y;       // top left in dialog units
  short cx, cy;     // size in dialog units
};

// One dialog template.
struct DialogResource {
  UINT id;                               // number relative to the base in the sources, absolute once found
  DWORD style;                           // WS_ and DS_ bits of the dialog window
  short x, y;                            // position in dialog units (relative to the owner)
  short cx, cy;                          // size of the client area in dialog units
  const char *caption;                   // caption ("" for none)
  const char *fontName;                  // face of the dialog font
  WORD pointSize;                        // its size in points
  const DialogControlResource *controls; // controls in tab order
  std::size_t count;                     // number of controls
};

// A raw binary resource (bitmap or icon).
struct BinaryResource {
  UINT id;           // number (no language base)
  const BYTE *bytes; // the resource bytes
  std::size_t size;  // their count
};
// The bitmap is a device-independent bitmap as stored in a resource: the 40-byte
// BITMAPINFOHEADER, the colour table (4 bytes B, G, R, 0 per colour), then the rows bottom up,
// each padded to 4 bytes. The icon is one icon image: the same header with biHeight twice the
// image height, the colour table, the colour rows bottom up, then the 1-bit AND mask rows
// bottom up (1 = transparent), each padded to 4 bytes.

// One language's tables (defined in resources/).
struct LanguageResources {
  UINT base;                     // language base
  const StringResource *strings; // its strings
  std::size_t stringCount;       // their number
  const MenuResource *menus;     // its menus
  std::size_t menuCount;         // their number
  const DialogResource *dialogs; // its dialog templates
  std::size_t dialogCount;       // their number
};

// A text of the sources that code page 1252 cannot hold.
struct ResourceConversionFault {
  UINT base;         // language base of the table
  std::string where; // "string 123", "menu 100 item 4", "dialog 306 control 1013"
};

// Loads string `id` (absolute number) into buffer: at most size - 1 bytes and a NUL. Returns
// the length copied, 0 when the string does not exist (buffer then holds "" if size > 0).
int LoadString(HINSTANCE hInstance, UINT id, LPSTR buffer, int size);

// The 1252 text of string `id` (absolute number), or nullptr when absent.
const char *FindStringResource(UINT id);

// The menu `id` (absolute number, e.g. 9100), or nullptr when absent.
const MenuResource *FindMenuTemplate(UINT id);

// The dialog template `id` (absolute number, e.g. 9306), or nullptr when absent.
const DialogResource *FindDialogTemplate(UINT id);

// The bitmap `id` (100), or nullptr when absent.
const BinaryResource *FindBitmapResource(UINT id);

// The icon `id` (100), or nullptr when absent.
const BinaryResource *FindIconResource(UINT id);

// The string `id` (absolute) exactly as the language's own table has it, without falling
// back to English; nullptr when that table lacks it. For tests and diagnostics.
const char *FindOwnStringResource(UINT id);

// The language tables (4), English first; texts still in UTF-8.
const LanguageResources *LanguageTables(std::size_t *count);

// The texts that did not convert to 1252 (empty when all did).
const std::vector<ResourceConversionFault> &ResourceConversionFaults();

// Converts a UTF-8 text to code page 1252; returns 0 (and "?" for each such character) when
// some character has no 1252 byte or the UTF-8 is malformed.
int Utf8ToAnsi(const char *utf8, std::string *ansi);
