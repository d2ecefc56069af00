// Walks the program's sources for the resource numbers the code passes to the string,
// message, menu and dialog functions and checks each against the tables: the resource
// exists in every language, and for messages the printf conversions match the arguments
// passed (count, and kind where an argument is a literal).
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

// Named constants: `constexpr <type> NAME = <number>;` with one value across the sources.
std::map<std::string, long> Constants(const std::vector<std::pair<std::string, std::string>> &sources) {
  std::map<std::string, std::set<long>> seen;
  const std::regex def(R"(constexpr\s+[\w:]+\s+([A-Z][A-Z0-9_]*)\s*=\s*(\d+)\s*;)");
  for (const auto &[name, text] : sources)
    for (std::sregex_iterator it(text.begin(), text.end(), def), end; it != end; ++it)
      seen[(*it)[1]].insert(std::stol((*it)[2]));
  std::map<std::string, long> values;
  for (const auto &[name, set] : seen)
    if (set.size() == 1) values[name] = *set.begin();
  return values;
}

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

// The resource number in an id expression: a literal or a known constant, with or without
// "+ LanguageBase" and casts; 0 when the expression is computed at run time.
long ResolveId(const std::string &expr, const std::map<std::string, long> &constants) {
  std::string e = std::regex_replace(expr, std::regex(R"(static_cast<\w+>)"), "");
  e = std::regex_replace(e, std::regex(R"(\+?\s*\bLanguageBase\b\s*\+?)"), "");
  e = std::regex_replace(e, std::regex(R"([()\s]|\bUINT\b)"), "");
  if (!e.empty() &&
      std::all_of(e.begin(), e.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return std::stol(e);
  auto it = constants.find(e);
  return it == constants.end() ? 0 : it->second;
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

TEST(ResourceCallers, EveryNumberTheCodePassesExistsAndTakesItsArguments) {
  auto sources = Sources();
  ASSERT_FALSE(sources.empty());
  auto constants = Constants(sources);
  int checked = 0;
  for (const Call &c : Calls(sources)) {
    const Shape &shape = kShapes.at(c.function);
    if (c.args.size() <= shape.idArg) continue;
    long id = ResolveId(c.args[shape.idArg], constants);
    if (id < 100 || id > 999) continue; // computed at run time, or a name rather than a number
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
  EXPECT_GT(checked, 0) << "no resource numbers found in the sources";
}

} // namespace
