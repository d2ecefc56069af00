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
    if (length < capacity - 1) buffer[length++] = c;
  }
  void Repeat(char c, int n) {
    for (int i = 0; i < n; ++i) Put(c);
  }
  void Finish() {
    if (capacity > 0) buffer[length] = '\0';
  }
};

struct Conversion {
  bool left = false;      // '-': pad on the right
  bool zero = false;      // '0': pad numbers with zeros
  bool alternate = false; // '#': "0x" before hexadecimal
  bool plus = false;      // '+': sign on positive numbers
  bool space = false;     // ' ': blank before positive numbers
  int width = 0;          // minimum field width
  int precision = -1;     // digits for numbers, bytes for strings; -1 when absent
  char size = 0;          // 'l', 'h' or 0
  char type = 0;          // conversion letter
};

// Reads flags, width, precision, size and type after a '%'; returns the byte behind them.
const char *ParseConversion(const char *p, Conversion &conv) {
  for (;; ++p) {
    if (*p == '-') conv.left = true;
    else if (*p == '0') conv.zero = true;
    else if (*p == '#') conv.alternate = true;
    else if (*p == '+') conv.plus = true;
    else if (*p == ' ') conv.space = true;
    else break;
  }
  for (; *p >= '0' && *p <= '9'; ++p)
    conv.width = conv.width < 100000 ? conv.width * 10 + (*p - '0') : conv.width;
  if (*p == '.') {
    conv.precision = 0;
    for (++p; *p >= '0' && *p <= '9'; ++p)
      conv.precision = conv.precision < 100000 ? conv.precision * 10 + (*p - '0') : conv.precision;
  }
  if (*p == 'l' || *p == 'h') conv.size = *p++;
  conv.type = *p;
  return *p ? p + 1 : p;
}

// Pads text of length n to the field width.
void PutField(Sink &out, const Conversion &conv, const char *text, int n) {
  int pad = conv.width > n ? conv.width - n : 0;
  if (!conv.left) out.Repeat(' ', pad);
  for (int i = 0; i < n; ++i) out.Put(text[i]);
  if (conv.left) out.Repeat(' ', pad);
}

void PutString(Sink &out, const Conversion &conv, const char *s) {
  if (!s) s = "(null)";
  int n = 0;
  while (s[n] && (conv.precision < 0 || n < conv.precision)) ++n;
  PutField(out, conv, s, n);
}

// A number: sign or prefix, zero padding to the precision or the width, then the digits.
void PutNumber(Sink &out, const Conversion &conv, std::uint32_t magnitude, bool negative) {
  char digits[16];
  int n = 0;
  int base = (conv.type == 'x' || conv.type == 'X') ? 16 : 10;
  const char *alphabet = conv.type == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  do {
    digits[n++] = alphabet[magnitude % base];
    magnitude /= base;
  } while (magnitude);
  if (conv.precision == 0 && n == 1 && digits[0] == '0') n = 0;
  const char *prefix = "";
  if (negative) prefix = "-";
  else if (base == 10 && conv.plus) prefix = "+";
  else if (base == 10 && conv.space) prefix = " ";
  else if (base == 16 && conv.alternate) prefix = conv.type == 'X' ? "0X" : "0x";
  int prefixLength = 0;
  while (prefix[prefixLength]) ++prefixLength;
  int zeros = conv.precision > n ? conv.precision - n : 0;
  if (conv.zero && !conv.left && conv.precision < 0 && conv.width > prefixLength + n)
    zeros = conv.width - prefixLength - n;
  int total = prefixLength + zeros + n;
  int pad = conv.width > total ? conv.width - total : 0;
  if (!conv.left) out.Repeat(' ', pad);
  for (int i = 0; i < prefixLength; ++i) out.Put(prefix[i]);
  out.Repeat('0', zeros);
  while (n > 0) out.Put(digits[--n]);
  if (conv.left) out.Repeat(' ', pad);
}

// Every integer argument is int-sized: LONG and DWORD are 32 bits.
void PutInteger(Sink &out, const Conversion &conv, va_list &args) {
  int value = va_arg(args, int);
  if (conv.type == 'd' || conv.type == 'i') {
    std::int32_t v = conv.size == 'h' ? static_cast<std::int16_t>(value) : static_cast<std::int32_t>(value);
    std::uint32_t magnitude = v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
    PutNumber(out, conv, magnitude, v < 0);
    return;
  }
  std::uint32_t u = static_cast<std::uint32_t>(value);
  if (conv.size == 'h') u &= 0xFFFF;
  PutNumber(out, conv, u, false);
}

void PutConversion(Sink &out, const Conversion &conv, const char *start, const char *end, va_list &args) {
  switch (conv.type) {
  case 's': PutString(out, conv, va_arg(args, const char *)); return;
  case 'c': {
    char c = static_cast<char>(va_arg(args, int));
    PutField(out, conv, &c, 1);
    return;
  }
  case 'd':
  case 'i':
  case 'u':
  case 'x':
  case 'X': PutInteger(out, conv, args); return;
  case '%': out.Put('%'); return;
  default:
    for (const char *p = start; p < end; ++p) out.Put(*p);
  }
}
} // namespace

int wvsnprintf(LPSTR buffer, int size, LPCSTR format, va_list args) {
  if (!buffer || size <= 0) return 0;
  Sink out{buffer, size, 0};
  va_list ap;
  va_copy(ap, args);
  for (const char *p = format ? format : ""; *p;) {
    if (*p != '%') {
      out.Put(*p++);
      continue;
    }
    Conversion conv;
    const char *start = p;
    p = ParseConversion(p + 1, conv);
    PutConversion(out, conv, start, p, ap);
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
