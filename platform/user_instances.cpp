// Windows of other instances. Every instance listens on a socket "inst-<pid>.sock" in the
// per-user runtime directory (mode 0700, so only this user reaches it), in a subdirectory
// of its display's when it has one (instances on other displays are not seen). A request is one
// connection: a fixed header, an optional byte payload, then the answer the same way.
//
// The others' top-level windows get handles from a small table here (HWND_FOREIGN_FIRST
// onwards), one per (process, window) pair and stable while both live. Sending waits for
// the answer, and while it waits it answers requests of other instances itself, so two
// instances that query each other at the same moment both go on. Requests arrive through
// a socket notifier in Qt's event loop, that is inside GetMessage, PeekMessage and every
// modal loop, as sent messages from other tasks arrive in the system's own loop.
//
// Only what is meaningful across processes is carried: registered messages (0xC000 and
// above), WM_NULL, WM_CLOSE and the window text; other messages to a foreign window return
// 0; GetWindowRect reads a foreign window's rectangle. A parameter equal to the target's handle is turned
// into that window's handle in its own process, since a handle names the same window in every process on the
// system.
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/user_internal.h"

#include <QtCore/QSocketNotifier>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t MAGIC = 0x4F4C4D31; // "OLM1"
constexpr int REQUEST_TIMEOUT_MS = 5000;    // an instance that does not answer in time counts as gone
constexpr int LIST_ANSWER_MS = 300;         // the time an instance has to list its windows
constexpr int UNANSWERED_SKIP_MS = 3000;    // an instance that did not list them is skipped this long
int AnswerTimeMs =
    REQUEST_TIMEOUT_MS; // the time a query to another instance may take (SetInstanceAnswerTime)
int HeldNumberFd = -1;  // the lock of the instance number we hold
int HeldNumber = -1;    // that number, -1 for none
constexpr std::uint32_t PAYLOAD_LIMIT = 1 << 20;
constexpr UINT REGISTERED_FIRST = 0xC000;
constexpr int TEXT_LIMIT = 65535; // window texts carried up to this length

enum Op : std::uint32_t {
  OP_LIST = 1,
  OP_INFO,
  OP_SEND,
  OP_POST,
  OP_GETTEXT,
  OP_SHOW,
  OP_ACTIVATE,
  OP_TOTOP,
  OP_RECT // the window's rectangle (an instance that does not know it answers nothing)
};

struct Request {
  std::uint32_t magic = MAGIC;
  std::uint32_t op = 0;
  std::uint32_t hwnd = 0; // the window in the receiver's own numbering
  std::uint32_t msg = 0;
  std::uint64_t wParam = 0;
  std::int64_t lParam = 0;
  std::uint32_t length = 0; // payload bytes that follow
  std::uint32_t reserved = 0;
};

struct Reply {
  std::uint32_t magic = MAGIC;
  std::uint32_t length = 0; // payload bytes that follow
  std::int64_t result = 0;
};

// Window flags in INFO and LIST answers.
constexpr std::uint8_t INFO_EXISTS = 1;
constexpr std::uint8_t INFO_VISIBLE = 2;
constexpr std::uint8_t INFO_ICONIC = 4;

struct WindowInfo {
  WORD remote = 0;
  std::uint8_t flags = 0;
  std::string className;
  std::string text;
};

// --- the handle table -----------------------------------------------------------------

struct ForeignSlot {
  pid_t pid = 0;      // 0: free
  WORD remote = 0;    // the window's handle in its process
  unsigned stamp = 0; // last use, for reuse of the oldest slot
};
constexpr int FOREIGN_COUNT = HWND_FOREIGN_LAST - HWND_FOREIGN_FIRST + 1;
ForeignSlot Slots[FOREIGN_COUNT];
unsigned StampCounter = 0;

bool ProcessAlive(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

HWND ProxyFor(pid_t pid, WORD remote) {
  int freeSlot = -1;
  int oldest = 0;
  for (int i = 0; i < FOREIGN_COUNT; ++i) {
    if (Slots[i].pid == pid && Slots[i].remote == remote) {
      Slots[i].stamp = ++StampCounter;
      return HWND(HWND_FOREIGN_FIRST + i);
    }
    if (freeSlot < 0 && (Slots[i].pid == 0 || !ProcessAlive(Slots[i].pid))) freeSlot = i;
    if (Slots[i].stamp < Slots[oldest].stamp) oldest = i;
  }
  int i = freeSlot >= 0 ? freeSlot : oldest;
  Slots[i] = ForeignSlot{pid, remote, ++StampCounter};
  return HWND(HWND_FOREIGN_FIRST + i);
}

bool Resolve(HWND hwnd, pid_t *pid, WORD *remote) {
  if (!IsForeignHandle(hwnd)) return false;
  const ForeignSlot &s = Slots[hwnd.value - HWND_FOREIGN_FIRST];
  if (s.pid == 0) return false;
  *pid = s.pid;
  *remote = s.remote;
  return true;
}

// --- socket plumbing ------------------------------------------------------------------

int ListenFd = -1;
std::string ListenPath;
QSocketNotifier *Notifier = nullptr;

using Clock = std::chrono::steady_clock;

int MillisLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFd(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    int r = poll(&p, 1, MillisLeft(deadline));
    if (r > 0) return true;
    if (r == 0 || errno != EINTR) return false;
  }
}

bool WriteAll(int fd, const void *data, std::size_t size, Clock::time_point deadline) {
  const char *p = static_cast<const char *>(data);
  while (size > 0) {
    ssize_t n = send(fd, p, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      p += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      if (!WaitFd(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool ReadAll(int fd, void *data, std::size_t size, Clock::time_point deadline) {
  char *p = static_cast<char *>(data);
  while (size > 0) {
    ssize_t n = recv(fd, p, size, MSG_DONTWAIT);
    if (n > 0) {
      p += n;
      size -= static_cast<std::size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      if (!WaitFd(fd, POLLIN, deadline)) return false;
    } else {
      return false; // closed early or failed
    }
  }
  return true;
}

// The display this instance shows its windows on ("" without one): ":0.0" and ":0" are
// one display; characters other than letters, digits and ":-_" become "_".
std::string DisplayKey() {
  std::string key;
  if (const char *x = std::getenv("DISPLAY"); x && *x) {
    key = x;
    std::size_t colon = key.rfind(':');
    if (colon != std::string::npos) {
      std::size_t dot = key.find('.', colon);
      if (dot != std::string::npos) key.erase(dot);
    }
  } else if (const char *w = std::getenv("WAYLAND_DISPLAY"); w && *w) {
    key = std::string("wayland-") + w;
  }
  for (char &c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != ':' && c != '-' && c != '_') c = '_';
  return key;
}

// The instances of one display know of each other, in a directory of their own inside
// the user's runtime directory: an editor of the same user on another display (another
// session) is not a window of this desktop, for the Windows menu nor for the cascade.
bool RuntimeDir(std::string *dir) {
  char buffer[4096];
  if (!GetUserRuntimeDir(buffer, sizeof buffer)) return false;
  std::string key = DisplayKey();
  static std::string madeFor, made; // the last directory made, and for which base and key
  std::string wanted = std::string(buffer) + '\n' + key;
  if (wanted == madeFor) {
    *dir = made;
    return true;
  }
  std::string path = buffer;
  if (!key.empty()) {
    path += "/display-" + key;
    struct stat st;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  }
  madeFor = wanted;
  made = path;
  *dir = path;
  return true;
}

std::string SocketPath(const std::string &dir, pid_t pid) {
  return dir + "/inst-" + std::to_string(pid) + ".sock";
}

bool FillAddress(const std::string &path, sockaddr_un *addr) {
  std::memset(addr, 0, sizeof *addr);
  addr->sun_family = AF_UNIX;
  if (path.size() >= sizeof addr->sun_path) return false;
  std::memcpy(addr->sun_path, path.c_str(), path.size() + 1);
  return true;
}

// The other running instances, by process id (ascending).
std::vector<pid_t> Peers() {
  std::vector<pid_t> result;
  std::string dir;
  if (!RuntimeDir(&dir)) return result;
  DIR *d = opendir(dir.c_str());
  if (!d) return result;
  while (dirent *e = readdir(d)) {
    const char *name = e->d_name;
    if (std::strncmp(name, "inst-", 5) != 0) continue;
    char *end = nullptr;
    long pid = std::strtol(name + 5, &end, 10);
    if (pid <= 0 || !end || std::strcmp(end, ".sock") != 0 || pid == getpid()) continue;
    result.push_back(static_cast<pid_t>(pid));
  }
  closedir(d);
  std::sort(result.begin(), result.end());
  return result;
}

void ServePending(); // answers every connection waiting on our socket

// One request to instance pid; false when it cannot be reached or does not answer.
// While waiting for the answer, requests of other instances to us are answered.
bool Call(pid_t pid, const Request &req, const std::string &payload, Reply *reply, std::string *answer) {
  std::string dir;
  if (!RuntimeDir(&dir)) return false;
  std::string path = SocketPath(dir, pid);
  sockaddr_un addr;
  if (!FillAddress(path, &addr)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
    int error = errno;
    close(fd);
    // A socket left by an instance that crashed: nobody listens and the process is gone.
    if ((error == ECONNREFUSED || error == ENOENT) && !ProcessAlive(pid)) unlink(path.c_str());
    return false;
  }
  auto deadline = Clock::now() + std::chrono::milliseconds(AnswerTimeMs);
  Request r = req;
  r.length = static_cast<std::uint32_t>(payload.size());
  bool ok = WriteAll(fd, &r, sizeof r, deadline) && WriteAll(fd, payload.data(), payload.size(), deadline);
  // Wait for the answer, serving the others meanwhile.
  while (ok) {
    pollfd p[2] = {{fd, POLLIN, 0}, {ListenFd, POLLIN, 0}};
    int n = poll(p, ListenFd >= 0 ? 2 : 1, MillisLeft(deadline));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    if (p[0].revents) break;
    if (ListenFd >= 0 && p[1].revents) ServePending();
  }
  ok = ok && ReadAll(fd, reply, sizeof *reply, deadline) && reply->magic == MAGIC &&
       reply->length <= PAYLOAD_LIMIT;
  if (ok) {
    answer->resize(reply->length);
    ok = ReadAll(fd, answer->data(), reply->length, deadline);
  }
  close(fd);
  return ok;
}

// --- serving requests -----------------------------------------------------------------

bool IsOwnTopLevel(HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  return w && !(w->style & WS_CHILD);
}

void PutWord(std::string &out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

unsigned GetWord(const std::string &in, std::size_t &at) {
  if (at + 2 > in.size()) {
    at = in.size() + 1;
    return 0;
  }
  unsigned v = static_cast<BYTE>(in[at]) | (static_cast<unsigned>(static_cast<BYTE>(in[at + 1])) << 8);
  at += 2;
  return v;
}

void PutInfo(std::string &out, HWND hwnd) {
  Window *w = FindWindowRecord(hwnd);
  const WindowClass *c = ClassOf(w);
  std::uint8_t flags = 0;
  std::string className = c ? c->name : std::string();
  std::string text = w ? w->text.substr(0, TEXT_LIMIT) : std::string();
  if (w && !(w->style & WS_CHILD)) {
    flags |= INFO_EXISTS;
    if (IsWindowVisible(hwnd)) flags |= INFO_VISIBLE;
    if (IsIconic(hwnd)) flags |= INFO_ICONIC;
  }
  className = className.substr(0, 255);
  PutWord(out, hwnd.value);
  out += static_cast<char>(flags);
  out += static_cast<char>(className.size());
  out += className;
  PutWord(out, static_cast<unsigned>(text.size()));
  out += text;
}

bool GetInfo(const std::string &in, std::size_t &at, WindowInfo *info) {
  info->remote = static_cast<WORD>(GetWord(in, at));
  if (at + 2 > in.size()) return false;
  info->flags = static_cast<std::uint8_t>(in[at]);
  std::size_t classLength = static_cast<BYTE>(in[at + 1]);
  at += 2;
  if (at + classLength > in.size()) return false;
  info->className = in.substr(at, classLength);
  at += classLength;
  std::size_t textLength = GetWord(in, at);
  if (at > in.size() || at + textLength > in.size()) return false;
  info->text = in.substr(at, textLength);
  at += textLength;
  return true;
}

bool Forwardable(UINT msg) { return msg >= REGISTERED_FIRST || msg == WM_NULL || msg == WM_CLOSE; }

void Handle(const Request &req, const std::string &payload, Reply *reply, std::string *out) {
  HWND hwnd(static_cast<int>(req.hwnd & 0xFFFF));
  bool own = req.hwnd <= HWND_LAST && IsOwnTopLevel(hwnd);
  switch (req.op) {
  case OP_LIST:
    for (HWND h : TopLevelWindows())
      if (IsWindow(h)) PutInfo(*out, h);
    break;
  case OP_INFO:
    if (own) PutInfo(*out, hwnd);
    break;
  case OP_SEND:
    if (own && Forwardable(req.msg))
      reply->result =
          SendMessage(hwnd, req.msg, static_cast<WPARAM>(req.wParam), static_cast<LPARAM>(req.lParam));
    break;
  case OP_POST:
    if (own && Forwardable(req.msg))
      reply->result =
          PostMessage(hwnd, req.msg, static_cast<WPARAM>(req.wParam), static_cast<LPARAM>(req.lParam));
    break;
  case OP_GETTEXT:
    if (own) {
      std::size_t size = std::min<std::uint64_t>(req.wParam, TEXT_LIMIT + 1);
      if (size > 0) {
        std::string buffer(size, '\0');
        int n = GetWindowText(hwnd, buffer.data(), static_cast<int>(size));
        out->assign(buffer.data(), static_cast<std::size_t>(std::max(n, 0)));
      }
      reply->result = static_cast<std::int64_t>(out->size());
    }
    break;
  case OP_SHOW:
    if (own) reply->result = ShowWindow(hwnd, static_cast<int>(req.wParam));
    break;
  case OP_ACTIVATE:
    if (own) {
      SetActiveWindow(hwnd);
      reply->result = TRUE;
    }
    break;
  case OP_TOTOP:
    if (own) reply->result = BringWindowToTop(hwnd);
    break;
  case OP_RECT: {
    RECT r;
    if (own && GetWindowRect(hwnd, &r)) {
      for (LONG v : {r.left, r.top, r.right, r.bottom}) {
        auto u = static_cast<std::uint32_t>(v);
        PutWord(*out, u & 0xFFFF);
        PutWord(*out, u >> 16);
      }
      reply->result = TRUE;
    }
    break;
  }
  default: break;
  }
  (void)payload;
}

bool SameUser(int fd) {
  ucred cred{};
  socklen_t length = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == getuid();
}

void ServeOne(int fd) {
  auto deadline = Clock::now() + std::chrono::milliseconds(REQUEST_TIMEOUT_MS);
  Request req;
  std::string payload;
  if (!SameUser(fd) || !ReadAll(fd, &req, sizeof req, deadline) || req.magic != MAGIC ||
      req.length > PAYLOAD_LIMIT)
    return;
  payload.resize(req.length);
  if (!ReadAll(fd, payload.data(), req.length, deadline)) return;
  Reply reply;
  std::string out;
  Handle(req, payload, &reply, &out);
  reply.length = static_cast<std::uint32_t>(out.size());
  deadline = Clock::now() + std::chrono::milliseconds(REQUEST_TIMEOUT_MS);
  if (WriteAll(fd, &reply, sizeof reply, deadline)) WriteAll(fd, out.data(), out.size(), deadline);
}

void ServePending() {
  while (ListenFd >= 0) {
    int fd = accept4(ListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return; // nothing more waiting (the socket does not block)
    ServeOne(fd);
    close(fd);
  }
}

void RemoveSocket() {
  if (!ListenPath.empty()) unlink(ListenPath.c_str());
}

// --- asking the others ----------------------------------------------------------------

bool Ask(HWND hwnd, Op op, UINT msg, WPARAM wParam, LPARAM lParam, Reply *reply, std::string *answer) {
  pid_t pid;
  WORD remote;
  if (!Resolve(hwnd, &pid, &remote)) return false;
  StartInstanceServer();
  // A handle given as a parameter names the same window in its own process.
  if (wParam == static_cast<WPARAM>(hwnd.value)) wParam = remote;
  if (lParam == static_cast<LPARAM>(hwnd.value)) lParam = remote;
  Request req;
  req.op = op;
  req.hwnd = remote;
  req.msg = msg;
  req.wParam = wParam;
  req.lParam = lParam;
  return Call(pid, req, std::string(), reply, answer);
}

bool Info(HWND hwnd, WindowInfo *info) {
  Reply reply;
  std::string answer;
  if (!Ask(hwnd, OP_INFO, 0, 0, 0, &reply, &answer)) return false;
  std::size_t at = 0;
  return GetInfo(answer, at, info) && (info->flags & INFO_EXISTS);
}

// An instance that did not list its windows in time (busy, stopped) is not asked again
// for a while, so one such instance costs a start a single short wait.
std::map<pid_t, Clock::time_point> Unanswered;

bool ListOf(pid_t pid, std::vector<WindowInfo> *windows) {
  auto now = Clock::now();
  auto skipped = Unanswered.find(pid);
  if (skipped != Unanswered.end()) {
    if (now < skipped->second) return false;
    Unanswered.erase(skipped);
  }
  Request req;
  req.op = OP_LIST;
  Reply reply;
  std::string answer;
  int answerTime = AnswerTimeMs;
  AnswerTimeMs = std::min(AnswerTimeMs, LIST_ANSWER_MS); // a list is answered at once by a running instance
  bool answered = Call(pid, req, std::string(), &reply, &answer);
  AnswerTimeMs = answerTime;
  if (!answered) {
    if (ProcessAlive(pid)) Unanswered[pid] = Clock::now() + std::chrono::milliseconds(UNANSWERED_SKIP_MS);
    return false;
  }
  std::size_t at = 0;
  WindowInfo info;
  while (at < answer.size() && GetInfo(answer, at, &info)) windows->push_back(info);
  return true;
}

bool SameClass(const std::string &a, const char *b) { return lstrcmpi(a.c_str(), b) == 0; }

} // namespace

void StartInstanceServer() {
  if (ListenFd >= 0) return;
  static pid_t triedBy = 0;
  if (triedBy == getpid()) return; // tried and failed: this instance cannot be reached by the others
  triedBy = getpid();
  std::string dir;
  if (!RuntimeDir(&dir)) return;
  std::string path = SocketPath(dir, getpid());
  sockaddr_un addr;
  if (!FillAddress(path, &addr)) return;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  unlink(path.c_str()); // a leftover of an earlier process with our id
  HoldEndSignals();     // made and named for removal in one step
  if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || listen(fd, 32) != 0) {
    ReleaseEndSignals();
    close(fd);
    return;
  }
  DeleteOnSignal(path.c_str());
  ReleaseEndSignals();
  chmod(path.c_str(), 0600);
  ListenFd = fd;
  ListenPath = path;
  std::atexit(RemoveSocket);
  EnsureGuiApp();
  Notifier = new QSocketNotifier(fd, QSocketNotifier::Read);
  QObject::connect(Notifier, &QSocketNotifier::activated, [] { ServePending(); });
}

BOOL ForeignIsWindow(HWND hwnd) {
  WindowInfo info;
  return Info(hwnd, &info);
}

int ForeignClassName(HWND hwnd, LPSTR buffer, int size) {
  WindowInfo info;
  if (!buffer || size <= 0 || !Info(hwnd, &info)) return 0;
  lstrcpyn(buffer, info.className.c_str(), size);
  return lstrlen(buffer);
}

LRESULT ForeignSendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Reply reply;
  std::string answer;
  if (msg == WM_GETTEXT) {
    auto *buffer = reinterpret_cast<char *>(lParam);
    if (!buffer || wParam == 0) return 0;
    buffer[0] = 0;
    if (!Ask(hwnd, OP_GETTEXT, 0, wParam, 0, &reply, &answer)) return 0;
    std::size_t n = std::min<std::size_t>(answer.size(), wParam - 1);
    std::memcpy(buffer, answer.data(), n);
    buffer[n] = 0;
    return static_cast<LRESULT>(n);
  }
  if (msg == WM_GETTEXTLENGTH) {
    WindowInfo info;
    return Info(hwnd, &info) ? static_cast<LRESULT>(info.text.size()) : 0;
  }
  if (!Forwardable(msg) || !Ask(hwnd, OP_SEND, msg, wParam, lParam, &reply, &answer)) return 0;
  return static_cast<LRESULT>(reply.result);
}

BOOL ForeignPostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Reply reply;
  std::string answer;
  if (!Forwardable(msg) || !Ask(hwnd, OP_POST, msg, wParam, lParam, &reply, &answer)) return FALSE;
  return reply.result ? TRUE : FALSE;
}

BOOL ForeignShowWindow(HWND hwnd, int cmd) {
  Reply reply;
  std::string answer;
  return Ask(hwnd, OP_SHOW, 0, static_cast<WPARAM>(cmd), 0, &reply, &answer) && reply.result ? TRUE : FALSE;
}

BOOL ForeignIsIconic(HWND hwnd) {
  WindowInfo info;
  return Info(hwnd, &info) && (info.flags & INFO_ICONIC) ? TRUE : FALSE;
}

BOOL ForeignIsWindowVisible(HWND hwnd) {
  WindowInfo info;
  return Info(hwnd, &info) && (info.flags & INFO_VISIBLE) ? TRUE : FALSE;
}

BOOL ForeignActivate(HWND hwnd, bool bringToTop) {
  Reply reply;
  std::string answer;
  return Ask(hwnd, bringToTop ? OP_TOTOP : OP_ACTIVATE, 0, 0, 0, &reply, &answer) && reply.result ? TRUE
                                                                                                  : FALSE;
}

BOOL ForeignWindowRect(HWND hwnd, RECT *rect) {
  Reply reply;
  std::string answer;
  if (!rect || !Ask(hwnd, OP_RECT, 0, 0, 0, &reply, &answer) || !reply.result || answer.size() != 16)
    return FALSE;
  std::size_t at = 0;
  LONG v[4];
  for (LONG &x : v) {
    std::uint32_t low = GetWord(answer, at);
    x = static_cast<LONG>(static_cast<std::int32_t>(low | (GetWord(answer, at) << 16)));
  }
  *rect = RECT{v[0], v[1], v[2], v[3]};
  return TRUE;
}

bool EnumForeignWindows(WNDENUMPROC proc, LPARAM lParam) {
  StartInstanceServer();
  for (pid_t pid : Peers()) {
    std::vector<WindowInfo> windows;
    if (!ListOf(pid, &windows)) continue;
    for (const WindowInfo &info : windows)
      if ((info.flags & INFO_EXISTS) && !proc(ProxyFor(pid, info.remote), lParam)) return false;
  }
  return true;
}

HWND FindForeignWindow(LPCSTR className, LPCSTR windowName) {
  StartInstanceServer();
  for (pid_t pid : Peers()) {
    std::vector<WindowInfo> windows;
    if (!ListOf(pid, &windows)) continue;
    for (const WindowInfo &info : windows) {
      if (!(info.flags & INFO_EXISTS)) continue;
      if (className && !SameClass(info.className, className)) continue;
      if (windowName && info.text != windowName) continue;
      return ProxyFor(pid, info.remote);
    }
  }
  return HWND();
}

// Instance numbers: "number-<n>.lock" in the runtime directory, flocked by its holder for
// as long as it runs (the lock goes with the process, however it ends).
namespace {
std::string NumberLockPath(const std::string &dir, int number) {
  return dir + "/number-" + std::to_string(number) + ".lock";
}
} // namespace

bool HoldInstanceNumber(int number) {
  if (number == HeldNumber) return true;
  std::string dir;
  if (!RuntimeDir(&dir)) return true; // no place for locks: the answers alone decide
  int fd = open(NumberLockPath(dir, number).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  if (HeldNumberFd >= 0) close(HeldNumberFd);
  HeldNumberFd = fd;
  HeldNumber = number;
  return true;
}

bool InstanceNumberHeld(int number) {
  if (number == HeldNumber) return false;
  std::string dir;
  if (!RuntimeDir(&dir)) return false;
  int fd = open(NumberLockPath(dir, number).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool held = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  close(fd);
  return held;
}

int SetInstanceAnswerTime(int ms) {
  int previous = AnswerTimeMs;
  AnswerTimeMs = ms > 0 ? ms : REQUEST_TIMEOUT_MS;
  return previous;
}
