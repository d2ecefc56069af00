// Other instances: every running editor numbers itself 0..19 by asking the others for
// their numbers with the registered message, lists them in the Windows menu and steps
// through them with Ctrl+F6.
#include "shell/instances.h"

#include "app/pump.h"
#include "platform/user.h"
#include "shell/startup.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

UINT InstanceMessage;
int InstanceNumber = INSTANCE_NONE;
int InstanceQueries;

namespace {

constexpr int CLASS_NAME_SIZE = 21; // class names are compared up to 20 characters
constexpr int CAPTION_SIZE = 263;   // captions are read up to 262 characters
constexpr char OLD_CAPTION_PREFIX[] = "Olmar - ";
constexpr std::size_t APP_SUFFIX = 8; // " - Olmar" ends the newer captions

constexpr int NUMBERING_ANSWER_MS = 150; // the time another instance has to answer while we number ourselves

HWND Slots[INSTANCE_SLOTS];
int Unnumbered; // windows that answered without a number during the pass

bool IsMainClass(HWND hwnd) {
  char name[CLASS_NAME_SIZE];
  int length = GetClassName(hwnd, name, sizeof name);
  return length > 0 && std::strncmp(name, MainClassName, CLASS_NAME_SIZE - 1) == 0;
}

BOOL EnumProc(HWND hwnd, LPARAM) {
  if (!IsMainClass(hwnd)) return TRUE;
  LRESULT answer = SendMessage(hwnd, InstanceMessage, ToParam(hwnd), 0);
  if (answer >= 0 && answer < INSTANCE_SLOTS) {
    // Another window that claims our own number is kept, so a clash shows.
    if (!Slots[answer] || Slots[answer] == MainWindow) Slots[answer] = hwnd;
  } else {
    ++Unnumbered;
  }
  return TRUE;
}

BOOL CollectCorner(HWND hwnd, LPARAM lParam) {
  RECT r;
  if (IsMainClass(hwnd) && GetWindowRect(hwnd, &r))
    reinterpret_cast<std::vector<POINT> *>(lParam)->push_back(POINT{r.left, r.top});
  return TRUE;
}

// The caption without the application's name.
std::string ListedName(const char *caption) {
  std::size_t n = std::strlen(caption);
  std::string text;
  if (std::strncmp(caption, OLD_CAPTION_PREFIX, sizeof OLD_CAPTION_PREFIX - 1) == 0)
    text.assign(caption + sizeof OLD_CAPTION_PREFIX - 1);
  else text.assign(caption, n > APP_SUFFIX ? n - APP_SUFFIX : 0);
  std::string doubled;
  for (char c : text) {
    doubled += c;
    if (c == '&') doubled += '&';
  }
  return doubled;
}

// The lowest number from from on that no other instance answered with in the last
// enumeration and that no other instance holds.
int LowestFreeSlot(int from = 0) {
  for (int i = from; i < INSTANCE_SLOTS; ++i)
    if ((!Slots[i] || Slots[i] == MainWindow) && !InstanceNumberHeld(i)) return i;
  return INSTANCE_NONE;
}

int OwnSlot() {
  for (int i = 0; i < INSTANCE_SLOTS; ++i)
    if (Slots[i] && Slots[i] == MainWindow) return i;
  return -1;
}

} // namespace

void EnumerateInstances() {
  for (HWND &slot : Slots) slot = HWND();
  Unnumbered = 0;
  if (InstanceMessage) EnumWindows(EnumProc, 0);
}

void NumberThisInstance() {
  InstanceMessage = RegisterWindowMessage("Olmar - Message");
  if (!InstanceMessage) return;
  // An instance that does not answer at once (busy, stopped) is not waited for: the number
  // it holds is seen by its lock.
  int answerTime = SetInstanceAnswerTime(NUMBERING_ANSWER_MS);
  // Another instance numbering itself at the same moment queries this one too; the pass
  // is then repeated until only our own query arrived, so both see each other's claim.
  for (int pass = 0; pass < 50; ++pass) {
    InstanceQueries = 0;
    EnumerateInstances();
    if (InstanceQueries <= 1) break;
    PumpMessages(false);
  }
  // One more pass confirms the choice before it is given out: a query that went
  // unanswered (an instance busy starting up, a slow machine) must not leave two
  // instances with one number. Until then this instance answers "not numbered".
  int chosen = LowestFreeSlot();
  for (int check = 0; check < 5 && chosen != INSTANCE_NONE; ++check) {
    EnumerateInstances();
    if (!Slots[chosen]) break;
    chosen = LowestFreeSlot();
  }
  // Taking the number's lock settles a race with an instance choosing at the same moment.
  while (chosen != INSTANCE_NONE && !HoldInstanceNumber(chosen)) chosen = LowestFreeSlot(chosen + 1);
  SetInstanceAnswerTime(answerTime);
  InstanceNumber = chosen;
}

void FillWindowsMenu(HWND own, HMENU menu) {
  if (!InstanceMessage) return;
  while (DeleteMenu(menu, 0, MENU_BYPOSITION)) {}
  EnumerateInstances();
  UINT position = 0;
  for (int i = 0; i < INSTANCE_SLOTS; ++i) {
    if (!Slots[i]) continue;
    char caption[CAPTION_SIZE];
    GetWindowText(Slots[i], caption, sizeof caption);
    std::string text = "&";
    text += static_cast<char>(i < 9 ? '1' + i : 'a' + i - 9);
    text += " \t";
    text += ListedName(caption);
    UINT flags = MENU_BYPOSITION | MENU_STRING | (Slots[i] == own ? MENU_CHECKED : MENU_UNCHECKED);
    InsertMenu(menu, position++, flags, static_cast<UINT>(WINDOWS_MENU_FIRST + i), text.c_str());
  }
}

int ActivateInstance(int command) {
  if (command < WINDOWS_MENU_FIRST || command >= WINDOWS_MENU_FIRST + INSTANCE_SLOTS) return 0;
  HWND w = Slots[command - WINDOWS_MENU_FIRST];
  if (w && IsWindow(w)) {
    if (IsIconic(w)) ShowWindow(w, SW_RESTORE);
    else SetActiveWindow(w);
  }
  return 1;
}

void StepInstance(bool backwards) {
  if (!InstanceMessage) return;
  EnumerateInstances();
  int own = OwnSlot();
  if (own < 0) return;
  HWND chosen;
  int end = own == 0 ? INSTANCE_SLOTS : own; // from 0 the walk ends at 19
  for (int j = own + 1;; ++j) {
    if (j == INSTANCE_SLOTS && own != 0) j = 0;
    if (j == end) break;
    if (!Slots[j]) continue;
    chosen = Slots[j];
    if (!backwards) break;
  }
  if (chosen) SetActiveWindow(chosen);
}

void CascadeFromOtherInstances(int *x, int *y, int width, int height) {
  std::vector<POINT> corners;
  EnumWindows(CollectCorner, reinterpret_cast<LPARAM>(&corners));
  if (corners.empty()) return;
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int bottom = top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  auto taken = [&](int px, int py) {
    for (const POINT &c : corners)
      if (std::abs(c.x - px) < step / 2 + 1 && std::abs(c.y - py) < step / 2 + 1) return true;
    return false;
  };
  int px = *x, py = *y;
  // Every instance has one place at most, so this many steps find a free one if there is any.
  for (int tries = 0; tries < 2 * INSTANCE_SLOTS + 2 && taken(px, py); ++tries) {
    px += step;
    py += step;
    if (px + width > right || py + height > bottom) { // back to the top left of the screen
      px = left;
      py = top;
    }
  }
  *x = px;
  *y = py;
}
