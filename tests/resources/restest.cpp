/*
 * Supplies the id lists and text scanners that the string table checks share. The scanners read a
 * text byte by byte and return what has to agree or be unique, the printf conversions or the
 * mnemonic; ConversionKinds reduces the output of Conversions. The id lists are built on first use
 * and live until the program ends, and AllStringIds starts from a copy of RequiredStringIds, so
 * the longer list contains the shorter one.
 */
#include "restest.h"

#include <cctype>
#include <cstring>

std::vector<std::string> Conversions(const std::string &format) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    std::size_t j = i + 1;
    // Skipping both signs keeps the second from opening a conversion: "%%d" yields nothing, "%%%d"
    // yields "d".
    if (j < format.size() && format[j] == '%') {
      i = j;
      continue;
    }
    while (j < format.size() && std::strchr("-+ #0123456789.lh", format[j]) != nullptr) ++j;
    // A text that ends in "%" or "%0" has no conversion letter and adds nothing; "%02x" adds
    // "02x".
    if (j < format.size()) out.push_back(format.substr(i + 1, j - i));
    i = j;
  }
  return out;
}

std::vector<std::string> ConversionKinds(const std::string &format) {
  std::vector<std::string> kinds;
  for (const std::string &c : Conversions(format)) {
    std::string kind;
    // Length letters stay because they change the argument type: "5ld" becomes "ld", "02x" becomes
    // "x".
    for (char ch : c)
      if (std::isalpha(static_cast<unsigned char>(ch))) kind += ch;
    kinds.push_back(kind);
  }
  return kinds;
}

int Mnemonic(const std::string &text) {
  // Adding on the left avoids the wrap of size() - 1 on an empty text; an "&" in last place has no
  // letter to mark.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(text[i + 1]);
    // Bytes from 0x80 up are returned unchanged, as toupper depends on the C locale there.
    return c < 0x80 ? std::toupper(c) : c;
  }
  return 0;
}

const std::vector<UINT> &RequiredStringIds() {
  static const std::vector<UINT> ids = [] {
    std::vector<UINT> v = {102, 103, 104, 105, 106, 107, 108, 109, 112, 113, 114, 115, 120, 121, 123, 124,
                           125, 203, 204, 205, 206, 207, 208, 209, 210, 212, 214, 216, 217, 218, 219, 220,
                           221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 234, 235, 236, 237,
                           238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251, 252, 254,
                           255, 256, 257, 258, 259, 280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 290,
                           291, 292, 293, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312,
                           313, 314, 315, 320, 321, 322, 323, 324, 325, 326, 327, 328, 329, 330, 331, 332,
                           334, 335, 336, 901, 902, 903, 904, 905, 906, 907, 908, 909, 910, 911, 912, 913};
    // Adds 401 to 488.
    for (UINT code = 1; code <= 88; ++code) v.push_back(400 + code);
    for (UINT code : {0, 2, 3, 5, 6, 8, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21}) v.push_back(700 + code);
    return v;
  }();
  return ids;
}

const std::vector<UINT> &AllStringIds() {
  static const std::vector<UINT> ids = [] {
    std::vector<UINT> v = RequiredStringIds();
    v.push_back(126); // files of 2 GiB or more
    v.push_back(338); // a tags file line without an address
    v.push_back(339); // margins that leave no room to print
    v.push_back(950);
    v.push_back(951); // a write target that is not a regular file
    v.push_back(952); // the backup of an interrupted rewrite
    v.push_back(262); // a Replace All command that does not fit
    v.push_back(953); // a process-start result without a text of its own
    return v;
  }();
  return ids;
}
