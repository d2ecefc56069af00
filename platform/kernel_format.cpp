// wsprintf and its kin: the printf subset the editor's messages use (see kernel.h).
// A conversion is "%" [flags] [width] ["." precision] ["l" | "h"] type.
#include "platform/kernel.h"

#include <cstdint>

namespace {
// Output that never runs past its capacity (room for the NUL is kept).
struct Sink {
  char *buffer; // destination
  int capacity; // bytes available including the NUL
  int length;   // bytes written so far
  void Put(char c) {
    if (length < capacity - 1)
      buffer[length++] = c;
  }
  void Repeat(char c, int n) {
    for (int i = 0; i < n; ++i)
      Put(c);
  }
  void Finish() {
    if (capacity > 0)
      buffer[length] = '\0';
  }
};

struct Spec {
  bool left = false;   // '-': pad on the right
  bool zero = false;   // '0': pad numbers with zeros
  bool alternate = false; // '#': "0x" before hexadecimal
  bool plus = false;   // '+': sign on positive numbers
  bool space = false;  // ' ': blank before positive numbers
  int width = 0;       // minimum field width
  int precision = -1;  // digits for numbers, bytes for strings; -1 when absent
  char size = 0;       // 'l', 'h' or 0
  char type = 0;       // conversion letter
};

// Reads flags, width, precision, size and type after a '%'; returns the byte behind them.
const char *ParseSpec(const char *p, Spec &spec) {
  for (;; ++p) {
    if (*p == '-')
      spec.left = true;
    else if (*p == '0')
      spec.zero = true;
    else if (*p == '#')
      spec.alternate = true;
    else if (*p == '+')
      spec.plus = true;
    else if (*p == ' ')
      spec.space = true;
    else
      break;
  }
  for (; *p >= '0' && *p <= '9'; ++p)
    spec.width = spec.width < 100000 ? spec.width * 10 + (*p - '0') : spec.width;
  if (*p == '.') {
    spec.precision = 0;
    for (++p; *p >= '0' && *p <= '9'; ++p)
      spec.precision = spec.precision < 100000 ? spec.precision * 10 + (*p - '0') : spec.precision;
  }
  if (*p == 'l' || *p == 'h')
    spec.size = *p++;
  spec.type = *p;
  return *p ? p + 1 : p;
}

// Pads text of length n to the field width.
void PutField(Sink &out, const Spec &spec, const char *text, int n) {
  int pad = spec.width > n ? spec.width - n : 0;
  if (!spec.left)
    out.Repeat(' ', pad);
  for (int i = 0; i < n; ++i)
    out.Put(text[i]);
  if (spec.left)
    out.Repeat(' ', pad);
}

void PutString(Sink &out, const Spec &spec, const char *s) {
  if (!s)
    s = "(null)";
  int n = 0;
  while (s[n] && (spec.precision < 0 || n < spec.precision))
    ++n;
  PutField(out, spec, s, n);
}

// A number: sign or prefix, zero padding to the precision or the width, then the digits.
void PutNumber(Sink &out, const Spec &spec, std::uint32_t magnitude, bool negative) {
  char digits[16];
  int n = 0;
  int base = (spec.type == 'x' || spec.type == 'X') ? 16 : 10;
  const char *alphabet = spec.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  do {
    digits[n++] = alphabet[magnitude % base];
    magnitude /= base;
  } while (magnitude);
  if (spec.precision == 0 && n == 1 && digits[0] == '0')
    n = 0;
  const char *prefix = "";
  if (negative)
    prefix = "-";
  else if (base == 10 && spec.plus)
    prefix = "+";
  else if (base == 10 && spec.space)
    prefix = " ";
  else if (base == 16 && spec.alternate)
    prefix = spec.type == 'X' ? "0X" : "0x";
  int prefixLength = 0;
  while (prefix[prefixLength])
    ++prefixLength;
  int zeros = spec.precision > n ? spec.precision - n : 0;
  if (spec.zero && !spec.left && spec.precision < 0 && spec.width > prefixLength + n)
    zeros = spec.width - prefixLength - n;
  int total = prefixLength + zeros + n;
  int pad = spec.width > total ? spec.width - total : 0;
  if (!spec.left)
    out.Repeat(' ', pad);
  for (int i = 0; i < prefixLength; ++i)
    out.Put(prefix[i]);
  out.Repeat('0', zeros);
  while (n > 0)
    out.Put(digits[--n]);
  if (spec.left)
    out.Repeat(' ', pad);
}

// Every integer argument is int-sized: LONG and DWORD are 32 bits.
void PutInteger(Sink &out, const Spec &spec, va_list &args) {
  int value = va_arg(args, int);
  if (spec.type == 'd' || spec.type == 'i') {
    std::int32_t v = spec.size == 'h' ? static_cast<std::int16_t>(value) : static_cast<std::int32_t>(value);
    std::uint32_t magnitude = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    PutNumber(out, spec, magnitude, v < 0);
    return;
  }
  std::uint32_t u = static_cast<std::uint32_t>(value);
  if (spec.size == 'h')
    u &= 0xFFFF;
  PutNumber(out, spec, u, false);
}

void PutConversion(Sink &out, const Spec &spec, const char *start, const char *end, va_list &args) {
  switch (spec.type) {
  case 's':
    PutString(out, spec, va_arg(args, const char *));
    return;
  case 'c': {
    char c = static_cast<char>(va_arg(args, int));
    PutField(out, spec, &c, 1);
    return;
  }
  case 'd':
  case 'i':
  case 'u':
  case 'x':
  case 'X':
    PutInteger(out, spec, args);
    return;
  case '%':
    out.Put('%');
    return;
  default:
    for (const char *p = start; p < end; ++p)
      out.Put(*p);
  }
}
} // namespace

int wvsnprintf(LPSTR buffer, int size, LPCSTR format, va_list args) {
  if (!buffer || size <= 0)
    return 0;
  Sink out{buffer, size, 0};
  va_list ap;
  va_copy(ap, args);
  for (const char *p = format ? format : ""; *p;) {
    if (*p != '%') {
      out.Put(*p++);
      continue;
    }
    Spec spec;
    const char *start = p;
    p = ParseSpec(p + 1, spec);
    PutConversion(out, spec, start, p, ap);
  }
  va_end(ap);
  out.Finish();
  return out.length;
}

int wvsprintf(LPSTR buffer, LPCSTR format, va_list args) {
  return wvsnprintf(buffer, WSPRINTF_LIMIT + 1, format, args);
}

int wsnprintf(LPSTR buffer, int size, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsnprintf(buffer, size, format, args);
  va_end(args);
  return n;
}

int wsprintf(LPSTR buffer, LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  int n = wvsnprintf(buffer, WSPRINTF_LIMIT + 1, format, args);
  va_end(args);
  return n;
}
