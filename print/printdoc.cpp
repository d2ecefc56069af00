// The page layout of a print job: pages of rows read from the text store, with header,
// footer, frames, line numbers and one or two columns.
//
// A page is laid out in the same way whether it is printed or not (pages before the range
// are only measured), so page numbers and line numbers stay those of the whole text. Rows
// take the bytes as stored (a UTF-8 text: its characters, each in the cells it takes on the
// screen): a form feed ends the page (with the line end after it), a line end the row, a tab
// moves to the next tab stop, and a character that would pass the column's right edge begins
// the next row, unless it is the row's first, which is placed anyway.
#include "print/print.h"

#include "app/options.h"
#include "app/pump.h"
#include "display/status.h"
#include "files/readfile.h"
#include "files/writefile.h"
#include "platform/kernel.h"
#include "platform/user.h"
#include "resources/ids.h"
#include "settings/settings.h"
#include "store/charclass.h"
#include "store/textpos.h"
#include "store/utf8.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int CHAR_FORM_FEED = 12;
constexpr int CHAR_TAB = 9;
constexpr int ROW_PIECE = 82;         // bytes gathered before a piece is printed
constexpr int HEADER_NAME_LIMIT = 81; // "&n" may not take the line past this
constexpr int HEADER_PAGE_LIMIT = 76; // nor "&p" past this
constexpr int DOC_NAME_LIMIT = 31;    // characters of the job's name

// The fixed geometry of a job on its printer.
struct Geometry {
  int ppiX = 0, ppiY = 0;                       // pixels per inch
  int top = 0, bottom = 0, left = 0, right = 0; // print area
  int halfWidth = 0;                            // column half width (gap included without frame 1)
  int gap = 0;                                  // a quarter inch
  int rowHeight = 0;                            // the font's cell height
  int aveWidth = 0;                             // its average character width
  int maxWidth = 0;                             // its widest character
  int numberWidth = 0;                          // width of "000:  " (wider from line 1000 on)
  int textTop = 0, textBottom = 0;              // rows lie between these
  int textLeft = 0, textRight = 0;              // and these (both columns)
  int columns = 1;                              // 1, or 2 in double column
};

// Where the text flow stands.
struct Flow {
  TextPos pos;         // the next character
  long line = 0;       // text lines begun
  bool newLine = true; // the next row begins a text line
  bool ended = false;  // the text is used up
};

// The job: the DC, its font, the geometry and whether this page is drawn.
struct Job {
  HDC dc;
  HFONT font;
  HPEN pen;
  Geometry g;
  bool draw = false;     // the page is printed (not only laid out)
  bool stop = false;     // cancelled or failed: return at once
  int rowsPerColumn = 0; // rows of the first column of the first page
};

bool HasHeader() { return Print.header[0] != '\0'; }
bool HasFooter() { return Print.footer[0] != '\0'; }

int TextWidth(HDC dc, const char *text, int count) {
  SIZE s{0, 0};
  if (count > 0) GetTextExtentPoint(dc, text, count, &s);
  return s.cx;
}

// The print area, the font and the header and footer bands; the same on every page.
void MeasureJob(Job *job) {
  Geometry &g = job->g;
  HDC dc = job->dc;
  g.ppiX = GetDeviceCaps(dc, LOGPIXELSX);
  g.ppiY = GetDeviceCaps(dc, LOGPIXELSY);
  int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
  g.top = MulDiv(Print.borderTop, g.ppiY, 50);
  g.bottom = height - MulDiv(Print.borderBottom, g.ppiY, 50) - 2;
  g.left = MulDiv(Print.borderLeft, g.ppiX, 50);
  g.right = width - MulDiv(Print.borderRight, g.ppiX, 50) - 2;
  g.gap = g.ppiX / 4;
  g.halfWidth = (g.right - g.left) / 2 + (Print.frame[0] ? 0 : g.gap);
  LOGFONT lf = Print.font;
  // No size chosen: the printer's default, a 10-point font of the fixed-pitch family.
  int size = Print.fontSize2 > 0 ? Print.fontSize2 : 100;
  lf.lfHeight = -MulDiv(size, g.ppiY, 720);
  lf.lfWidth = 0;
  job->font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(dc, job->font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  g.rowHeight = std::max(1, tm.tmHeight);
  g.aveWidth = std::max(1, tm.tmAveCharWidth);
  g.maxWidth = std::max(g.aveWidth, tm.tmMaxCharWidth);
  g.numberWidth = TextWidth(dc, "000:  ", 6);
  SelectObject(dc, old);

  int h = g.rowHeight;
  g.textTop = g.top;
  g.textBottom = g.bottom;
  g.textLeft = g.left;
  g.textRight = g.right;
  if (!Print.frame[0] && !Print.frame[1]) {
    if (HasHeader()) g.textTop += 3 * h;
    if (HasFooter()) g.textBottom -= 3 * h;
  } else {
    if (Print.frame[1]) {
      if (HasHeader()) g.textTop += g.ppiY / 3 + h;
      if (HasFooter()) g.textBottom -= g.ppiY / 3 + h;
    } else {
      if (HasHeader()) g.textTop += 3 * h;
      if (HasFooter()) g.textBottom -= 3 * h;
    }
    if (Print.frame[0]) {
      g.textLeft += g.gap;
      g.textRight -= g.gap;
    }
    g.textTop += g.ppiY / 5;
    g.textBottom -= g.ppiY / 5;
  }
  g.columns = Print.doubleColumn ? 2 : 1;
}

// True when one row of one character fits into every column.
bool PageHasRoom(const Geometry &g) {
  int columnWidth = g.textRight - g.textLeft - (g.columns == 2 ? g.halfWidth : 0);
  if (Print.numbers) columnWidth -= g.numberWidth;
  return columnWidth >= g.maxWidth && g.textBottom - g.textTop >= g.rowHeight;
}

// Frames, header and footer of a printed page.
void DrawPageFurniture(Job *job) {
  const Geometry &g = job->g;
  HDC dc = job->dc;
  int h = g.rowHeight;
  int headerY = g.top, footerY = g.bottom - h;
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, job->pen);
  if (Print.frame[0] || Print.frame[1]) {
    if (Print.frame[0]) Rectangle(dc, g.left, g.top, g.right, g.bottom);
    if (Print.frame[1]) {
      if (HasHeader()) Rectangle(dc, g.left, g.top, g.right, g.top + g.ppiY / 3 + h);
      if (HasFooter()) Rectangle(dc, g.left, g.bottom - g.ppiY / 3 - h, g.right, g.bottom);
      headerY = g.top + g.ppiY / 6;
      footerY = g.bottom - g.ppiY / 6 - h;
    } else {
      headerY = g.top + g.ppiY / 5;
      footerY = g.bottom - g.ppiY / 5 - h;
    }
  }
  if (Print.doubleColumn && Print.frame[2]) {
    int x = g.textLeft + g.halfWidth - g.gap;
    MoveTo(dc, x, g.textTop);
    LineTo(dc, x, g.textBottom);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  if (HasHeader()) PrintHeaderFooter(dc, Print.header, g.left, g.right, headerY);
  if (HasFooter()) PrintHeaderFooter(dc, Print.footer, g.left, g.right, footerY);
}

void Piece(Job *job, int x, int y, const std::string &bytes) {
  if (job->draw && !bytes.empty()) TextOut(job->dc, x, y, bytes.data(), static_cast<int>(bytes.size()));
}

// Lets the cancel dialog and the window work; true when the job is to end now.
bool PumpAndCheck(Job *job) {
  PumpMessages(false);
  if (InterruptRequest || !MainWindow) PrintCancelled = true;
  if (PrintCancelled) {
    AbortDoc(job->dc);
    job->stop = true;
  }
  return job->stop;
}

enum class RowEnd { Wrap, LineEnd, FormFeed, TextEnd };

// The end of a row at a form feed (which also ends the page and takes a line end that
// follows it along) or a line end (the next row begins a text line).
RowEnd EndRow(Flow *flow, int c) {
  if (c == CHAR_FORM_FEED) {
    int next = PeekChar(&flow->pos);
    if (next != CODE_END && next != CODE_FAIL && (CharClass[next] & CC_LINEEND)) {
      GetChar(&flow->pos);
      flow->newLine = true;
    }
  } else {
    flow->newLine = true;
  }
  if (PeekChar(&flow->pos) == CODE_END) flow->ended = true;
  return c == CHAR_FORM_FEED ? RowEnd::FormFeed : RowEnd::LineEnd;
}

// The bytes of one row as stored (ANSI, DOS, EBCDIC and hexadecimal modes), from start.
RowEnd LayBytes(Job *job, Flow *flow, int start, int right, int y) {
  const Geometry &g = job->g;
  int tab = std::max<int>(1, TabStop);
  std::string piece;
  int pieceX = start;  // where the gathered bytes begin
  bool placed = false; // a character is on this row
  for (;;) {
    int c = GetChar(&flow->pos);
    if (c == CODE_END || c == CODE_FAIL) {
      Piece(job, pieceX, y, piece);
      flow->ended = true;
      return RowEnd::TextEnd;
    }
    if (c == CHAR_FORM_FEED || (CharClass[c] & CC_LINEEND)) {
      Piece(job, pieceX, y, piece);
      return EndRow(flow, c);
    }
    int x = pieceX + TextWidth(job->dc, piece.data(), static_cast<int>(piece.size()));
    if (c == CHAR_TAB) {
      int column = (x - start) / g.aveWidth;
      int stop = start + (column / tab + 1) * tab * g.aveWidth;
      if (stop >= right && placed) {
        Piece(job, pieceX, y, piece);
        return RowEnd::Wrap;
      }
      Piece(job, pieceX, y, piece);
      piece.clear();
      pieceX = stop;
      placed = true;
      continue;
    }
    char byte = static_cast<char>(c);
    if (placed && x + TextWidth(job->dc, &byte, 1) > right) {
      MoveBack(&flow->pos, 1);
      Piece(job, pieceX, y, piece);
      return RowEnd::Wrap;
    }
    piece.push_back(byte);
    placed = true;
    if (static_cast<int>(piece.size()) == ROW_PIECE) {
      int width = TextWidth(job->dc, piece.data(), ROW_PIECE);
      Piece(job, pieceX, y, piece);
      pieceX += width;
      piece.clear();
    }
  }
}

// The characters of one row of a UTF-8 text, from start: each is printed whole, in as many
// cells of the average width as it takes on the screen (wide characters two).
RowEnd LayCharacters(Job *job, Flow *flow, int start, int right, int y) {
  const Geometry &g = job->g;
  int tab = std::max<int>(1, TabStop);
  std::string piece;
  std::vector<int> advances; // one per byte of piece: the character's width on its first byte
  int pieceX = start, x = start;
  bool placed = false;
  auto flush = [&] {
    if (job->draw && !piece.empty())
      TextOutUtf8(job->dc, pieceX, y, piece.data(), static_cast<int>(piece.size()), advances.data());
    piece.clear();
    advances.clear();
    pieceX = x;
  };
  for (;;) {
    TextPos before = flow->pos;
    TextChar ch = ReadTextChar(&flow->pos);
    int c = ch.code;
    if (c == CODE_END || c == CODE_FAIL) {
      flush();
      flow->ended = true;
      return RowEnd::TextEnd;
    }
    if (c == CHAR_FORM_FEED || (CharClass[c] & CC_LINEEND)) {
      flush();
      return EndRow(flow, c);
    }
    if (c == CHAR_TAB) {
      int column = (x - start) / g.aveWidth;
      int stop = start + (column / tab + 1) * tab * g.aveWidth;
      if (stop >= right && placed) {
        flush();
        return RowEnd::Wrap;
      }
      flush();
      pieceX = x = stop;
      placed = true;
      continue;
    }
    int width = ch.cells * g.aveWidth;
    if (placed && x + width > right) {
      flow->pos = before; // given back: it begins the next row
      flush();
      return RowEnd::Wrap;
    }
    TextPos at = before;
    for (int i = 0; i < ch.bytes; ++i) {
      piece.push_back(static_cast<char>(GetChar(&at)));
      advances.push_back(i == 0 ? width : 0);
    }
    x += width;
    placed = true;
    if (static_cast<int>(piece.size()) >= ROW_PIECE) flush();
  }
}

// One row between left and right at y. The text line's number comes first when the row
// begins one.
RowEnd LayRow(Job *job, Flow *flow, int left, int right, int y) {
  const Geometry &g = job->g;
  int start = left + (Print.numbers ? g.numberWidth : 0);
  if (flow->newLine) {
    ++flow->line;
    if (Print.numbers && job->draw) {
      char number[16];
      int n = wsprintf(number, "%ld:  ", flow->line);
      TextOut(job->dc, start - TextWidth(job->dc, number, n), y, number, n);
    }
    flow->newLine = false;
    if (PumpAndCheck(job)) return RowEnd::TextEnd;
  }
  return Utf8Text() ? LayCharacters(job, flow, start, right, y) : LayBytes(job, flow, start, right, y);
}

// One column: rows from the text top while the next one fits (the first always does).
// Returns false when the page ends here (form feed or end of the text).
bool LayColumn(Job *job, Flow *flow, int left, int right, bool countRows) {
  const Geometry &g = job->g;
  int y = g.textTop;
  for (;;) {
    RowEnd end = LayRow(job, flow, left, right, y);
    if (job->stop) return false;
    if (countRows) ++job->rowsPerColumn;
    if (end == RowEnd::TextEnd || flow->ended || end == RowEnd::FormFeed) return false;
    y += g.rowHeight;
    if (y + g.rowHeight > g.textBottom) return true;
  }
}

void LayPage(Job *job, Flow *flow, bool firstPage) {
  const Geometry &g = job->g;
  if (job->draw) DrawPageFurniture(job);
  int left = g.textLeft, right = g.textRight;
  if (g.columns == 2) right -= g.halfWidth;
  bool more = LayColumn(job, flow, left, right, firstPage);
  if (g.columns == 2 && more && !job->stop)
    LayColumn(job, flow, left + g.halfWidth, right + g.halfWidth, false);
}

bool PageInRange(WORD page) {
  WORD to = PrintDialog.nToPage;
  return page >= PrintDialog.nFromPage && (to == 0 || to == 0xFFFF || page <= to);
}

void ShowEndPageError(int result) {
  PrintFailed = true;
  switch (result) {
  case SP_OUTOFMEMORY: MessageBoxId(MB_OK | MB_ICONSTOP, IDS_PRINT_NO_MEMORY); break;
  case SP_OUTOFDISK: MessageBoxId(MB_OK | MB_ICONSTOP, IDS_PRINT_DISK_FULL); break;
  case SP_USERABORT: MessageBoxId(MB_OK | MB_ICONSTOP, IDS_PRINT_USER_ABORT); break;
  case SP_APPABORT: MessageBoxId(MB_OK | MB_ICONSTOP, IDS_PRINT_INTERRUPTED); break;
  case SP_ERROR: MessageBoxId(MB_OK | MB_ICONSTOP, IDS_PRINT_GENERAL_ERROR); break;
  default: MessageBoxId(MB_OK | MB_ICONSTOP, IDS_PRINT_ERROR_CODE, result); break;
  }
}

// The job's name: the file's last component, with " - Olmar" when both fit.
void DocumentName(char *out) {
  const char *name = CurrentName;
  for (const char *c = CurrentName; *c; ++c)
    if (*c == '/' || *c == '\\') name = c + 1;
  if (!*CurrentName) {
    lstrcpyn(out, AppTitle, DOC_NAME_LIMIT + 1);
    return;
  }
  lstrcpyn(out, name, DOC_NAME_LIMIT + 1);
  if (std::strlen(out) + 3 + std::strlen(AppTitle) <= DOC_NAME_LIMIT) {
    std::strcat(out, " - ");
    std::strcat(out, AppTitle);
  }
}

// Pages laid out with the number width grown for lines from 1000 and 10000 on.
void WidenNumbers(Job *job, const Flow &flow) {
  long reach = flow.line + static_cast<long>(job->rowsPerColumn) * job->g.columns;
  if (reach >= 10000) job->g.numberWidth = TextWidth(job->dc, "00000:  ", 8);
  else if (reach >= 1000) job->g.numberWidth = TextWidth(job->dc, "0000:  ", 7);
}

} // namespace

void ExpandHeaderFooter(const char *templ, char *out, int size) {
  std::string line;
  for (const char *c = templ; *c; ++c) {
    if (*c != '&' || !c[1]) {
      line.push_back(*c);
      continue;
    }
    char code = c[1];
    if (code == '&') {
      line.push_back('&');
      ++c;
    } else if (code == 'n' || code == 'N') {
      std::string name = CurrentName;
      if (line.size() + name.size() > HEADER_NAME_LIMIT) {
        std::size_t slash = name.find_last_of("/\\");
        name = slash == std::string::npos ? std::string() : name.substr(slash + 1);
        if (line.size() + name.size() > HEADER_NAME_LIMIT) name.clear();
      }
      line += name;
      ++c;
    } else if (code == 'p' || code == 'P') {
      char number[8];
      int n = wsprintf(number, "%u", static_cast<UINT>(PageNumber));
      if (line.size() + static_cast<std::size_t>(n) <= HEADER_PAGE_LIMIT) line += number;
      ++c;
    } else {
      line.push_back('&');
    }
  }
  lstrcpyn(out, line.c_str(), size);
}

void PrintHeaderFooter(HDC dc, const char *templ, int left, int right, int y) {
  char line[2 * NAME_SIZE];
  ExpandHeaderFooter(templ, line, sizeof line);
  int n = static_cast<int>(std::strlen(line));
  int width = TextWidth(dc, line, n);
  TextOut(dc, left + (right - width - left) / 2, y, line, n);
}

void PrintDocument(HDC dc, int copies, bool startDocument, bool endDocument) {
  if (startDocument) {
    char name[DOC_NAME_LIMIT + 1];
    DocumentName(name);
    DOCINFO info;
    info.lpszDocName = name;
    if (StartDoc(dc, &info) <= 0) {
      AbortDoc(dc);
      if (!PrintCancelled) {
        PrintCancelled = true;
        PrintFailed = true;
        MessageBoxId(MB_OK | MB_ICONSTOP, IDS_PRINT_ERROR);
      }
      return;
    }
  }
  Job job;
  job.dc = dc;
  MeasureJob(&job);
  job.pen = CreatePen(PS_SOLID, std::max(1, job.g.ppiX / 150), RGB(0, 0, 0));
  HGDIOBJ oldFont = SelectObject(dc, job.font);
  SetBkMode(dc, TRANSPARENT);
  Flow flow;
  flow.pos = TextPos{FirstPage, 0};
  PageNumber = 0;
  bool failed = false;
  while (!flow.ended && !job.stop && !failed) {
    ++PageNumber;
    bool printed = PageInRange(PageNumber);
    Flow remembered = flow;
    for (int copy = 0; copy < (printed ? copies : 1) && !job.stop && !failed; ++copy) {
      if (copy > 0) flow = remembered;
      job.draw = printed;
      if (printed && StartPage(dc) <= 0) {
        PrintFailed = true;
        MessageBoxId(MB_OK | MB_ICONSTOP, IDS_PRINT_ERROR);
        failed = true;
        break;
      }
      if (PrintDialogWindow) SetDlgItemInt(PrintDialogWindow, CTL_PRINT_CANCEL_PAGE, PageNumber, FALSE);
      LayPage(&job, &flow, PageNumber == 1 && copy == 0);
      if (job.stop) break;
      if (printed) {
        int result = EndPage(dc);
        if (result < 0) {
          ShowEndPageError(result);
          failed = true;
        }
      }
    }
    if (Print.numbers) WidenNumbers(&job, flow);
  }
  SelectObject(dc, oldFont);
  DeleteObject(job.font);
  DeleteObject(job.pen);
  if (job.stop) return; // AbortDoc was called
  if (failed) {
    // A job that failed is dropped: a file printed into keeps what it held before.
    AbortDoc(dc);
    PrintCancelled = true;
    return;
  }
  if (endDocument) {
    int result = EndDoc(dc);
    if (result < 0) ShowEndPageError(result);
  }
}

bool PrintLayoutHasRoom(HDC dc) {
  Job job;
  job.dc = dc;
  MeasureJob(&job);
  bool room = PageHasRoom(job.g);
  DeleteObject(job.font);
  return room;
}
