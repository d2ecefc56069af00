// Fonts: mapping LOGFONT records to installed fonts, their metrics and advance tables.
//
// Face names of the system's fonts are mapped to installed families: the fixed-pitch
// faces ("Courier", "Fixedsys", "Terminal", an empty face with FIXED_PITCH or FF_MODERN)
// to a family verified to be fixed-pitch (DejaVu Sans Mono when installed), the sans-serif
// faces ("Helv", "MS Sans Serif", "System", "Arial") to DejaVu Sans, the serif ones to
// DejaVu Serif; an installed family of the given name is used as it stands. "WingDings"
// becomes DejaVu Sans with its bytes mapped to the equivalent Unicode symbols.
//
// Every font is fully hinted so advances are whole pixels, and each byte gets one integer
// advance (all equal to the cell width in a fixed-pitch font); text output places every
// character at the sum of the advances before it, so measured and drawn widths agree and
// columns never drift.
#include "platform/gdi_internal.h"
#include "platform/kernel.h"
#include "platform/qt_app.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cstring>

namespace {
struct FaceRule {
  const char *face; // lower-case face name of the system
  int kind;         // 0 fixed pitch, 1 sans serif, 2 serif, 3 symbol
};
constexpr FaceRule FaceRules[] = {
    {"courier", 0},      {"courier new", 0},     {"fixedsys", 0}, {"terminal", 0},
    {"system fixed", 0}, {"lucida console", 0},  {"consolas", 0}, {"monospace", 0},
    {"helv", 1},         {"ms sans serif", 1},   {"system", 1},   {"arial", 1},
    {"helvetica", 1},    {"ms shell dlg", 1},    {"tahoma", 1},   {"small fonts", 1},
    {"tms rmn", 2},      {"times new roman", 2}, {"times", 2},    {"ms serif", 2},
    {"wingdings", 3},    {"symbol", 3},
};
static_assert(std::size(FaceRules) == 22, "face rules");

constexpr const char *FixedCandidates[] = {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono",
                                           "Nimbus Mono PS", "FreeMono"};
constexpr const char *SANS_FAMILY = "DejaVu Sans";
constexpr const char *SERIF_FAMILY = "DejaVu Serif";
constexpr int DEFAULT_CELL_HEIGHT = 16;

// The symbols of the "WingDings" bytes the program draws, each with substitutes for
// fonts that lack the first choice.
struct SymbolRow {
  BYTE code;           // byte in the symbol font
  char16_t choices[3]; // Unicode characters, best first
};
constexpr SymbolRow WingDingsRows[] = {
    {0x68, {0x2652, 0x2248, 0x007E}}, // RS mark: waves
    {0x6C, {0x25CF, 0x2022, 0x006F}}, // black circle
    {0x6E, {0x25A0, 0x25AA, 0x0023}}, // black square
    {0x6F, {0x25A1, 0x25AB, 0x006F}}, // white square
    {0x75, {0x25C6, 0x2666, 0x002A}}, // black diamond
    {0x77, {0x2B25, 0x25C6, 0x2666}}, // NUL mark: small black diamond
    {0xC9, {0x21B5, 0x21B2, 0x00B6}}, // CR LF mark: return arrow
    {0xDF, {0x2190, 0x003C, 0x003C}}, // leftwards arrow
    {0xE0, {0x2192, 0x003E, 0x003E}}, // rightwards arrow
    {0xE1, {0x2191, 0x005E, 0x005E}}, // upwards arrow
    {0xE2, {0x2193, 0x0076, 0x0076}}, // downwards arrow
    {0xEF, {0x21E6, 0x2190, 0x003C}}, // CR mark: white leftwards arrow
    {0xF0, {0x21E8, 0x2192, 0x003E}}, // white rightwards arrow
    {0xF1, {0x21E7, 0x2191, 0x005E}}, // white upwards arrow
    {0xF2, {0x21E9, 0x2193, 0x0076}}, // LF mark: white downwards arrow
    {0xF3, {0x2B04, 0x21D4, 0x2194}}, // mark of a missing final line end: white left-right arrow
};
static_assert(std::size(WingDingsRows) == 16, "symbol rows");

std::string Lower(const char *s) {
  std::string r = s ? s : "";
  for (char &c : r) c = static_cast<char>(AnsiLowerChar(static_cast<BYTE>(c)));
  return r;
}

int FaceKind(const LOGFONT &lf, std::string *installed) {
  std::string face = Lower(lf.lfFaceName);
  for (const FaceRule &r : FaceRules)
    if (face == r.face) return r.kind;
  if (!face.empty()) {
    for (const QString &family : QFontDatabase::families())
      if (family.compare(AnsiToQString(lf.lfFaceName), Qt::CaseInsensitive) == 0) {
        *installed = family.toStdString();
        return -1;
      }
  }
  if (lf.lfCharSet == SYMBOL_CHARSET) return 3;
  bool fixed = (lf.lfPitchAndFamily & 3) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN ||
               lf.lfCharSet == OEM_CHARSET;
  if (fixed || face.empty()) return (lf.lfPitchAndFamily & 3) == VARIABLE_PITCH ? 1 : 0;
  return (lf.lfPitchAndFamily & 0xF0) == FF_ROMAN ? 2 : 1;
}

QFont BaseFont(const QString &family, const LOGFONT &lf) {
  QFont f(family);
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setKerning(false);
  f.setStyleStrategy(QFont::PreferDefault);
  f.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight ? lf.lfWeight : FW_NORMAL, 100, 900)));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  return f;
}

// Sizes f: a negative height is the em size, a positive one the cell height.
void SizeFont(QFont &f, int height) {
  if (height < 0) {
    f.setPixelSize(std::max(1, -height));
    return;
  }
  int cell = height ? height : DEFAULT_CELL_HEIGHT;
  int px = cell;
  f.setPixelSize(px);
  while (px > 1) {
    QFontMetrics fm(f);
    if (fm.ascent() + fm.descent() <= cell) break;
    f.setPixelSize(--px);
  }
}

char16_t SymbolFor(BYTE code, const QRawFont &raw) {
  for (const SymbolRow &row : WingDingsRows)
    if (row.code == code) {
      for (char16_t c : row.choices)
        if (raw.supportsCharacter(QChar(c))) return c;
      return row.choices[2];
    }
  return AnsiToUnicode(code);
}

void FillTables(FontData *d, bool symbol, bool oem) {
  QFontMetrics fm(d->font);
  for (int c = 0; c < 256; ++c) {
    char16_t u;
    if (symbol) {
      u = SymbolFor(static_cast<BYTE>(c), d->raw);
    } else if (oem && c >= 0x80) {
      char in = static_cast<char>(c), out = 0;
      OemToAnsiBuff(&in, &out, 1);
      u = AnsiToUnicode(static_cast<BYTE>(out));
    } else {
      u = AnsiToUnicode(static_cast<BYTE>(c));
    }
    d->unicode[c] = u;
    QChar ch(u);
    QList<quint32> g = d->raw.glyphIndexesForString(QString(ch));
    d->glyph[c] = (c >= 0x20 && c != 0x7F && !g.isEmpty()) ? g.front() : 0;
    d->width[c] = d->fixedPitch ? d->aveWidth : fm.horizontalAdvance(ch);
  }
}
} // namespace

const char *VerifiedFixedFamily() {
  static std::string family;
  if (!family.empty()) return family.c_str();
  EnsureGuiApp();
  for (const char *candidate : FixedCandidates) {
    QFont f(candidate);
    f.setPixelSize(16);
    f.setHintingPreference(QFont::PreferFullHinting);
    QFontInfo info(f);
    QFontMetrics fm(f);
    if (info.family().compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0 && info.fixedPitch() &&
        fm.horizontalAdvance(QChar('W')) == fm.horizontalAdvance(QChar('i'))) {
      family = candidate;
      return family.c_str();
    }
  }
  family = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family().toStdString();
  return family.c_str();
}

std::shared_ptr<FontData> RealizeFont(const LOGFONT &lf) {
  EnsureGuiApp();
  std::string installed;
  int kind = FaceKind(lf, &installed);
  QString family = kind == -1  ? QString::fromStdString(installed)
                   : kind == 0 ? QString::fromLatin1(VerifiedFixedFamily())
                   : kind == 2 ? QString::fromLatin1(SERIF_FAMILY)
                               : QString::fromLatin1(SANS_FAMILY);
  auto d = std::make_shared<FontData>();
  d->lf = lf;
  d->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  d->font = BaseFont(family, lf);
  if (kind == 0) d->font.setStyleHint(QFont::TypeWriter);
  SizeFont(d->font, lf.lfHeight);
  d->raw = QRawFont::fromFont(d->font);
  QFontMetrics fm(d->font);
  QFontInfo info(d->font);
  d->ascent = fm.ascent();
  d->descent = fm.descent();
  d->height = d->ascent + d->descent;
  d->internalLeading = std::max(0, d->height - d->font.pixelSize());
  d->externalLeading = std::max(0, fm.leading());
  int m = fm.horizontalAdvance(QChar('M'));
  d->fixedPitch = kind != 3 && info.fixedPitch() && m == fm.horizontalAdvance(QChar('i')) &&
                  m == fm.horizontalAdvance(QChar('W'));
  d->aveWidth = d->fixedPitch ? m : std::max(1, fm.averageCharWidth());
  d->maxWidth = d->fixedPitch ? m : std::max(m, fm.maxWidth());
  d->face = QStringToAnsi(info.family());
  FillTables(d.get(), kind == 3, lf.lfCharSet == OEM_CHARSET);
  return d;
}

FontData *DcFont(DeviceContext *dc) {
  GdiObject *o = dc ? FindGdiObject(dc->st.font, GdiKind::Font) : nullptr;
  if (!o || !o->font) o = FindGdiObject(GetStockObject(SYSTEM_FONT), GdiKind::Font);
  return o ? o->font.get() : nullptr;
}

HFONT CreateFontIndirect(const LOGFONT *font) {
  if (!font) return HFONT();
  auto d = RealizeFont(*font);
  if (!d) return HFONT();
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Font;
  o->font = std::move(d);
  return HFONT(AddGdiObject(std::move(o)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (face) lstrcpyn(lf.lfFaceName, face, LF_FACESIZE);
  return CreateFontIndirect(&lf);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC *tm) {
  DeviceContext *dc = FindDc(hdc);
  FontData *f = DcFont(dc);
  if (!dc || !f || !tm) return FALSE;
  *tm = TEXTMETRIC{};
  tm->tmHeight = f->height;
  tm->tmAscent = f->ascent;
  tm->tmDescent = f->descent;
  tm->tmInternalLeading = f->internalLeading;
  tm->tmExternalLeading = f->externalLeading;
  tm->tmAveCharWidth = f->aveWidth;
  tm->tmMaxCharWidth = f->maxWidth;
  tm->tmWeight = f->lf.lfWeight ? f->lf.lfWeight : FW_NORMAL;
  tm->tmItalic = f->lf.lfItalic;
  tm->tmUnderlined = f->lf.lfUnderline;
  tm->tmStruckOut = f->lf.lfStrikeOut;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x80;
  tm->tmBreakChar = 0x20;
  tm->tmPitchAndFamily = static_cast<BYTE>((f->fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE |
                                           TMPF_VECTOR | (f->lf.lfPitchAndFamily & 0xF0));
  tm->tmCharSet = f->lf.lfCharSet;
  tm->tmDigitizedAspectX = ScreenDpiX();
  tm->tmDigitizedAspectY = ScreenDpiY();
  return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int *widths) {
  FontData *f = DcFont(FindDc(hdc));
  if (!f || !widths || first > last || last > 255) return FALSE;
  for (UINT c = first; c <= last; ++c) widths[c - first] = f->width[c];
  return TRUE;
}

int GetTextFace(HDC hdc, int size, LPSTR face) {
  FontData *f = DcFont(FindDc(hdc));
  if (!f) return 0;
  if (!face || size <= 0) return static_cast<int>(f->face.size()) + 1;
  lstrcpyn(face, f->face.c_str(), size);
  return lstrlen(face);
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE *size) {
  DeviceContext *dc = FindDc(hdc);
  FontData *f = DcFont(dc);
  if (!f || !size || count < 0 || (count > 0 && !text)) return FALSE;
  long width = 0;
  for (int i = 0; i < count; ++i) width += f->width[static_cast<BYTE>(text[i])] + dc->st.charExtra;
  size->cx = static_cast<int>(width);
  size->cy = f->height;
  return TRUE;
}

BOOL GetTextExtentUtf8(HDC hdc, LPCSTR text, int count, SIZE *size) {
  DeviceContext *dc = FindDc(hdc);
  FontData *f = DcFont(dc);
  if (!f || !size || count < 0 || (count > 0 && !text)) return FALSE;
  QFontMetrics metrics(f->font);
  long width = 0;
  for (int i = 0; i < count;) {
    auto c = static_cast<BYTE>(text[i]);
    if (c < 0x80) {
      width += f->width[c] + dc->st.charExtra;
      ++i;
      continue;
    }
    int start = i;
    while (i < count && static_cast<BYTE>(text[i]) >= 0x80) ++i;
    width += metrics.horizontalAdvance(QString::fromUtf8(text + start, i - start));
  }
  size->cx = static_cast<int>(width);
  size->cy = f->height;
  return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
  SIZE s;
  if (!GetTextExtentPoint(hdc, text, count, &s)) return 0;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy)));
}

DWORD GetGlyphOutline(HDC hdc, UINT ch, UINT format, GLYPHMETRICS *gm, DWORD size, void *buffer,
                      const MAT2 *) {
  FontData *f = DcFont(FindDc(hdc));
  if (!f || ch > 255) return GDI_ERROR;
  BYTE c = static_cast<BYTE>(ch);
  quint32 glyph = f->glyph[c];
  QPainterPath path = f->raw.pathForGlyph(glyph);
  QRectF ink = path.boundingRect();
  if (gm) {
    *gm = GLYPHMETRICS{};
    gm->gmBlackBoxX = static_cast<UINT>(std::ceil(ink.width()));
    gm->gmBlackBoxY = static_cast<UINT>(std::ceil(ink.height()));
    gm->gmptGlyphOrigin =
        POINT{static_cast<int>(std::floor(ink.left())), static_cast<int>(std::ceil(-ink.top()))};
    gm->gmCellIncX = static_cast<short>(f->width[c]);
  }
  if (format == GGO_METRICS) return 0;
  // The outline as bytes: per element its type and x, y in 16.16 fixed point.
  std::vector<LONG> words;
  for (int i = 0; i < path.elementCount(); ++i) {
    QPainterPath::Element e = path.elementAt(i);
    words.push_back(static_cast<LONG>(e.type));
    words.push_back(static_cast<LONG>(std::lround(e.x * 65536.0)));
    words.push_back(static_cast<LONG>(std::lround(e.y * 65536.0)));
  }
  DWORD bytes = static_cast<DWORD>(words.size() * sizeof(LONG));
  if (!buffer || size == 0) return bytes;
  if (size < bytes) return GDI_ERROR;
  std::memcpy(buffer, words.data(), bytes);
  return bytes;
}
