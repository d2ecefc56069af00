// Character classes and code pages: the class table every scan of the text goes through,
// the translation tables between the file's character set and ANSI, and the case-swap
// table. The switches between the modes are the display's (display/modes.h).
//
// The class table is indexed by the character codes of store/textpos.h: 0-255 for bytes,
// 256 CODE_NEWLINE, 257 CODE_END, 258 CODE_FAIL, and 259 (always 0).
#pragma once

#include "platform/types.h"

#include <cstdint>

constexpr int CHAR_CLASS_SIZE = 260; // entries of CharClass

// Class bits of CharClass.
constexpr BYTE CC_LINEEND = 0x01; // NUL, LF, CR, RS and 256 to 258
constexpr BYTE CC_CONTROL = 0x02; // shown escaped; bits of 0-255 rewritten by the font code
constexpr BYTE CC_WORD = 0x08;    // word characters of the ANSI set
constexpr BYTE CC_BLANK = 0x10;   // TAB and space
constexpr BYTE CC_STOP = 0x20;    // CODE_END and CODE_FAIL: walks stop here
constexpr BYTE CC_PATHSEP = 0x40; // '/' and '\'

// Character-set modes (CharSetMode).
constexpr WORD CHARSET_ANSI = 0;   // no translation
constexpr WORD CHARSET_DOS = 1;    // OEM code page 437
constexpr WORD CHARSET_EBCDIC = 2; // EBCDIC
constexpr WORD CHARSET_UTF8 = 3;   // UTF-8: characters of one to four bytes (store/utf8.h)

extern BYTE CharClass[CHAR_CLASS_SIZE]; // class bits per character code
extern WORD CharSetMode;                // CHARSET_ANSI, CHARSET_DOS, CHARSET_EBCDIC or CHARSET_UTF8
extern WORD ByteCharSetMode;            // the last of the three one-byte modes in force (ANSI at start)
extern std::int16_t HexMode;            // 1: hexadecimal display, 16 bytes per row (option hexmode)

extern const BYTE OemToAnsiTable[256];    // DOS (437) byte -> ANSI character
extern const BYTE EbcdicToAnsiTable[256]; // EBCDIC byte -> ANSI character (0x7F when none)
extern const BYTE CaseSwapTable[256];     // ANSI upper <-> lower case

// True for a line end and for the codes where walks stop (CODE_END, CODE_FAIL).
inline bool IsLineEndOrStop(int code) { return CharClass[code] & (CC_LINEEND | CC_STOP); }

// Restores the class table as it is at start (before the font code rewrote CC_CONTROL).
void ResetCharClass();
// The ANSI character shown for a file byte that is not a line end, in the current mode.
BYTE ToDisplayChar(BYTE c);
// The file byte as ANSI for case-insensitive comparison, in the current mode.
BYTE FileToAnsi(BYTE c);
// The lowest byte whose entry in table equals c; c itself when there is none.
BYTE ReverseLookup(const BYTE *table, BYTE c);
// One-byte OEM conversions of the system (code page 437, the tables above).
BYTE AnsiToOemChar(BYTE c);
BYTE OemToAnsiChar(BYTE c);
