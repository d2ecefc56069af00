// Layout of the thirteen dialog templates, shared by the four languages. Each dialog has a
// record of its texts (filled per language in dialogs_<language>.cpp) and a constexpr
// function that places the controls, in tab order, in dialog units. Sizes are chosen for the
// longest of the four translations.
//
// Conventions: every control is a visible child unless built with Hidden(); the first
// control of each group carries WS_GROUP; the focus sentinels 100 and 101 of the settings
// frame and its pages are edits of size 0 x 0 that can take the focus but are never seen,
// and 102 is a push button of size 0 x 0.
#pragma once

#include "platform/user.h"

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
  const char *permanent; // 1112
  const char *temporary; // 1113
  const char *ok;        // 1
  const char *cancel;    // 2
  const char *apply;     // 3
  const char *profile;   // 1148 (hidden)
};
constexpr std::array<DialogControlResource, 12> SettingsControls(const SettingsTexts &t) {
  return {{
      {"Olmar - TabCtrl", 1108, "", kChild | WS_TABSTOP | WS_GROUP, 4, 4, 292, 192},
      Sentinel(101),
      Sentinel(100),
      Radio(1112, t.permanent, 8, 200, 200, true),
      Radio(1113, t.temporary, 8, 212, 200, false),
      Grouped(DefPush(1, t.ok, 138, 226, 50)),
      Push(2, t.cancel, 192, 226, 50),
      Push(3, t.apply, 246, 226, 50),
      {"Button", 102, "", kChild | BS_PUSHBUTTON, 0, 0, 0, 0},
      Hidden(Label(t.profile, 212, 200, 84, 1148)),
      Hidden({"ComboBox", 1111, "", kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 212, 180, 84, 60}),
      Hidden({"Static", 1110, "", kChild | SS_LEFT, 8, 228, 40, 8}),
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
  const char *searchFor;   // label of 1013
  const char *replaceWith; // label of 1018
  const char *regex;       // 1015
  const char *hex;         // 1092
  const char *matchCase;   // 1016
  const char *wholeWord;   // 1017
  const char *wrap;        // 1003
  const char *direction;   // group of the direction buttons
  const char *up;          // 1022
  const char *down;        // 1021
  const char *findNext;    // 1
  const char *cancel;      // 2
  const char *replaceMore; // 1014
  const char *replace;     // 1019
  const char *replaceAll;  // 1020
};
// The replacement part starts at the top of 1019 (y 88): the dialog is shrunk to that height
// until "R&eplace >>" shows it, so everything of that part lies at y 88 or below.
constexpr std::array<DialogControlResource, 17> SearchControls(const SearchTexts &t) {
  return {{
      Label(t.searchFor, 6, 8, 60),
      Edit(1013, 68, 6, 132),
      Check(1015, t.regex, 6, 24, 130),
      Check(1092, t.hex, 6, 36, 130),
      Check(1016, t.matchCase, 6, 48, 130),
      Check(1017, t.wholeWord, 6, 60, 130),
      Check(1003, t.wrap, 6, 72, 130),
      Group(t.direction, 138, 22, 64, 38),
      Radio(1022, t.up, 143, 33, 56, true),
      Radio(1021, t.down, 143, 45, 56, false),
      Grouped(DefPush(1, t.findNext, 206, 6, 64)),
      Push(2, t.cancel, 206, 23, 64),
      Push(1014, t.replaceMore, 206, 40, 64),
      Label(t.replaceWith, 6, 90, 60),
      Grouped(Edit(1018, 68, 88, 132)),
      Grouped(Push(1019, t.replace, 206, 88, 64)),
      Push(1020, t.replaceAll, 206, 105, 64),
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
      {"ListBox", 1022, "", kChild | WS_TABSTOP | WS_GROUP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 6, 6, 188,
       110},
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
      Label("", 108, 22, 44, 1087),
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
      Push(100, t.no, 82, 6, 80),
      Push(2, t.cancel, 166, 6, 50),
  }};
}
constexpr short kConfirmCx = 222, kConfirmCy = 26;

// ---- 322: Display page --------------------------------------------------------------------
struct DisplayTexts {
  const char *showMatch;     // 1023
  const char *terse;         // 1002
  const char *autoRestore;   // 1007
  const char *lineNumbers;   // 1090
  const char *refreshBitmap; // 1107
  const char *hexAddress;    // 1091
  const char *tabStop;       // label of 1008
  const char *maxScroll;     // label of 1123
  const char *lines;         // unit after 1123
};
constexpr std::array<DialogControlResource, 13> DisplayControls(const DisplayTexts &t) {
  return {{
      Sentinel(100),
      Check(1023, t.showMatch, 10, 8, 266),
      Check(1002, t.terse, 10, 22, 266),
      Check(1007, t.autoRestore, 10, 36, 266),
      Check(1090, t.lineNumbers, 10, 50, 266),
      Check(1107, t.refreshBitmap, 10, 64, 266),
      Check(1091, t.hexAddress, 10, 78, 266),
      Label(t.tabStop, 10, 100, 150),
      Edit(1008, 164, 98, 30),
      Label(t.maxScroll, 10, 118, 150),
      Edit(1123, 164, 116, 30),
      Label(t.lines, 198, 118, 60),
      Sentinel(101),
  }};
}

// ---- 323: Edit page -----------------------------------------------------------------------
struct EditTexts {
  const char *initialInsert; // 1025
  const char *autoWrite;     // 1024
  const char *autoIndent;    // 1010
  const char *wrapPos;       // 1089
  const char *fullRow;       // 1090
  const char *readOnly;      // 1011
  const char *wrapScan;      // 1003
  const char *ignoreCase;    // 1004
  const char *magic;         // 1015
  const char *undoMemory;    // label of 1123
  const char *kb;            // unit after 1123
  const char *shiftWidth;    // label of 1009
  const char *spaces;        // unit after 1009
};
constexpr std::array<DialogControlResource, 17> EditControls(const EditTexts &t) {
  return {{
      Sentinel(100),
      Check(1025, t.initialInsert, 10, 6, 266),
      Check(1024, t.autoWrite, 10, 19, 266),
      Check(1010, t.autoIndent, 10, 32, 266),
      Check(1089, t.wrapPos, 10, 45, 266),
      Check(1090, t.fullRow, 10, 58, 266),
      Check(1011, t.readOnly, 10, 71, 266),
      Check(1003, t.wrapScan, 10, 84, 266),
      Check(1004, t.ignoreCase, 10, 97, 266),
      Label(t.shiftWidth, 10, 118, 150),
      Edit(1009, 164, 116, 30),
      Label(t.spaces, 198, 118, 60),
      Label(t.undoMemory, 10, 136, 150),
      Edit(1123, 164, 134, 50),
      Label(t.kb, 218, 136, 40),
      // Magic last: the backward focus walk starts at 1015.
      Check(1015, t.magic, 10, 152, 266),
      Sentinel(101),
  }};
}

// ---- 324: Files page ----------------------------------------------------------------------
struct FilesTexts {
  const char *quit;         // 1081
  const char *pageFile;     // group of the page-file controls
  const char *systemTemp;   // 1064
  const char *folder;       // 1065
  const char *paging;       // label of 1006
  const char *kbyte;        // unit after 1006
  const char *tags;         // label of 1088
  const char *lowerCase;    // 1005
  const char *backup;       // 1149 (hidden)
  const char *backupExt;    // 1150 (hidden)
  const char *serverExpand; // 1156 (hidden)
  const char *serverName;   // label before 1157 (hidden)
};
// 1005 is moved to (14, 107) when the page opens, into the room the hidden backup controls
// leave; the template keeps it below them.
constexpr std::array<DialogControlResource, 18> FilesControls(const FilesTexts &t) {
  return {{
      Sentinel(100),
      Check(1081, t.quit, 10, 6, 266),
      Group(t.pageFile, 6, 20, 274, 58),
      Check(1064, t.systemTemp, 14, 32, 260),
      Label(t.folder, 14, 47, 44, 1065),
      Edit(1063, 60, 45, 212),
      Label(t.paging, 14, 62, 170),
      Edit(1006, 188, 60, 40),
      Label(t.kbyte, 232, 62, 40),
      Label(t.tags, 10, 88, 80),
      Edit(1088, 92, 86, 180),
      Hidden(Check(1149, t.backup, 14, 104, 120)),
      Hidden(Label(t.backupExt, 140, 105, 60, 1150)),
      Hidden(Edit(1007, 204, 103, 40)),
      Hidden(Check(1156, t.serverExpand, 14, 120, 120)),
      Hidden(Label(t.serverName, 140, 121, 60, 1157)),
      Check(1005, t.lowerCase, 14, 136, 260),
      Sentinel(101),
  }};
}

// ---- 326: Colors page ---------------------------------------------------------------------
struct ColorsTexts {
  const char *basic;      // label over the basic squares
  const char *slots[7];   // texts of the editable squares 1043 to 1049 ("10 ..." to "16 ...")
  const char *names[7];   // labels of the editable squares, slots 16 to 22
  const char *basicRadio; // 1050
  const char *system;     // 1051
  const char *user;       // 1052
  const char *bitmap;     // 1053
  const char *browse;     // 1062
  const char *choose;     // 1154
};
constexpr short kBasicX = 10, kBasicY = 16, kBasicStep = 18; // basic squares: two rows of eight
constexpr short kEditX = 10, kEditY = 62, kEditStepX = 68, kEditStepY = 22; // editable squares
constexpr short kSquareCx = 14, kSquareCy = 12;

// Texts of the basic squares 1027 to 1042: their slot numbers in hexadecimal.
constexpr const char *kBasicSlotTexts[16] = {"00", "01", "02", "03", "04", "05", "06", "07",
                                             "08", "09", "0A", "0B", "0C", "0D", "0E", "0F"};

// Column and row of editable slot 16 + i: backgrounds on the top row, their texts below,
// the line-end mark at the end of the bottom row (the arrow-key tables follow this grid).
constexpr short kEditCol[7] = {0, 0, 1, 1, 2, 2, 3};
constexpr short kEditRow[7] = {0, 1, 0, 1, 0, 1, 1};

constexpr DialogControlResource ColorSquare(WORD slot, const char *text, short x, short y, bool tabStop) {
  return {"Olmar - ColorCtrl",
          static_cast<WORD>(1027 + slot),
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
  c[n++] = Sentinel(100);
  c[n++] = Label(t.basic, kBasicX, 6, 150);
  for (WORD slot = 0; slot < 16; ++slot)
    c[n++] = ColorSquare(slot, kBasicSlotTexts[slot], static_cast<short>(kBasicX + (slot % 8) * kBasicStep),
                         static_cast<short>(kBasicY + (slot / 8) * kBasicStep), false);
  for (WORD i = 0; i < 7; ++i) {
    short x = static_cast<short>(kEditX + kEditCol[i] * kEditStepX);
    short y = static_cast<short>(kEditY + kEditRow[i] * kEditStepY);
    DialogControlResource frame =
        Group("", static_cast<short>(x - 3), static_cast<short>(y - 5), 22, 22, static_cast<WORD>(1055 + i));
    c[n++] = i == 0 ? frame : Hidden(frame);
    c[n++] = {"Olmar - SunkenBox",       RES_NO_ID,     "",           kChild, static_cast<short>(x - 1),
              static_cast<short>(y - 1), kSquareCx + 2, kSquareCy + 2};
    c[n++] = ColorSquare(static_cast<WORD>(16 + i), t.slots[i], x, y, i == 0);
    c[n++] = Label(t.names[i], static_cast<short>(x + 20), static_cast<short>(y + 2), 44);
  }
  c[n++] = Radio(1050, t.basicRadio, 10, 108, 110, true);
  c[n++] = Radio(1051, t.system, 10, 121, 110, false);
  c[n++] = Radio(1052, t.user, 10, 134, 110, false);
  c[n++] = Radio(1053, t.bitmap, 10, 149, 110, false);
  c[n++] = Label("", 124, 122, 94, 1153);
  c[n++] = Grouped(Push(1154, t.choose, 222, 132, 56));
  c[n++] = {"Static", 1151, "", kChild | SS_BLACKFRAME, 124, 148, 12, 12};
  c[n++] = Grouped(Edit(1152, 140, 148, 78));
  c[n++] = Push(1062, t.browse, 222, 148, 56);
  c[n++] = Sentinel(101);
  return c;
}

// ---- 327: Fonts page ----------------------------------------------------------------------
struct FontsTexts {
  const char *textFont; // group of the text font
  const char *hexFont;  // group of the hexadecimal font
  const char *change1;  // 1144
  const char *change2;  // 1145
};
constexpr std::array<DialogControlResource, 10> FontsControls(const FontsTexts &t) {
  return {{
      Sentinel(100),
      Group(t.textFont, 6, 4, 274, 80),
      Label("", 14, 18, 190, 1146),
      Push(1144, t.change1, 214, 15, 58),
      {"Static", 1123, "", kChild | SS_LEFT | WS_BORDER, 14, 34, 258, 44},
      Group(t.hexFont, 6, 88, 274, 80),
      Label("", 14, 102, 190, 1147),
      Push(1145, t.change2, 214, 99, 58),
      {"Static", 1124, "", kChild | SS_LEFT | WS_BORDER, 14, 118, 258, 44},
      Sentinel(101),
  }};
}

// ---- 328: Print page ----------------------------------------------------------------------
struct PrintTexts {
  const char *margins;                                          // group of the margins
  const char *left, *top, *right, *bottom;                      // labels of 1066 to 1069
  const char *unit;                                             // 1073 to 1076 ("cm")
  const char *header;                                           // label of 1077
  const char *footer;                                           // label of 1078
  const char *frames;                                           // group of the frame options
  const char *border;                                           // 1079
  const char *boxed;                                            // 1082
  const char *numbers;                                          // 1083
  const char *layout;                                           // group of the orientation
  const char *useDefault, *portrait, *landscape, *doubleColumn; // 1086, 1070, 1071, 1072
  const char *separator;                                        // 1081
  const char *font;                                             // group of the printer font
  const char *changeFont;                                       // 1084
  const char *preview;                                          // 1080 (hidden)
};
constexpr std::array<DialogControlResource, 33> PrintControls(const PrintTexts &t) {
  return {{
      Sentinel(100),
      Group(t.margins, 6, 2, 134, 72),
      Label(t.left, 12, 16, 40),
      Edit(1066, 54, 14, 30),
      Label(t.unit, 88, 16, 30, 1073),
      Label(t.top, 12, 30, 40),
      Edit(1067, 54, 28, 30),
      Label(t.unit, 88, 30, 30, 1074),
      Label(t.right, 12, 44, 40),
      Edit(1068, 54, 42, 30),
      Label(t.unit, 88, 44, 30, 1075),
      Label(t.bottom, 12, 58, 40),
      Edit(1069, 54, 56, 30),
      Label(t.unit, 88, 58, 30, 1076),
      Group(t.layout, 146, 2, 134, 70),
      Radio(1086, t.useDefault, 152, 14, 124, true),
      Radio(1070, t.portrait, 152, 26, 124, false),
      Radio(1071, t.landscape, 152, 38, 124, false),
      Radio(1072, t.doubleColumn, 152, 50, 124, false),
      Grouped(Check(1081, t.separator, 162, 60, 114)),
      Label(t.header, 12, 80, 64),
      Edit(1077, 78, 78, 200),
      Label(t.footer, 12, 96, 64),
      Edit(1078, 78, 94, 200),
      Group(t.frames, 6, 110, 134, 48),
      Check(1079, t.border, 12, 122, 124),
      Check(1082, t.boxed, 12, 134, 124),
      Check(1083, t.numbers, 12, 146, 124),
      Group(t.font, 146, 110, 134, 48),
      Label("", 152, 124, 124, 1085),
      Push(1084, t.changeFont, 152, 138, 80),
      Hidden(Push(1080, t.preview, 236, 138, 40)),
      Sentinel(101),
  }};
}

// ---- 329: Language page -------------------------------------------------------------------
struct LanguageTexts {
  const char *group;     // group of the buttons
  const char *english;   // 1093
  const char *spanish;   // 1094
  const char *french;    // 1095
  const char *german;    // 1096
  const char *automatic; // 1097
};
constexpr std::array<DialogControlResource, 8> LanguageControls(const LanguageTexts &t) {
  return {{
      Sentinel(100),
      Group(t.group, 6, 4, 274, 96),
      Radio(1093, t.english, 16, 18, 256, true),
      Radio(1094, t.spanish, 16, 32, 256, false),
      Radio(1095, t.french, 16, 46, 256, false),
      Radio(1096, t.german, 16, 60, 256, false),
      Radio(1097, t.automatic, 16, 80, 256, false),
      Sentinel(101),
  }};
}

} // namespace dlg
