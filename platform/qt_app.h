// The Qt side of the platform layer: the application object (made on first GUI use),
// code page 1252 conversions at the Unicode edge, and the widget classes that turn Qt
// events into our messages. Only platform/ includes this header.
#pragma once

#include "platform/types.h"

#include <QtCore/QString>

#include <string>

class QApplication;

QApplication *EnsureGuiApp(); // the application, created with device-pixel settings on first use
void SetAppArguments(int argc, char **argv); // main's arguments, before the first EnsureGuiApp
bool GuiIsOffscreen();                       // the offscreen platform (no user can answer a box)
QString ReadOnlyBoxText(); // "&Read only" of the file dialogs, in the language of the system texts
UINT SystemTextLanguage(); // the language base of the system texts (SetSystemTextLanguage)

class QImage;
QImage
ProgramIconImage(); // the program's icon (resource 100) with its transparency, null if it cannot be decoded

QString AnsiToQString(const char *text, int count = -1); // 1252 bytes to Unicode (count -1: to the NUL)
std::string QStringToAnsi(const QString &text);          // Unicode to 1252, '?' for what 1252 lacks
char16_t AnsiToUnicode(BYTE c);                          // one 1252 byte
int UnicodeToAnsi(char16_t u);                           // its 1252 byte, or -1
