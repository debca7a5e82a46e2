"""Prints "X Y", where the picture PART lies within SCREEN (binary PPMs), or fails.

The first place, top to bottom and left to right, where PART's first row of pixels appears
exactly, with every pixel of PART below it within TOLERANCE (of 255) of the screen's.
Usage: find_picture.py SCREEN PART TOLERANCE
"""

import sys


def read_ppm(path):
    with open(path, "rb") as file:
        data = file.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:]
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def main():
    _, screen_height, rows = read_ppm(sys.argv[1])
    width, height, part = read_ppm(sys.argv[2])
    tolerance = int(sys.argv[3])
    for y in range(screen_height - height + 1):
        start = 0
        while (found := rows[y].find(part[0], start)) >= 0:
            start = found + 1
            if found % 3:
                continue
            if all(max(abs(a - b) for a, b in zip(rows[y + dy][found:found + width * 3], part[dy]))
                   <= tolerance for dy in range(1, height)):
                print(found // 3, y)
                return 0
    return 1


if __name__ == "__main__":
    sys.exit(main())
