// UTF-8 as a character set of the text: decoding the bytes of the store into characters,
// their widths in screen cells, and the steps over whole characters that the display, the
// motions and the edits share.
//
// In CHARSET_UTF8 a character is a valid UTF-8 sequence (shortest form, no surrogates, at
// most U+10FFFF) together with the zero-width marks that follow it; any other byte is a
// character of its own (shown escaped). In the other modes every byte is a character, so
// the same steps serve all four modes.
#pragma once

#include "platform/types.h"
#include "store/textpos.h"

#include <cstdint>
#include <string>

constexpr std::uint32_t NOT_A_CHARACTER = 0xFFFFFFFF;      // an invalid byte, taken on its own
constexpr int MOST_MARKS = 15;                             // zero-width marks kept with one character
constexpr int CHARACTER_BYTES_MOST = 4 * (MOST_MARKS + 1); // the longest character in bytes

// The length of the valid UTF-8 sequence at s (n bytes available), 0 when s[0] starts none;
// *point gets its code point.
int DecodeUtf8(const BYTE *s, int n, std::uint32_t *point);

// Writes the UTF-8 form of point (at most U+10FFFF) to out; returns its length (1-4).
int EncodeUtf8(std::uint32_t point, char out[4]);

// The screen cells of a code point: 0 for combining and other zero-width marks, 2 for East
// Asian wide and full-width characters and emoji, 1 otherwise.
int CharCells(std::uint32_t point);

// True for the letters of every script (and digits), the word characters of UTF-8 mode.
bool IsWordPoint(std::uint32_t point);

// The other case of a Latin, Greek or Cyrillic letter; point itself when there is none.
std::uint32_t SwapCasePoint(std::uint32_t point);

// The lower case of a letter, for case-blind comparison; point itself when there is none.
std::uint32_t FoldCasePoint(std::uint32_t point);

// One character read from the text.
struct TextChar {
  int code;            // the first code read (a byte, CODE_NEWLINE, CODE_END, CODE_FAIL)
  std::uint32_t point; // its code point, NOT_A_CHARACTER for an invalid byte
  int bytes;           // bytes it takes (0 at the end, 2 for CODE_NEWLINE)
  int cells;           // screen cells of the character and its marks
};

// The valid UTF-8 sequence at pos (pos does not move): its length, 0 when pos starts none;
// *point gets its code point. Reads bytes in every mode.
int SequenceAtPos(const TextPos *pos, std::uint32_t *point);

// The valid UTF-8 sequence that ends at pos: its length, 0 when the bytes before pos end
// none; *point gets its code point.
int SequenceBefore(const TextPos *pos, std::uint32_t *point);

// True when pos is on a continuation byte of a valid sequence that begins before it (so
// pos lies inside one code point).
bool InsideSequence(const TextPos *pos);

// Reads the character at pos and moves past it (a single byte outside UTF-8 mode).
TextChar ReadTextChar(TextPos *pos);

// Reads the character at pos without moving.
TextChar PeekTextChar(const TextPos *pos);

// Moves back over one whole character; returns its first code (CODE_END at the start).
int StepBackTextChar(TextPos *pos);

// Moves pos back to the start of the character it lies in (UTF-8 mode; else no change).
void AlignToCharacter(TextPos *pos);

// The code point of a code page 1252 character (the five bytes 1252 leaves free stand for
// themselves), and the 1252 byte of a code point, -1 when 1252 has none.
std::uint32_t AnsiCharToPoint(BYTE c);
int PointToAnsiChar(std::uint32_t point);

// True while the command being run came from the command line of a UTF-8 text: its
// characters beyond ASCII are UTF-8 (else they are code page 1252, one byte each).
extern bool CommandTextUtf8;

// UTF-8 text shown in code page 1252: each character 1252 has as its byte, every other
// byte (of characters 1252 lacks, of invalid sequences, controls) as a "\XX" escape.
std::string ShownUtf8(const char *text);

// True when the text is edited as UTF-8 (CharSetMode is CHARSET_UTF8).
bool Utf8Text();

// An incremental check that a stream of bytes is UTF-8, fed page by page.
struct Utf8Check {
  int pending = 0;         // continuation bytes still expected
  int need = 0;            // length of the sequence begun
  BYTE lead = 0;           // its first byte
  int seen = 0;            // continuation bytes seen of it
  bool invalid = false;    // an invalid sequence was met
  std::uint64_t ascii = 0; // bytes below 0x80
};

// Feeds n bytes; false once the stream has held an invalid sequence.
bool FeedUtf8Check(Utf8Check *check, const BYTE *bytes, std::size_t n);

// Ends the stream: a sequence left open makes it invalid. True when the whole was valid.
bool EndUtf8Check(Utf8Check *check);
