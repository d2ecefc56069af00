// The display probe and the headless switch. The X server is asked directly through
// libxcb (loaded here, so nothing is linked for it): Qt's xcb platform ends the program
// with an abort when it cannot connect, so the program looks first and says why.
#include "platform/session.h"

#include "platform/qt_app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>

int ErrorBoxCount = 0;

namespace {
bool Headless = false;

// The length of the valid UTF-8 sequence of more than one byte at p, else 0.
int Utf8Length(const unsigned char *p) {
  int n = p[0] >= 0xF0 && p[0] <= 0xF4 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC2 && p[0] <= 0xDF ? 2 : 0;
  if (p[0] > 0xF4) n = 0;
  for (int i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return n;
}

void AppendUtf8(std::string &out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

std::string Environment(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

using Disconnect = void (*)(void *);
void *Library = nullptr; // libxcb while the probe's connection is open
void *ProbeConnection = nullptr;
Disconnect DisconnectFn = nullptr;

// True when an X server answers at $DISPLAY (or when libxcb is missing: Qt then decides).
// A good connection stays open until the application has its own: an X server that
// loses its last client resets, and refuses the connection that comes during the reset.
bool XServerAnswers() {
  void *xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (!xcb) return true;
  using Connect = void *(*)(const char *, int *);
  using HasError = int (*)(void *);
  auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
  if (!connect || !hasError || !disconnect) {
    dlclose(xcb);
    return true;
  }
  void *connection = connect(nullptr, nullptr);
  bool answers = connection && hasError(connection) == 0;
  if (!answers) {
    if (connection) disconnect(connection); // frees a failed connection as well
    dlclose(xcb);
    return false;
  }
  ReleaseDisplayProbe();
  Library = xcb;
  ProbeConnection = connection;
  DisconnectFn = disconnect;
  return true;
}
} // namespace

int ProbeDisplay() {
  std::string platform = Environment("QT_QPA_PLATFORM");
  platform = platform.substr(0, platform.find(';'));
  platform = platform.substr(0, platform.find(':'));
  std::string display = Environment("DISPLAY");
  if (platform == "offscreen" || platform == "minimal") return DISPLAY_NONE;
  if (platform.empty()) {
    if (display.empty()) return Environment("WAYLAND_DISPLAY").empty() ? DISPLAY_NONE : DISPLAY_VISIBLE;
  } else if (platform != "xcb") {
    return DISPLAY_VISIBLE;
  }
  return XServerAnswers() ? DISPLAY_VISIBLE : DISPLAY_UNREACHABLE;
}

void SetHeadlessRun(bool on) { Headless = on; }
bool HeadlessRun() { return Headless; }

void WriteToStandardError(const char *text) {
  std::string out = "olmar: ";
  const auto *p = reinterpret_cast<const unsigned char *>(text ? text : "");
  while (*p) {
    if (*p < 0x80) {
      out += static_cast<char>(*p++);
    } else if (int n = Utf8Length(p)) {
      out.append(reinterpret_cast<const char *>(p), static_cast<std::size_t>(n));
      p += n;
    } else {
      AppendUtf8(out, AnsiToUnicode(*p++));
    }
  }
  out += '\n';
  std::fputs(out.c_str(), stderr);
}

void ReleaseDisplayProbe() {
  if (ProbeConnection) DisconnectFn(ProbeConnection);
  if (Library) dlclose(Library);
  ProbeConnection = nullptr;
  Library = nullptr;
}
