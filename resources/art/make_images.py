#!/usr/bin/env python3
"""Draws the toolbar sheet (bitmap 100) and the program icon (icon 100) and writes them as
C++ byte arrays to resources/images.cpp. Run it from the repository root after changing the
artwork below; the output is committed.

Sheet layout: 410 x 64 pixels, 16 colours. Button i's images sit at its x (XS below):
row y 0 normal, y 21 pressed, y 42 disabled, each 24 x 22. Column x 362 holds the
checked-and-pressed images of buttons 10, 11, 12 (y 0, 21, 42), column x 386 their
checked-and-disabled images. Palette entries 0, 4, 7, 8 and 15 are replaced by system colours
when the sheet is loaded (frame, button text, face, shadow, highlight), so button chrome uses
exactly those and glyph outlines that must follow the text colour use 4.
"""
import struct

PALETTE = [  # R, G, B
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
FRAME, TEXT, FACE, SHADOW, HILITE = 0, 4, 7, 8, 15
XS = [0, 24, 48, 72, 106, 130, 154, 188, 222, 246, 280, 304, 338]
W, H = 410, 64
BW, BH = 24, 22

# glyph colours: '.' none, K black, T button text, W white, g gray, s silver, y yellow,
# o olive, b blue, c teal, r red, R dark red, G dark green, l lime, a aqua, m purple
CMAP = {'K': 0, 'T': 4, 'W': 15, 'g': 8, 's': 7, 'y': 11, 'o': 3, 'b': 12, 'c': 6,
        'r': 9, 'R': 1, 'G': 2, 'l': 10, 'a': 14, 'm': 5}

GLYPHS = [
    [  # 0 new: a blank page with a folded corner
        "...KKKKKKKK.....",
        "...KWWWWWWKK....",
        "...KWWWWWWKWK...",
        "...KWWWWWWKKKK..",
        "...KWWWWWWWWWK..",
        "...KWWWWWWWWWK..",
        "...KWWWWWWWWWK..",
        "...KWWWWWWWWWK..",
        "...KWWWWWWWWWK..",
        "...KWWWWWWWWWK..",
        "...KWWWWWWWWWK..",
        "...KWWWWWWWWWK..",
        "...KWWWWWWWWWK..",
        "...KKKKKKKKKKK..",
        "................"],
    [  # 1 open: a yellow folder
        "................",
        "..........KKK...",
        ".........K...K.K",
        "..............KK",
        ".KKK.........KKK",
        "KyWyKKKKKKK.....",
        "KWyWyWyWyWK.....",
        "KyWyWyWKKKKKKKKK",
        "KWyWyWKoooooooK.",
        "KyWyWKoooooooK..",
        "KWyWKoooooooK...",
        "KyWKoooooooK....",
        "KWKoooooooK.....",
        "KKKKKKKKKK......",
        "................"],
    [  # 2 save: a floppy disk
        "................",
        ".KKKKKKKKKKKKKK.",
        ".KcKWWWWWWWWKsK.",
        ".KcKWWWWWWWWKKK.",
        ".KcKWWWWWWWWKcK.",
        ".KcKWWWWWWWWKcK.",
        ".KcKKKKKKKKKKcK.",
        ".KcccccccccccK..",
        ".KcccKKKKKKKccK.",
        ".KccKsKKsssKccK.",
        ".KccKsKKsssKccK.",
        ".KccKsKKsssKccK.",
        "..KKKKKKKKKKKKK.",
        "................",
        "................"],
    [  # 3 print: a printer with a sheet
        "................",
        "....KKKKKKKK....",
        "....KWWWWWWKK...",
        "....KWKKKKWKWK..",
        "....KWWWWWWKKK..",
        "..KKKKKKKKKKKKK.",
        ".KsssssssssssK.K",
        ".KKKKKKKKKKKKKKK",
        ".KsssssssssssllK",
        ".KsssssssssssssK",
        ".KKKKKKKKKKKKKKK",
        "..KgggggggggggK.",
        "...KKKKKKKKKKK..",
        "................",
        "................"],
    [  # 4 cut: scissors
        "................",
        "....K.....K.....",
        "....K.....K.....",
        "....K.....K.....",
        "....KK...KK.....",
        ".....K...K......",
        ".....KK.KK......",
        "......KKK.......",
        ".......K........",
        "......bKb.......",
        "....bbb.bbb.....",
        "...b..b.b..b....",
        "...b..b.b..b....",
        "...b..b.b..b....",
        "....bb...bb....."],
    [  # 5 copy: two pages
        "KKKKKK..........",
        "KWWWWKK.........",
        "KWKKWKWK........",
        "KWWWWKKKK.......",
        "KWKKKKKKKKK.....",
        "KWWWWKWWWWKK....",
        "KWKKKKWKKWKWK...",
        "KWWWWKWWWWKKKK..",
        "KWKKKKWKKKKKWK..",
        "KWWWWKWWWWWWWK..",
        "KKKKKKWKKKKKWK..",
        "......WWWWWWWK..",
        "......WKKKKKWK..",
        "......WWWWWWWK..",
        "......KKKKKKKK.."],
    [  # 6 paste: a clipboard with a page
        "....KKKK........",
        ".KKKKyyKKKK.....",
        "KooKyKKyKooK....",
        "KoKKKKKKKKoK....",
        "KoooooooooK.....",
        "KoooooKKKKKKKK..",
        "KoooooKWWWWWWK..",
        "KoooooKWKKKKWK..",
        "KoooooKWWWWWWK..",
        "KoooooKWKKKKWK..",
        "KoooooKWWWWWWK..",
        "KoooooKWKKKWWK..",
        ".KKKKKKWWWWWWK..",
        "......KKKKKKKK..",
        "................"],
    [  # 7 undo: an arrow turning back
        "................",
        "................",
        "...K............",
        "..KK.....KKK....",
        ".KbKKKKKKbbbK...",
        "KbbbbbbbbbbbbK..",
        ".KbKKKKKKKKbbbK.",
        "..KK.......KbbK.",
        "...K........KbK.",
        "............KbK.",
        "...........KbbK.",
        "..........KbbK..",
        ".........KbbK...",
        ".........KKK....",
        "................"],
    [  # 8 search: a magnifying glass
        "................",
        "....KKKK........",
        "..KKaaWWKK......",
        "..KaaaaaWK......",
        ".KaaaaaaaWK.....",
        ".KaaaaaaaaK.....",
        ".KaaaaaaaaK.....",
        ".KaaaaaaaaK.....",
        "..KaaaaaaK......",
        "..KKaaaaKKK.....",
        "....KKKKKKKK....",
        "..........KKK...",
        "...........KKK..",
        "............KK..",
        "................"],
    [  # 9 search again: the glass and a forward arrow
        "................",
        "....KKKK........",
        "..KKaaWWKK......",
        "..KaaaaaWK......",
        ".KaaaaaaaWK.....",
        ".KaaaaaaaaK.....",
        ".KaaaaaaaaK.....",
        ".KaaaaaaaaK.....",
        "..KaaaaaaK...K..",
        "..KKaaaaKKK..KK.",
        "....KKKKKKKKKrrK",
        "..........KKKrrK",
        "...........KKK..",
        "............KK..",
        "................"],
    [  # 10 ANSI character set
        "................",
        "................",
        "................",
        "................",
        ".TTT.T..T.TTT.T.",
        ".T.T.TT.T.T...T.",
        ".TTT.T.TT.TTT.T.",
        ".T.T.T..T...T.T.",
        ".T.T.T..T.TTT.T.",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................"],
    [  # 11 DOS character set
        "................",
        "................",
        "................",
        "................",
        "...TT..TTT.TTT..",
        "...T.T.T.T.T....",
        "...T.T.T.T.TTT..",
        "...T.T.T.T...T..",
        "...TT..TTT.TTT..",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................"],
    [  # 12 hexadecimal mode
        "................",
        "................",
        "................",
        "................",
        "..T.T.TTT.T.T...",
        "..T.T.T...T.T...",
        "..TTT.TT...T....",
        "..T.T.T...T.T...",
        "..T.T.TTT.T.T...",
        "................",
        "..bbbbbbbbbbbb..",
        "................",
        "................",
        "................",
        "................"],
]
assert len(GLYPHS) == 13
for g in GLYPHS:
    assert len(g) == 15 and all(len(r) == 16 for r in g)

def new_image(w, h, fill):
    return [[fill] * w for _ in range(h)]

def put_glyph(img, x0, y0, glyph, style):
    """style: 'normal', or 'disabled' (embossed: highlight one pixel down right, then shadow)."""
    for y, row in enumerate(glyph):
        for x, ch in enumerate(row):
            if ch == '.':
                continue
            if style == 'normal':
                img[y0 + y][x0 + x] = CMAP[ch]
            elif ch != 'W':
                img[y0 + y + 1][x0 + x + 1] = HILITE
    if style == 'disabled':
        for y, row in enumerate(glyph):
            for x, ch in enumerate(row):
                if ch not in '.W':
                    img[y0 + y][x0 + x] = SHADOW

def draw_button(img, x0, y0, glyph, down, checked, disabled):
    for y in range(BH):
        for x in range(BW):
            face = FACE
            if checked and not disabled and (x + y) % 2 == 0:
                face = HILITE  # the dithered face of a checked toggle
            img[y0 + y][x0 + x] = face
    for x in range(BW):  # outer frame
        img[y0][x0 + x] = FRAME
        img[y0 + BH - 1][x0 + x] = FRAME
    for y in range(BH):
        img[y0 + y][x0] = FRAME
        img[y0 + y][x0 + BW - 1] = FRAME
    if down:  # sunken: shadow along the top and left inside the frame
        for x in range(1, BW - 1):
            img[y0 + 1][x0 + x] = SHADOW
        for y in range(1, BH - 1):
            img[y0 + y][x0 + 1] = SHADOW
    else:  # raised: highlight top left, shadow bottom right
        for x in range(1, BW - 1):
            img[y0 + 1][x0 + x] = HILITE
            img[y0 + BH - 2][x0 + x] = SHADOW
            img[y0 + BH - 3][x0 + x] = SHADOW if x > 1 else HILITE
        for y in range(1, BH - 1):
            img[y0 + y][x0 + 1] = HILITE
            img[y0 + y][x0 + BW - 2] = SHADOW
            if y > 1:
                img[y0 + y][x0 + BW - 3] = SHADOW
    shift = 1 if down else 0
    put_glyph(img, x0 + 4 + shift, y0 + 3 + shift, glyph, 'disabled' if disabled else 'normal')

def sheet():
    img = new_image(W, H, FACE)
    for i, x in enumerate(XS):
        draw_button(img, x, 0, GLYPHS[i], down=False, checked=False, disabled=False)
        draw_button(img, x, 21, GLYPHS[i], down=True, checked=False, disabled=False)
        draw_button(img, x, 42, GLYPHS[i], down=False, checked=False, disabled=True)
    for row, i in enumerate((10, 11, 12)):
        draw_button(img, 362, 21 * row, GLYPHS[i], down=True, checked=True, disabled=False)
        draw_button(img, 386, 21 * row, GLYPHS[i], down=True, checked=True, disabled=True)
    return img

def pack4(rows, w):
    """Rows top down -> 4-bit DIB pixel data bottom up, each row padded to 4 bytes."""
    out = bytearray()
    stride = ((w * 4 + 31) // 32) * 4
    for row in reversed(rows):
        line = bytearray()
        for x in range(0, w, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < w else 0
            line.append((hi << 4) | lo)
        line.extend(b'\0' * (stride - len(line)))
        out += line
    return out

def pack1(rows, w):
    out = bytearray()
    stride = ((w + 31) // 32) * 4
    for row in reversed(rows):
        line = bytearray()
        for x in range(0, w, 8):
            b = 0
            for k in range(8):
                if x + k < w and row[x + k]:
                    b |= 0x80 >> k
            line.append(b)
        line.extend(b'\0' * (stride - len(line)))
        out += line
    return out

def info_header(w, h, image_bytes):
    return struct.pack('<IiiHHIIiiII', 40, w, h, 1, 4, 0, image_bytes, 2835, 2835, 16, 16)

def palette():
    return b''.join(struct.pack('BBBB', b, g, r, 0) for (r, g, b) in PALETTE)

ICON = [  # 32 x 32; ' ' transparent
    "                                ",
    "                                ",
    "    KKKKKKKKKKKKKKKKKKK         ",
    "    KWWWWWWWWWWWWWWWWWKK        ",
    "    KWWWWWWWWWWWWWWWWWKWK       ",
    "    KWWWWWWWWWWWWWWWWWKWWK      ",
    "    KWbbbbbbbbWWWWWWWWKKKKK     ",
    "    KWWWWWWWWWWWWWWWWWWWWWK     ",
    "    KWbbbbbbbbbbbbbWWWWWWWK     ",
    "    KWWWWWWWWWWWWWWWWWWWWWK     ",
    "    KWbbbbbbbbbbbWWWWWWWWWK     ",
    "    KWWWWWWWWWWWWWWWWWWWWWK     ",
    "    KWbbbbbbbbbbbbbbbbWWWWK     ",
    "    KWWWWWWWWWWWWWWWWWWWWWK     ",
    "    KWbbbbbbWWWWWWWWWWWWWWK     ",
    "    KWWWWWWWWWWWWWWWWWWWWWK     ",
    "    KWbbbbbbbbbbbbbWrWWWWWK     ",
    "    KWWWWWWWWWWWWWWWrWWWWWK     ",
    "    KWbbbbbbbbbbbbbWrWWWWWK     ",
    "    KWWWWWWWWWWWWWWWWWWWWWK     ",
    "    KWbbbbbbbbbWWWWWWWWWWWK     ",
    "    KWWWWWWWWWWWWWWWWWWWWWK     ",
    "    KWWWWWWWWWWWWWWWWWWWWWK   K ",
    "    KWWWWWWWWWWWWWWWWWWWWWK  KyK",
    "    KWWWWWWWWWWWWWWWWWWWWWK KyK ",
    "    KWWWWWWWWWWWWWWWWWWWWWKKyK  ",
    "    KWWWWWWWWWWWWWWWWWWWWKKyK   ",
    "    KWWWWWWWWWWWWWWWWWWWKrKK    ",
    "    KKKKKKKKKKKKKKKKKKKKKKK     ",
    "                                ",
    "                                ",
    "                                ",
]
assert len(ICON) == 32 and all(len(r) == 32 for r in ICON)

def icon_bytes():
    color = [[CMAP.get(ch, 0) if ch != ' ' else 0 for ch in row] for row in ICON]
    mask = [[1 if ch == ' ' else 0 for ch in row] for row in ICON]
    xor = pack4(color, 32)
    andm = pack1(mask, 32)
    return info_header(32, 64, len(xor) + len(andm)) + palette() + xor + andm

def sheet_bytes():
    pixels = pack4(sheet(), W)
    return info_header(W, H, len(pixels)) + palette() + pixels

def array(name, data):
    lines = []
    for i in range(0, len(data), 24):
        lines.append('    ' + ', '.join('0x%02x' % b for b in data[i:i + 24]) + ',')
    return 'constexpr BYTE %s[] = {\n%s\n};\nstatic_assert(sizeof(%s) == %d);\n' % (
        name, '\n'.join(lines), name, len(data), )

def main():
    sheet_data = sheet_bytes()
    icon_data = icon_bytes()
    with open('resources/images.cpp', 'w') as f:
        f.write('// The toolbar sheet (bitmap 100, 410 x 64 pixels, 16 colours) and the program icon\n'
                '// (icon 100, 32 x 32, 16 colours with an AND mask), in the formats described in\n'
                '// platform/resource.h. Generated by resources/art/make_images.py from the artwork\n'
                '// there; change the artwork and rerun it rather than editing the bytes.\n'
                '#include "resources/tables.h"\n\nnamespace {\n\n')
        f.write(array('kToolbarSheet', sheet_data))
        f.write('\n')
        f.write(array('kMainIcon', icon_data))
        f.write('\n} // namespace\n\n'
                'const BinaryResource ToolbarBitmapResource = {RES_TOOLBAR_BITMAP, kToolbarSheet, sizeof(kToolbarSheet)};\n'
                'const BinaryResource MainIconResource = {RES_ICON_MAIN, kMainIcon, sizeof(kMainIcon)};\n')

if __name__ == '__main__':
    main()
