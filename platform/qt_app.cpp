// The application object and the 1252 conversions.
//
// Device-pixel mode: Qt's own high-DPI scaling is switched off before the application
// exists, so one GDI unit is one device pixel and LOGPIXELSY reports the screen's real
// resolution; the program sizes its fonts itself. The quit-on-last-window rule is off:
// only WM_QUIT ends the program, and Qt's exec() is never called.
#include "platform/qt_app.h"

#include "platform/session.h"
#include "platform/user_internal.h"

#include <QtGui/QSessionManager>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>

#include <array>
#include <cstdlib>

namespace {
int AppArgc = 1;
char AppName[] = "olmar";
char *DefaultArgv[] = {AppName, nullptr};
char **AppArgv = DefaultArgv;
QApplication *App = nullptr;

// Unicode of the bytes 0x80 .. 0x9F of code page 1252; the five unassigned ones map to
// the C1 control of the same number so every byte survives a round trip.
constexpr std::array<char16_t, 32> High1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
static_assert(High1252.size() == 32, "one entry per byte 0x80..0x9F");

// The desktop session is ending: every top-level window is asked (WM_QUERYENDSESSION);
// one refusal cancels the end where the session manager allows it, and every window is
// told the outcome (WM_ENDSESSION).
void SessionEnding(QSessionManager &manager) {
  bool agreed = true;
  std::vector<HWND> tops = TopLevelWindows();
  for (HWND h : tops)
    if (IsWindow(h) && !SendMessage(h, WM_QUERYENDSESSION, 0, 0)) {
      agreed = false;
      break;
    }
  if (!agreed && manager.allowsInteraction()) {
    manager.cancel();
    manager.release();
  } else {
    agreed = true;
  }
  for (HWND h : tops)
    if (IsWindow(h)) SendMessage(h, WM_ENDSESSION, agreed ? TRUE : FALSE, 0);
}

void PrepareEnvironment() {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
  // Without any display the program still runs (scripted runs, "+wq"): offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
}
} // namespace

void SetAppArguments(int argc, char **argv) {
  if (argc > 0 && argv) {
    AppArgc = argc;
    AppArgv = argv;
  }
}

QApplication *EnsureGuiApp() {
  if (App) return App;
  if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance())) {
    App = existing;
    return App;
  }
  PrepareEnvironment();
  App = new QApplication(AppArgc, AppArgv);
  ReleaseDisplayProbe();
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(App, &QGuiApplication::commitDataRequest, App, SessionEnding, Qt::DirectConnection);
  if (QStyle *fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
  return App;
}

bool GuiIsOffscreen() {
  EnsureGuiApp();
  return QGuiApplication::platformName() == QLatin1String("offscreen") ||
         QGuiApplication::platformName() == QLatin1String("minimal");
}

char16_t AnsiToUnicode(BYTE c) {
  if (c >= 0x80 && c <= 0x9F) return High1252[c - 0x80];
  return static_cast<char16_t>(c);
}

int UnicodeToAnsi(char16_t u) {
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  for (int i = 0; i < 32; ++i)
    if (High1252[i] == u) return 0x80 + i;
  return -1;
}

QString AnsiToQString(const char *text, int count) {
  QString result;
  if (!text) return result;
  if (count < 0) count = static_cast<int>(std::char_traits<char>::length(text));
  result.reserve(count);
  for (int i = 0; i < count; ++i) result.append(QChar(AnsiToUnicode(static_cast<BYTE>(text[i]))));
  return result;
}

std::string QStringToAnsi(const QString &text) {
  std::string result;
  result.reserve(text.size());
  for (QChar ch : text) {
    int b = UnicodeToAnsi(ch.unicode());
    result.push_back(static_cast<char>(b < 0 ? '?' : b));
  }
  return result;
}
