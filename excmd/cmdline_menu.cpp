// The completion menu's layout: long lists of names grouped by a common prefix, items in
// columns no taller than the screen, separators between kinds.
#include "excmd/cmdline.h"
#include "excmd/cmdline_internal.h"

#include "app/app.h"
#include "platform/kernel.h"
#include "platform/user.h"

#include <algorithm>

namespace {

// Letter case is ignored, and the count stops at COMPLETION_GROUP_MAX, so the result can index the
// counts array in GroupLength.
int CommonPrefix(const std::string &a, const std::string &b) {
  int n = 0;
  while (n < COMPLETION_GROUP_MAX && n < static_cast<int>(a.size()) && n < static_cast<int>(b.size()) &&
         AnsiLowerChar(static_cast<unsigned char>(a[n])) == AnsiLowerChar(static_cast<unsigned char>(b[n])))
    ++n;
  return n;
}

// Table words and substitute flags fail this test, so they are never grouped.
bool IsNameKind(int kind) { return kind == KIND_DIRECTORY || kind == KIND_FILE; }

// The prefix length that keeps the menu within a few screens.
std::size_t GroupLength(const std::vector<CompletionCandidate> &list, int itemHeight, int screenHeight) {
  std::size_t longest = 0;
  for (const CompletionCandidate &c : list) longest = std::max(longest, c.text.size());
  // No text is longer than the longest one, so returning that length switches grouping off in
  // GroupCandidates.
  if (static_cast<long>(list.size()) * itemHeight <= 3L * screenHeight) return longest;
  int counts[COMPLETION_GROUP_MAX + 1] = {};
  for (std::size_t i = 0; i + 1 < list.size(); ++i)
    if (IsNameKind(list[i].kind) && IsNameKind(list[i + 1].kind))
      ++counts[CommonPrefix(list[i].text, list[i + 1].text)];
  // The list is sorted, so each neighbouring pair that differs within the prefix starts a new menu
  // line. With counts 5, 10, 30 for lengths 0, 1, 2 the sum passes 20 at length 2, which is
  // returned unless 45 lines exceed eight screens; then it is 1.
  int atMost = counts[0];
  for (int length = 1; length <= COMPLETION_GROUP_MAX; ++length) {
    atMost += counts[length];
    if (atMost > COMPLETION_GROUP_MAX) {
      if (length > 1 && static_cast<long>(atMost) * itemHeight > 8L * screenHeight) return length - 1;
      return static_cast<std::size_t>(length);
    }
  }
  // Reached only with at most 20 neighbouring name pairs, too few to need grouping.
  return longest;
}

bool SamePrefix(const std::string &a, const std::string &b, std::size_t length) {
  if (a.size() < length || b.size() < length) return false;
  for (std::size_t i = 0; i < length; ++i)
    if (AnsiLowerChar(static_cast<unsigned char>(a[i])) != AnsiLowerChar(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

} // namespace

std::vector<CompletionItem> GroupCandidates(const std::vector<CompletionCandidate> &list, int itemHeight,
                                            int screenHeight) {
  std::vector<CompletionItem> items;
  // A height of 0 would make every list seem to fit.
  if (itemHeight <= 0) itemHeight = 1;
  std::size_t groupLength = GroupLength(list, itemHeight, screenHeight);
  for (std::size_t i = 0; i < list.size();) {
    const CompletionCandidate &c = list[i];
    std::size_t length = groupLength + (c.kind == KIND_DIRECTORY ? 1 : 0);
    std::size_t j = i + 1;
    if (IsNameKind(c.kind) && c.text.size() > length)
      while (j < list.size() && list[j].kind == c.kind && SamePrefix(c.text, list[j].text, length)) ++j;
    if (j - i >= 2) {
      std::string prefix = c.text.substr(0, length);
      // The cut may split a doubled "&". An odd run at the end shows this, and one more "&"
      // completes the pair: "a&&b" cut at 2 gives "a&", then "a&&".
      std::size_t ampersands = 0;
      while (ampersands < prefix.size() && prefix[prefix.size() - 1 - ampersands] == '&') ++ampersands;
      if (ampersands % 2) prefix += '&';
      items.push_back({c.kind, prefix + " ...", true});
      i = j;
    } else {
      items.push_back({c.kind, c.text, false});
      ++i;
    }
  }
  return items;
}

HMENU BuildCompletionMenu(const std::vector<CompletionItem> &items, int itemHeight, int screenHeight) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return menu;
  if (itemHeight <= 0) itemHeight = 1;
  // Heights in half items: newer systems draw a separator half as high as an item.
  const int column = 2 * std::max(1, screenHeight / itemHeight);
  const int separator = NewLook() ? 1 : 2;
  int used = 0;
  int previousKind = -1;
  UINT id = COMPLETION_FIRST;
  for (const CompletionItem &item : items) {
    // A separator is added only if the next item still fits below it, so none ends a column.
    if (previousKind >= 0 && item.kind != previousKind && used + separator + 2 <= column) {
      AppendMenu(menu, MENU_SEPARATOR, 0, nullptr);
      used += separator;
    }
    UINT flags = MENU_STRING;
    // With 20-pixel items on 600 pixels a column holds 60 halves, so without separators the 31st
    // item opens the next one.
    if (used > 0 && used + 2 > column) {
      flags |= MENU_MENUBARBREAK;
      used = 0;
    }
    // Separators use no id, so id minus COMPLETION_FIRST is the index in items.
    AppendMenu(menu, flags, id++, item.text.c_str());
    used += 2;
    previousKind = item.kind;
  }
  return menu;
}
