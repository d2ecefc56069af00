// The resource tables of the four languages and the two binary resources, as the source
// files of this folder define them. Texts are UTF-8 and numbered relative to the language
// base; platform/resource.cpp converts and serves them (see platform/resource.h).
#pragma once

#include "platform/resource.h"

#include <span>

// Each function returns one table of one language (empty while a language has none).

// Strings of each language.
std::span<const StringResource> StringsEnglish();
std::span<const StringResource> StringsGerman();
std::span<const StringResource> StringsSpanish();
std::span<const StringResource> StringsFrench();

// Menus of each language.
std::span<const MenuResource> MenusEnglish();
std::span<const MenuResource> MenusGerman();
std::span<const MenuResource> MenusSpanish();
std::span<const MenuResource> MenusFrench();

// Dialog templates of each language.
std::span<const DialogResource> DialogsEnglish();
std::span<const DialogResource> DialogsGerman();
std::span<const DialogResource> DialogsSpanish();
std::span<const DialogResource> DialogsFrench();

// The toolbar sheet (bitmap 100) and the program icon (icon 100).
extern const BinaryResource ToolbarBitmapResource;
extern const BinaryResource MainIconResource;
