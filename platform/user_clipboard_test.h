// Test support of the clipboard: the system clipboard as other programs see it. Only test
// programs (and the clipboard itself) include this header.
#pragma once

#include <string>

std::string ClipboardSystemText();             // the Unicode text other programs read, as UTF-8
void ClipboardSetSystemText(const char *utf8); // puts plain text there, as another program's copy
bool ClipboardHasPrivateData();                // our exact bytes are there for our instances
// Lets go of the block this process gave the clipboard, as if another instance of ours
// were reading: the next GetClipboardData takes the bytes from the system clipboard.
void ClipboardForgetOwnBlock();
