// The background bitmap: a picture from a bitmap file tiled behind the text, scrolling with it.
//
// A slot holds one loaded picture. Slot BACKGROUND_TEXT is the text area's background and
// reads the file named by BitmapFile; the preview slots read the name given to
// SetBackgroundPreview (the settings show a chosen file before it is applied). A slot is
// loaded on its first paint and remembers a failure, so a file that is no usable bitmap is
// opened once however often the window is erased; ReleaseBackground forgets both.
//
// The file is outside input: every size it states is checked against the file's real length
// before it is used (in 64 bits), and anything but the plain forms is refused. Accepted: type
// "BM"; an information header of 40 bytes or more lying inside the file (the 12-byte form is
// refused); 1 plane; 1, 4, 8, 16, 24 or 32 bits per pixel; no compression, or bit fields for 16
// and 32 bits with contiguous, non-overlapping, non-zero masks; width 1 to 32767 and height 1
// to 32767 of either sign (negative: rows stored top first); colours-used at most 256, and at
// most 2 to the bit count below 16 bits; the colour table and the pixel data inside the file,
// the pixel data after the headers; pixel rows (rounded up to 4 bytes) times the height at most
// BACKGROUND_MAX_PIXEL_BYTES. Anything else leaves the slot failed and the plain colour shows.
#pragma once

#include "platform/types.h"

#include <cstdint>

constexpr int BACKGROUND_TEXT = 0;                            // the text area's background
constexpr int BACKGROUND_PREVIEW = 1;                         // the settings' preview
constexpr int BACKGROUND_SLOTS = 2;                           // slots in the table
constexpr std::int64_t BACKGROUND_MAX_PIXEL_BYTES = 10000000; // larger pixel data is refused
constexpr int BACKGROUND_CUBE_ENTRIES = 231;                  // 6 x 6 x 6 colours and 15 greys
constexpr int BACKGROUND_TILES_MIN = 256; // smaller pictures are copied from a repeat of them

struct BackgroundSlot {
  HBITMAP bitmap;   // the picture as a device bitmap, 0 when none
  HBITMAP tiles;    // a small picture repeated to at least BACKGROUND_TILES_MIN pixels, else 0
  HPALETTE palette; // its palette on a palette device, else 0
  int width;        // pixels
  int height;       // pixels
  bool loaded;      // loading was tried and succeeded
  bool failed;      // loading was tried and failed: not tried again until released
};

extern BackgroundSlot BackgroundSlots[BACKGROUND_SLOTS]; // written here only

bool LoadBackground(HDC hdc, int slot); // reads the slot's file; true when a bitmap was made
// Tiles the slot's picture over rect: bands from yOffset (row height x the first screen
// line) modulo the height, tiles from -(HorizontalOffset modulo the width), 2 pixels further
// right with the newer look. False when there is no usable picture (fill with the brush).
bool PaintBackground(HDC hdc, int slot, const RECT *rect, std::int64_t yOffset);
void ReleaseBackground(int slot);                 // forgets the picture, its palette and the failure
void ReleaseBackgrounds();                        // every slot (the main window's end)
void SetBackgroundPreview(int slot, LPCSTR name); // the file a preview slot shows (released first)
bool BackgroundInUse();                           // a picture is (or may be) shown behind the text
