// The clipboard, on the system's clipboard through Qt. CF_TEXT (code page 1252) and
// CF_OEMTEXT (code page 437) are offered to other programs as Unicode text up to the first
// NUL, and kept exact, every byte of the block, in a private format that our instances
// read back (the format the text was given in is kept with it, so the other text format is
// converted from it). Text another program copied arrives as CF_TEXT in 1252 and as
// CF_OEMTEXT in 437, '?' standing for what the code page cannot hold, and as CF_UTF8TEXT
// in UTF-8 exactly.
//
// Data handles are GMEM blocks. A block given to SetClipboardData belongs to the clipboard
// until the clipboard is emptied or another program takes it over; a block made by
// GetClipboardData from someone else's text lives until CloseClipboard.
#include "platform/kernel.h"
#include "platform/qt_app.h"
#include "platform/user_clipboard_test.h"
#include "platform/user_internal.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>

#include <cstring>
#include <string>

namespace {

constexpr char PRIVATE_MIME[] = "application/x-olmar-clipboard";

bool IsOpen = false;
HGLOBAL OwnedBlock;                   // the block set by SetClipboardData (0: none)
UINT OwnedFormat = 0;                 // its format
bool Changed = false;                 // EmptyClipboard or SetClipboardData since OpenClipboard
const QMimeData *Published = nullptr; // what we gave the system last
HGLOBAL MadeBlocks[3]; // blocks made for CF_TEXT, CF_OEMTEXT and CF_UTF8TEXT during this opening
constexpr char UTF8_FORMAT_BYTE = 'U'; // the private data's format byte for CF_UTF8TEXT

// Code page 437, 0x80 .. 0xFF, as Unicode.
constexpr char16_t Oem437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

bool IsText(UINT format) { return format == CF_TEXT || format == CF_OEMTEXT || format == CF_UTF8TEXT; }

int MadeIndex(UINT format) { return format == CF_TEXT ? 0 : format == CF_OEMTEXT ? 1 : 2; }

// The format byte that leads our private data, and back.
char FormatByte(UINT format) { return format == CF_UTF8TEXT ? UTF8_FORMAT_BYTE : static_cast<char>(format); }
UINT FormatOfByte(char b) {
  return b == UTF8_FORMAT_BYTE ? CF_UTF8TEXT : static_cast<UINT>(static_cast<BYTE>(b));
}

QString OemToQString(const char *text, std::size_t length) {
  QString s;
  s.reserve(static_cast<qsizetype>(length));
  for (std::size_t i = 0; i < length; ++i) {
    auto c = static_cast<BYTE>(text[i]);
    s += QChar(c < 0x80 ? static_cast<char16_t>(c) : Oem437High[c - 0x80]);
  }
  return s;
}

std::string QStringToOem(const QString &text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar q : text) {
    char16_t u = q.unicode();
    int code = u < 0x80 ? u : -1;
    for (int i = 0; code < 0 && i < 128; ++i)
      if (Oem437High[i] == u) code = 0x80 + i;
    out += static_cast<char>(code < 0 ? '?' : code);
  }
  return out;
}

QClipboard *SystemClipboard() {
  EnsureGuiApp();
  return QGuiApplication::clipboard();
}

// Our private data on the system clipboard (format byte, then the block), or null.
QByteArray PrivateData(const QMimeData *md) {
  if (!md || !md->hasFormat(PRIVATE_MIME)) return QByteArray();
  QByteArray data = md->data(PRIVATE_MIME);
  if (data.size() < 1 || (data[0] != static_cast<char>(CF_TEXT) && data[0] != static_cast<char>(CF_OEMTEXT) &&
                          data[0] != UTF8_FORMAT_BYTE))
    return QByteArray();
  return data;
}

void FreeMadeBlocks() {
  for (HGLOBAL &h : MadeBlocks) {
    if (h) GlobalFree(h);
    h = HGLOBAL();
  }
}

void FreeOwnedBlock() {
  if (OwnedBlock) GlobalFree(OwnedBlock);
  OwnedBlock = HGLOBAL();
  OwnedFormat = 0;
}

// Someone else took the system clipboard: our block is no longer its content.
void DropStaleOwnership() {
  if (!OwnedBlock || Changed) return;
  if (SystemClipboard()->mimeData() != Published) {
    FreeOwnedBlock();
    Published = nullptr;
  }
}

// The text part of a block in one of the formats as Unicode, and back.
QString FormatToQString(const char *text, std::size_t n, UINT format) {
  if (format == CF_UTF8TEXT) return QString::fromUtf8(text, static_cast<qsizetype>(n));
  if (format == CF_OEMTEXT) return OemToQString(text, n);
  return AnsiToQString(text, static_cast<int>(n));
}

std::string QStringToFormat(const QString &text, UINT format) {
  if (format == CF_UTF8TEXT) return text.toUtf8().toStdString();
  if (format == CF_OEMTEXT) return QStringToOem(text);
  return QStringToAnsi(text);
}

// Converts the text part (up to the first NUL) between the text formats; the bytes
// from the first NUL on are kept as they are.
void ConvertText(std::string &bytes, UINT from, UINT to) {
  if (from == to) return;
  std::size_t n = bytes.find('\0');
  if (n == std::string::npos) n = bytes.size();
  if (from != CF_UTF8TEXT && to != CF_UTF8TEXT) {
    if (from == CF_TEXT) AnsiToOemBuff(bytes.data(), bytes.data(), static_cast<UINT>(n));
    else OemToAnsiBuff(bytes.data(), bytes.data(), static_cast<UINT>(n));
    return;
  }
  std::string text = QStringToFormat(FormatToQString(bytes.data(), n, from), to);
  bytes = text + bytes.substr(n);
}

HGLOBAL MakeBlock(const std::string &bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size() + 1));
  if (!h) return HGLOBAL();
  auto *p = static_cast<char *>(GlobalLock(h));
  if (!p) {
    GlobalFree(h);
    return HGLOBAL();
  }
  std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

std::string BlockBytes(HGLOBAL h) {
  DWORD size = GlobalSize(h);
  auto *p = static_cast<const char *>(GlobalLock(h));
  if (!p) return std::string();
  std::string bytes(p, size);
  GlobalUnlock(h);
  return bytes;
}

// Gives the system clipboard the text of our block, and the block itself privately.
void Publish() {
  auto *md = new QMimeData;
  if (OwnedBlock && IsText(OwnedFormat)) {
    std::string bytes = BlockBytes(OwnedBlock);
    std::size_t n = bytes.find('\0');
    if (n == std::string::npos) n = bytes.size();
    md->setText(FormatToQString(bytes.data(), n, OwnedFormat));
    QByteArray data;
    data.append(FormatByte(OwnedFormat));
    data.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
    md->setData(PRIVATE_MIME, data);
  }
  Published = md;
  SystemClipboard()->setMimeData(md); // the clipboard owns md
}

} // namespace

BOOL OpenClipboard(HWND) {
  if (IsOpen) return FALSE;
  IsOpen = true;
  Changed = false;
  return TRUE;
}

void ReleaseClipboardBlocks() {
  FreeOwnedBlock();
  FreeMadeBlocks();
}

BOOL CloseClipboard() {
  if (!IsOpen) return FALSE;
  if (Changed) Publish();
  Changed = false;
  FreeMadeBlocks();
  IsOpen = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!IsOpen) return FALSE;
  FreeOwnedBlock();
  FreeMadeBlocks();
  Changed = true;
  return TRUE;
}

HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
  // Only the text formats are carried; the clipboard must be open and emptied by us.
  if (!IsOpen || !Changed || !IsText(format) || !data || GlobalSize(data) == 0) return HGLOBAL();
  if (OwnedBlock && OwnedBlock != data) FreeOwnedBlock();
  OwnedBlock = data;
  OwnedFormat = format;
  return data;
}

HGLOBAL GetClipboardData(UINT format) {
  if (!IsOpen || !IsText(format)) return HGLOBAL();
  DropStaleOwnership();
  if (OwnedBlock && OwnedFormat == format) return OwnedBlock;
  HGLOBAL &made = MadeBlocks[MadeIndex(format)];
  if (made) return made;
  std::string bytes;
  if (OwnedBlock) {
    bytes = BlockBytes(OwnedBlock);
    ConvertText(bytes, OwnedFormat, format);
  } else if (Changed) {
    return HGLOBAL(); // emptied and not yet set
  } else {
    const QMimeData *md = SystemClipboard()->mimeData();
    QByteArray priv = PrivateData(md);
    if (!priv.isEmpty()) {
      bytes.assign(priv.constData() + 1, static_cast<std::size_t>(priv.size() - 1));
      ConvertText(bytes, FormatOfByte(priv[0]), format);
      made = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size()));
      if (!made) return HGLOBAL();
      if (auto *p = static_cast<char *>(GlobalLock(made))) {
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(made);
        return made;
      }
      GlobalFree(made);
      made = HGLOBAL();
      return HGLOBAL();
    }
    if (!md || !md->hasText()) return HGLOBAL();
    QString text = md->text();
    bytes = QStringToFormat(text, format);
    std::size_t nul = bytes.find('\0');
    if (nul != std::string::npos) bytes.resize(nul); // text ends at its first NUL
  }
  made = MakeBlock(bytes);
  return made;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (!IsText(format)) return FALSE;
  if (IsOpen && Changed) return OwnedBlock ? TRUE : FALSE;
  DropStaleOwnership();
  if (OwnedBlock) return TRUE;
  const QMimeData *md = SystemClipboard()->mimeData();
  return md && (!PrivateData(md).isEmpty() || md->hasText()) ? TRUE : FALSE;
}

int CountClipboardFormats() {
  return IsClipboardFormatAvailable(CF_TEXT) ? 2 : 0;
} // CF_UTF8TEXT is ours, not counted

BOOL SetPrimarySelection(UINT format, const char *bytes, DWORD length) {
  QClipboard *clipboard = SystemClipboard();
  if (!IsText(format) || !bytes || !clipboard->supportsSelection()) return FALSE;
  const void *nul = std::memchr(bytes, 0, length);
  if (nul) length = static_cast<DWORD>(static_cast<const char *>(nul) - bytes);
  clipboard->setText(FormatToQString(bytes, length, format), QClipboard::Selection);
  return TRUE;
}

HGLOBAL GetPrimarySelection(UINT format, DWORD *length) {
  *length = 0;
  QClipboard *clipboard = SystemClipboard();
  if (!IsText(format) || !clipboard->supportsSelection()) return HGLOBAL();
  QString text = clipboard->text(QClipboard::Selection);
  if (text.isEmpty()) return HGLOBAL();
  std::string bytes = QStringToFormat(text, format);
  std::size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  if (bytes.empty()) return HGLOBAL();
  HGLOBAL block = MakeBlock(bytes);
  if (block) *length = static_cast<DWORD>(bytes.size());
  return block;
}

// --- test support ----------------------------------------------------------------------

std::string ClipboardSystemText() { return SystemClipboard()->text().toStdString(); }

void ClipboardSetSystemText(const char *utf8) {
  auto *md = new QMimeData;
  md->setText(QString::fromUtf8(utf8));
  SystemClipboard()->setMimeData(md);
}

bool ClipboardHasPrivateData() { return !PrivateData(SystemClipboard()->mimeData()).isEmpty(); }

void ClipboardForgetOwnBlock() {
  if (IsOpen) return;
  FreeOwnedBlock();
  FreeMadeBlocks();
}
