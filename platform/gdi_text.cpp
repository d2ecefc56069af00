// Text output: TextOut, ExtTextOut and DrawText.
//
// Each byte is drawn at the sum of the advances before it (our integer table, or the
// caller's per-character advances), from the cell's top-left corner by default. Glyphs the
// font lacks are drawn with Qt's fallback fonts at the same cell position.
#include "platform/gdi_internal.h"
#include "platform/kernel.h"

#include <QtGui/QGlyphRun>
#include <QtGui/QPainter>

#include <algorithm>
#include <vector>

namespace {
// Layout builds one entry in x for each byte, including control codes, so the same index serves
// text and x. The last advance has no entry of its own and shows up only in width.
struct Run {
  std::vector<int> x; // left edge of each character (device)
  int width = 0;      // total advance
};

// A caller's dx replaces the font table and the DC's charExtra together. Bytes advancing 7, 5 and
// 6 from x0 = 0 give x = 0, 7, 12 and width 18.
Run Layout(DeviceContext *dc, FontData *f, int x0, LPCSTR text, int count, const int *dx) {
  Run r;
  int x = x0;
  for (int i = 0; i < count; ++i) {
    r.x.push_back(x);
    x += dx ? dx[i] : f->width[static_cast<BYTE>(text[i])] + dc->st.charExtra;
  }
  r.width = x - x0;
  return r;
}

// Glyphs the font has are collected and drawn in one run after the loop, while a missing one is
// drawn at once as a string. Both take x from run, so skipping a byte never shifts its neighbours.
void DrawGlyphs(QPainter &p, FontData *f, const Run &run, int baseline, LPCSTR text, int count) {
  QList<quint32> glyphs;
  QList<QPointF> positions;
  for (int i = 0; i < count; ++i) {
    BYTE c = static_cast<BYTE>(text[i]);
    // A symbol font may hold real glyphs below 0x20, so its codes are not skipped.
    if (c < 0x20 && f->lf.lfCharSet != SYMBOL_CHARSET)
      continue; // control codes draw nothing but take their cell
    if (f->glyph[c] == 0) {
      p.setFont(f->font);
      p.drawText(QPointF(run.x[i], baseline), QString(QChar(f->unicode[c])));
      continue;
    }
    glyphs.append(f->glyph[c]);
    positions.append(QPointF(run.x[i], baseline));
  }
  if (glyphs.isEmpty()) return;
  QGlyphRun gr;
  gr.setRawFont(f->raw);
  gr.setGlyphIndexes(glyphs);
  gr.setPositions(positions);
  gr.setUnderline(f->lf.lfUnderline != 0);
  gr.setStrikeOut(f->lf.lfStrikeOut != 0);
  p.drawGlyphRun(QPointF(0, 0), gr);
}

bool TextAt(DeviceContext *dc, int x, int y, UINT options, const RECT *rect, LPCSTR text, int count,
            const int *dx) {
  FontData *f = DcFont(dc);
  // A null text is accepted with count 0, so ExtTextOut can fill just its rectangle through
  // ETO_OPAQUE.
  if (!f || count < 0 || (count > 0 && !text)) return false;
  UINT align = dc->st.textAlign;
  // With TA_UPDATECP the caller's x and y are ignored and the current position is used.
  if (align & TA_UPDATECP) {
    x = dc->st.pos.x();
    y = dc->st.pos.y();
  }
  QPoint origin = ToDevice(dc, x, y);
  // The run is laid out from 0 because alignment needs its width first; the final left edge is
  // added to each x afterwards.
  Run run = Layout(dc, f, 0, text, count, dx);
  int left = origin.x();
  // TA_CENTER includes the TA_RIGHT bit, so the full mask is compared, and before TA_RIGHT. A
  // width of 50 moves left by 25 when centred and by 50 when right-aligned. TA_BASELINE and
  // TA_BOTTOM overlap in the same way below.
  if ((align & TA_CENTER) == TA_CENTER) left -= run.width / 2;
  else if (align & TA_RIGHT) left -= run.width;
  int top = origin.y();
  if ((align & TA_BASELINE) == TA_BASELINE) top -= f->ascent;
  else if (align & TA_BOTTOM) top -= f->height;
  for (int &px : run.x) px += left;
  // The position moves before the painter is opened, so it advances even when nothing can be
  // painted. A width of 50 moves it by 50 for left, -50 for right and 0 for centred text.
  if (align & TA_UPDATECP)
    dc->st.pos.setX(dc->st.pos.x() + (((align & TA_CENTER) == TA_CENTER) ? 0
                                      : (align & TA_RIGHT)               ? -run.width
                                                                         : run.width));

  DcPainter p(dc);
  // Having no painter still counts as success for a screen DC or one with a surface; otherwise the
  // call fails.
  if (!p.ok()) return dc->kind == DcKind::Screen || DcSurface(dc) != nullptr;
  QRect box = rect ? ToDeviceRect(dc, *rect) : QRect();
  // The clip is set before both fills, so it limits the backgrounds as well as the glyphs.
  if ((options & ETO_CLIPPED) && rect) p->setClipRect(box, Qt::IntersectClip);
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  if ((options & ETO_OPAQUE) && rect) p->fillRect(box, ToQColor(dc->st.bkColor));
  // This is the text's own background, governed by bkMode and independent of the ETO_OPAQUE
  // rectangle.
  QRect cells(left, top, run.width, f->height);
  if (dc->st.bkMode == OPAQUE) p->fillRect(cells, ToQColor(dc->st.bkColor));
  p->setPen(ToQColor(dc->st.textColor));
  DrawGlyphs(*p, f, run, top + f->ascent, text, count);
  SurfaceChanged(dc, cells.united(box));
  return true;
}

// One line of DrawText: the bytes from start up to a break.
struct Line {
  int start = 0; // first byte
  int count = 0; // bytes drawn
};

// Produces at least one line, even for empty text, so DrawText then returns one line's height.
std::vector<Line> BreakLines(DeviceContext *dc, FontData *f, LPCSTR text, int count, UINT format, int width) {
  std::vector<Line> lines;
  int i = 0;
  while (i <= count) {
    Line l;
    l.start = i;
    int lastBlank = -1, w = 0;
    while (i < count) {
      char c = text[i];
      if (!(format & DT_SINGLELINE) && (c == '\r' || c == '\n')) break;
      int cw = f->width[static_cast<BYTE>(c)] + dc->st.charExtra;
      // The i > l.start test keeps at least one character on each line, so a width narrower than a
      // character cannot loop forever. With 10-pixel characters and width 40, "ab cd" overflows at
      // 'd', returns to the blank at 2 and gives "ab" and "cd".
      if ((format & DT_WORDBREAK) && w + cw > width && i > l.start) {
        if (lastBlank > l.start) i = lastBlank;
        break;
      }
      if (c == ' ') lastBlank = i;
      w += cw;
      ++i;
    }
    l.count = i - l.start;
    lines.push_back(l);
    if (i >= count) break;
    // The break itself belongs to neither line: CR LF counts as one break, and a blank at the wrap
    // point is dropped.
    if (text[i] == '\r' && i + 1 < count && text[i + 1] == '\n') i += 2;
    else if (text[i] == '\r' || text[i] == '\n' || text[i] == ' ') ++i;
    // Text ending in a line break goes round once more and gains an empty last line; a dropped
    // trailing blank does not.
    if (i == count && !(text[i - 1] == '\r' || text[i - 1] == '\n')) break;
  }
  return lines;
}

// UTF-8 text: ASCII bytes through the font's glyphs as TextOut draws them, every other
// character (with its marks) as a string at its own x, where Qt's fallback fonts supply
// what the font lacks.
void DrawUtf8(QPainter &p, FontData *f, int left, int baseline, LPCSTR text, int count, const int *dx) {
  QList<quint32> glyphs;
  QList<QPointF> positions;
  int x = left;
  int i = 0;
  while (i < count) {
    int start = i, startX = x;
    x += dx[i];
    ++i;
    while (i < count && dx[i] == 0) ++i;
    BYTE c = static_cast<BYTE>(text[start]);
    // Only a lone ASCII byte may use the glyph table; one followed by zero-advance marks, or
    // lacking a glyph, goes on to the string path.
    if (i - start == 1 && c < 0x80) {
      if (c < 0x20) continue; // control codes draw nothing but take their cell
      if (f->glyph[c] != 0) {
        glyphs.append(f->glyph[c]);
        positions.append(QPointF(startX, baseline));
        continue;
      }
    }
    p.setFont(f->font);
    p.drawText(QPointF(startX, baseline), QString::fromUtf8(text + start, i - start));
  }
  if (glyphs.isEmpty()) return;
  QGlyphRun gr;
  gr.setRawFont(f->raw);
  gr.setGlyphIndexes(glyphs);
  gr.setPositions(positions);
  gr.setUnderline(f->lf.lfUnderline != 0);
  gr.setStrikeOut(f->lf.lfStrikeOut != 0);
  p.drawGlyphRun(QPointF(0, 0), gr);
}

// Copies a line without "&" prefixes (unless DT_NOPREFIX); "&&" shows one "&".
std::string StripPrefix(LPCSTR text, int count, UINT format) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (!(format & DT_NOPREFIX) && text[i] == '&') {
      if (i + 1 < count && text[i + 1] == '&') ++i;
      else continue;
    }
    s.push_back(text[i]);
  }
  return s;
}
} // namespace

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  DeviceContext *dc = FindDc(hdc);
  return dc && TextAt(dc, x, y, 0, nullptr, text, count, nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT *rect, LPCSTR text, UINT count,
                const int *dx) {
  DeviceContext *dc = FindDc(hdc);
  // A count too large for int turns negative here and TextAt rejects it.
  return dc && TextAt(dc, x, y, options, rect, text, static_cast<int>(count), dx);
}

BOOL TextOutUtf8(HDC hdc, int x, int y, LPCSTR text, int count, const int *dx) {
  DeviceContext *dc = FindDc(hdc);
  FontData *f = DcFont(dc);
  // Unlike in ExtTextOut, dx is required for non-empty text, since the font table holds advances
  // for single bytes only.
  if (!dc || !f || count < 0 || (count > 0 && (!text || !dx))) return FALSE;
  int width = 0;
  for (int i = 0; i < count; ++i) width += dx[i];
  UINT align = dc->st.textAlign;
  if (align & TA_UPDATECP) {
    x = dc->st.pos.x();
    y = dc->st.pos.y();
    dc->st.pos.setX(dc->st.pos.x() + width);
  }
  QPoint origin = ToDevice(dc, x, y);
  int left = origin.x();
  if ((align & TA_CENTER) == TA_CENTER) left -= width / 2;
  else if (align & TA_RIGHT) left -= width;
  int top = origin.y();
  if ((align & TA_BASELINE) == TA_BASELINE) top -= f->ascent;
  else if (align & TA_BOTTOM) top -= f->height;
  DcPainter p(dc);
  if (!p.ok()) return dc->kind == DcKind::Screen || DcSurface(dc) != nullptr;
  p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  QRect cells(left, top, width, f->height);
  if (dc->st.bkMode == OPAQUE) p->fillRect(cells, ToQColor(dc->st.bkColor));
  p->setPen(ToQColor(dc->st.textColor));
  DrawUtf8(*p, f, left, top + f->ascent, text, count, dx);
  SurfaceChanged(dc, cells);
  return TRUE;
}

int DrawText(HDC hdc, LPCSTR text, int count, RECT *rect, UINT format) {
  DeviceContext *dc = FindDc(hdc);
  FontData *f = DcFont(dc);
  if (!dc || !f || !text || !rect) return 0;
  // A negative count means the text ends at its NUL.
  if (count < 0) count = lstrlen(text);
  std::vector<Line> lines = BreakLines(dc, f, text, count, format, rect->right - rect->left);
  int height = static_cast<int>(lines.size()) * f->height;
  int y = rect->top;
  if (format & DT_SINGLELINE) {
    // A 16-pixel line in a rectangle from 0 to 40 starts at y = 12.
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - f->height) / 2;
    else if (format & DT_BOTTOM) y = rect->bottom - f->height;
  }
  int widest = 0;
  for (const Line &l : lines) {
    std::string s = StripPrefix(text + l.start, l.count, format);
    // Measuring follows the stripping, so removed '&' prefixes do not push centred or
    // right-aligned text aside.
    SIZE size;
    GetTextExtentPoint(hdc, s.data(), static_cast<int>(s.size()), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
    if (!(format & DT_CALCRECT)) {
      int x = rect->left;
      if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - size.cx) / 2;
      else if (format & DT_RIGHT) x = rect->right - size.cx;
      // x and y are already the top-left corner, so the DC's alignment must not shift them again.
      // This also switches TA_UPDATECP off, without which ExtTextOut would ignore them and move
      // the current position.
      UINT saved = SetTextAlign(hdc, TA_LEFT | TA_TOP);
      ExtTextOut(hdc, x, y, (format & DT_NOCLIP) ? 0 : ETO_CLIPPED, rect, s.data(),
                 static_cast<UINT>(s.size()), nullptr);
      SetTextAlign(hdc, saved);
    }
    y += f->height;
  }
  // DT_CALCRECT draws nothing: left and top stay, while right and bottom are set to fit the widest
  // line and the total height.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
  }
  return height;
}
