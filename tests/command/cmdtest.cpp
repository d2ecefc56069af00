// The command-mode fixture: see cmdtest.h.
#include "tests/command/cmdtest.h"

#include "app/pump.h"
#include "command/insert.h"
#include "command/interp.h"
#include "command/motion.h"
#include "command/registers.h"
#include "command/selection.h"
#include "display/paint.h"
#include "display/screenrows.h"
#include "excmd/options.h"
#include "files/readfile.h"
#include "platform/faults.h"
#include "platform/user.h"
#include "platform/user_test.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/pagefile.h"
#include "tests/support/editorstate.h"
#include "tests/support/storetext.h"
#include "tests/support/testutil.h"
#include "undo/undo.h"

#include <vector>

// Sets up the editor's global state for command-mode tests and drives it without the full
// application. SetUp resets the settings, makes sure a window and its screen rows exist, and
// empties the store and the undo state; a test then loads text, places the cursor and types keys
// that go straight to the interpreter. The window and its class live on from test to test, while
// text, registers and undo do not. The window procedure writes what it sees at a key-up here,
// where tests can read it.
KeyUpSeen SeenAtKeyUp;

namespace {

LRESULT TestWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYUP) {
    ++SeenAtKeyUp.count;
    SeenAtKeyUp.highlight = MatchHighlight;
    SeenAtKeyUp.offset = PosOffset(&SelectionStart);
    return 0;
  }
  if (msg == TEST_INTERRUPT) {
    InterruptRequest = true;
    return 0;
  }
  // Paints through the editor's own row painting, so operations that cause a repaint run that code
  // in these tests too.
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    PaintRows(hdc, &ps.rcPaint);
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

void MakeWindow() {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc;
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = hInst;
    wc.lpszClassName = "OlmarCommandTest";
    RegisterClass(&wc);
    registered = true;
  }
  // The window is created once and kept in the global; later tests only take its size again.
  if (!MainWindow) {
    MainWindow = CreateWindow("OlmarCommandTest", "test", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, HWND(),
                              HMENU(), hInst, nullptr);
  }
  RECT rc;
  GetClientRect(MainWindow, &rc);
  SetClientSize(rc.right - rc.left, rc.bottom - rc.top);
  if (!ScreenRows) CreateScreenRows();
}

} // namespace

void CommandTest::SetUp() {
  ResetEditorState();
  wrapscan = 1;
  FullRowExtend = true;
  WrapPos = false;
  DefaultInsert = false;
  SetHexNibble(HEX_NIBBLE_NONE);
  HexTextColumn = false;
  AutoindentPending = false;
  DesiredX = {0, 0};
  MessageBeepCount = 0;
  PageThreshold = 1000000;
  MakeWindow();
  // Messages left by an earlier test are handled before the record is cleared, or an old WM_KEYUP
  // would count for this one.
  DrainMessages();
  SeenAtKeyUp = KeyUpSeen{};
  ResetTextStore();
  ResetUndo();
}

void CommandTest::TearDown() {
  ResetInterpreter();
  ClearRegisters();
  ResetUndo();
}

void LoadFile(const std::string &bytes) {
  std::string name = TestDir() + "/work/text.txt";
  ASSERT_TRUE(WriteWholeFile(name, bytes));
  Modified = false; // a new file for every case: no question about the old text
  ASSERT_TRUE(ReadTextFile(name.c_str(), false));
  ResetUndo();
  SetCursor(TextPos{FirstPage, 0});
  FollowCursor(Cursor);
  RedrawAll();
  DesiredX = {0, 0};
  MessageBeepCount = 0;
}

void Type(const std::string &keys) {
  // The unsigned type keeps bytes from 0x80 up positive when they are passed on as key codes.
  for (unsigned char c : keys) InterpretKey(c, 0);
}

std::string Text() { return StoredBytes(); }

DWORD CursorAt() { return PosOffset(&Cursor); }

void PutCursor(DWORD offset) {
  SetCursor(PosAtOffset(offset));
  StepCursor(PeekChar);
  FollowCursor(Cursor);
  RefreshDesiredX();
}

std::string RegisterText(int slot) {
  // The extra byte keeps the buffer from being empty for an empty register; the returned count
  // alone sets the length of the result.
  std::vector<BYTE> bytes(Registers[slot].length + 1);
  int n = RegisterBytes(slot, bytes.data(), Registers[slot].length);
  return std::string(reinterpret_cast<const char *>(bytes.data()), static_cast<size_t>(n));
}

void DrainMessages() {
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&msg);
}
