// The command state the menus and the toolbar show: which commands are available (Save,
// Undo, Again ...) and which are checked (the character set, hexadecimal mode). The
// toolbar's button table holds it (shell/toolbar.h). The parts below the shell change and
// read it through these functions; the shell registers what they do in CommandState, from a
// static initializer of the file that holds the table (shell/toolbar_table.cpp) and of the
// menus (shell/menus.cpp), so they are in place whenever those files are linked.
#pragma once

// Button indexes, in table order.
constexpr int BTN_NEW = 0;
constexpr int BTN_OPEN = 1;
constexpr int BTN_SAVE = 2;
constexpr int BTN_PRINT = 3;
constexpr int BTN_CUT = 4;
constexpr int BTN_COPY = 5;
constexpr int BTN_PASTE = 6;
constexpr int BTN_UNDO = 7;
constexpr int BTN_SEARCH = 8;
constexpr int BTN_AGAIN = 9;
constexpr int BTN_ANSI = 10;
constexpr int BTN_DOS = 11;
constexpr int BTN_HEX = 12;

struct CommandStateClients {
  void (*refresh)();                              // the menus' and buttons' enabling from the editor's state
  void (*setDisabled)(int button, bool disabled); // a button's (and its command's) availability
  void (*setChecked)(int button, bool checked);   // a toggle's or radio button's check and pressed look
  bool (*disabled)(int button);
  bool (*checked)(int button);
  bool (*shownDown)(int button); // drawn pressed
};
extern CommandStateClients CommandState;

inline void CommandStateChanged() {
  if (CommandState.refresh) CommandState.refresh();
}
inline void SetCommandDisabled(int button, bool disabled) {
  if (CommandState.setDisabled) CommandState.setDisabled(button, disabled);
}
inline void SetCommandChecked(int button, bool checked) {
  if (CommandState.setChecked) CommandState.setChecked(button, checked);
}
inline bool CommandDisabled(int button) { return CommandState.disabled && CommandState.disabled(button); }
inline bool CommandChecked(int button) { return CommandState.checked && CommandState.checked(button); }
inline bool CommandShownDown(int button) { return CommandState.shownDown && CommandState.shownDown(button); }
