// The resource ids by name: every name of resources/ids.h exists in every language; every
// call of the string, message, menu and dialog functions names its id (a name of that
// header, plain or with an offset, never a bare number), the id exists in every language,
// and for messages the printf conversions match the arguments passed (count, and kind where
// an argument is a literal).
#include "restest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct Call {
  std::string function;          // the function called
  std::string where;             // file:line
  std::vector<std::string> args; // its arguments as written
};

// The folders whose sources are the program (tests, resources and builds excluded).
const char *const kFolders[] = {"store",   "files", "command",  "excmd", "search",  "undo",
                                "display", "shell", "settings", "print", "platform"};

std::vector<std::pair<std::string, std::string>> Sources() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const char *folder : kFolders) {
    fs::path dir = fs::path(OLMAR_SOURCE_DIR) / folder;
    if (!fs::exists(dir)) continue;
    for (const auto &entry : fs::recursive_directory_iterator(dir)) {
      std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      out.emplace_back(fs::relative(entry.path(), OLMAR_SOURCE_DIR).string(), text.str());
    }
  }
  return out;
}

// The names of resources/ids.h that match `names` (a regular expression) with their numbers.
std::map<std::string, long> HeaderNames(const std::string &names) {
  std::ifstream in(fs::path(OLMAR_SOURCE_DIR) / "resources" / "ids.h");
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  std::map<std::string, long> values;
  const std::regex def("constexpr\\s+int\\s+(" + names + ")\\s*=\\s*(\\d+)\\s*;");
  for (std::sregex_iterator it(s.begin(), s.end(), def), end; it != end; ++it)
    values[(*it)[1]] = std::stol((*it)[2]);
  return values;
}

// IDS_ strings, IDM_ menu commands, IDD_ dialogs.
std::map<std::string, long> IdNames() { return HeaderNames("ID[SMD]_[A-Z0-9_]+"); }

// Splits the argument list that starts after the "(" at text[pos].
std::vector<std::string> Arguments(const std::string &text, std::size_t pos) {
  std::vector<std::string> args;
  std::string current;
  int depth = 0;
  for (std::size_t i = pos; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] != c) j += text[j] == '\\' ? 2 : 1;
      current += text.substr(i, j - i + 1);
      i = j;
      continue;
    }
    if ((c == ',' && depth == 0) || (c == ')' && depth == 0)) {
      args.push_back(current);
      current.clear();
      if (c == ')') return args;
      continue;
    }
    depth += (c == '(' || c == '[' || c == '{') - (c == ')' || c == ']' || c == '}');
    current += c;
  }
  return {};
}

std::string Trim(const std::string &s) {
  std::size_t a = s.find_first_not_of(" \t\n"), b = s.find_last_not_of(" \t\n");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

std::vector<Call> Calls(const std::vector<std::pair<std::string, std::string>> &sources) {
  const std::regex call(
      R"(\b(ShowMessage|MessageBoxId|LoadString|LoadMessageString|LoadMenu|DialogBox|DialogBoxParam|CreateDialog|CreateDialogParam)\s*\()");
  std::vector<Call> calls;
  for (const auto &[name, text] : sources) {
    if (name.rfind("platform/", 0) == 0 && name.find("resource") != std::string::npos) continue;
    for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
      std::size_t pos = static_cast<std::size_t>(it->position(0) + it->length(0));
      // skip declarations and definitions: the character before the name is part of a type
      std::size_t before = static_cast<std::size_t>(it->position(0));
      std::string head = text.substr(before >= 12 ? before - 12 : 0, before >= 12 ? 12 : before);
      if (std::regex_search(head, std::regex(R"((int|void|HMENU|HWND|BOOL)\s+$)"))) continue;
      std::size_t line =
          1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + it->position(0), '\n'));
      calls.push_back({(*it)[1], name + ":" + std::to_string(line), Arguments(text, pos)});
    }
  }
  return calls;
}

// An id expression without casts and "+ LanguageBase".
std::string Bare(const std::string &expr) {
  std::string e = std::regex_replace(expr, std::regex(R"(static_cast<\w+>)"), "");
  e = std::regex_replace(e, std::regex(R"(\+?\s*\bLanguageBase\b\s*\+?)"), "");
  return std::regex_replace(e, std::regex(R"([()\s]|\bUINT\b)"), "");
}

bool AllDigits(const std::string &e) {
  return !e.empty() &&
         std::all_of(e.begin(), e.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The resource number an id expression names: an ids.h name, with "+ LanguageBase" and casts
// or without; 0 when the expression is computed at run time (a variable, a name plus an
// offset).
long ResolveId(const std::string &expr, const std::map<std::string, long> &names) {
  auto it = names.find(Bare(expr));
  return it == names.end() ? 0 : it->second;
}

// The index of the id argument and of the first format argument of each function.
struct Shape {
  std::size_t idArg;    // which argument is the resource number
  std::size_t firstArg; // first printf argument (npos: the function formats nothing)
  char kind;            // 's' string, 'm' menu, 'd' dialog
};
const std::map<std::string, Shape> kShapes = {
    {"ShowMessage", {0, 1, 's'}},
    {"MessageBoxId", {1, 2, 's'}},
    {"LoadString", {1, std::string::npos, 's'}},
    {"LoadMessageString", {0, std::string::npos, 's'}},
    {"LoadMenu", {1, std::string::npos, 'm'}},
    {"DialogBox", {1, std::string::npos, 'd'}},
    {"DialogBoxParam", {1, std::string::npos, 'd'}},
    {"CreateDialog", {1, std::string::npos, 'd'}},
    {"CreateDialogParam", {1, std::string::npos, 'd'}},
};

bool Exists(char kind, UINT id, UINT base) {
  if (kind == 's') return FindOwnStringResource(base + id) != nullptr;
  if (kind == 'm') return FindMenuTemplate(base + id) != nullptr;
  return FindDialogTemplate(base + id) != nullptr;
}

TEST(ResourceIds, EveryNameExistsInEveryLanguage) {
  auto names = IdNames();
  const std::map<std::string, char> kinds = {{"IDS_", 's'}, {"IDD_", 'd'}};
  int strings = 0, dialogs = 0, commands = 0;
  for (const auto &[name, id] : names) {
    std::string prefix = name.substr(0, 4);
    if (prefix == "IDM_") {
      ++commands;
      continue; // commands are checked against the menus by the menu tests
    }
    if (name.size() > 5 && name.compare(name.size() - 5, 5, "_BASE") == 0) {
      // a family: its first member exists
      EXPECT_TRUE(Exists('s', static_cast<UINT>(id + 1), LANG_BASE_ENGLISH) ||
                  Exists('s', static_cast<UINT>(id), LANG_BASE_ENGLISH))
          << name;
      continue;
    }
    char kind = kinds.at(prefix);
    (kind == 's' ? strings : dialogs)++;
    for (UINT base : AllBases())
      EXPECT_TRUE(Exists(kind, static_cast<UINT>(id), base))
          << name << " (" << id << ") absent in base " << base;
  }
  EXPECT_GT(strings, 0);
  EXPECT_GT(dialogs, 0);
  EXPECT_GT(commands, 0);
}

TEST(ResourceIds, NamesAreUniqueWithinTheirKind) {
  std::map<std::string, std::map<long, std::string>> seen;
  for (const auto &[name, id] : IdNames()) {
    auto &kind = seen[name.substr(0, 4)];
    auto [it, added] = kind.emplace(id, name);
    EXPECT_TRUE(added) << name << " and " << it->second << " are both " << id;
  }
}

// CTL_<dialog>_<name> is a control of IDD_<dialog> in every language; a name without a
// dialog (the focus sentinels) is a control of some dialog.
TEST(ResourceIds, EveryControlNameIsAControlOfItsDialog) {
  std::map<std::string, long> dialogs;
  for (const auto &[name, id] : IdNames())
    if (name.rfind("IDD_", 0) == 0) dialogs[name.substr(4)] = id;
  ASSERT_FALSE(dialogs.empty());
  auto controls = HeaderNames("CTL_[A-Z0-9_]+");
  ASSERT_FALSE(controls.empty());
  for (const auto &[name, id] : controls) {
    std::string dialog;
    for (const auto &[suffix, dialogId] : dialogs)
      if (name.rfind("CTL_" + suffix + "_", 0) == 0 && suffix.size() > dialog.size()) dialog = suffix;
    for (UINT base : AllBases()) {
      bool found = false;
      for (const auto &[suffix, dialogId] : dialogs) {
        if (!dialog.empty() && suffix != dialog) continue;
        const DialogResource *t = FindDialogTemplate(base + static_cast<UINT>(dialogId));
        if (!t) continue;
        for (std::size_t i = 0; i < t->count; ++i) found = found || t->controls[i].id == id;
      }
      EXPECT_TRUE(found) << name << " (" << id << ") is no control of "
                         << (dialog.empty() ? std::string("any dialog") : "IDD_" + dialog) << " in base "
                         << base;
    }
  }
}

TEST(ResourceCallers, EveryIdTheCodePassesIsNamedExistsAndTakesItsArguments) {
  auto sources = Sources();
  ASSERT_FALSE(sources.empty());
  auto names = IdNames();
  ASSERT_FALSE(names.empty());
  int checked = 0;
  for (const Call &c : Calls(sources)) {
    const Shape &shape = kShapes.at(c.function);
    if (c.args.size() <= shape.idArg) continue;
    std::string bare = Bare(c.args[shape.idArg]);
    EXPECT_FALSE(AllDigits(bare)) << c.where << ": " << c.function << " passes the bare number " << bare
                                  << "; name it in resources/ids.h";
    long id = ResolveId(c.args[shape.idArg], names);
    if (id == 0) continue; // computed at run time
    ++checked;
    for (UINT base : AllBases())
      EXPECT_TRUE(Exists(shape.kind, static_cast<UINT>(id), base))
          << c.where << ": " << c.function << " uses " << id << ", absent in base " << base;
    if (shape.kind != 's' || shape.firstArg == std::string::npos ||
        !Exists('s', static_cast<UINT>(id), LANG_BASE_ENGLISH))
      continue;
    std::vector<std::string> kinds =
        ConversionKinds(FindOwnStringResource(LANG_BASE_ENGLISH + static_cast<UINT>(id)));
    std::size_t passed = c.args.size() - shape.firstArg;
    EXPECT_EQ(kinds.size(), passed) << c.where << ": string " << id << " takes " << kinds.size()
                                    << " arguments, the call passes " << passed;
    for (std::size_t k = 0; k < std::min(kinds.size(), passed); ++k) {
      std::string arg = Trim(c.args[shape.firstArg + k]);
      if (!arg.empty() && arg[0] == '"') {
        EXPECT_EQ(kinds[k], "s") << c.where << ": argument " << k + 1 << " of string " << id << " is text";
      }
      if (kinds[k] == "s") {
        EXPECT_FALSE(!arg.empty() && std::isdigit(static_cast<unsigned char>(arg[0])))
            << c.where << ": string " << id << " wants text for argument " << k + 1;
      }
    }
  }
  EXPECT_GT(checked, 0) << "no resource ids found in the sources";
}

} // namespace
