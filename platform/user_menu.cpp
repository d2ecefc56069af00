// Menu records and the menu functions: creating, loading from the resources, changing and
// reading menus by command or by position, and the window's menu bar.
//
// By command, an item is searched depth first through the popups an item opens, so a
// command id reaches into the popups of a menu bar; by position it names an item of the
// menu itself. Every change is handed to the Qt side, which shows it at once when the
// menu is on the screen.
#include "platform/kernel.h"
#include "platform/user_internal.h"
#include "platform/user_menu_internal.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace {
// Owns each record. Pointers handed out by FindMenuRecord point in here and die when DestroyRecord
// erases the entry, so keep the handle, not the pointer, across anything that can destroy a menu.
std::map<WORD, std::unique_ptr<MenuRecord>> Menus;
// The handle value to try next. It runs from 1 to HMENU_LAST and leaves out 0, which reads as no
// menu.
WORD NextMenu = 1;
std::map<WORD, HMENU> SystemMenus; // window -> its window menu

// Tries each handle value once, starting at NextMenu, and gives the null handle when all are
// taken. The bar flag set here is final: SetMenu takes only bars, and MakeItem takes only records
// that are not bars.
HMENU NewMenu(bool bar) {
  for (int tries = 0; tries < HMENU_LAST; ++tries) {
    WORD h = NextMenu;
    // Advances even when the value turns out to be in use. A freed handle therefore comes back
    // only after the counter has gone round, which keeps a stale handle from soon naming a new
    // menu.
    NextMenu = NextMenu >= HMENU_LAST ? 1 : NextMenu + 1;
    if (Menus.count(h)) continue;
    auto record = std::make_unique<MenuRecord>();
    record->handle = HMENU(h);
    record->bar = bar;
    Menus.emplace(h, std::move(record));
    return HMENU(h);
  }
  return HMENU();
}

// Where an item lives: its menu and position.
struct ItemPlace {
  MenuRecord *menu = nullptr;
  // Means something only when menu is set; a null menu is the "not found" answer.
  std::size_t index = 0;
};

// The first match in item order wins when an id occurs twice. An item that opens a popup is
// entered but never matched itself, and separators are passed over, so both can be named only by
// position.
ItemPlace FindByCommand(MenuRecord *m, UINT id, int depth) {
  // A null record is normal here: it is what a popup item gives after its popup was destroyed.
  if (!m || depth > 32) return {};
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem &item = m->items[i];
    if (item.flags & MENU_POPUP) {
      if (ItemPlace p = FindByCommand(FindMenuRecord(item.popup), id, depth + 1); p.menu) return p;
    } else if (!(item.flags & MENU_SEPARATOR) && item.id == id) {
      return {m, i};
    }
  }
  return {};
}

ItemPlace FindItem(HMENU menu, UINT item, UINT flags) {
  MenuRecord *m = FindMenuRecord(menu);
  if (!m) return {};
  if (flags & MENU_BYPOSITION) {
    if (item >= m->items.size()) return {};
    return {m, item};
  }
  return FindByCommand(m, item, 0);
}

// Popups are not nested into themselves (directly or through their parents).
bool WouldLoop(const MenuRecord *m, HMENU popup) {
  // The walk starts at m itself, so a menu cannot hold itself. If C opens B and B opens A, hanging
  // C into A visits A, B, then C and is refused.
  for (const MenuRecord *p = m; p; p = FindMenuRecord(p->parent))
    if (p->handle == popup) return true;
  return false;
}

// Builds the item that is to go into m and writes *out only on success. It checks the popup but
// does not link it; the callers test its parent and call Adopt.
bool MakeItem(MenuRecord *m, UINT flags, UINT idOrPopup, LPCSTR text, MenuItem *out) {
  MenuItem item;
  item.flags = flags & MENU_KEPT_FLAGS;
  if (flags & MENU_SEPARATOR) {
    // Tested before MENU_POPUP, so a separator wins when both are given. Id and text are ignored;
    // only the break flags survive.
    item.flags = MENU_SEPARATOR | (flags & (MENU_MENUBARBREAK | MENU_MENUBREAK));
    *out = item;
    return true;
  }
  if (flags & MENU_POPUP) {
    HMENU popup = FromParam<HMENU>(idOrPopup);
    MenuRecord *p = FindMenuRecord(popup);
    if (!p || p->bar || WouldLoop(m, popup)) return false;
    item.popup = popup;
  } else {
    // Command ids are kept in 16 bits: 0x12345 is stored as 0x2345.
    item.id = idOrPopup & 0xFFFF;
  }
  item.text = text ? text : "";
  *out = item;
  return true;
}

// Sets the back link from the popup to its menu. WouldLoop, MenuOwnerWindow and PositionInParent
// climb by it, so it must follow every change of an item's popup.
void Adopt(MenuRecord *m, const MenuItem &item) {
  if (MenuRecord *p = FindMenuRecord(item.popup)) p->parent = m->handle;
}

// Clears the back link. Without this InsertMenu would go on refusing the popup, since it takes
// only popups with no parent.
void Orphan(const MenuItem &item) {
  if (MenuRecord *p = FindMenuRecord(item.popup)) p->parent = HMENU();
}

void DestroyRecord(HMENU menu, int depth) {
  auto it = Menus.find(menu.value);
  if (it == Menus.end() || depth > 32) return;
  // The record leaves the map before anything else happens, so the handle is already dead for
  // every lookup made below, while the record itself lives until this function returns.
  std::unique_ptr<MenuRecord> record = std::move(it->second);
  Menus.erase(it);
  MenuRecordDying(record.get());
  // Only a window that still shows this very menu is touched. DestroyMenuTree clears the record's
  // window beforehand to skip this step.
  if (Window *w = FindWindowRecord(record->window); w && w->menu == menu) {
    w->menu = HMENU();
    RefreshMenuBar(w->handle);
  }
  // Finds nothing when called for a nested popup, because its parent was erased first; only a
  // popup destroyed on its own updates the items of its parent.
  if (MenuRecord *parent = FindMenuRecord(record->parent)) {
    for (MenuItem &item : parent->items)
      if ((item.flags & MENU_POPUP) && item.popup == menu)
        item.popup = HMENU(); // the item stays, opening nothing
    MenuRecordChanged(parent);
  }
  // Only popups whose back link names this menu go with it.
  for (const MenuItem &item : record->items)
    if (item.flags & MENU_POPUP)
      if (MenuRecord *p = FindMenuRecord(item.popup); p && p->parent == menu)
        DestroyRecord(item.popup, depth + 1);
}

BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroyPopup) {
  ItemPlace place = FindItem(menu, position, flags);
  if (!place.menu) return FALSE;
  // A copy, because erasing the item would leave a reference dangling while its popup is still
  // needed below.
  MenuItem item = place.menu->items[place.index];
  place.menu->items.erase(place.menu->items.begin() + static_cast<std::ptrdiff_t>(place.index));
  // Must precede DestroyMenu: with the back link cleared, DestroyRecord does not go looking
  // through the parent's items.
  Orphan(item);
  if (destroyPopup && (item.flags & MENU_POPUP)) DestroyMenu(item.popup);
  MenuRecordChanged(place.menu);
  return TRUE;
}

// The previous state of an item for EnableMenuItem and CheckMenuItem.
UINT ChangeState(HMENU menu, UINT item, UINT flags, UINT mask) {
  ItemPlace place = FindItem(menu, item, flags);
  if (!place.menu) return MENU_ERROR;
  MenuItem &it = place.menu->items[place.index];
  UINT previous = it.flags & mask;
  // Only bits in the mask change, so the MENU_BYPOSITION flag that served the lookup does not end
  // up in the item.
  it.flags = (it.flags & ~mask) | (flags & mask);
  // Setting a state the item already has causes no update on the Qt side.
  if (previous != (it.flags & mask)) MenuRecordChanged(place.menu);
  return previous;
}

// A menu from its resource record: level 0 items go into the bar, deeper ones into the
// popup of the nearest shallower popup item.
HMENU BuildFromResource(const MenuResource &res) {
  HMENU bar = CreateMenu();
  if (!bar) return HMENU();
  std::vector<HMENU> open{bar}; // open[level] receives the items of that level
  for (std::size_t i = 0; i < res.count; ++i) {
    const MenuItemResource &r = res.items[i];
    std::size_t level = r.level;
    if (level >= open.size()) // a level without a popup above it: put it where it can go
      level = open.size() - 1;
    // Closes the popups deeper than this item. After a popup at level 0 and its items at level 1,
    // the next level 0 item cuts the list back to the bar alone. It never grows the list, as level
    // was limited above.
    open.resize(level + 1);
    UINT flags = 0;
    if (r.flags & RMF_CHECKED) flags |= MENU_CHECKED;
    if (r.flags & RMF_GRAYED) flags |= MENU_GRAYED;
    if (r.flags & RMF_MENUBARBREAK) flags |= MENU_MENUBARBREAK;
    BOOL ok;
    if (r.flags & RMF_SEPARATOR) {
      ok = AppendMenu(open[level], flags | MENU_SEPARATOR, 0, nullptr);
    } else if (r.flags & RMF_POPUP) {
      HMENU popup = CreatePopupMenu();
      ok = popup && AppendMenu(open[level], flags | MENU_POPUP, static_cast<UINT>(ToParam(popup)), r.text);
      // The popup becomes the target for level + 1, but only once it hangs in its menu.
      if (ok) open.push_back(popup);
      else if (popup) DestroyMenu(popup);
    } else {
      ok = AppendMenu(open[level], flags | MENU_STRING, r.id, r.text);
    }
    if (!ok) {
      // Takes down the popups attached so far as well, so a failure leaves no half-built menu
      // behind.
      DestroyMenu(bar);
      return HMENU();
    }
  }
  return bar;
}

// "#9100" names a resource by number as well.
bool NumberFromName(LPCSTR name, UINT *id) {
  auto v = reinterpret_cast<std::uintptr_t>(name);
  // A small integer passed in place of a pointer is the number itself and must not be read as
  // text. Zero names nothing.
  if (IS_INTRESOURCE_VALUE(v)) {
    *id = static_cast<UINT>(v);
    return v != 0;
  }
  // strtoul would also accept blanks and a sign, so a digit is required first: "#-1" and "# 5" are
  // refused.
  if (name[0] != '#' || name[1] < '0' || name[1] > '9') return false;
  char *end = nullptr;
  unsigned long n = std::strtoul(name + 1, &end, 10);
  // Refuses trailing characters, as in "#91x", and numbers beyond 16 bits.
  if (*end || n > 0xFFFF) return false;
  *id = static_cast<UINT>(n);
  return true;
}

// A null text stands for the separator line.
std::vector<std::pair<const char *, UINT>> SystemMenuItems() {
  return {{"&Restore", SC_RESTORE},    {"&Move", SC_MOVE},         {"&Size", SC_SIZE},
          {"Mi&nimize", SC_MINIMIZE},  {"Ma&ximize", SC_MAXIMIZE}, {nullptr, 0},
          {"&Close\tAlt+F4", SC_CLOSE}};
}
} // namespace

MenuRecord *FindMenuRecord(HMENU menu) {
  if (!menu) return nullptr;
  auto it = Menus.find(menu.value);
  return it == Menus.end() ? nullptr : it->second.get();
}

// Climbs from a popup towards its root. The first record with a trackOwner decides; failing that,
// a bar gives its window if that still exists.
HWND MenuOwnerWindow(const MenuRecord *m) {
  for (int depth = 0; m && depth <= 32; ++depth) {
    if (m->trackOwner) return m->trackOwner;
    if (m->bar) return FindWindowRecord(m->window) ? m->window : HWND();
    m = FindMenuRecord(m->parent);
  }
  return HWND();
}

int PositionInParent(const MenuRecord *m) {
  const MenuRecord *p = m ? FindMenuRecord(m->parent) : nullptr;
  if (!p) return -1;
  for (std::size_t i = 0; i < p->items.size(); ++i)
    if ((p->items[i].flags & MENU_POPUP) && p->items[i].popup == m->handle) return static_cast<int>(i);
  return -1;
}

HMENU CreateMenu() { return NewMenu(true); }
HMENU CreatePopupMenu() { return NewMenu(false); }

HMENU LoadMenu(HINSTANCE, UINT id) {
  const MenuResource *res = FindMenuTemplate(id);
  return res ? BuildFromResource(*res) : HMENU();
}

HMENU LoadMenu(HINSTANCE inst, LPCSTR name) {
  UINT id = 0;
  if (!name || !NumberFromName(name, &id)) return HMENU();
  return LoadMenu(inst, id);
}

BOOL DestroyMenu(HMENU menu) {
  if (!FindMenuRecord(menu)) return FALSE;
  DestroyRecord(menu, 0);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenuRecord(menu) != nullptr; }

// The position lies beyond any item, which InsertMenu takes as the end.
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text) {
  return InsertMenu(menu, 0xFFFFFFFFu, flags | MENU_BYPOSITION, idOrPopup, text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text) {
  MenuRecord *m = FindMenuRecord(menu);
  if (!m) return FALSE;
  std::size_t at = m->items.size();
  if (flags & MENU_BYPOSITION) {
    // Positions past the end append: with three items, 3 and 7 both add a fourth.
    if (position < m->items.size()) at = position;
  } else {
    ItemPlace place = FindByCommand(m, position, 0);
    if (!place.menu) return FALSE;
    // The command may have been found inside a popup. From here on that popup is the menu being
    // changed, also for the loop check in MakeItem.
    m = place.menu;
    at = place.index;
  }
  MenuItem item;
  if (!MakeItem(m, flags, idOrPopup, text, &item)) return FALSE;
  // MakeItem has just found this record, so the lookup does not give null.
  if ((item.flags & MENU_POPUP) && FindMenuRecord(item.popup)->parent)
    return FALSE; // a popup hangs in one place
  m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), item);
  Adopt(m, item);
  MenuRecordChanged(m);
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT idOrPopup, LPCSTR text) {
  ItemPlace place = FindItem(menu, position, flags);
  if (!place.menu) return FALSE;
  MenuItem &old = place.menu->items[place.index];
  MenuItem item;
  if (!MakeItem(place.menu, flags, idOrPopup, text, &item)) return FALSE;
  // Giving an item the popup it already opens must neither be refused for having a parent nor
  // destroy that popup.
  bool samePopup = (item.flags & MENU_POPUP) && (old.flags & MENU_POPUP) && item.popup == old.popup;
  if ((item.flags & MENU_POPUP) && !samePopup && FindMenuRecord(item.popup)->parent) return FALSE;
  // Copied before old is overwritten, as the old popup is still to be destroyed. The new popup had
  // no parent, so it does not lie below the old one and go down with it.
  MenuItem previous = old;
  old = item;
  if ((previous.flags & MENU_POPUP) && !samePopup) {
    Orphan(previous);
    DestroyMenu(previous.popup); // the popup that was replaced goes with its item
  }
  Adopt(place.menu, item);
  MenuRecordChanged(place.menu);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }
// The popup of a removed item lives on without a parent; the caller can hang it elsewhere or must
// destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }

// Both bits are replaced together, so flags with neither of them enable the item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  return ChangeState(menu, item, flags, MENU_GRAYED | MENU_DISABLED);
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT flags) { return ChangeState(menu, item, flags, MENU_CHECKED); }

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  ItemPlace place = FindItem(menu, item, flags);
  if (!place.menu) return MENU_ERROR;
  const MenuItem &it = place.menu->items[place.index];
  UINT state = it.flags;
  if (it.flags & MENU_POPUP) {
    const MenuRecord *p = FindMenuRecord(it.popup);
    // The count has to fit the second byte: 5 items give 0x500, 300 items are reported as 255.
    std::size_t count = p ? std::min<std::size_t>(p->items.size(), 0xFF) : 0;
    state = (state & 0xFF) | MENU_POPUP | static_cast<UINT>(count << 8); // the popup's item count above
  }
  return state;
}

int GetMenuItemCount(HMENU menu) {
  const MenuRecord *m = FindMenuRecord(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// Separators give their stored id; popup items and bad positions give all ones.
UINT GetMenuItemID(HMENU menu, int position) {
  const MenuRecord *m = FindMenuRecord(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return 0xFFFFFFFFu;
  const MenuItem &item = m->items[static_cast<std::size_t>(position)];
  return (item.flags & MENU_POPUP) ? 0xFFFFFFFFu : item.id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  ItemPlace place = FindItem(menu, item, flags);
  // Done before the lookup result is tested, so the caller has an empty string even when the item
  // is not found.
  if (buffer && size > 0) buffer[0] = '\0';
  if (!place.menu) return 0;
  const std::string &text = place.menu->items[place.index].text;
  // Without a buffer the answer is the full length, not counting the terminator.
  if (!buffer || size <= 0) return static_cast<int>(text.size());
  // Leaves room for the terminator: "&Close" into 4 bytes gives "&Cl" and returns 3.
  std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

HMENU GetSubMenu(HMENU menu, int position) {
  const MenuRecord *m = FindMenuRecord(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return HMENU();
  const MenuItem &item = m->items[static_cast<std::size_t>(position)];
  return (item.flags & MENU_POPUP) && FindMenuRecord(item.popup) ? item.popup : HMENU();
}

HMENU GetMenu(HWND hwnd) {
  const Window *w = FindWindowRecord(hwnd);
  return w && !(w->style & WS_CHILD) && FindMenuRecord(w->menu) ? w->menu : HMENU();
}

// A null menu takes the bar away. The previous bar is not destroyed, only released, so it can be
// put on another window.
BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window *w = FindWindowRecord(hwnd);
  if (!w || (w->style & WS_CHILD)) return FALSE;
  MenuRecord *m = FindMenuRecord(menu);
  if (menu && (!m || !m->bar)) return FALSE;
  if (m && m->window && m->window != hwnd) return FALSE; // a bar shows on one window
  if (MenuRecord *old = FindMenuRecord(w->menu); old && old != m) old->window = HWND();
  w->menu = menu;
  if (m) m->window = hwnd;
  RefreshMenuBar(hwnd);
  return TRUE;
}

void DrawMenuBar(HWND hwnd) {
  if (GetMenu(hwnd)) RefreshMenuBar(hwnd);
}

// Builds the window menu on the first request and keeps it, so changes the program makes to it
// last. With revert the kept menu is destroyed and the null handle returned; a later call without
// revert builds a fresh one.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!FindWindowRecord(hwnd)) return HMENU();
  auto it = SystemMenus.find(hwnd.value);
  if (it != SystemMenus.end() && !FindMenuRecord(it->second)) it = SystemMenus.erase(it);
  if (revert) {
    if (it != SystemMenus.end()) {
      DestroyMenu(it->second);
      SystemMenus.erase(it);
    }
    return HMENU();
  }
  if (it != SystemMenus.end()) return it->second;
  HMENU menu = CreatePopupMenu();
  if (!menu) return HMENU();
  for (const auto &[text, command] : SystemMenuItems())
    AppendMenu(menu, text ? MENU_STRING : MENU_SEPARATOR, command, text);
  SystemMenus[hwnd.value] = menu;
  return menu;
}

void DestroyMenuTree(HMENU menu) {
  MenuRecord *m = FindMenuRecord(menu);
  if (!m) return;
  m->window = HWND(); // the window is going: nothing to take down on it
  DestroyMenu(menu);
}
