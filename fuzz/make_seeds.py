#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into corpus/<name>/seed-*.

Every seed is made here: small bitmaps of each header, depth and compression,
JPEG files from cjpeg (libjpeg-turbo's tool) over pictures drawn here, plan
lists, settings files, number texts and code page 932 text. Run it again
after changing it; the fuzzers' own finds sit beside the seeds under other
names and are left alone.
"""

import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def corpus(name):
    path = os.path.join(HERE, "corpus", name)
    os.makedirs(path, exist_ok=True)
    for old in os.listdir(path):
        if old.startswith("seed-"):
            os.remove(os.path.join(path, old))
    return path


def put(folder, name, data):
    if isinstance(data, str):
        data = data.encode("cp932")
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


# ---- bitmaps ---------------------------------------------------------------

PAL = [0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080, 0x123456, 0xFEDCBA]


def bmp(header=40, width=3, height=2, bits=24, compression=0, palette=(), masks=(), pixels=b"",
        entry=4, colors_used=None, offset=None, masks_after=False, fill=True):
    pal = b"".join(struct.pack("<I", c)[: entry] for c in palette)
    after = b"".join(struct.pack("<I", m) for m in masks) if masks_after else b""
    if header == 12:
        info = struct.pack("<IHHHH", 12, width, height, 1, bits)
    else:
        info = struct.pack("<IiiHH", header, width, height, 1, bits)
        if header >= 40 or header == 64:
            used = len(palette) if colors_used is None else colors_used
            info += struct.pack("<IIiiII", compression, len(pixels), 2835, 2835, used, 0)
        if header > len(info):
            tail = b"".join(struct.pack("<I", m) for m in masks) if not masks_after else b""
            info += tail + b"\0" * (header - len(info) - len(tail))
        info = info[:header]
    start = 14 + len(info) + len(after) + len(pal)
    off = start if offset is None else offset
    body = info + after + pal + (b"\0" * max(0, off - start) if fill else b"") + pixels
    return b"BM" + struct.pack("<IHHI", 14 + len(body), 0, 0, off) + body


def rows(width, height, bits, value):
    stride = (width * bits + 31) // 32 * 4
    out = b""
    for y in range(height):
        row = bytearray(stride)
        for x in range(width):
            v = value(x, y)
            if bits >= 8:
                row[x * bits // 8: x * bits // 8 + bits // 8] = v.to_bytes(bits // 8, "little")
            else:
                per = 8 // bits
                shift = (per - 1 - x % per) * bits
                row[x // per] |= v << shift
        out += bytes(row)
    return out


def bitmaps():
    d = corpus("bmp")
    idx = lambda x, y: (x + y) % 4
    for bits in (1, 2, 4, 8):
        n = 1 << bits
        put(d, f"info40-{bits}bit.bmp", bmp(bits=bits, palette=PAL[:min(n, 8)],
                                             pixels=rows(3, 2, bits, lambda x, y: (x + y) % min(n, 4))))
    put(d, "info40-8bit-top-down.bmp", bmp(bits=8, height=-2, palette=PAL[:4], pixels=rows(3, 2, 8, idx)))
    put(d, "info40-16bit-555.bmp", bmp(bits=16, pixels=rows(3, 2, 16, lambda x, y: 0x7C00 >> (5 * x))))
    put(d, "info40-24bit.bmp", bmp(bits=24, pixels=rows(3, 2, 24, lambda x, y: PAL[x + 3 * y])))
    put(d, "info40-32bit.bmp", bmp(bits=32, pixels=rows(3, 2, 32, lambda x, y: PAL[x + 3 * y])))
    put(d, "info40-bitfields-565.bmp", bmp(bits=16, compression=3, masks=(0xF800, 0x07E0, 0x001F),
                                           masks_after=True, pixels=rows(3, 2, 16, lambda x, y: 0xF800 >> (x * 5))))
    put(d, "info40-alpha-bitfields.bmp", bmp(bits=32, compression=6, masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000),
                                             masks_after=True, pixels=rows(3, 2, 32, lambda x, y: PAL[x])))
    put(d, "v2info52-bitfields-32.bmp", bmp(header=52, bits=32, compression=3, masks=(0xFF, 0xFF00, 0xFF0000),
                                            pixels=rows(3, 2, 32, lambda x, y: PAL[y])))
    put(d, "v3info56-bitfields-16.bmp", bmp(header=56, bits=16, compression=3, masks=(0x0F00, 0x00F0, 0x000F, 0xF000),
                                            pixels=rows(3, 2, 16, lambda x, y: 0x0F00 >> (4 * x))))
    put(d, "v4info108-bitfields-16.bmp", bmp(header=108, bits=16, compression=3, masks=(0x7C00, 0x03E0, 0x001F),
                                             pixels=rows(3, 2, 16, lambda x, y: x * 0x1111)))
    put(d, "v5info124-24bit.bmp", bmp(header=124, bits=24, height=-2, pixels=rows(3, 2, 24, lambda x, y: PAL[x])))
    for bits in (1, 4, 8, 24):
        pal = PAL[:min(1 << bits, 8)] if bits <= 8 else ()
        put(d, f"core12-{bits}bit.bmp", bmp(header=12, bits=bits, palette=pal, entry=3,
                                            pixels=rows(3, 2, bits, lambda x, y: (x + y) % 2 if bits <= 8 else PAL[x])))
    put(d, "os2v2short16-1bit.bmp", bmp(header=16, bits=1, width=9, palette=PAL[:2],
                                        pixels=rows(9, 2, 1, lambda x, y: (x + y) % 2)))
    put(d, "os2v2full64-4bit.bmp", bmp(header=64, bits=4, palette=PAL[:8], pixels=rows(3, 2, 4, idx)))
    # Run-length data: runs, an absolute run, a delta, end of line, end of picture.
    rle8 = bytes([2, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 0, 1, 3, 0, 1])
    put(d, "rle8.bmp", bmp(bits=8, width=6, height=3, compression=1, palette=PAL[:4], pixels=rle8))
    rle4 = bytes([4, 0x12, 0, 3, 0x31, 0x20, 0, 0, 0, 2, 1, 0, 2, 0x33, 0, 1])
    put(d, "rle4.bmp", bmp(bits=4, width=6, height=3, compression=2, palette=PAL[:4], pixels=rle4))
    # Lying headers, each refused.
    good = bmp(bits=8, palette=PAL[:4], pixels=rows(3, 2, 8, idx))
    put(d, "bad-cut-in-pixels.bmp", good[:-3])
    put(d, "bad-cut-in-header.bmp", good[:30])
    put(d, "bad-huge-dimensions.bmp", bmp(bits=24, width=0x7FFFFFFF, height=0x7FFFFFFF, pixels=b"\0" * 12))
    put(d, "bad-rle-huge.bmp", bmp(bits=8, width=30000, height=30000, compression=1, palette=PAL[:2], pixels=b"\0\1"))
    put(d, "bad-colours-used.bmp", bmp(bits=8, palette=PAL[:4], colors_used=0x40000000, pixels=rows(3, 2, 8, idx)))
    put(d, "bad-offset.bmp", bmp(bits=8, palette=PAL[:4], offset=100000, fill=False, pixels=rows(3, 2, 8, idx)))
    put(d, "bad-not-bm.bmp", b"BA" + good[2:])


# ---- JPEG ------------------------------------------------------------------

def ppm(width, height, grey=False):
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            r, g, b = (x * 255 // max(width - 1, 1), y * 255 // max(height - 1, 1), (x * y) % 256)
            pixels += bytes([(r + g + b) // 3]) if grey else bytes([r, g, b])
    kind = b"P5" if grey else b"P6"
    return kind + b"\n%d %d\n255\n" % (width, height) + bytes(pixels)


def jpegs():
    d = corpus("jpeg")
    runs = [
        ("baseline-16x16.jpg", 16, 16, False, ["-quality", "75"]),
        ("odd-17x13-420.jpg", 17, 13, False, ["-sample", "2x2"]),
        ("row-33x1-422.jpg", 33, 1, False, ["-sample", "2x1"]),
        ("tiny-1x1.jpg", 1, 1, False, []),
        ("grey-16x8.jpg", 16, 8, True, []),
        ("progressive-16x16.jpg", 16, 16, False, ["-progressive"]),
        ("grey-progressive-9x9.jpg", 9, 9, True, ["-progressive"]),
        ("arithmetic-16x16.jpg", 16, 16, False, ["-arithmetic"]),
        ("restart-24x16.jpg", 24, 16, False, ["-restart", "1B"]),
        ("optimised-444-q95.jpg", 16, 16, False, ["-optimize", "-sample", "1x1", "-quality", "95"]),
        ("rgb-colour-space-8x8.jpg", 8, 8, False, ["-rgb"]),
        ("quality-5-16x16.jpg", 16, 16, False, ["-quality", "5"]),
    ]
    with tempfile.TemporaryDirectory() as tmp:
        for name, w, h, grey, options in runs:
            src = os.path.join(tmp, "in.pnm")
            with open(src, "wb") as f:
                f.write(ppm(w, h, grey))
            data = subprocess.run(["cjpeg", *options, src], check=True, capture_output=True).stdout
            put(d, name, data)
            if name == "baseline-16x16.jpg":
                put(d, "bad-cut-short.jpg", data[: len(data) // 2])
                sof = data.find(b"\xff\xc0")
                lying = bytearray(data)
                lying[sof + 5: sof + 9] = struct.pack(">HH", 60000, 60000)
                put(d, "bad-frame-60000x60000.jpg", bytes(lying))
    put(d, "bad-not-a-jpeg.jpg", b"BM not a jpeg at all")
    put(d, "bad-start-end-only.jpg", b"\xff\xd8\xff\xd9")


# ---- texts -----------------------------------------------------------------

def line_files():
    d = corpus("line_file")
    put(d, "crlf.txt", "38766:0:abc:\r\n38767:1:表示:\r\n")
    put(d, "mixed-breaks.txt", "a\rb\nc\r\nd\n\re")
    put(d, "nul-inside.txt", b"first\r\nsec\0ond\r\nthird\r\n")
    put(d, "no-last-break.txt", "x\r\ny")
    put(d, "breaks-only.txt", "\r\n\r\n\n\r\r")
    put(d, "empty.txt", b"")


def day(offset):
    return str(45455 + offset)  # 12 June 2024


def plan_lines():
    d = corpus("plan_lines")
    put(d, "plans.txt", "\r\n".join([
        day(0) + ":0:今日の会議:", day(0) + ":3:締め切り:", day(1) + ":0:表ソ能:", day(2) + ":10:旅行:",
        day(2) + ":2:c:", day(-40) + ":0:old:", ""]) + "\r\n")
    put(d, "old-form.txt", day(0) + ":abc\r\n" + day(1) + ":予定\r\n")
    put(d, "missing-colons.txt", day(0) + "\r\n" + day(0) + ":0\r\n:\r\n::\r\n:::\r\n")
    put(d, "not-numbers.txt", "4545x:0:a:\r\n45455:y:b:\r\n 45455:0:c:\r\n+45455:+1:d:\r\n-1:-3:e:\r\n")
    put(d, "hex-and-big.txt", "$B18F:0:hex:\r\n0xB18F:$1:hex2:\r\n99999999999:0:big:\r\n45455:2147483648:lead:\r\n")
    put(d, "many-colons.txt", day(0) + ":0:ab:cd:ef:\r\n" + day(0) + ":0:::\r\n")
    put(d, "blank-lines.txt", "\r\n\r\n" + day(0) + ":0:x:\r\n\r\n")
    # What the order reads otherwise than plain collation: hyphens and
    # apostrophes, prolonged sound marks, kana type and width, and the single
    # bytes only Windows maps.
    put(d, "order.txt", "".join(day(0) + ":0:" + t + ":\r\n" for t in [
        "ab", "a'b", "a-b", "a－b", "＇ab", "カー", "カア", "ｶｰ", "能ー", "-ー", "ーー", "あ", "ア", "ｱ", "ァ",
        "co-op", "coop"]).encode("cp932") + (day(0) + ":0:\x80\xa0\xfd\xfe\xff:\r\n").encode("latin-1"))


def options():
    d = corpus("options")
    defaults = ["1", "0", "0", "0", "0", "0", "1", "0", "1", "204", "108", "15", "20",
                "10", "215", "220", "40", "ＭＳ Ｐゴシック", "9", "16777215", "1", "0",
                "10", "265", "220", "40", "ＭＳ Ｐゴシック", "9", "16777215", "1", "0",
                "/home/user/cal/Wall.jpg", "/home/user/cal/Panel.bmp", "30"]
    crlf = lambda lines: "".join(l + "\r\n" for l in lines)
    put(d, "Option.dat", crlf(defaults))
    sample = list(defaults)
    sample[7:9] = ["-3", "32768"]
    sample[17] = "ＭＳ Ｐ明朝"
    sample[21] = "-2147483633"
    sample[26] = ""
    sample[31] = "/home/ユーザー/壁紙.bmp"
    put(d, "Option-sample.dat", crlf(sample))
    put(d, "Option-short.dat", crlf(defaults[:20]))
    put(d, "Option-empty.dat", b"")
    put(d, "Option-long.dat", crlf(defaults + ["extra"] * 6))
    bad = list(defaults)
    bad[11] = "15a"
    put(d, "Option-bad-number.dat", crlf(bad))
    hexed = list(defaults)
    hexed[19] = "$FFFFFF"
    hexed[33] = " 45"
    put(d, "Option-hex.dat", crlf(hexed))


def numbers():
    d = corpus("numbers")
    texts = ["0", "-2147483648", "2147483647", "2147483648", "$7FFFFFFF", "0x80000000", "-$10", "X1f",
             " 12", "+7", "12 ", "", "+", "abc", "1.5e3", " -0.5 ", ".5", "5.", "1e400", "1e", "00012",
             "１２", "4.9e-324"]
    for i, t in enumerate(texts):
        put(d, f"{i:02d}.txt", t)


def cp932():
    d = corpus("cp932")
    put(d, "japanese.txt", "予定の表示：ソフト能力、十申。ｶﾀｶﾅ ＡＢＣ")
    put(d, "extensions.txt", "①Ⅰ㈱∑纊褜")
    put(d, "user-defined.txt", b"\xf0\x40\xf9\xfc")
    put(d, "broken.txt", b"ab\x80\xa0\xfd\xfe\xff\x81")
    put(d, "windows-only-bytes.txt", b"a\x80\xa0\xfd\xfe\xffz\x82\xa0\x81\x80")
    put(d, "utf8-windows-only.txt", "a\u0080\uf8f0\uf8f1\uf8f2\uf8f3\uf8f4z".encode("utf-8"))
    put(d, "utf8-typed.txt", "日本語と¥と〜と～と‾".encode("utf-8"))
    put(d, "utf8-tag-and-yen.txt", "a\U000E0001b¥".encode("utf-8"))
    put(d, "utf8-emoji.txt", "予定 \U0001F600".encode("utf-8"))
    put(d, "backslash-second-bytes.txt", "表\\ソ\\能\\")


def main():
    bitmaps()
    jpegs()
    line_files()
    plan_lines()
    options()
    numbers()
    cp932()
    return 0


if __name__ == "__main__":
    sys.exit(main())
