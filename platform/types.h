// Basic types of the platform layer: integer widths, handles, message parameters,
// points, rectangles and colours, with the Win16 packing the editor relies on.
//
// Handles are 16-bit values, 0 meaning none. Each kind is its own C++ type so a window
// cannot be passed where a menu is meant; GDI objects convert implicitly to HGDIOBJ
// and back only explicitly. Handles travel in WPARAM/LPARAM through ToParam/FromParam.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using ATOM = WORD;

using LPSTR = char *;
using LPCSTR = const char *;
using LPVOID = void *;
using LPBYTE = BYTE *;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

#define FAR
#define NEAR
#define CALLBACK
#define WINAPI
#define PASCAL

constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(WORD v) { return static_cast<BYTE>(v >> 8); }
constexpr LONG MAKELONG(WORD lo, WORD hi) {
  return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A 16-bit handle of one kind. Tag only makes the kinds distinct.
template <class Tag> struct Handle {
  WORD value = 0;
  constexpr Handle() = default;
  constexpr Handle(std::nullptr_t) {}
  constexpr Handle(int v) : value(static_cast<WORD>(v)) {} // 0 and stored numbers
  constexpr explicit operator bool() const { return value != 0; }
  constexpr bool operator!() const { return value == 0; }
  friend constexpr bool operator==(Handle a, Handle b) { return a.value == b.value; }
  friend constexpr bool operator!=(Handle a, Handle b) { return a.value != b.value; }
};

struct HwndTag;
struct HmenuTag;
struct HdcTag;
struct HgdiTag;
struct HglobalTag;
struct HlocalTag;
struct HinstanceTag;
struct HcursorTag;
struct HiconTag;
struct HdropTag;
struct HaccelTag;
struct HrsrcTag;

using HWND = Handle<HwndTag>;
using HMENU = Handle<HmenuTag>;
using HDC = Handle<HdcTag>;
using HGLOBAL = Handle<HglobalTag>;
using HLOCAL = Handle<HlocalTag>;
using HINSTANCE = Handle<HinstanceTag>;
using HMODULE = HINSTANCE;
using HCURSOR = Handle<HcursorTag>;
using HICON = Handle<HiconTag>;
using HDROP = Handle<HdropTag>;
using HACCEL = Handle<HaccelTag>;
using HRSRC = Handle<HrsrcTag>;
using HTASK = WORD; // a task number, unique among the running instances
using HFILE = int;  // a file handle; HFILE_ERROR on failure
constexpr HFILE HFILE_ERROR = -1;

// Every GDI object is an HGDIOBJ; the specific kinds convert to it implicitly and
// are made from it explicitly (the result of SelectObject, GetStockObject, ...).
using HGDIOBJ = Handle<HgdiTag>;
#define OLMAR_GDI_HANDLE(Name)                                                                               \
  struct Name : HGDIOBJ {                                                                                    \
    constexpr Name() = default;                                                                              \
    constexpr Name(std::nullptr_t) {}                                                                        \
    constexpr Name(int v) : HGDIOBJ(v) {}                                                                    \
    constexpr explicit Name(HGDIOBJ h) : HGDIOBJ(h) {}                                                       \
  }
OLMAR_GDI_HANDLE(HPEN);
OLMAR_GDI_HANDLE(HBRUSH);
OLMAR_GDI_HANDLE(HFONT);
OLMAR_GDI_HANDLE(HBITMAP);
OLMAR_GDI_HANDLE(HPALETTE);
OLMAR_GDI_HANDLE(HRGN);
#undef OLMAR_GDI_HANDLE

// Handles in message parameters (WM_SETFONT's wParam, a control in LOWORD(lParam), ...).
template <class H> constexpr WPARAM ToParam(H h) { return static_cast<WPARAM>(h.value); }
template <class H> constexpr H FromParam(std::uintptr_t v) {
  H h;
  h.value = static_cast<WORD>(v & 0xFFFF);
  return h;
}

struct POINT {
  int x = 0;
  int y = 0;
};

struct SIZE {
  int cx = 0;
  int cy = 0;
};

struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

using LPRECT = RECT *;
using LPPOINT = POINT *;

// The point in a mouse message's lParam (signed 16-bit coordinates).
constexpr POINT MAKEPOINT(LPARAM l) {
  return POINT{static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(l))),
               static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(l)))};
}

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using FARPROC = void (*)();

struct MSG {
  HWND hwnd;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};
