// UTF-8 decoding, cell widths, case and word classes of code points, and the steps over
// whole characters of the text.
#include "store/utf8.h"

#include "store/charclass.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
#include <immintrin.h>
#endif

namespace {

// A closed range of code points.
struct PointRange {
  std::uint32_t first, last;
};

// Marks that take no cell: combining marks, zero-width spaces and joiners, variation
// selectors, Hangul medial vowels and final consonants.
constexpr PointRange ZeroWidth[] = {
    {0x0300, 0x036F},   {0x0483, 0x0489},   {0x0591, 0x05BD},   {0x05BF, 0x05BF},   {0x05C1, 0x05C2},
    {0x05C4, 0x05C5},   {0x05C7, 0x05C7},   {0x0610, 0x061A},   {0x064B, 0x065F},   {0x0670, 0x0670},
    {0x06D6, 0x06DC},   {0x06DF, 0x06E4},   {0x06E7, 0x06E8},   {0x06EA, 0x06ED},   {0x0711, 0x0711},
    {0x0730, 0x074A},   {0x07A6, 0x07B0},   {0x07EB, 0x07F3},   {0x0816, 0x0819},   {0x081B, 0x0823},
    {0x0825, 0x0827},   {0x0829, 0x082D},   {0x0859, 0x085B},   {0x08D3, 0x08E1},   {0x08E3, 0x0902},
    {0x093A, 0x093A},   {0x093C, 0x093C},   {0x0941, 0x0948},   {0x094D, 0x094D},   {0x0951, 0x0957},
    {0x0962, 0x0963},   {0x0981, 0x0981},   {0x09BC, 0x09BC},   {0x09C1, 0x09C4},   {0x09CD, 0x09CD},
    {0x09E2, 0x09E3},   {0x0A01, 0x0A02},   {0x0A3C, 0x0A3C},   {0x0A41, 0x0A42},   {0x0A47, 0x0A48},
    {0x0A4B, 0x0A4D},   {0x0A70, 0x0A71},   {0x0A81, 0x0A82},   {0x0ABC, 0x0ABC},   {0x0AC1, 0x0AC5},
    {0x0AC7, 0x0AC8},   {0x0ACD, 0x0ACD},   {0x0B01, 0x0B01},   {0x0B3C, 0x0B3C},   {0x0B3F, 0x0B3F},
    {0x0B41, 0x0B44},   {0x0B4D, 0x0B4D},   {0x0BC0, 0x0BC0},   {0x0BCD, 0x0BCD},   {0x0C3E, 0x0C40},
    {0x0C46, 0x0C48},   {0x0C4A, 0x0C4D},   {0x0CBC, 0x0CBC},   {0x0CCC, 0x0CCD},   {0x0D41, 0x0D44},
    {0x0D4D, 0x0D4D},   {0x0DCA, 0x0DCA},   {0x0DD2, 0x0DD4},   {0x0DD6, 0x0DD6},   {0x0E31, 0x0E31},
    {0x0E34, 0x0E3A},   {0x0E47, 0x0E4E},   {0x0EB1, 0x0EB1},   {0x0EB4, 0x0EBC},   {0x0EC8, 0x0ECD},
    {0x0F18, 0x0F19},   {0x0F35, 0x0F35},   {0x0F37, 0x0F37},   {0x0F39, 0x0F39},   {0x0F71, 0x0F7E},
    {0x0F80, 0x0F84},   {0x0F86, 0x0F87},   {0x0F8D, 0x0FBC},   {0x0FC6, 0x0FC6},   {0x102D, 0x1030},
    {0x1032, 0x1037},   {0x1039, 0x103A},   {0x1160, 0x11FF},   {0x135D, 0x135F},   {0x1712, 0x1714},
    {0x1732, 0x1734},   {0x1752, 0x1753},   {0x1772, 0x1773},   {0x17B4, 0x17B5},   {0x17B7, 0x17BD},
    {0x17C6, 0x17C6},   {0x17C9, 0x17D3},   {0x17DD, 0x17DD},   {0x180B, 0x180D},   {0x18A9, 0x18A9},
    {0x1920, 0x1922},   {0x1927, 0x1928},   {0x1932, 0x1932},   {0x1939, 0x193B},   {0x1A17, 0x1A18},
    {0x1AB0, 0x1AFF},   {0x1B00, 0x1B03},   {0x1B34, 0x1B34},   {0x1B36, 0x1B3A},   {0x1B3C, 0x1B3C},
    {0x1B42, 0x1B42},   {0x1B6B, 0x1B73},   {0x1DC0, 0x1DFF},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x20D0, 0x20FF},   {0x2CEF, 0x2CF1},   {0x2DE0, 0x2DFF},   {0x302A, 0x302D},
    {0x3099, 0x309A},   {0xA66F, 0xA672},   {0xA674, 0xA67D},   {0xA69E, 0xA69F},   {0xA6F0, 0xA6F1},
    {0xA802, 0xA802},   {0xA806, 0xA806},   {0xA80B, 0xA80B},   {0xA825, 0xA826},   {0xA8C4, 0xA8C5},
    {0xA8E0, 0xA8F1},   {0xD7B0, 0xD7FF},   {0xFB1E, 0xFB1E},   {0xFE00, 0xFE0F},   {0xFE20, 0xFE2F},
    {0xFEFF, 0xFEFF},   {0x1D167, 0x1D169}, {0x1D17B, 0x1D182}, {0x1D185, 0x1D18B}, {0x1D1AA, 0x1D1AD},
    {0x1F3FB, 0x1F3FF}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
};

// Characters that take two cells: East Asian wide and full-width forms and emoji shown as
// pictures.
constexpr PointRange DoubleWidth[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18AFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F202},
    {0x1F210, 0x1F23B}, {0x1F240, 0x1F248}, {0x1F250, 0x1F251}, {0x1F260, 0x1F265}, {0x1F300, 0x1F320},
    {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA}, {0x1F3CF, 0x1F3D3},
    {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F3FA}, {0x1F400, 0x1F43E}, {0x1F440, 0x1F440},
    {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A},
    {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC},
    {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

// Code points of 0x80 and above that are not word characters: Latin-1 and general
// punctuation, symbols, arrows, box drawing, CJK and full-width punctuation, emoji.
constexpr PointRange NotWord[] = {
    {0x0080, 0x00A9}, {0x00AB, 0x00B4}, {0x00B6, 0x00B9}, {0x00BB, 0x00BF}, {0x00D7, 0x00D7},
    {0x00F7, 0x00F7}, {0x037E, 0x037E}, {0x0387, 0x0387}, {0x055A, 0x055F}, {0x0589, 0x058A},
    {0x060C, 0x060D}, {0x061B, 0x061F}, {0x066A, 0x066D}, {0x06D4, 0x06D4}, {0x0964, 0x0965},
    {0x0E3F, 0x0E3F}, {0x2000, 0x206F}, {0x20A0, 0x20CF}, {0x2100, 0x2101}, {0x2103, 0x2106},
    {0x2108, 0x2109}, {0x2116, 0x2118}, {0x211E, 0x2123}, {0x2190, 0x2BFF}, {0x2E00, 0x2E7F},
    {0x3000, 0x3004}, {0x3008, 0x3020}, {0x3030, 0x3030}, {0x303D, 0x303F}, {0x30FB, 0x30FB},
    {0xFD3E, 0xFD3F}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6F}, {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20},
    {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFE0, 0xFFEE}, {0xFFF9, 0xFFFD}, {0x1F000, 0x1FAFF},
};

bool InRanges(const PointRange *begin, const PointRange *end, std::uint32_t point) {
  const PointRange *r = std::upper_bound(
      begin, end, point, [](std::uint32_t p, const PointRange &range) { return p < range.first; });
  return r != begin && point <= (r - 1)->last;
}

template <std::size_t N> bool InTable(const PointRange (&table)[N], std::uint32_t point) {
  return InRanges(table, table + N, point);
}

// Upper-case letters first..last whose lower case is upper + delta.
struct CaseShift {
  std::uint32_t first, last;
  int delta;
};
constexpr CaseShift CaseShifts[] = {
    {0x0041, 0x005A, 32}, {0x00C0, 0x00D6, 32},   {0x00D8, 0x00DE, 32}, {0x0178, 0x0178, -121},
    {0x0386, 0x0386, 38}, {0x0388, 0x038A, 37},   {0x038C, 0x038C, 64}, {0x038E, 0x038F, 63},
    {0x0391, 0x03A1, 32}, {0x03A3, 0x03AB, 32},   {0x0400, 0x040F, 80}, {0x0410, 0x042F, 32},
    {0x0531, 0x0556, 48}, {0x10A0, 0x10C5, 7264}, {0xFF21, 0xFF3A, 32},
};

// Ranges of alternating upper and lower case: first is upper, first + 1 its lower case.
constexpr PointRange CasePairs[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177},
    {0x0179, 0x017E}, {0x01CD, 0x01DC}, {0x01DE, 0x01EF}, {0x01F8, 0x021F},
    {0x0222, 0x0233}, {0x03D8, 0x03EF}, {0x0460, 0x0481}, {0x048A, 0x04BF},
    {0x04C1, 0x04CE}, {0x04D0, 0x052F}, {0x1E00, 0x1E95}, {0x1EA0, 0x1EFF},
};

constexpr std::uint32_t FINAL_SIGMA = 0x03C2, SIGMA_UPPER = 0x03A3, SIGMA_LOWER = 0x03C3;

// The other case of point and whether point is the upper case; false when it has none.
bool OtherCase(std::uint32_t point, std::uint32_t *other, bool *upper) {
  if (point == FINAL_SIGMA) {
    *other = SIGMA_UPPER;
    *upper = false;
    return true;
  }
  for (const CaseShift &s : CaseShifts) {
    if (point >= s.first && point <= s.last) {
      *other = static_cast<std::uint32_t>(static_cast<int>(point) + s.delta);
      *upper = true;
      return true;
    }
    std::uint32_t lowFirst = static_cast<std::uint32_t>(static_cast<int>(s.first) + s.delta);
    std::uint32_t lowLast = static_cast<std::uint32_t>(static_cast<int>(s.last) + s.delta);
    if (point >= lowFirst && point <= lowLast) {
      *other = static_cast<std::uint32_t>(static_cast<int>(point) - s.delta);
      *upper = false;
      return true;
    }
  }
  for (const PointRange &r : CasePairs) {
    if (point < r.first || point > r.last) continue;
    bool isUpper = (point - r.first) % 2 == 0;
    if (isUpper && point == r.last) return false;
    *other = isUpper ? point + 1 : point - 1;
    *upper = isUpper;
    return true;
  }
  return false;
}

// The length a lead byte announces; 0 for a byte that cannot start a sequence.
int LeadLength(BYTE c) {
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

// The valid sequence at pos (not moving it); 0 when there is none. *point its code point.
int SequenceAt(const TextPos *pos, std::uint32_t *point) {
  TextPos probe = *pos;
  BYTE bytes[4];
  int first = GetChar(&probe);
  if (first >= 256) return 0;
  bytes[0] = static_cast<BYTE>(first);
  int n = LeadLength(bytes[0]);
  if (n == 0) return 0;
  for (int i = 1; i < n; ++i) {
    int c = GetChar(&probe);
    if (c >= 256 || (c & 0xC0) != 0x80) return 0;
    bytes[i] = static_cast<BYTE>(c);
  }
  return DecodeUtf8(bytes, n, point) == n ? n : 0;
}

bool IsMark(std::uint32_t point) { return point >= 0x300 && CharCells(point) == 0; }

// True when a character begins at pos for certain: an ASCII byte, or a byte that is not a
// continuation byte and does not begin a valid mark (marks are kept with what precedes).
bool SurelyStarts(const TextPos *pos, int code) {
  if (code < 0x80) return true;
  if ((code & 0xC0) == 0x80) return false;
  std::uint32_t point;
  return SequenceAt(pos, &point) == 0 || !IsMark(point);
}

} // namespace

int DecodeUtf8(const BYTE *s, int n, std::uint32_t *point) {
  if (n <= 0) return 0;
  BYTE c = s[0];
  int need = LeadLength(c);
  if (need == 0 || need > n) return 0;
  if (need == 1) {
    *point = c;
    return 1;
  }
  std::uint32_t value = c & (0x7F >> need);
  for (int i = 1; i < need; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (s[i] & 0x3F);
  }
  // The shortest form only, no surrogates, nothing above U+10FFFF.
  constexpr std::uint32_t LEAST[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < LEAST[need] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
  *point = value;
  return need;
}

int EncodeUtf8(std::uint32_t point, char out[4]) {
  if (point < 0x80) {
    out[0] = static_cast<char>(point);
    return 1;
  }
  if (point < 0x800) {
    out[0] = static_cast<char>(0xC0 | (point >> 6));
    out[1] = static_cast<char>(0x80 | (point & 0x3F));
    return 2;
  }
  if (point < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (point >> 12));
    out[1] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (point & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (point >> 18));
  out[1] = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (point & 0x3F));
  return 4;
}

int CharCells(std::uint32_t point) {
  if (point < 0x300) return 1;
  // The CJK ideographs and Hangul syllables, most of a CJK text, without a table search.
  if ((point >= 0x3400 && point <= 0x9FFF) || (point >= 0xAC00 && point <= 0xD7A3)) return 2;
  if (InTable(ZeroWidth, point)) return 0;
  if (point >= 0x1100 && InTable(DoubleWidth, point)) return 2;
  return 1;
}

bool IsWordPoint(std::uint32_t point) {
  if (point < 0x80) return (CharClass[point] & CC_WORD) != 0;
  return point != NOT_A_CHARACTER && !InTable(NotWord, point);
}

std::uint32_t SwapCasePoint(std::uint32_t point) {
  std::uint32_t other;
  bool upper;
  return OtherCase(point, &other, &upper) ? other : point;
}

std::uint32_t FoldCasePoint(std::uint32_t point) {
  if (point == FINAL_SIGMA) return SIGMA_LOWER;
  std::uint32_t other;
  bool upper;
  return OtherCase(point, &other, &upper) && upper ? other : point;
}

namespace {
// Code page 1252, 0x80 .. 0x9F, as code points (0x81 0x8D 0x8F 0x90 0x9D stand for themselves).
constexpr std::uint16_t Ansi1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

std::uint32_t AnsiCharToPoint(BYTE c) { return c >= 0x80 && c < 0xA0 ? Ansi1252High[c - 0x80] : c; }

int PointToAnsiChar(std::uint32_t point) {
  if (point < 0x80 || (point >= 0xA0 && point < 0x100)) return static_cast<int>(point);
  for (int i = 0; i < 32; ++i)
    if (Ansi1252High[i] == point) return 0x80 + i;
  return -1;
}

bool Utf8Text() { return CharSetMode == CHARSET_UTF8; }

bool CommandTextUtf8 = false;

std::string ShownUtf8(const char *text) {
  std::string shown;
  const BYTE *p = reinterpret_cast<const BYTE *>(text);
  int left = static_cast<int>(std::strlen(text));
  while (left > 0) {
    std::uint32_t point = 0;
    int n = DecodeUtf8(p, left, &point);
    int ansi = n > 0 ? PointToAnsiChar(point) : -1;
    if (ansi >= 0x20) {
      shown += static_cast<char>(ansi);
    } else {
      if (n <= 0) n = 1;
      for (int i = 0; i < n; ++i) {
        char escape[4];
        std::snprintf(escape, sizeof escape, "\\%02X", static_cast<unsigned>(p[i]));
        shown += escape;
      }
    }
    p += n;
    left -= n;
  }
  return shown;
}

int SequenceAtPos(const TextPos *pos, std::uint32_t *point) { return SequenceAt(pos, point); }

int SequenceBefore(const TextPos *pos, std::uint32_t *point) {
  TextPos t = *pos;
  for (int k = 1; k <= 4; ++k) {
    if (MoveBack(&t, 1) == 0) return 0;
    TextPos probe = t;
    int b = PeekChar(&probe);
    if (b >= 256) return 0;
    if ((b & 0xC0) == 0x80) continue;
    if (LeadLength(static_cast<BYTE>(b)) != k) return 0;
    return SequenceAt(&t, point) == k ? k : 0;
  }
  return 0;
}

bool InsideSequence(const TextPos *pos) {
  TextPos t = *pos;
  int c = PeekChar(&t);
  if (c >= 256 || (c & 0xC0) != 0x80) return false;
  for (int k = 1; k <= 3; ++k) {
    if (MoveBack(&t, 1) == 0) return false;
    TextPos probe = t;
    int b = PeekChar(&probe);
    if (b >= 256) return false;
    if ((b & 0xC0) == 0x80) continue;
    std::uint32_t point;
    return SequenceAt(&t, &point) > k;
  }
  return false;
}

TextChar ReadTextChar(TextPos *pos) {
  TextChar t{};
  t.code = GetChar(pos);
  if (t.code >= 256) {
    t.point = NOT_A_CHARACTER;
    t.bytes = t.code == CODE_NEWLINE ? 2 : 0;
    return t;
  }
  t.point = static_cast<std::uint32_t>(t.code);
  t.bytes = 1;
  t.cells = 1;
  if (!Utf8Text()) return t;
  if (t.code >= 0x80) {
    TextPos start = *pos;
    MoveBack(&start, 1);
    std::uint32_t point;
    int n = SequenceAt(&start, &point);
    if (n == 0) {
      t.point = NOT_A_CHARACTER;
      return t;
    }
    MoveForward(pos, static_cast<DWORD>(n - 1));
    t.point = point;
    t.bytes = n;
    t.cells = CharCells(point);
  }
  if (t.point < 0x20 || t.point == 0x7F || (t.point >= 0x80 && t.point < 0xA0)) return t;
  // The zero-width marks that follow belong to this character.
  for (int marks = 0; marks < MOST_MARKS; ++marks) {
    TextPos probe = *pos;
    int next = PeekChar(&probe);
    if (next < 0xCC || next >= 256) break; // U+0300 is the first mark: CC 80
    if ((next >= 0xE4 && next <= 0xE9) || next == 0xEB || next == 0xEC)
      break; // U+4000-U+9FFF, U+B000-U+CFFF: no marks
    std::uint32_t point;
    int n = SequenceAt(&probe, &point);
    if (n == 0 || !IsMark(point)) break;
    MoveForward(pos, static_cast<DWORD>(n));
    t.bytes += n;
  }
  return t;
}

TextChar PeekTextChar(const TextPos *pos) {
  TextPos probe = *pos;
  return ReadTextChar(&probe);
}

int StepBackTextChar(TextPos *pos) {
  TextPos end = *pos;
  int c = StepBack(pos);
  if (!Utf8Text() || c < 0x80 || c >= 256) return c;
  // Back to a place where a character surely begins, then forward to the last character
  // that ends at end; reading forward is the one rule of what a character is.
  TextPos start = *pos;
  DWORD back = 1;
  while (!SurelyStarts(&start, c) && back < CHARACTER_BYTES_MOST + 4) {
    TextPos before = start;
    int b = StepBack(&before);
    if (b == CODE_END || b >= 256 || (CharClass[b] & CC_LINEEND)) break;
    start = before;
    c = b;
    ++back;
  }
  DWORD walked = 0;
  TextPos at = start;
  for (;;) {
    TextPos from = at;
    TextChar t = ReadTextChar(&at);
    if (t.bytes <= 0) break;
    walked += static_cast<DWORD>(t.bytes);
    if (walked == back) {
      *pos = from;
      return t.code;
    }
    if (walked > back) break;
  }
  // The bytes do not fall into characters ending at end: step back one byte.
  *pos = end;
  return StepBack(pos);
}

void AlignToCharacter(TextPos *pos) {
  if (!Utf8Text()) return;
  int c = PeekChar(pos);
  if (c >= 256 || SurelyStarts(pos, c)) return;
  TextPos start = *pos;
  DWORD back = 0;
  while (back < CHARACTER_BYTES_MOST + 4) {
    TextPos before = start;
    int b = StepBack(&before);
    if (b == CODE_END || b >= 256 || (CharClass[b] & CC_LINEEND)) break;
    start = before;
    ++back;
    if (SurelyStarts(&start, b)) break;
  }
  DWORD walked = 0;
  TextPos at = start;
  while (walked < back) {
    TextPos from = at;
    TextChar t = ReadTextChar(&at);
    if (t.bytes <= 0) return;
    walked += static_cast<DWORD>(t.bytes);
    if (walked > back) {
      *pos = from;
      return;
    }
  }
}

namespace {

#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__)
#define ASCII_AVX2 1
// Whole blocks of 64 bytes below 0x80, with 32-byte registers.
__attribute__((target("avx2"))) std::size_t AsciiBlocksAvx2(const BYTE *bytes, std::size_t n) {
  std::size_t i = 0;
  for (; i + 64 <= n; i += 64) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + i));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(bytes + i + 32));
    if (_mm256_movemask_epi8(_mm256_or_si256(a, b)) != 0) break;
  }
  return i;
}
#endif

// The length of the run of bytes below 0x80 at the start of bytes, in whole words of eight
// (the bytes after the last whole word are left to the caller): 64 bytes at a time where the
// processor has 32-byte registers, then 32 and 8.
std::size_t AsciiRun(const BYTE *bytes, std::size_t n) {
  constexpr std::uint64_t HIGH = 0x8080808080808080ull;
  std::size_t i = 0;
#if defined(ASCII_AVX2)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) i = AsciiBlocksAvx2(bytes, n);
#endif
  for (; i + 32 <= n; i += 32) {
    std::uint64_t w[4];
    std::memcpy(w, bytes + i, sizeof w);
    if ((w[0] | w[1] | w[2] | w[3]) & HIGH) break;
  }
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, bytes + i, sizeof w);
    if (w & HIGH) break;
  }
  return i;
}

} // namespace

bool FeedUtf8Check(Utf8Check *check, const BYTE *bytes, std::size_t n) {
  if (check->invalid) return false;
  for (std::size_t i = 0; i < n; ++i) {
    BYTE c = bytes[i];
    if (check->pending > 0) {
      if ((c & 0xC0) != 0x80) {
        check->invalid = true;
        return false;
      }
      ++check->seen;
      // The second byte decides overlong forms, surrogates and the upper limit.
      if (check->seen == 1) {
        BYTE probe[4] = {check->lead, c, 0x80, 0x80};
        std::uint32_t point;
        if (DecodeUtf8(probe, check->need, &point) != check->need) {
          check->invalid = true;
          return false;
        }
      }
      --check->pending;
      continue;
    }
    if (c < 0x80) {
      ++check->ascii;
      // Runs of ASCII (most of a text) are passed 32 bytes at a time.
      std::size_t run = AsciiRun(bytes + i + 1, n - i - 1);
      check->ascii += run;
      i += run;
      continue;
    }
    int need = LeadLength(c);
    if (need == 0) {
      check->invalid = true;
      return false;
    }
    check->lead = c;
    check->need = need;
    check->seen = 0;
    check->pending = need - 1;
  }
  return true;
}

bool EndUtf8Check(Utf8Check *check) {
  if (check->pending > 0) check->invalid = true;
  return !check->invalid;
}
