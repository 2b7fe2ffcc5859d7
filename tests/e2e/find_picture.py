#!/usr/bin/env python3
# find_picture.py SCREEN.ppm PICTURE.ppm [LEFT TOP WIDTH HEIGHT]...: where
# PICTURE lies on SCREEN pixel for pixel (both binary PPM, 8 bits), the
# rectangles given (picture coordinates) left out of the comparison. Prints
# "X Y" of its top-left corner and exits 0; exits 1 when it lies nowhere.
import sys


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise SystemExit("%s: not an 8-bit binary PPM" % path)
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def main():
    sw, sh, screen = read_ppm(sys.argv[1])
    pw, ph, picture = read_ppm(sys.argv[2])
    nums = [int(v) for v in sys.argv[3:]]
    blanks = [nums[i:i + 4] for i in range(0, len(nums) - 3, 4)]

    def spans(y):
        # The parts of row y that are compared, as (from, to) in pixels.
        cuts = sorted((l, l + w) for l, t, w, h in blanks if t <= y < t + h)
        out, x = [], 0
        for a, b in cuts:
            if a > x:
                out.append((x, min(a, pw)))
            x = max(x, b)
        if x < pw:
            out.append((x, pw))
        return out

    rows = [spans(y) for y in range(ph)]
    # The first row with something to compare finds the candidates.
    key_row = next(y for y in range(ph) if rows[y])
    a, b = rows[key_row][0]
    key = picture[key_row][a * 3:b * 3]
    for sy in range(key_row, sh - ph + key_row + 1):
        line = screen[sy]
        at = line.find(key)
        while at >= 0:
            if at % 3 == 0:
                x0, y0 = at // 3 - a, sy - key_row
                if 0 <= x0 <= sw - pw and all(
                        screen[y0 + y][(x0 + f) * 3:(x0 + t) * 3] == picture[y][f * 3:t * 3]
                        for y in range(ph) for f, t in rows[y]):
                    print(x0, y0)
                    return 0
            at = line.find(key, at + 1)
    return 1


sys.exit(main())
