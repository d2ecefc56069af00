// The search and replace dialog.
#include "search/dialog.h"

#include "app/options.h"
#include "app/pump.h"
#include "command/exclient.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/registers.h"
#include "command/selection.h"
#include "display/caret.h"
#include "display/screenrows.h"
#include "display/status.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "search/match.h"
#include "search/regex.h"
#include "search/searching.h"
#include "search/substitute.h"
#include "settings/dialog.h"
#include "settings/settings.h"
#include "store/changetext.h"
#include "store/charclass.h"
#include "store/utf8.h"
#include "undo/undo.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

HWND SearchDialog;
bool RegexSearch;
bool HexSearch;
bool WholeWord;
char SearchString[SEARCH_STRING_SIZE];
bool SearchReplaceShown;
bool ReplaceAllRunning;

namespace {

constexpr int HEX_SELECTION_LIMIT = 86; // selected bytes shown as "%02x " must fit the buffer
constexpr int CLOSE_TEXT_SIZE = 10;     // the buffer "Close" is loaded into

RECT FullRect;                   // the whole dialog, the replacement part included
bool SearchNotEmpty;             // the search string holds something
bool SearchStringUtf8;           // SearchString is UTF-8 (made in UTF-8 mode), else 1252
bool DialogUtf8;                 // the dialog's edits give and take UTF-8 (UTF-8 mode)
char CloseText[CLOSE_TEXT_SIZE]; // string IDS_CLOSE
std::string PatternBuilt;        // the pattern text last compiled (for tests and messages)

HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
void Enable(HWND dialog, int id, bool on) { EnableWindow(Item(dialog, id), on ? TRUE : FALSE); }
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
void Check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED); }

void SetDefault(HWND dialog, int id) { SendMessage(dialog, DM_SETDEFID, static_cast<WPARAM>(id), 0); }

bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

void RememberPosition(HWND dialog) {
  if (IsIconic(dialog)) return;
  RECT r;
  GetWindowRect(dialog, &r);
  SearchBoxX = r.left;
  SearchBoxY = r.top;
  SearchBoxPlaced = true;
}

void CloseDialog(HWND dialog) {
  RememberPosition(dialog);
  if (SearchDialog == dialog) SearchDialog = HWND();
  SearchReplaceShown = false;
  DestroyWindow(dialog);
  if (MainWindow && IsWindow(MainWindow) && IsWindowEnabled(MainWindow)) SetActiveWindow(MainWindow);
}

// The selected bytes as the initial search string: as they are (a CR LF pair as its two
// bytes), or "%02x" pairs separated by blanks for hexadecimal input.
void SelectionAsSearchString() {
  TextPos pos = SelectionStart;
  std::string out;
  for (DWORD n = 0; n < SelectionLength;) {
    int c = GetChar(&pos);
    if (c == CODE_END || c == CODE_FAIL) break;
    BYTE bytes[2] = {static_cast<BYTE>(c), 0};
    int count = 1;
    if (c == CODE_NEWLINE) bytes[0] = 13, bytes[1] = 10, count = 2;
    for (int i = 0; i < count && n < SelectionLength; ++i, ++n) {
      if (HexSearch) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x ", bytes[i]);
        out += pair;
      } else {
        out += static_cast<char>(bytes[i]);
      }
    }
  }
  if (HexSearch && !out.empty()) out.pop_back();
  std::snprintf(SearchString, sizeof SearchString, "%s", out.c_str());
}

// The search string's emptiness drives Find Next, the default button and, with the
// replacement part shown, Replace and Replace All.
void FollowSearchString(HWND dialog, bool notEmpty) {
  SearchNotEmpty = notEmpty;
  Enable(dialog, IDOK, notEmpty);
  SetDefault(dialog, notEmpty ? IDOK : IDCANCEL);
  if (SearchReplaceShown) {
    Enable(dialog, CTL_SEARCH_REPLACE, notEmpty && SelectionLength != 0);
    Enable(dialog, CTL_SEARCH_REPLACE_ALL, notEmpty);
  }
}

void OnInitDialog(HWND dialog) {
  SearchDialog = dialog;
  SearchReplaceShown = false;
  ReplaceAllRunning = false;
  // 1. Cut at the top of "&Replace"; the remembered place.
  GetWindowRect(dialog, &FullRect);
  RECT replace;
  GetWindowRect(Item(dialog, CTL_SEARCH_REPLACE), &replace);
  SetWindowPos(dialog, HWND(), 0, 0, FullRect.right - FullRect.left, replace.top - FullRect.top,
               SWP_NOMOVE | SWP_NOZORDER);
  if (SearchBoxPlaced) SetWindowPos(dialog, HWND(), SearchBoxX, SearchBoxY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Enable(dialog, CTL_SEARCH_REPLACE_MORE, false);
  // 2. Hexadecimal input where the caret is in the hexadecimal digits.
  bool hexInput = HexMode && !HexTextColumn;
  if (hexInput != HexSearch) {
    HexSearch = hexInput;
    SearchString[0] = 0;
  }
  // 3. The selection, or the word at the cursor.
  DWORD limit = HexSearch ? HEX_SELECTION_LIMIT : SEARCH_STRING_SIZE;
  if (SelectionLength == 0 || SelectionLength >= limit) {
    if (char *word = WordAtCursor(nullptr)) {
      std::snprintf(SearchString, sizeof SearchString, "%s", word);
      SearchStringUtf8 = Utf8Text();
    }
  } else {
    SelectionAsSearchString();
    SearchStringUtf8 = Utf8Text();
    if (SearchString[0] && !viewonly) Enable(dialog, CTL_SEARCH_REPLACE_MORE, true);
  }
  // 4. The string and the buttons it enables.
  SendMessage(Item(dialog, CTL_SEARCH_FIND_WHAT), EM_LIMITTEXT, SEARCH_STRING_SIZE - 1, 0);
  SendMessage(Item(dialog, CTL_SEARCH_REPLACE_WITH), EM_LIMITTEXT, SEARCH_REPLACEMENT_SIZE - 1, 0);
  // A UTF-8 text: the edits take every character and give UTF-8. The kept string goes in
  // in its own coding and comes out in the dialog's.
  DialogUtf8 = Utf8Text();
  SetWindowUnicodeChars(Item(dialog, CTL_SEARCH_FIND_WHAT), SearchStringUtf8);
  SetDlgItemText(dialog, CTL_SEARCH_FIND_WHAT, SearchString);
  SetWindowUnicodeChars(Item(dialog, CTL_SEARCH_FIND_WHAT), DialogUtf8);
  SetWindowUnicodeChars(Item(dialog, CTL_SEARCH_REPLACE_WITH), DialogUtf8);
  GetDlgItemText(dialog, CTL_SEARCH_FIND_WHAT, SearchString, sizeof SearchString);
  SearchStringUtf8 = DialogUtf8;
  FollowSearchString(dialog, SearchString[0] != 0);
  for (int id : {CTL_SEARCH_REPLACE_WITH, CTL_SEARCH_REPLACE, CTL_SEARCH_REPLACE_ALL})
    Enable(dialog, id, false);
  // 5. The check boxes.
  CheckRadioButton(dialog, CTL_SEARCH_DOWN, CTL_SEARCH_UP,
                   PatternText[0] == '?' ? CTL_SEARCH_UP : CTL_SEARCH_DOWN);
  Check(dialog, CTL_SEARCH_MATCH_CASE, !ignorecase);
  Check(dialog, CTL_SEARCH_REGEX, RegexSearch);
  Check(dialog, CTL_SEARCH_HEX, HexSearch);
  Check(dialog, CTL_SEARCH_WHOLE_WORD, WholeWord);
  Check(dialog, CTL_SEARCH_WRAP, wrapscan != 0);
  if (!LoadString(hInst, static_cast<UINT>(LanguageBase + IDS_CLOSE), CloseText, sizeof CloseText))
    std::snprintf(CloseText, sizeof CloseText, "Close");
}

void ShowReplacePart(HWND dialog) {
  Enable(dialog, CTL_SEARCH_REPLACE_WITH, true);
  Enable(dialog, CTL_SEARCH_REPLACE, SelectionLength != 0);
  Enable(dialog, CTL_SEARCH_REPLACE_ALL, true);
  SetWindowPos(dialog, HWND(), 0, 0, FullRect.right - FullRect.left, FullRect.bottom - FullRect.top,
               SWP_NOMOVE | SWP_NOZORDER);
  SetFocus(Item(dialog, CTL_SEARCH_REPLACE_WITH));
  SetDefault(dialog, CTL_SEARCH_REPLACE);
  Enable(dialog, CTL_SEARCH_REPLACE_MORE, false);
  SearchReplaceShown = true;
}

void AfterReplacement(HWND dialog) {
  if (SearchDialog == dialog) SetDlgItemText(dialog, IDCANCEL, CloseText);
}

// Appends the search string converted for a pattern, or returns false for bad hexadecimal
// input.
bool ConvertSearchString(const char *s, char introducer, std::string *out) {
  bool brackets = false; // inside a bracket expression (regular expressions)
  for (const char *p = s; *p;) {
    char c = *p;
    if (HexSearch) {
      if (c == ' ') {
        ++p;
        continue;
      }
      if (!IsHexDigit(c)) return false;
      *out += "\\%";
      *out += *p++;
      if (IsHexDigit(*p)) *out += *p++;
      continue;
    }
    if (RegexSearch) {
      if (brackets) {
        *out += c;
        ++p;
        if (c == ']') brackets = false;
        continue;
      }
      if (c == '\\') {
        *out += *p++;
        if (*p == '%') {
          *out += *p++;
          for (int i = 0; i < 2 && IsHexDigit(*p); ++i) *out += *p++;
        } else if (IsOctalDigit(*p)) {
          for (int i = 0; i < 3 && IsOctalDigit(*p); ++i) *out += *p++;
        } else if (*p) {
          *out += *p++;
        }
        continue;
      }
      if ((c == '*' || c == '.' || c == '[') && !magic) *out += '\\';
      if (c == introducer) *out += '\\';
      if (c == '[') {
        brackets = true;
        *out += *p++;
        // A "]" (after a "^") right behind the "[" is a member, not the end.
        if (*p == '^') *out += *p++;
        if (*p == ']') *out += *p++;
        continue;
      }
      *out += *p++;
      continue;
    }
    // Literal text: every character stands for itself.
    if ((c == '*' || c == '.' || c == '[') && magic) *out += '\\';
    if (c == '$' || c == '^' || c == '\\' || c == introducer) *out += '\\';
    *out += *p++;
  }
  return true;
}

// The message of a failed search in a box owned by the dialog.
void ShowSearchError(HWND dialog, int error) {
  HWND owner = MessageBoxOwner;
  MessageBoxOwner = dialog;
  bool information = error == IDS_NO_PREVIOUS_RE || error == IDS_NO_PREVIOUS_RE_TERSE;
  MessageBoxId((information ? MB_ICONINFORMATION : MB_ICONEXCLAMATION) | MB_OK, error);
  MessageBoxOwner = owner;
}

// The replacement as the substitution reads it: "&" escaped where the regular-expression
// setting and magic differ (so "&" is the match with regular expressions and itself without,
// whatever magic is), escapes kept with regular expressions and backslashes doubled without,
// hexadecimal pairs as byte escapes; "/" escaped for a command. False after a message.
bool ConvertReplacement(HWND dialog, const char *replacement, bool forCommand, std::string *out) {
  std::string &body = *out;
  body.clear();
  for (const char *p = replacement; *p;) {
    char c = *p;
    if (HexSearch) {
      if (c == ' ') {
        ++p;
        continue;
      }
      if (!IsHexDigit(c)) {
        ShowSearchError(dialog, IDS_BAD_HEX_INPUT);
        return false;
      }
      body += "\\%";
      body += *p++;
      if (IsHexDigit(*p)) body += *p++;
      continue;
    }
    if (c == '/' && forCommand) body += '\\';
    if (c == '&' && RegexSearch != (magic != 0)) body += '\\';
    if (c == '\\') {
      if (!RegexSearch) {
        body += "\\\\";
        ++p;
        continue;
      }
      body += *p++;
      if (*p == '%') {
        body += *p++;
        for (int i = 0; i < 2 && IsHexDigit(*p); ++i) body += *p++;
      } else if (IsOctalDigit(*p)) {
        for (int i = 0; i < 3 && IsOctalDigit(*p); ++i) body += *p++;
      } else if (*p) {
        body += *p++;
      }
      continue;
    }
    body += *p++;
  }
  return true;
}

// The command Replace All runs: ":%s//" (the pattern just compiled), the replacement, "/g".
bool ReplacementCommand(HWND dialog, const char *replacement, std::string *command) {
  std::string body;
  if (!ConvertReplacement(dialog, replacement, true, &body)) return false;
  *command = ":%s//" + body + "/g";
  // The command line holds SEARCH_COMMAND_SIZE bytes: cutting escapes or "/g" away would
  // replace other text than the one asked for, so nothing is replaced.
  if (command->size() >= SEARCH_COMMAND_SIZE) {
    ShowSearchError(dialog, IDS_REPLACE_TOO_LONG);
    return false;
  }
  return true;
}

// Whether the current pattern matches exactly the selected bytes (fresh group marks).
bool SelectionIsAMatch() {
  if (!SelectionLength || !PatternValid) return false;
  TextPos pos = SelectionStart;
  int nesting = BusyNesting;
  StartTimer();
  bool found = Search(&pos, SEARCH_FORWARD | SEARCH_HERE) != 0;
  while (BusyNesting > nesting) EndBusy(); // a long search shows the busy state
  return found && PosOffset(&pos) == SelectionOffset &&
         PosOffset(&MatchEnd) == SelectionOffset + SelectionLength;
}

BOOL OnCommand(HWND dialog, int id, WORD code) {
  switch (id) {
  case CTL_SEARCH_FIND_WHAT:
    if (code == EN_CHANGE) {
      char text[SEARCH_STRING_SIZE];
      GetDlgItemText(dialog, CTL_SEARCH_FIND_WHAT, text, sizeof text);
      if ((text[0] != 0) != SearchNotEmpty) FollowSearchString(dialog, text[0] != 0);
    }
    return TRUE;
  case CTL_SEARCH_REPLACE_MORE: ShowReplacePart(dialog); return TRUE;
  case IDOK: FindNext(dialog); return TRUE;
  case CTL_SEARCH_REPLACE:
    ReplaceOne(dialog);
    AfterReplacement(dialog);
    return TRUE;
  case CTL_SEARCH_REPLACE_ALL:
    BuildSearchPattern(dialog, nullptr);
    ReplaceAll(dialog);
    AfterReplacement(dialog);
    return TRUE;
  case IDCANCEL:
    if (ReplaceAllRunning) InterruptRequest = true;
    CloseDialog(dialog);
    return TRUE;
  default: return FALSE;
  }
}

} // namespace

int OpenSearchDialog() {
  if (SearchDialog && IsWindow(SearchDialog)) {
    BringWindowToTop(SearchDialog);
    SetActiveWindow(SearchDialog);
    return 1;
  }
  SearchDialog = HWND();
  HWND dialog = CreateDialog(hInst, static_cast<UINT>(LanguageBase + IDD_SEARCH), MainWindow, SEARCHCALLBACK);
  if (!dialog) return 0;
  SearchDialog = dialog;
  ShowWindow(dialog, SW_SHOW);
  return 1;
}

BOOL SEARCHCALLBACK(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG: OnInitDialog(dialog); return TRUE;
  case WM_MOVE: RememberPosition(dialog); return FALSE;
  case WM_CLOSE: CloseDialog(dialog); return TRUE;
  case WM_COMMAND: return OnCommand(dialog, LOWORD(wParam), HIWORD(lParam));
  default: return FALSE;
  }
}

const char *BuildSearchPattern(HWND dialog, int *errorOut) {
  RegexSearch = Checked(dialog, CTL_SEARCH_REGEX);
  HexSearch = Checked(dialog, CTL_SEARCH_HEX);
  WholeWord = Checked(dialog, CTL_SEARCH_WHOLE_WORD);
  ignorecase = Checked(dialog, CTL_SEARCH_MATCH_CASE) ? 0 : 1;
  wrapscan = Checked(dialog, CTL_SEARCH_WRAP) ? 1 : 0;
  char introducer = Checked(dialog, CTL_SEARCH_UP) ? '?' : '/';
  GetDlgItemText(dialog, CTL_SEARCH_FIND_WHAT, SearchString, sizeof SearchString);
  std::string text(1, introducer);
  if (WholeWord) text += "\\<";
  if (!ConvertSearchString(SearchString, introducer, &text)) {
    if (errorOut) *errorOut = IDS_BAD_HEX_INPUT;
    return nullptr;
  }
  if (WholeWord) text += "\\>";
  PatternBuilt = text;
  // The whole text is the pattern: introducers inside it were escaped for "n" and the
  // pattern's own text, but need not end it here.
  bool wasUtf8 = CommandTextUtf8;
  CommandTextUtf8 = DialogUtf8;
  const char *end = CompilePattern(PatternBuilt.c_str(), DELIM_TO_END, errorOut);
  CommandTextUtf8 = wasUtf8;
  return end;
}

void FindNext(HWND dialog) {
  bool beep = ErrorBeepSuppressed;
  ErrorBeepSuppressed = true;
  HWND button = Item(dialog, IDOK);
  bool hadFocus = GetFocus() == button;
  Enable(dialog, IDOK, false);
  HWND owner = MessageBoxOwner;
  MessageBoxOwner = dialog;
  int error = 0;
  if (BuildSearchPattern(dialog, &error)) {
    error = 0;
    if (!PatternValid) error = PatternError;
    else if (!FindAndSelect(0)) error = IDS_STRING_NOT_FOUND;
  }
  MessageBoxOwner = owner;
  ErrorBeepSuppressed = beep;
  if (SearchDialog != dialog) return; // closed meanwhile
  Enable(dialog, IDOK, SearchNotEmpty);
  if (hadFocus) SetFocus(button);
  if (error) {
    Enable(dialog, SearchReplaceShown ? CTL_SEARCH_REPLACE : CTL_SEARCH_REPLACE_MORE, false);
    ShowSearchError(dialog, error);
    return;
  }
  if (SearchReplaceShown) {
    Enable(dialog, CTL_SEARCH_REPLACE, true);
    SetDefault(dialog, CTL_SEARCH_REPLACE);
  } else if (!viewonly) {
    Enable(dialog, CTL_SEARCH_REPLACE_MORE, true);
  }
  FollowCursor(Cursor);
}

void ReplaceOne(HWND dialog) {
  // Only a selection that the pattern matches exactly is replaced: a hand-made selection,
  // or one left from another text, is searched from instead.
  const char *built = BuildSearchPattern(dialog, nullptr);
  if (!built || !SelectionIsAMatch()) {
    FindNext(dialog);
    return;
  }
  char replacement[SEARCH_REPLACEMENT_SIZE];
  GetDlgItemText(dialog, CTL_SEARCH_REPLACE_WITH, replacement, sizeof replacement);
  if (viewonly) {
    ShowMessage(IDS_CANNOT_CHANGE);
    return;
  }
  if (RegexSearch && !CountGroups()) return;
  // The same reading of the replacement as Replace All's, so one Replace after another
  // gives the bytes Replace All gives.
  std::string body;
  if (!ConvertReplacement(dialog, replacement, false, &body)) return;
  HWND owner = MessageBoxOwner;
  MessageBoxOwner = dialog;
  LONG length = 0;
  bool made = BuildReplacement(body.c_str(), &length, SelectionStart, static_cast<LONG>(SelectionLength),
                               REPL_MSGBOX | (DialogUtf8 ? REPL_UTF8 : 0));
  MessageBoxOwner = owner;
  if (!made) return;
  std::vector<BYTE> bytes(static_cast<std::size_t>(length > 0 ? length : 1));
  CopyReplacement(bytes.data());
  FreeReplacement();
  // The built bytes are the file's own already: they go in as they are, with the line-end
  // bookkeeping of any insertion, as one undo step with the deletion.
  WORD mode = Mode;
  SetMode(MODE_INSERT);
  StartUndoStep();
  SetCursor(SelectionStart);
  DeleteSelection(DS_DISPLAY | DS_NO_YANK | DS_UNDO_KIND);
  RemoveCaret();
  TextPos at = Cursor;
  if (length > 0 && InsertBytes(&at, bytes.data(), static_cast<DWORD>(length))) {
    SetCursor(at);
    StepCursor(MoveForward, static_cast<DWORD>(length));
    StepCursor(StepBack);
  }
  SetMode(mode);
  FitCursor(0);
  RedrawAll();
  ShowEditCaret();
  if (SearchDialog != dialog) return;
  SetDefault(dialog, IDOK);
  SetFocus(Item(dialog, IDOK));
  Enable(dialog, CTL_SEARCH_REPLACE, false);
}

void ReplaceAll(HWND dialog) {
  RegexSearch = Checked(dialog, CTL_SEARCH_REGEX);
  HexSearch = Checked(dialog, CTL_SEARCH_HEX);
  char replacement[SEARCH_REPLACEMENT_SIZE];
  GetDlgItemText(dialog, CTL_SEARCH_REPLACE_WITH, replacement, sizeof replacement);
  std::string command;
  if (!ReplacementCommand(dialog, replacement, &command)) return;
  SetDefault(dialog, IDCANCEL);
  SetFocus(Item(dialog, IDCANCEL));
  const int controls[] = {CTL_SEARCH_FIND_WHAT, CTL_SEARCH_REPLACE_WITH, IDOK, CTL_SEARCH_REPLACE,
                          CTL_SEARCH_REPLACE_ALL};
  for (int id : controls) Enable(dialog, id, false);
  ReplaceAllRunning = true;
  HWND owner = MessageBoxOwner;
  MessageBoxOwner = dialog;
  std::vector<char> line(command.begin(), command.end());
  line.push_back(0);
  bool wasUtf8 = CommandTextUtf8;
  CommandTextUtf8 = DialogUtf8;
  ExecuteExLine(line.data());
  CommandTextUtf8 = wasUtf8;
  ReplaceAllRunning = false;
  // Cancel closes the dialog from inside the substitution's pump: leave it alone then.
  if (SearchDialog != dialog || !IsWindow(dialog)) {
    MessageBoxOwner = owner == dialog ? HWND() : owner;
    return;
  }
  MessageBoxOwner = owner;
  for (int id : controls) Enable(dialog, id, true);
  Enable(dialog, CTL_SEARCH_REPLACE, SelectionLength != 0);
}

bool FilterSearchMessage(MSG *msg) {
  if (!SearchDialog || !IsWindow(SearchDialog)) return false;
  return IsDialogMessage(SearchDialog, msg) != 0;
}

void UpdateSearchReplaceButton(bool selection) {
  if (!SearchDialog || !SearchReplaceShown) return;
  HWND button = Item(SearchDialog, CTL_SEARCH_REPLACE);
  if (button && IsWindowVisible(button)) EnableWindow(button, selection ? TRUE : FALSE);
}

void ResetSearchDialogState() {
  if (SearchDialog && IsWindow(SearchDialog)) DestroyWindow(SearchDialog);
  SearchDialog = HWND();
  RegexSearch = HexSearch = WholeWord = false;
  SearchString[0] = 0;
  SearchStringUtf8 = DialogUtf8 = false;
  SearchReplaceShown = ReplaceAllRunning = false;
}

namespace {

// Ctrl+Tab moves between the search dialog and the main window (or the settings dialog,
// which keeps Ctrl+Tab for its pages unless the key comes from the search dialog's controls).
bool SwitchToOrFromSearchDialog(MSG *msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_TAB || !SearchDialog || !IsWindow(SearchDialog))
    return false;
  if (!(GetKeyState(VK_CONTROL) & 0x8000)) return false;
  bool settingsOpen = SettingsDialog && IsWindow(SettingsDialog);
  if (settingsOpen && GetParent(msg->hwnd) != SearchDialog) return false;
  if (GetActiveWindow() != SearchDialog) SetActiveWindow(SearchDialog);
  else SetActiveWindow(settingsOpen ? SettingsDialog : MainWindow);
  return true;
}

[[maybe_unused]] const bool SearchDialogPumped = [] {
  PumpClient.filter[PUMP_FILTER_SEARCH] = [](MSG *msg) {
    return SwitchToOrFromSearchDialog(msg) || FilterSearchMessage(msg);
  };
  return true;
}();

} // namespace
