// Helpers shared by the kernel_*.cpp files; not for use outside platform/kernel_*.
#pragma once

#include "platform/types.h"

#include <string>
#include <sys/stat.h>

namespace kernel {
void SetLastDosError(UINT code);                             // records the code LastDosError reports
UINT FailWith(int err, const char *host, bool writing);      // maps err, records and returns the DOS code
bool HostName(const char *name, std::string &host);          // HostFileName into a string; false for null
bool IsReadOnly(const struct stat &st, const char *host);    // the DOS read-only attribute of a file
bool EnsurePrivateDir(const std::string &path);              // mode 0700, ours, not a link; false if unsafe
bool ReadWhole(int fd, std::string &bytes);                  // reads fd to its end
bool WriteAll(int fd, const char *data, std::size_t length); // writes everything or fails (errno set)
bool SystemProfileValue(const char *section, const char *key,
                        std::string &value); // [intl] sLanguage, [windows] device
std::string LanguageFromLocale();            // "enu", "deu", ... from LC_ALL, LC_MESSAGES, LANG
std::string DefaultPrinter();                // the system's default printer name, "" when none
std::string LocaleFor(const char *category); // LC_ALL, else that category, else LANG ("" when none)
bool LocaleMeasuresInInches();               // the US measurement system (LC_MEASUREMENT)
} // namespace kernel
