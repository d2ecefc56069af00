// Helpers of the resource tests: the languages, printf conversions, mnemonics.
#pragma once

#include "platform/resource.h"

#include <string>
#include <vector>

// The four language bases, English first.
inline const std::vector<UINT> &AllBases() {
  static const std::vector<UINT> bases = {LANG_BASE_ENGLISH, LANG_BASE_GERMAN, LANG_BASE_SPANISH,
                                          LANG_BASE_FRENCH};
  return bases;
}

// The printf conversions of a format in order, each as its flags, width and length letters
// with the conversion ("s", "ld", "02x", ...); "%%" is not a conversion.
std::vector<std::string> Conversions(const std::string &format);

// The conversion kinds only ("s", "ld", "x", ...), without flags and widths.
std::vector<std::string> ConversionKinds(const std::string &format);

// The mnemonic letter of a menu or control text (upper-cased 1252 byte), or 0 when none.
// "&&" is a literal ampersand.
int Mnemonic(const std::string &text);

// The three-digit ids the program shows, with the DOS and process-start families.
const std::vector<UINT> &RequiredStringIds();

// Those and the program's own additions (the refusals of texts of 2 GiB or more).
const std::vector<UINT> &AllStringIds();
