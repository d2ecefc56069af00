// Profile values the system supplies when the file lacks them: the language of the
// locale for [intl] "sLanguage", the measurement system and decimal separator of the
// locale for [Intl] "iMeasure" and "sDecimal", and the default printer for [windows]
// "device" ("PDF,PDF," when the system has none, so printing into a file is offered).
// The process locale is never changed: the names are read from the environment and
// interpreted by QLocale.
#include "platform/kernel.h"
#include "platform/kernel_private.h"
#include "platform/qt_app.h"

#include <QtCore/QLocale>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {
struct LanguageRow {
  const char *locale;   // language (and optionally territory) of a locale name
  const char *language; // the sLanguage abbreviation
};
constexpr std::array<LanguageRow, 19> Languages = {{
    {"en_GB", "eng"}, {"en", "enu"}, {"de", "deu"}, {"es", "esn"},    {"fr", "fra"},
    {"it", "ita"},    {"nl", "nld"}, {"pt", "ptg"}, {"sv", "sve"},    {"da", "dan"},
    {"fi", "fin"},    {"nb", "nor"}, {"no", "nor"}, {"pl", "plk"},    {"cs", "csy"},
    {"hu", "hun"},    {"ru", "rus"}, {"C", "enu"},  {"POSIX", "enu"},
}};
static_assert(Languages.size() == 19, "language rows");

// "name" from "Default name/instance options" in a CUPS lpoptions file.
std::string LpoptionsDefault(const std::string &file) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("Default ", 0) != 0) continue;
    std::string name = line.substr(8);
    std::size_t end = name.find_first_of(" \t/");
    return end == std::string::npos ? name : name.substr(0, end);
  }
  return "";
}

// "name" from "<DefaultPrinter name>" of the CUPS server's printer list (readable by root).
std::string PrintersConfDefault() {
  std::ifstream in("/etc/cups/printers.conf");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("<DefaultPrinter ", 0) != 0) continue;
    std::string name = line.substr(16);
    std::size_t end = name.find('>');
    return end == std::string::npos ? name : name.substr(0, end);
  }
  return "";
}
} // namespace

std::string kernel::LanguageFromLocale() {
  const char *locale = nullptr;
  for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *v = std::getenv(variable);
    if (v && *v) {
      locale = v;
      break;
    }
  }
  if (!locale) return "enu";
  std::string name = locale;
  // As GNU programs do: the first entry of LANGUAGE comes before the locale's language,
  // except in the C locale, which keeps every program's own texts.
  const char *list = std::getenv("LANGUAGE");
  bool plain = name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
  if (list && *list && *list != ':' && !plain)
    name = std::string(list).substr(0, std::string(list).find(':'));
  name = name.substr(0, name.find_first_of(".@"));
  for (const LanguageRow &row : Languages) {
    std::size_t n = std::strlen(row.locale);
    if (name.compare(0, n, row.locale) == 0 && (name.size() == n || name[n] == '_')) return row.language;
  }
  std::string language = name.substr(0, name.find('_'));
  return language.size() <= 5 ? language : language.substr(0, 5);
}

std::string kernel::DefaultPrinter() {
  for (const char *variable : {"PRINTER", "LPDEST"}) {
    const char *v = std::getenv(variable);
    if (v && *v) return v;
  }
  const char *home = std::getenv("HOME");
  std::string name = home && *home ? LpoptionsDefault(std::string(home) + "/.cups/lpoptions") : "";
  if (name.empty()) name = LpoptionsDefault("/etc/cups/lpoptions");
  if (name.empty()) name = PrintersConfDefault();
  return name;
}

std::string kernel::LocaleFor(const char *category) {
  for (const char *variable : {"LC_ALL", category, "LANG"}) {
    const char *v = std::getenv(variable);
    if (v && *v) return v;
  }
  return "";
}

namespace {
// The QLocale of a locale name such as "de_DE.UTF-8@euro"; C and POSIX are the C locale.
QLocale LocaleNamed(const std::string &name) {
  std::string base = name.substr(0, name.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return QLocale::c();
  return QLocale(QString::fromLatin1(base.c_str()));
}
} // namespace

bool kernel::LocaleMeasuresInInches() {
  return LocaleNamed(LocaleFor("LC_MEASUREMENT")).measurementSystem() == QLocale::ImperialUSSystem;
}

bool kernel::SystemProfileValue(const char *section, const char *key, std::string &value) {
  if (!lstrcmpi(section, "intl") && !lstrcmpi(key, "sLanguage")) {
    value = LanguageFromLocale();
    return true;
  }
  if (!lstrcmpi(section, "intl") && !lstrcmpi(key, "iMeasure")) {
    value.assign(1, LocaleMeasuresInInches() ? '1' : '0');
    return true;
  }
  if (!lstrcmpi(section, "intl") && !lstrcmpi(key, "sDecimal")) {
    // One 1252 character; a separator 1252 cannot hold falls back to the full stop.
    std::string point = QStringToAnsi(LocaleNamed(LocaleFor("LC_NUMERIC")).decimalPoint());
    value.assign(1, point.size() == 1 && point[0] != '?' ? point[0] : '.');
    return true;
  }
  if (!lstrcmpi(section, "windows") && !lstrcmpi(key, "device")) {
    std::string printer = DefaultPrinter();
    value = printer.empty() ? "PDF,PDF," : printer + ",CUPS," + printer;
    return true;
  }
  return false;
}
