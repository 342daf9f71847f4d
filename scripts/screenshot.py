"""Cuts a rectangle out of the screen of a virtual display and writes it as PNG.

    screenshot.py SCREEN X Y WIDTH HEIGHT OUT.png

SCREEN is the frame buffer file that Xvfb keeps with -fbdir (XWD format,
scripts/virtual-display.sh --screen). The picture is taken once the rectangle
has held still for a second, so that a window that is still painting is not
caught halfway; after 30 s of change it fails.
"""
import struct
import sys
import time
import zlib

XWD_HEADER = struct.Struct(">25I")
STILL_SECONDS = 1.0
LIMIT_SECONDS = 30.0
POLL_SECONDS = 0.25


class Screen:
    """The layout of the frame buffer file, from its header."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as f:
            header = f.read(XWD_HEADER.size)
        (header_size, _version, _format, _depth, self.width, self.height, _xoffset, byte_order,
         _unit, _bit_order, _pad, bits_per_pixel, self.bytes_per_line, _visual, red_mask,
         green_mask, blue_mask, _bits_per_rgb, _entries, colours, *_window) = XWD_HEADER.unpack(header)
        if bits_per_pixel != 32:
            sys.exit("screenshot: %d bits per pixel; only 32 are read" % bits_per_pixel)
        self.order = "<" if byte_order == 0 else ">"
        self.shifts = [(mask, (mask & -mask).bit_length() - 1)
                       for mask in (red_mask, green_mask, blue_mask)]
        self.start = header_size + 12 * colours

    def rows(self, x, y, width, height):
        """The rectangle's rows as the frame buffer holds them."""
        if x < 0 or y < 0 or x + width > self.width or y + height > self.height:
            sys.exit("screenshot: %dx%d+%d+%d is not inside the %dx%d screen"
                     % (width, height, x, y, self.width, self.height))
        with open(self.path, "rb") as f:
            data = f.read()
        return [data[offset:offset + 4 * width]
                for offset in (self.start + row * self.bytes_per_line + 4 * x
                               for row in range(y, y + height))]

    def rgb(self, row):
        pixels = struct.unpack("%s%dI" % (self.order, len(row) // 4), row)
        return bytes((pixel & mask) >> shift for pixel in pixels for mask, shift in self.shifts)


def png(rows, width, height):
    def chunk(kind, payload):
        return (struct.pack(">I", len(payload)) + kind + payload
                + struct.pack(">I", zlib.crc32(kind + payload)))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    screen, out = sys.argv[1], sys.argv[6]
    x, y, width, height = (int(value) for value in sys.argv[2:6])
    screen = Screen(screen)
    deadline = time.monotonic() + LIMIT_SECONDS
    rows = screen.rows(x, y, width, height)
    still_since = time.monotonic()
    while time.monotonic() - still_since < STILL_SECONDS:
        if time.monotonic() > deadline:
            sys.exit("screenshot: the picture did not hold still for %g s" % LIMIT_SECONDS)
        time.sleep(POLL_SECONDS)
        now = screen.rows(x, y, width, height)
        if now != rows:
            rows, still_since = now, time.monotonic()
    with open(out, "wb") as f:
        f.write(png([screen.rgb(row) for row in rows], width, height))


if __name__ == "__main__":
    main()
