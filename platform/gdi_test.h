// Test support of the GDI layer. Only test programs include this header.
#pragma once

// Makes the screen report itself as a 256-colour palette device (RC_PALETTE in RASTERCAPS,
// SIZEPALETTE 256, RealizePalette mapping the selected palette's entries), so the palette
// paths of the program run on this true-colour system.
void SetPaletteDeviceForTests(bool on);
