// Tab completion of a command text: which word is completed from which table (ex command
// names, ":set" words, the flags of ":s", shell built-ins after "!", file and directory
// names), the escaped tab inside patterns, and the text that a chosen candidate makes.
//
// File names are taken as the system gives them: their case is kept (a lower-cased name
// would name another file here) and they are not converted to another character set.
#include "excmd/cmdline_internal.h"
#include "excmd/excmd_internal.h"

#include "platform/kernel.h"

#include <algorithm>
#include <cstring>

const CompletionWord ExNameWords[] = {
    {"!", CN_SHELL},
    {"=", 0},
    {"args", 0},
    {"cd", CN_DIR},
    {"chdir", CN_DIR},
    {"edit", CN_FILE},
    {"filename", CN_FILE},
    {"next", CN_FILE},
    {"quit", 0},
    {"read", CN_FILE},
    {"rewind", 0},
    {"set", CN_OPTIONS},
    {"substitute", CN_PATTERN},
    {"tag", 0},
    {"version", 0},
    {"vi", CN_FILE},
    {"wq", CN_FILE},
    {"write", CN_FILE},
    {"xit", CN_FILE},
    {nullptr, 0},
};

const CompletionWord OptionWords[] = {
    {"ai", 0x20},
    {"all", 0},
    {"am", 0x20},
    {"ansimode", 0},
    {"autoindent", 0},
    {"autowrite", 0},
    {"aw", 0x20},
    {"columns=", 0x80},
    {"dm", 0x20},
    {"dosmode", 0},
    {"em", 0x20},
    {"ebcdimode", 0},
    {"hexmode", 0},
    {"hm", 0x20},
    {"ic", 0x20},
    {"ignorecase", 0},
    {"lines=", 0x80},
    {"list", 0},
    {"magic", 0},
    {"noai", 0x60},
    {"noautoindent", 0x40},
    {"noautowrite", 0x40},
    {"noam", 0x60},
    {"noansimode", 0x60},
    {"noaw", 0x60},
    {"nodm", 0x60},
    {"nodosmode", 0x60},
    {"nohexmode", 0x40},
    {"nohm", 0x60},
    {"noic", 0x60},
    {"noignorecase", 0x40},
    {"nolist", 0x40},
    {"nomagic", 0x40},
    {"nonumber", 0x40},
    {"noreadonly", 0x40},
    {"noro", 0x60},
    {"noshowmatch", 0x40},
    {"nosm", 0x60},
    {"noterse", 0x40},
    {"nou8", 0x60},
    {"noutf8mode", 0x60},
    {"noviewonly", 0x40},
    {"novo", 0x60},
    {"nowrapscan", 0x40},
    {"nows", 0x60},
    {"number", 0},
    {"readonly", 0},
    {"ro", 0x20},
    {"scroll=", 0x80},
    {"shiftwidth=", 0x80},
    {"showmatch", 0},
    {"sm", 0x20},
    {"sw=", 0xA0},
    {"tabstop=", 0x80},
    {"tags=", 0x80},
    {"terse", 0},
    {"tmpdirectory=", 0x80},
    {"ts=", 0xA0},
    {"u8", 0x20},
    {"utf8mode", 0},
    {"viewonly", 0},
    {"vo", 0x20},
    {"wrapscan", 0},
    {"ws", 0x20},
    {nullptr, 0},
};

// The built-ins of /bin/sh, which runs the "!" command. Those that do nothing useful in a
// shell started for one command (leaving loops, changing the shell's own state or
// directory, job control) carry CW_SHORT and are never offered.
const CompletionWord ShellBuiltinWords[] = {
    {"alias", 0},       {"bg", 0x20},      {"break", 0x20}, {"cd", 0x20},      {"command", 0},
    {"continue", 0x20}, {"echo", 0},       {"eval", 0},     {"exec", 0x20},    {"exit", 0x20},
    {"export", 0x20},   {"false", 0},      {"fg", 0x20},    {"getopts", 0x20}, {"hash", 0},
    {"jobs", 0x20},     {"kill", 0},       {"printf", 0},   {"pwd", 0},        {"read", 0x20},
    {"readonly", 0x20}, {"return", 0x20},  {"set", 0x20},   {"shift", 0x20},   {"test", 0},
    {"times", 0},       {"trap", 0x20},    {"true", 0},     {"type", 0},       {"ulimit", 0},
    {"umask", 0},       {"unalias", 0x20}, {"unset", 0x20}, {"wait", 0x20},    {nullptr, 0},
};

namespace {

constexpr char TAB_ESCAPE[] = "\\%09"; // a tab inside a pattern

// What the last word of a line is completed as.
enum WordType { WORD_EX_NAME, WORD_OPTION, WORD_FILE, WORD_DIRECTORY, WORD_SHELL };

bool IsSlash(char c) { return c == '/' || c == '\\'; }

// The first unescaped delim at or after from, or -1.
int FindDelimiter(const char *text, int from, char delim) {
  for (int i = from; text[i]; ++i) {
    if (text[i] == '\\' && text[i + 1]) {
      ++i;
      continue;
    }
    if (text[i] == delim) return i;
  }
  return -1;
}

int InsertTabEscape(const char *text, int caret, CompletionState &state) {
  int length = static_cast<int>(std::strlen(text));
  if (length > CMDLINE_TAB_ESCAPE_MAX) return COMPLETE_BEEP;
  if (caret > length) caret = length;
  state.result.assign(text, caret);
  state.result += TAB_ESCAPE;
  state.result += text + caret;
  state.caret = caret + 4;
  return COMPLETE_TEXT;
}

// Where the last word of text begins at or after from: behind the last blank outside
// double quotes. quoted is set when the word begins with a double quote (then skipped).
int LastWordStart(const char *text, int from, bool &quoted) {
  int start = from;
  bool inQuote = false;
  for (int i = from; text[i]; ++i) {
    if (text[i] == '"') inQuote = !inQuote;
    else if (IsBlankChar(text[i]) && !inQuote) start = i + 1;
  }
  quoted = text[start] == '"';
  return start;
}

// "##" and "%%" as the single characters they stand for.
std::string UndoubleSpecials(const std::string &word) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    out += word[i];
    if ((word[i] == '#' || word[i] == '%') && i + 1 < word.size() && word[i + 1] == word[i]) ++i;
  }
  return out;
}

std::string DoubleAmpersands(const char *name) {
  std::string out;
  for (; *name; ++name) {
    out += *name;
    if (*name == '&') out += '&';
  }
  return out;
}

std::string LowerAscii(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

void AddTableWords(const CompletionWord *table, const std::string &word, bool names, bool builtins,
                   std::vector<CompletionCandidate> &list) {
  std::string lower = LowerAscii(word);
  for (const CompletionWord *w = table; w->text; ++w) {
    std::string text = w->text;
    if (text.compare(0, lower.size(), lower) != 0) continue;
    if (w->flags & CW_SHORT) {
      if (builtins) continue;
      bool complete = lower == text || (!text.empty() && text.back() == '=' && lower + "=" == text);
      if (!complete) continue;
    }
    if (names) {
      if (w->flags & CN_PATTERN) text += '/';
      else if (w->flags & (CN_FILE | CN_DIR | CN_OPTIONS)) text += ' ';
    }
    list.push_back({KIND_NAME, text});
  }
}

// The directory entries whose names begin with the name part of word.
void AddFileNames(const std::string &word, bool directoriesOnly, std::vector<CompletionCandidate> &list) {
  // "*" matches every name here, with or without a dot.
  std::string pattern = word + "*";
  DOSFIND find;
  if (DosFindFirst(pattern.c_str(), FA_DIRECTORY, &find) != 0) return;
  do {
    bool directory = (find.attrib & FA_DIRECTORY) != 0;
    if (directoriesOnly && !directory) continue;
    if (!std::strcmp(find.name, ".") || !std::strcmp(find.name, "..")) continue;
    std::string text = DoubleAmpersands(find.name);
    if (directory) text += '/';
    list.push_back({directory ? KIND_DIRECTORY : KIND_FILE, text});
  } while (DosFindNext(&find) == 0);
  DosFindClose(&find);
}

void SortCandidates(std::vector<CompletionCandidate> &list) {
  std::stable_sort(list.begin(), list.end(), [](const CompletionCandidate &a, const CompletionCandidate &b) {
    if (a.kind != b.kind) return a.kind < b.kind;
    return lstrcmpi(a.text.c_str(), b.text.c_str()) < 0;
  });
}

// The flags of ":s" behind the last delimiter (or behind a blank when no pattern was
// given: then "/" is offered as well).
int CompleteSubstituteFlags(const char *text, int flagsAt, bool offerSlash, CompletionState &state) {
  bool have[3] = {false, false, false};
  for (const char *p = text + flagsAt; *p; ++p) {
    if (*p == 'c') have[1] = true;
    else if (*p == 'g') have[2] = true;
    else if (!IsBlankChar(*p)) return COMPLETE_BEEP;
  }
  const char *flags[3] = {"/", "c", "g"};
  for (int i = offerSlash ? 0 : 1; i < 3; ++i)
    if (!have[i]) state.list.push_back({KIND_NAME, flags[i]});
  if (state.list.empty()) return COMPLETE_BEEP;
  int length = static_cast<int>(std::strlen(text));
  state.result.assign(text, length);
  state.wordStart = length;
  return -1; // candidates ready
}

// The pattern, replacement and flags of ":s" with its delimiter at delimAt.
int CompleteSubstitute(const char *text, int delimAt, int caret, CompletionState &state) {
  char delim = text[delimAt];
  int second = FindDelimiter(text, delimAt + 1, delim);
  int third = second < 0 ? -1 : FindDelimiter(text, second + 1, delim);
  if (third < 0 || caret <= third) {
    if (caret <= delimAt) return COMPLETE_NOTHING;
    return InsertTabEscape(text, caret, state);
  }
  return CompleteSubstituteFlags(text, third + 1, false, state);
}

// Fills state.list with the candidates for the last word of text from wordFrom on.
int CollectWordCandidates(const char *text, int from, WordType type, bool quoting, CompletionState &state) {
  bool quoted = false;
  int start = LastWordStart(text, from, quoted);
  state.quoting = quoting;
  state.quoted = quoting && quoted;
  state.quoteAt = start;
  int wordAt = quoted ? start + 1 : start;
  std::string typed = text + wordAt;
  std::string word = UndoubleSpecials(typed);
  state.result.assign(text, wordAt);
  if (type == WORD_EX_NAME) {
    AddTableWords(ExNameWords, word, true, false, state.list);
  } else if (type == WORD_OPTION) {
    AddTableWords(OptionWords, word, false, false, state.list);
  } else {
    if (word == "..") {
      state.list.push_back({KIND_DIRECTORY, "../"});
    } else {
      // The menu shows names only; the word's directory part stays in the text.
      std::size_t slash = typed.find_last_of("/\\");
      if (slash != std::string::npos) {
        state.result.append(typed, 0, slash + 1);
        wordAt += static_cast<int>(slash + 1);
      }
      AddFileNames(word, type == WORD_DIRECTORY, state.list);
      bool firstWord = true;
      for (int i = from; i < start; ++i)
        if (!IsBlankChar(text[i])) firstWord = false;
      if (type == WORD_SHELL && firstWord && word.find_first_of("/\\") == std::string::npos)
        AddTableWords(ShellBuiltinWords, word, false, true, state.list);
    }
  }
  state.wordStart = static_cast<int>(state.result.size());
  return state.list.empty() ? COMPLETE_BEEP : -1;
}

// Skips the address characters of a ":" line; -1 when a pattern address took the Tab
// (result set in *outcome).
int SkipAddresses(const char *text, int p, int caret, CompletionState &state, int &outcome) {
  while (true) {
    char c = text[p];
    if (IsBlankChar(c) || c == '$' || c == '%' || c == ',' || c == '+' || c == '-' || IsDigitChar(c) ||
        c == ':') {
      ++p;
    } else if (c == '\'' && text[p + 1]) {
      p += 2;
    } else if (c == '.' && text[p + 1] != '.' && !IsSlash(text[p + 1])) {
      ++p;
    } else if (c == '/' || c == '?') {
      int close = FindDelimiter(text, p + 1, c);
      if (caret > p && (close < 0 || caret <= close)) {
        outcome = InsertTabEscape(text, caret, state);
        return -1;
      }
      if (close < 0) {
        outcome = COMPLETE_NOTHING;
        return -1;
      }
      p = close + 1;
    } else {
      return p;
    }
  }
}

int CompleteColonLine(const char *text, int caret, CompletionState &state) {
  int outcome = COMPLETE_BEEP;
  int p = SkipAddresses(text, 1, caret, state, outcome);
  if (p < 0) return outcome;
  if (text[p] == '!') return CollectWordCandidates(text, p + 1, WORD_SHELL, true, state);
  int nameEnd = p;
  while (IsAsciiLetter(text[nameEnd])) ++nameEnd;
  if (nameEnd == p) return COMPLETE_BEEP;
  std::string name = LowerAscii(std::string(text + p, nameEnd - p));
  if (!text[nameEnd]) return CollectWordCandidates(text, p, WORD_EX_NAME, false, state);
  if ((name == "se" || name == "set") && IsBlankChar(text[nameEnd]))
    return CollectWordCandidates(text, nameEnd, WORD_OPTION, false, state);
  if (std::strncmp("substitute", name.c_str(), name.size()) == 0) {
    int q = nameEnd;
    while (IsBlankChar(text[q])) ++q;
    if (text[q] && !IsAsciiLetter(text[q])) return CompleteSubstitute(text, q, caret, state);
    if (q > nameEnd) return CompleteSubstituteFlags(text, q, true, state);
    return COMPLETE_BEEP;
  }
  int q = nameEnd;
  while (IsBlankChar(text[q]) || text[q] == '!' || text[q] == '>') ++q;
  if (name[0] == 'n') return CollectWordCandidates(text, q, WORD_FILE, true, state);
  if (name[0] == 'c') return CollectWordCandidates(text, q, WORD_DIRECTORY, false, state);
  return CollectWordCandidates(text, q, WORD_FILE, false, state);
}

} // namespace

bool PlaceCandidate(CompletionState &state, const std::string &menuText, bool group) {
  std::string text;
  for (std::size_t i = 0; i < menuText.size(); ++i) {
    char c = menuText[i];
    if (c == '&' && i + 1 < menuText.size() && menuText[i + 1] == '&') ++i;
    text += c;
    if (c == '#' || c == '%') text += c;
  }
  std::string result = state.result.substr(0, state.wordStart) + text;
  if (state.quoting && !group && (state.quoted || text.find(' ') != std::string::npos)) {
    if (!state.quoted) result.insert(static_cast<std::size_t>(state.quoteAt), 1, '"');
    if (!IsSlash(result.back())) result += '"';
  }
  if (result.size() >= static_cast<std::size_t>(CMDLINE_SIZE)) return false;
  state.result = result;
  state.caret = static_cast<int>(result.size());
  return true;
}

int CompleteText(const char *text, int caret, CompletionState &state) {
  state = CompletionState();
  int outcome;
  switch (text[0]) {
  case '/':
  case '?': {
    int close = FindDelimiter(text, 1, text[0]);
    if (close >= 0 && close < caret) return COMPLETE_NOTHING;
    return InsertTabEscape(text, caret, state);
  }
  case ':': outcome = CompleteColonLine(text, caret, state); break;
  case '!': outcome = CollectWordCandidates(text, 1, WORD_SHELL, true, state); break;
  default: return COMPLETE_BEEP;
  }
  if (outcome >= 0) return outcome;
  SortCandidates(state.list);
  if (state.list.size() == 1) {
    if (!PlaceCandidate(state, state.list[0].text, false)) return COMPLETE_BEEP;
    return COMPLETE_TEXT;
  }
  return COMPLETE_MENU;
}
