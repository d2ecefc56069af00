// Layout of the thirteen dialog templates, shared by the four languages. Each dialog has a
// record of its texts (filled per language in dialogs_<language>.cpp) and a constexpr
// function that places the controls, in tab order, in dialog units. Sizes are chosen for the
// longest of the four translations.
//
// Conventions: every control is a visible child unless built with Hidden(); the first
// control of each group carries WS_GROUP; the focus sentinels CTL_SENTINEL_FIRST and
// CTL_SENTINEL_LAST of the settings frame and its pages are edits of size 0 x 0 that can
// take the focus but are never seen, and CTL_NO_DEFAULT is a push button of size 0 x 0.
#pragma once

#include "platform/user.h"
#include "resources/ids.h"

#include <array>
#include <cstddef>

namespace dlg {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr const char *kFont = "MS Sans Serif"; // the dialog font
constexpr WORD kPoints = 8;                    // its size
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD kModelessStyle = kModalStyle | WS_VISIBLE;
constexpr DWORD kPageStyle = WS_CHILD | DS_CONTROL | DS_SETFONT;

constexpr DialogControlResource Label(const char *text, short x, short y, short cx, WORD id = RES_NO_ID) {
  return {"Static", id, text, kChild | SS_LEFT, x, y, cx, 8};
}
constexpr DialogControlResource RightLabel(const char *text, short x, short y, short cx) {
  return {"Static", RES_NO_ID, text, kChild | SS_RIGHT, x, y, cx, 8};
}
constexpr DialogControlResource Push(WORD id, const char *text, short x, short y, short cx) {
  return {"Button", id, text, kChild | WS_TABSTOP | BS_PUSHBUTTON, x, y, cx, 14};
}
constexpr DialogControlResource DefPush(WORD id, const char *text, short x, short y, short cx) {
  return {"Button", id, text, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, x, y, cx, 14};
}
constexpr DialogControlResource Check(WORD id, const char *text, short x, short y, short cx) {
  return {"Button", id, text, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, x, y, cx, 10};
}
// A radio button; the first of its group gets WS_GROUP and the tab stop.
constexpr DialogControlResource Radio(WORD id, const char *text, short x, short y, short cx, bool first) {
  return {"Button", id, text, kChild | BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0),
          x,        y,  cx,   10};
}
constexpr DialogControlResource Edit(WORD id, short x, short y, short cx) {
  return {"Edit", id, "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, x, y, cx, 12};
}
constexpr DialogControlResource Group(const char *text, short x, short y, short cx, short cy,
                                      WORD id = RES_NO_ID) {
  return {"Button", id, text, kChild | BS_GROUPBOX, x, y, cx, cy};
}
// A focus sentinel: an edit that is never seen.
constexpr DialogControlResource Sentinel(WORD id) {
  return {"Edit", id, "", kChild | WS_TABSTOP, 0, 0, 0, 0};
}
constexpr DialogControlResource Hidden(DialogControlResource c) {
  c.style &= ~WS_VISIBLE;
  return c;
}
constexpr DialogControlResource Grouped(DialogControlResource c) {
  c.style |= WS_GROUP;
  return c;
}

template <std::size_t N>
constexpr DialogResource Dialog(UINT id, DWORD style, short x, short y, short cx, short cy,
                                const char *caption, const std::array<DialogControlResource, N> &controls) {
  return {id, style, x, y, cx, cy, caption, kFont, kPoints, controls.data(), N};
}

// ---- 300: the settings frame -------------------------------------------------------------
constexpr short kPageX = 7, kPageY = 20, kPageCx = 286, kPageCy = 172; // where the pages sit

struct SettingsTexts {
  const char *caption;   // dialog caption
  const char *permanent; // CTL_SETTINGS_PERMANENT
  const char *temporary; // CTL_SETTINGS_TEMPORARY
  const char *ok;        // 1
  const char *cancel;    // 2
  const char *apply;     // CTL_SETTINGS_APPLY
  const char *profile;   // CTL_SETTINGS_PROFILE_LABEL (hidden)
};
constexpr std::array<DialogControlResource, 12> SettingsControls(const SettingsTexts &t) {
  return {{
      {"Olmar - TabCtrl", CTL_SETTINGS_TAB_STRIP, "", kChild | WS_TABSTOP | WS_GROUP, 4, 4, 292, 192},
      Sentinel(CTL_SENTINEL_LAST),
      Sentinel(CTL_SENTINEL_FIRST),
      Radio(CTL_SETTINGS_PERMANENT, t.permanent, 8, 200, 200, true),
      Radio(CTL_SETTINGS_TEMPORARY, t.temporary, 8, 212, 200, false),
      Grouped(DefPush(1, t.ok, 138, 226, 50)),
      Push(2, t.cancel, 192, 226, 50),
      Push(CTL_SETTINGS_APPLY, t.apply, 246, 226, 50),
      {"Button", CTL_NO_DEFAULT, "", kChild | BS_PUSHBUTTON, 0, 0, 0, 0},
      Hidden(Label(t.profile, 212, 200, 84, CTL_SETTINGS_PROFILE_LABEL)),
      Hidden({"ComboBox", CTL_SETTINGS_PROFILE, "", kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 212,
              180, 84, 60}),
      Hidden({"Static", CTL_SETTINGS_PROFILE_TEXT, "", kChild | SS_LEFT, 8, 228, 40, 8}),
  }};
}
constexpr short kSettingsCx = 300, kSettingsCy = 246;

// ---- 305: About ---------------------------------------------------------------------------
struct AboutTexts {
  const char *caption;    // dialog caption
  const char *product;    // product name
  const char *version;    // version line with "(16 bit)"
  const char *purpose;    // what the program is
  const char *project;    // the project line
  const char *translator; // the translation line ("" in English)
  const char *ok;         // 1
};
constexpr std::array<DialogControlResource, 6> AboutControls(const AboutTexts &t) {
  return {{
      {"Static", RES_NO_ID, t.product, kChild | SS_CENTER, 8, 8, 184, 8},
      {"Static", RES_NO_ID, t.version, kChild | SS_CENTER, 8, 20, 184, 8},
      {"Static", RES_NO_ID, t.purpose, kChild | SS_CENTER, 8, 36, 184, 8},
      {"Static", RES_NO_ID, t.project, kChild | SS_CENTER, 8, 48, 184, 8},
      {"Static", RES_NO_ID, t.translator, kChild | SS_CENTER, 8, 60, 184, 8},
      Grouped(DefPush(1, t.ok, 78, 76, 44)),
  }};
}
constexpr short kAboutCx = 200, kAboutCy = 98;

// ---- 306: search and replace --------------------------------------------------------------
struct SearchTexts {
  const char *caption;     // "Search"
  const char *searchFor;   // label of CTL_SEARCH_FIND_WHAT
  const char *replaceWith; // label of CTL_SEARCH_REPLACE_WITH
  const char *regex;       // CTL_SEARCH_REGEX
  const char *hex;         // CTL_SEARCH_HEX
  const char *matchCase;   // CTL_SEARCH_MATCH_CASE
  const char *wholeWord;   // CTL_SEARCH_WHOLE_WORD
  const char *wrap;        // CTL_SEARCH_WRAP
  const char *direction;   // group of the direction buttons
  const char *up;          // CTL_SEARCH_UP
  const char *down;        // CTL_SEARCH_DOWN
  const char *findNext;    // 1
  const char *cancel;      // 2
  const char *replaceMore; // CTL_SEARCH_REPLACE_MORE
  const char *replace;     // CTL_SEARCH_REPLACE
  const char *replaceAll;  // CTL_SEARCH_REPLACE_ALL
};
// The replacement part starts at the top of CTL_SEARCH_REPLACE (y 88): the dialog is shrunk to that height
// until "R&eplace >>" shows it, so everything of that part lies at y 88 or below.
constexpr std::array<DialogControlResource, 17> SearchControls(const SearchTexts &t) {
  return {{
      Label(t.searchFor, 6, 8, 60),
      Edit(CTL_SEARCH_FIND_WHAT, 68, 6, 132),
      Check(CTL_SEARCH_REGEX, t.regex, 6, 24, 130),
      Check(CTL_SEARCH_HEX, t.hex, 6, 36, 130),
      Check(CTL_SEARCH_MATCH_CASE, t.matchCase, 6, 48, 130),
      Check(CTL_SEARCH_WHOLE_WORD, t.wholeWord, 6, 60, 130),
      Check(CTL_SEARCH_WRAP, t.wrap, 6, 72, 130),
      Group(t.direction, 138, 22, 64, 38),
      Radio(CTL_SEARCH_UP, t.up, 143, 33, 56, true),
      Radio(CTL_SEARCH_DOWN, t.down, 143, 45, 56, false),
      Grouped(DefPush(1, t.findNext, 206, 6, 64)),
      Push(2, t.cancel, 206, 23, 64),
      Push(CTL_SEARCH_REPLACE_MORE, t.replaceMore, 206, 40, 64),
      Label(t.replaceWith, 6, 90, 60),
      Grouped(Edit(CTL_SEARCH_REPLACE_WITH, 68, 88, 132)),
      Grouped(Push(CTL_SEARCH_REPLACE, t.replace, 206, 88, 64)),
      Push(CTL_SEARCH_REPLACE_ALL, t.replaceAll, 206, 105, 64),
  }};
}
constexpr short kSearchCx = 276, kSearchCy = 125, kSearchReplaceTop = 88;

// ---- 307: file list -----------------------------------------------------------------------
struct FileListTexts {
  const char *caption;  // "Olmar - List of Files"
  const char *editFile; // 1
  const char *cancel;   // 2
};
constexpr std::array<DialogControlResource, 3> FileListControls(const FileListTexts &t) {
  return {{
      {"ListBox", CTL_FILE_LIST_LIST, "",
       kChild | WS_TABSTOP | WS_GROUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 6, 6, 188, 110},
      Grouped(DefPush(1, t.editFile, 200, 6, 60)),
      Push(2, t.cancel, 200, 24, 60),
  }};
}
constexpr short kFileListCx = 266, kFileListCy = 122;

// ---- 310: printing in progress ------------------------------------------------------------
struct PrintCancelTexts {
  const char *caption;    // dialog caption
  const char *inProgress; // "Printout in progress."
  const char *page;       // "Printing page:"
  const char *cancel;     // 2
};
constexpr std::array<DialogControlResource, 4> PrintCancelControls(const PrintCancelTexts &t) {
  return {{
      {"Static", RES_NO_ID, t.inProgress, kChild | SS_CENTER, 8, 8, 144, 8},
      RightLabel(t.page, 8, 22, 96),
      Label("", 108, 22, 44, CTL_PRINT_CANCEL_PAGE),
      Grouped(DefPush(2, t.cancel, 55, 38, 50)),
  }};
}
constexpr short kPrintCancelCx = 160, kPrintCancelCy = 60;

// ---- 313: substitute confirmation ---------------------------------------------------------
struct ConfirmTexts {
  const char *caption; // "Olmar - Replace"
  const char *yes;     // 1
  const char *no;      // 100
  const char *cancel;  // 2
};
constexpr std::array<DialogControlResource, 3> ConfirmControls(const ConfirmTexts &t) {
  return {{
      Grouped(DefPush(1, t.yes, 6, 6, 72)),
      Push(CTL_CONFIRM_REPLACE_SKIP, t.no, 82, 6, 80),
      Push(2, t.cancel, 166, 6, 50),
  }};
}
constexpr short kConfirmCx = 222, kConfirmCy = 26;

// ---- 322: Display page --------------------------------------------------------------------
struct DisplayTexts {
  const char *showMatch;     // CTL_PAGE_DISPLAY_SHOW_MATCH
  const char *terse;         // CTL_PAGE_DISPLAY_TERSE
  const char *autoRestore;   // CTL_PAGE_DISPLAY_AUTO_RESTORE
  const char *lineNumbers;   // CTL_PAGE_DISPLAY_LINE_NUMBERS
  const char *refreshBitmap; // CTL_PAGE_DISPLAY_REFRESH_BITMAP
  const char *hexAddress;    // CTL_PAGE_DISPLAY_HEX_ADDRESS
  const char *tabStop;       // label of CTL_PAGE_DISPLAY_TAB_STOP
  const char *maxScroll;     // label of CTL_PAGE_DISPLAY_MAX_SCROLL
  const char *lines;         // unit after CTL_PAGE_DISPLAY_MAX_SCROLL
};
constexpr std::array<DialogControlResource, 13> DisplayControls(const DisplayTexts &t) {
  return {{
      Sentinel(CTL_SENTINEL_FIRST),
      Check(CTL_PAGE_DISPLAY_SHOW_MATCH, t.showMatch, 10, 8, 266),
      Check(CTL_PAGE_DISPLAY_TERSE, t.terse, 10, 22, 266),
      Check(CTL_PAGE_DISPLAY_AUTO_RESTORE, t.autoRestore, 10, 36, 266),
      Check(CTL_PAGE_DISPLAY_LINE_NUMBERS, t.lineNumbers, 10, 50, 266),
      Check(CTL_PAGE_DISPLAY_REFRESH_BITMAP, t.refreshBitmap, 10, 64, 266),
      Check(CTL_PAGE_DISPLAY_HEX_ADDRESS, t.hexAddress, 10, 78, 266),
      Label(t.tabStop, 10, 100, 150),
      Edit(CTL_PAGE_DISPLAY_TAB_STOP, 164, 98, 30),
      Label(t.maxScroll, 10, 118, 150),
      Edit(CTL_PAGE_DISPLAY_MAX_SCROLL, 164, 116, 30),
      Label(t.lines, 198, 118, 60),
      Sentinel(CTL_SENTINEL_LAST),
  }};
}

// ---- 323: Edit page -----------------------------------------------------------------------
struct EditTexts {
  const char *initialInsert; // CTL_PAGE_EDIT_INITIAL_INSERT
  const char *autoWrite;     // CTL_PAGE_EDIT_AUTO_WRITE
  const char *autoIndent;    // CTL_PAGE_EDIT_AUTO_INDENT
  const char *wrapPos;       // CTL_PAGE_EDIT_WRAP_POS
  const char *fullRow;       // CTL_PAGE_EDIT_FULL_ROW
  const char *readOnly;      // CTL_PAGE_EDIT_READ_ONLY
  const char *wrapScan;      // CTL_PAGE_EDIT_WRAP_SCAN
  const char *ignoreCase;    // CTL_PAGE_EDIT_IGNORE_CASE
  const char *magic;         // CTL_PAGE_EDIT_MAGIC
  const char *undoMemory;    // label of CTL_PAGE_EDIT_UNDO_MEMORY
  const char *kb;            // unit after CTL_PAGE_EDIT_UNDO_MEMORY
  const char *shiftWidth;    // label of CTL_PAGE_EDIT_SHIFT_WIDTH
  const char *spaces;        // unit after CTL_PAGE_EDIT_SHIFT_WIDTH
};
constexpr std::array<DialogControlResource, 17> EditControls(const EditTexts &t) {
  return {{
      Sentinel(CTL_SENTINEL_FIRST),
      Check(CTL_PAGE_EDIT_INITIAL_INSERT, t.initialInsert, 10, 6, 266),
      Check(CTL_PAGE_EDIT_AUTO_WRITE, t.autoWrite, 10, 19, 266),
      Check(CTL_PAGE_EDIT_AUTO_INDENT, t.autoIndent, 10, 32, 266),
      Check(CTL_PAGE_EDIT_WRAP_POS, t.wrapPos, 10, 45, 266),
      Check(CTL_PAGE_EDIT_FULL_ROW, t.fullRow, 10, 58, 266),
      Check(CTL_PAGE_EDIT_READ_ONLY, t.readOnly, 10, 71, 266),
      Check(CTL_PAGE_EDIT_WRAP_SCAN, t.wrapScan, 10, 84, 266),
      Check(CTL_PAGE_EDIT_IGNORE_CASE, t.ignoreCase, 10, 97, 266),
      Label(t.shiftWidth, 10, 118, 150),
      Edit(CTL_PAGE_EDIT_SHIFT_WIDTH, 164, 116, 30),
      Label(t.spaces, 198, 118, 60),
      Label(t.undoMemory, 10, 136, 150),
      Edit(CTL_PAGE_EDIT_UNDO_MEMORY, 164, 134, 50),
      Label(t.kb, 218, 136, 40),
      // Magic last: the backward focus walk starts at CTL_PAGE_EDIT_MAGIC.
      Check(CTL_PAGE_EDIT_MAGIC, t.magic, 10, 152, 266),
      Sentinel(CTL_SENTINEL_LAST),
  }};
}

// ---- 324: Files page ----------------------------------------------------------------------
struct FilesTexts {
  const char *quit;         // CTL_PAGE_FILES_QUIT
  const char *pageFile;     // group of the page-file controls
  const char *systemTemp;   // CTL_PAGE_FILES_SYSTEM_TEMP
  const char *folder;       // CTL_PAGE_FILES_FOLDER_LABEL
  const char *paging;       // label of CTL_PAGE_FILES_THRESHOLD
  const char *kbyte;        // unit after CTL_PAGE_FILES_THRESHOLD
  const char *tags;         // label of CTL_PAGE_FILES_TAGS
  const char *lowerCase;    // CTL_PAGE_FILES_LOWER_CASE
  const char *backup;       // CTL_PAGE_FILES_BACKUP (hidden)
  const char *backupExt;    // CTL_PAGE_FILES_BACKUP_EXT_LABEL (hidden)
  const char *serverExpand; // CTL_PAGE_FILES_SERVER_EXPAND (hidden)
  const char *serverName;   // label before CTL_PAGE_FILES_SERVER_NAME_LABEL (hidden)
};
// CTL_PAGE_FILES_LOWER_CASE is moved to (14, 107) when the page opens, into the room the hidden backup
// controls leave; the template keeps it below them.
constexpr std::array<DialogControlResource, 18> FilesControls(const FilesTexts &t) {
  return {{
      Sentinel(CTL_SENTINEL_FIRST),
      Check(CTL_PAGE_FILES_QUIT, t.quit, 10, 6, 266),
      Group(t.pageFile, 6, 20, 274, 58),
      Check(CTL_PAGE_FILES_SYSTEM_TEMP, t.systemTemp, 14, 32, 260),
      Label(t.folder, 14, 47, 44, CTL_PAGE_FILES_FOLDER_LABEL),
      Edit(CTL_PAGE_FILES_FOLDER, 60, 45, 212),
      Label(t.paging, 14, 62, 170),
      Edit(CTL_PAGE_FILES_THRESHOLD, 188, 60, 40),
      Label(t.kbyte, 232, 62, 40),
      Label(t.tags, 10, 88, 80),
      Edit(CTL_PAGE_FILES_TAGS, 92, 86, 180),
      Hidden(Check(CTL_PAGE_FILES_BACKUP, t.backup, 14, 104, 120)),
      Hidden(Label(t.backupExt, 140, 105, 60, CTL_PAGE_FILES_BACKUP_EXT_LABEL)),
      Hidden(Edit(CTL_PAGE_FILES_BACKUP_EXT, 204, 103, 40)),
      Hidden(Check(CTL_PAGE_FILES_SERVER_EXPAND, t.serverExpand, 14, 120, 120)),
      Hidden(Label(t.serverName, 140, 121, 60, CTL_PAGE_FILES_SERVER_NAME_LABEL)),
      Check(CTL_PAGE_FILES_LOWER_CASE, t.lowerCase, 14, 136, 260),
      Sentinel(CTL_SENTINEL_LAST),
  }};
}

// ---- 326: Colors page ---------------------------------------------------------------------
struct ColorsTexts {
  const char *basic;      // label over the basic squares
  const char *slots[7];   // texts of the editable squares (first square + 16 to 22: "10 ..." to "16 ...")
  const char *names[7];   // labels of the editable squares, slots 16 to 22
  const char *basicRadio; // CTL_PAGE_COLORS_BASIC
  const char *system;     // CTL_PAGE_COLORS_SYSTEM
  const char *user;       // CTL_PAGE_COLORS_USER
  const char *bitmap;     // CTL_PAGE_COLORS_BITMAP
  const char *browse;     // CTL_PAGE_COLORS_BROWSE
  const char *choose;     // CTL_PAGE_COLORS_CHOOSE
};
constexpr short kBasicX = 10, kBasicY = 16, kBasicStep = 18; // basic squares: two rows of eight
constexpr short kEditX = 10, kEditY = 62, kEditStepX = 68, kEditStepY = 22; // editable squares
constexpr short kSquareCx = 14, kSquareCy = 12;

// Texts of the basic squares (CTL_PAGE_COLORS_FIRST_SQUARE + 0 to 15): their slot numbers in hexadecimal.
constexpr const char *kBasicSlotTexts[16] = {"00", "01", "02", "03", "04", "05", "06", "07",
                                             "08", "09", "0A", "0B", "0C", "0D", "0E", "0F"};

// Column and row of editable slot 16 + i: backgrounds on the top row, their texts below,
// the line-end mark at the end of the bottom row (the arrow-key tables follow this grid).
constexpr short kEditCol[7] = {0, 0, 1, 1, 2, 2, 3};
constexpr short kEditRow[7] = {0, 1, 0, 1, 0, 1, 1};

constexpr DialogControlResource ColorSquare(WORD slot, const char *text, short x, short y, bool tabStop) {
  return {"Olmar - ColorCtrl",
          static_cast<WORD>(CTL_PAGE_COLORS_FIRST_SQUARE + slot),
          text,
          kChild | (tabStop ? WS_TABSTOP : 0),
          x,
          y,
          kSquareCx,
          kSquareCy};
}
constexpr std::array<DialogControlResource, 56> ColorsControls(const ColorsTexts &t) {
  std::array<DialogControlResource, 56> c{};
  std::size_t n = 0;
  c[n++] = Sentinel(CTL_SENTINEL_FIRST);
  c[n++] = Label(t.basic, kBasicX, 6, 150);
  for (WORD slot = 0; slot < 16; ++slot)
    c[n++] = ColorSquare(slot, kBasicSlotTexts[slot], static_cast<short>(kBasicX + (slot % 8) * kBasicStep),
                         static_cast<short>(kBasicY + (slot / 8) * kBasicStep), false);
  for (WORD i = 0; i < 7; ++i) {
    short x = static_cast<short>(kEditX + kEditCol[i] * kEditStepX);
    short y = static_cast<short>(kEditY + kEditRow[i] * kEditStepY);
    DialogControlResource frame = Group("", static_cast<short>(x - 3), static_cast<short>(y - 5), 22, 22,
                                        static_cast<WORD>(CTL_PAGE_COLORS_FIRST_FRAME + i));
    c[n++] = i == 0 ? frame : Hidden(frame);
    c[n++] = {"Olmar - SunkenBox",       RES_NO_ID,     "",           kChild, static_cast<short>(x - 1),
              static_cast<short>(y - 1), kSquareCx + 2, kSquareCy + 2};
    c[n++] = ColorSquare(static_cast<WORD>(16 + i), t.slots[i], x, y, i == 0);
    c[n++] = Label(t.names[i], static_cast<short>(x + 20), static_cast<short>(y + 2), 44);
  }
  c[n++] = Radio(CTL_PAGE_COLORS_BASIC, t.basicRadio, 10, 108, 110, true);
  c[n++] = Radio(CTL_PAGE_COLORS_SYSTEM, t.system, 10, 121, 110, false);
  c[n++] = Radio(CTL_PAGE_COLORS_USER, t.user, 10, 134, 110, false);
  c[n++] = Radio(CTL_PAGE_COLORS_BITMAP, t.bitmap, 10, 149, 110, false);
  c[n++] = Label("", 124, 122, 94, CTL_PAGE_COLORS_SYSTEM_NAME);
  c[n++] = Grouped(Push(CTL_PAGE_COLORS_CHOOSE, t.choose, 222, 132, 56));
  c[n++] = {"Static", CTL_PAGE_COLORS_PREVIEW, "", kChild | SS_BLACKFRAME, 124, 148, 12, 12};
  c[n++] = Grouped(Edit(CTL_PAGE_COLORS_NAME, 140, 148, 78));
  c[n++] = Push(CTL_PAGE_COLORS_BROWSE, t.browse, 222, 148, 56);
  c[n++] = Sentinel(CTL_SENTINEL_LAST);
  return c;
}

// ---- 327: Fonts page ----------------------------------------------------------------------
struct FontsTexts {
  const char *textFont; // group of the text font
  const char *hexFont;  // group of the hexadecimal font
  const char *change1;  // CTL_PAGE_FONTS_TEXT_CHANGE
  const char *change2;  // CTL_PAGE_FONTS_HEX_CHANGE
};
constexpr std::array<DialogControlResource, 10> FontsControls(const FontsTexts &t) {
  return {{
      Sentinel(CTL_SENTINEL_FIRST),
      Group(t.textFont, 6, 4, 274, 80),
      Label("", 14, 18, 190, CTL_PAGE_FONTS_TEXT_LABEL),
      Push(CTL_PAGE_FONTS_TEXT_CHANGE, t.change1, 214, 15, 58),
      {"Static", CTL_PAGE_FONTS_TEXT_SAMPLE, "", kChild | SS_LEFT | WS_BORDER, 14, 34, 258, 44},
      Group(t.hexFont, 6, 88, 274, 80),
      Label("", 14, 102, 190, CTL_PAGE_FONTS_HEX_LABEL),
      Push(CTL_PAGE_FONTS_HEX_CHANGE, t.change2, 214, 99, 58),
      {"Static", CTL_PAGE_FONTS_HEX_SAMPLE, "", kChild | SS_LEFT | WS_BORDER, 14, 118, 258, 44},
      Sentinel(CTL_SENTINEL_LAST),
  }};
}

// ---- 328: Print page ----------------------------------------------------------------------
struct PrintTexts {
  const char *margins;                     // group of the margins
  const char *left, *top, *right, *bottom; // labels of CTL_PAGE_PRINT_LEFT to CTL_PAGE_PRINT_BOTTOM
  const char *unit;                        // CTL_PAGE_PRINT_LEFT_UNIT to CTL_PAGE_PRINT_BOTTOM_UNIT ("cm")
  const char *header;                      // label of CTL_PAGE_PRINT_HEADER
  const char *footer;                      // label of CTL_PAGE_PRINT_FOOTER
  const char *frames;                      // group of the frame options
  const char *border;                      // CTL_PAGE_PRINT_BORDER
  const char *boxed;                       // CTL_PAGE_PRINT_BOXED
  const char *numbers;                     // CTL_PAGE_PRINT_NUMBERS
  const char *layout;                      // group of the orientation
  const char *useDefault, *portrait, *landscape,
      *doubleColumn;      // CTL_PAGE_PRINT_DEFAULT_LAYOUT, CTL_PAGE_PRINT_PORTRAIT, CTL_PAGE_PRINT_LANDSCAPE,
                          // CTL_PAGE_PRINT_DOUBLE_COLUMN
  const char *separator;  // CTL_PAGE_PRINT_SEPARATOR
  const char *font;       // group of the printer font
  const char *changeFont; // CTL_PAGE_PRINT_CHANGE_FONT
  const char *preview;    // CTL_PAGE_PRINT_PREVIEW (hidden)
};
constexpr std::array<DialogControlResource, 33> PrintControls(const PrintTexts &t) {
  return {{
      Sentinel(CTL_SENTINEL_FIRST),
      Group(t.margins, 6, 2, 134, 72),
      Label(t.left, 12, 16, 40),
      Edit(CTL_PAGE_PRINT_LEFT, 54, 14, 30),
      Label(t.unit, 88, 16, 30, CTL_PAGE_PRINT_LEFT_UNIT),
      Label(t.top, 12, 30, 40),
      Edit(CTL_PAGE_PRINT_TOP, 54, 28, 30),
      Label(t.unit, 88, 30, 30, CTL_PAGE_PRINT_TOP_UNIT),
      Label(t.right, 12, 44, 40),
      Edit(CTL_PAGE_PRINT_RIGHT, 54, 42, 30),
      Label(t.unit, 88, 44, 30, CTL_PAGE_PRINT_RIGHT_UNIT),
      Label(t.bottom, 12, 58, 40),
      Edit(CTL_PAGE_PRINT_BOTTOM, 54, 56, 30),
      Label(t.unit, 88, 58, 30, CTL_PAGE_PRINT_BOTTOM_UNIT),
      Group(t.layout, 146, 2, 134, 70),
      Radio(CTL_PAGE_PRINT_DEFAULT_LAYOUT, t.useDefault, 152, 14, 124, true),
      Radio(CTL_PAGE_PRINT_PORTRAIT, t.portrait, 152, 26, 124, false),
      Radio(CTL_PAGE_PRINT_LANDSCAPE, t.landscape, 152, 38, 124, false),
      Radio(CTL_PAGE_PRINT_DOUBLE_COLUMN, t.doubleColumn, 152, 50, 124, false),
      Grouped(Check(CTL_PAGE_PRINT_SEPARATOR, t.separator, 162, 60, 114)),
      Label(t.header, 12, 80, 64),
      Edit(CTL_PAGE_PRINT_HEADER, 78, 78, 200),
      Label(t.footer, 12, 96, 64),
      Edit(CTL_PAGE_PRINT_FOOTER, 78, 94, 200),
      Group(t.frames, 6, 110, 134, 48),
      Check(CTL_PAGE_PRINT_BORDER, t.border, 12, 122, 124),
      Check(CTL_PAGE_PRINT_BOXED, t.boxed, 12, 134, 124),
      Check(CTL_PAGE_PRINT_NUMBERS, t.numbers, 12, 146, 124),
      Group(t.font, 146, 110, 134, 48),
      Label("", 152, 124, 124, CTL_PAGE_PRINT_FONT_NAME),
      Push(CTL_PAGE_PRINT_CHANGE_FONT, t.changeFont, 152, 138, 80),
      Hidden(Push(CTL_PAGE_PRINT_PREVIEW, t.preview, 236, 138, 40)),
      Sentinel(CTL_SENTINEL_LAST),
  }};
}

// ---- 329: Language page -------------------------------------------------------------------
struct LanguageTexts {
  const char *group;     // group of the buttons
  const char *english;   // CTL_PAGE_LANGUAGE_ENGLISH
  const char *spanish;   // CTL_PAGE_LANGUAGE_SPANISH
  const char *french;    // CTL_PAGE_LANGUAGE_FRENCH
  const char *german;    // CTL_PAGE_LANGUAGE_GERMAN
  const char *automatic; // CTL_PAGE_LANGUAGE_AUTOMATIC
};
constexpr std::array<DialogControlResource, 8> LanguageControls(const LanguageTexts &t) {
  return {{
      Sentinel(CTL_SENTINEL_FIRST),
      Group(t.group, 6, 4, 274, 96),
      Radio(CTL_PAGE_LANGUAGE_ENGLISH, t.english, 16, 18, 256, true),
      Radio(CTL_PAGE_LANGUAGE_SPANISH, t.spanish, 16, 32, 256, false),
      Radio(CTL_PAGE_LANGUAGE_FRENCH, t.french, 16, 46, 256, false),
      Radio(CTL_PAGE_LANGUAGE_GERMAN, t.german, 16, 60, 256, false),
      Radio(CTL_PAGE_LANGUAGE_AUTOMATIC, t.automatic, 16, 80, 256, false),
      Sentinel(CTL_SENTINEL_LAST),
  }};
}

} // namespace dlg
