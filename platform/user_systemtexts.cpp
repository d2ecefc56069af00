// The texts the system supplies around the program's own: the buttons of message boxes and
// the labels and buttons of the file dialogs. They come from Qt's own translations
// (/usr/share/qt6/translations, Debian's qt6-translations-l10n), in the language of the
// program's menus, so a German menu never sits above English buttons.
#include "platform/qt_app.h"
#include "platform/resource.h"
#include "platform/user_internal.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

namespace {
QTranslator *Installed = nullptr;
UINT InstalledBase = LANG_BASE_ENGLISH;

const char *CodeOf(UINT base) {
  switch (base) {
  case LANG_BASE_GERMAN: return "de";
  case LANG_BASE_SPANISH: return "es";
  case LANG_BASE_FRENCH: return "fr";
  default: return nullptr;
  }
}
} // namespace

UINT SystemTextLanguage() { return InstalledBase; }

QString ReadOnlyBoxText() {
  switch (InstalledBase) {
  case LANG_BASE_GERMAN: return QStringLiteral("&Schreibgeschützt");
  case LANG_BASE_SPANISH: return QStringLiteral("&Sólo lectura");
  case LANG_BASE_FRENCH: return QStringLiteral("&Lecture seule");
  default: return QStringLiteral("&Read only");
  }
}

void SetSystemTextLanguage(UINT languageBase) {
  EnsureGuiApp();
  if (languageBase == InstalledBase && (Installed || !CodeOf(languageBase))) return;
  if (Installed) {
    QCoreApplication::removeTranslator(Installed);
    delete Installed;
    Installed = nullptr;
  }
  InstalledBase = languageBase;
  const char *code = CodeOf(languageBase);
  if (!code) return; // English: Qt's own texts
  auto *translator = new QTranslator;
  if (translator->load(QLocale(QString::fromLatin1(code)), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
    Installed = translator;
  } else {
    delete translator; // not installed: the English texts stay
  }
}
