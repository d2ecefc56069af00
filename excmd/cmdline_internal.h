// What the command-line window's files share: the completion of one command text (the
// word to complete, its candidates, the text built from them) and the popup menu that
// offers several candidates. The completion works on plain text so that the window code
// only reads and writes the field.
#pragma once

#include "excmd/excmd.h"
#include "platform/types.h"

#include <string>
#include <vector>

constexpr int CMDLINE_TAB_ESCAPE_MAX = CMDLINE_SIZE - 5; // longest text that may still get "\%09"
constexpr int COMPLETION_GROUP_MAX = 20;                 // longest common prefix counted when grouping

// Kinds of a completion candidate, in list order.
constexpr int KIND_NAME = 0;      // a table word (command, option, shell built-in) or a substitute flag
constexpr int KIND_DIRECTORY = 1; // a directory (ends with a slash)
constexpr int KIND_FILE = 2;      // a file

// Flags of the ex command names' completion table.
constexpr unsigned CN_FILE = 0x01;    // file argument: a blank follows the name
constexpr unsigned CN_DIR = 0x02;     // directory argument: a blank follows
constexpr unsigned CN_SHELL = 0x04;   // shell command
constexpr unsigned CN_OPTIONS = 0x08; // option list: a blank follows
constexpr unsigned CN_PATTERN = 0x10; // pattern argument: "/" follows
// Flags of the option words and the shell built-ins.
constexpr unsigned CW_SHORT = 0x20;   // short form: offered only when typed completely (built-ins: never)
constexpr unsigned CW_NEGATED = 0x40; // the "no" form
constexpr unsigned CW_VALUE = 0x80;   // ends in "="

// One entry of a completion table.
struct CompletionWord {
  const char *text;
  unsigned flags;
};
extern const CompletionWord ExNameWords[];       // ex command names, null-terminated
extern const CompletionWord OptionWords[];       // ":set" words, null-terminated (60 entries)
extern const CompletionWord ShellBuiltinWords[]; // built-ins of /bin/sh offered after "!", null-terminated

// One candidate: its kind and its text as shown in the menu ("&" doubled).
struct CompletionCandidate {
  int kind;
  std::string text;
};

// Results of CompleteText.
constexpr int COMPLETE_BEEP = 0;    // nothing to do: the caller beeps, the text stays
constexpr int COMPLETE_NOTHING = 1; // nothing to do, without a beep (Tab outside a pattern)
constexpr int COMPLETE_TEXT = 2;    // result holds the new text, caret the caret
constexpr int COMPLETE_MENU = 3;    // several candidates: list holds them

// The state of one completion: the text being built and where the word lies in it.
struct CompletionState {
  std::string result;                    // the text (without the word when a menu is offered)
  int caret = 0;                         // COMPLETE_TEXT: the caret afterwards
  int wordStart = 0;                     // where the completed word goes in result
  int quoteAt = -1;                      // file names of "!" and ":n" lines: where an opening quote would go
  bool quoted = false;                   // the word already began after a double quote
  bool quoting = false;                  // the quoting rule applies to this word
  std::vector<CompletionCandidate> list; // sorted by kind, then by text without regard to case
};

// Completes the command text with the caret at caret (a Tab in the field).
int CompleteText(const char *text, int caret, CompletionState &state);

// The text of a chosen candidate put in place of the word ("&&" back to "&", "#" and "%"
// doubled, the quoting rule); false when the text would not fit the command line.
bool PlaceCandidate(CompletionState &state, const std::string &menuText, bool group);

// The items the completion menu shows for list (grouping by prefix when the list would be
// taller than three screens), with their kind; itemHeight and screenHeight in pixels.
struct CompletionItem {
  int kind;
  std::string text; // "prefix ..." for a group
  bool group;
};
std::vector<CompletionItem> GroupCandidates(const std::vector<CompletionCandidate> &list, int itemHeight,
                                            int screenHeight);

// Builds the popup menu of items (ids from COMPLETION_FIRST, separators between kinds,
// new columns with a bar when a column would grow past the screen); 0 when it cannot.
HMENU BuildCompletionMenu(const std::vector<CompletionItem> &items, int itemHeight, int screenHeight);
