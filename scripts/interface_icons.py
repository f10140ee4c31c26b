"""The main window's pictures, drawn from simple shapes: toolbar and palette buttons (64 x 64, the program
scales them to 32 x 32), the palette's arrow and separator markers, the canvas background tile, the
window icon and one 32 x 32 picture per symbology for the symbology chooser."""

import math
import os
import struct
import zlib

SS = 4  # samples per pixel along each axis, for smooth edges


class Canvas:
    """An RGBA picture painted with shapes given in pixel coordinates; each shape is sampled SS x SS
    times per pixel and blended over what is there."""

    def __init__(self, width, height, ground=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.px = [[list(ground) for _ in range(width)] for _ in range(height)]

    def shape(self, inside, colour, box=None):
        x0, y0, x1, y1 = box if box else (0, 0, self.width, self.height)
        x0, y0 = max(0, int(math.floor(x0)) - 1), max(0, int(math.floor(y0)) - 1)
        x1, y1 = min(self.width, int(math.ceil(x1)) + 1), min(self.height, int(math.ceil(y1)) + 1)
        r, g, b = colour[:3]
        a = colour[3] if len(colour) > 3 else 255
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            hits += 1
                if hits:
                    self.blend(x, y, (r, g, b), a * hits / (SS * SS) / 255.0)

    def blend(self, x, y, rgb, alpha):
        dst = self.px[y][x]
        da = dst[3] / 255.0
        out_a = alpha + da * (1 - alpha)
        if out_a <= 0:
            return
        for k in range(3):
            dst[k] = int(round((rgb[k] * alpha + dst[k] * da * (1 - alpha)) / out_a))
        dst[3] = int(round(out_a * 255))

    def rect(self, x0, y0, x1, y1, colour, radius=0.0):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            dx = max(x0 + radius - x, 0, x - (x1 - radius))
            dy = max(y0 + radius - y, 0, y - (y1 - radius))
            return dx * dx + dy * dy <= radius * radius

        self.shape(inside, colour, (x0, y0, x1, y1))

    def circle(self, cx, cy, r, colour, inner=0.0):
        self.shape(lambda x, y: inner * inner <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour,
                   (cx - r, cy - r, cx + r, cy + r))

    def line(self, xa, ya, xb, yb, width, colour):
        dx, dy = xb - xa, yb - ya
        length2 = dx * dx + dy * dy or 1.0

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / length2))
            return (x - xa - t * dx) ** 2 + (y - ya - t * dy) ** 2 <= (width / 2.0) ** 2

        pad = width
        self.shape(inside, colour, (min(xa, xb) - pad, min(ya, yb) - pad, max(xa, xb) + pad, max(ya, yb) + pad))

    def polygon(self, points, colour):
        def inside(x, y):
            result = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    result = not result
                j = i
            return result

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.shape(inside, colour, (min(xs), min(ys), max(xs), max(ys)))

    def arc(self, cx, cy, r, start, end, width, colour):
        """A stroke along the circle from angle start to end (degrees, clockwise on screen)."""
        steps = 48
        pts = [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
                cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]
        for (xa, ya), (xb, yb) in zip(pts, pts[1:]):
            self.line(xa, ya, xb, yb, width, colour)
        return pts[-1]

    def rows(self):
        return [[tuple(p) for p in row] for row in self.px]


INK = (40, 40, 40)
WHITE = (255, 255, 255)
PAPER = (250, 250, 246)
RED = (200, 45, 45)
BLUE = (40, 95, 170)
GREEN = (40, 140, 70)
GOLD = (240, 190, 60)
BROWN = (150, 100, 50)


def tile(colour):
    c = Canvas(64, 64)
    c.rect(4, 4, 60, 60, colour, radius=10)
    return c


def page(c, x0=16, y0=8, x1=48, y1=56):
    c.polygon([(x0, y0), (x1 - 10, y0), (x1, y0 + 10), (x1, y1), (x0, y1)], PAPER)
    c.polygon([(x1 - 10, y0), (x1, y0 + 10), (x1 - 10, y0 + 10)], (200, 200, 195))


def arrow_head(c, x, y, angle, size, colour):
    a = math.radians(angle)
    tip = (x + size * math.cos(a), y + size * math.sin(a))
    left = (x + size * 0.8 * math.cos(a + 2.3), y + size * 0.8 * math.sin(a + 2.3))
    right = (x + size * 0.8 * math.cos(a - 2.3), y + size * 0.8 * math.sin(a - 2.3))
    c.polygon([tip, left, right], colour)


def icon_new():
    c = tile((90, 150, 90))
    page(c)
    c.line(32, 26, 32, 44, 4, GREEN)
    c.line(23, 35, 41, 35, 4, GREEN)
    return c


def icon_open():
    c = tile((120, 100, 80))
    c.polygon([(8, 18), (24, 18), (28, 23), (56, 23), (56, 52), (8, 52)], (235, 190, 90))
    c.polygon([(14, 30), (60, 30), (54, 52), (8, 52)], (250, 210, 120))
    return c


def icon_save():
    c = tile((70, 90, 130))
    c.rect(12, 12, 52, 52, BLUE, radius=3)
    c.rect(20, 12, 44, 28, (220, 225, 235))
    c.rect(36, 15, 41, 25, BLUE)
    c.rect(18, 36, 46, 52, PAPER)
    return c


def icon_pdf():
    c = tile((150, 60, 60))
    page(c)
    c.rect(12, 32, 46, 46, RED, radius=2)
    for x in (17, 27, 37):  # three marks standing for the letters
        c.rect(x, 35, x + 6, 43, WHITE, radius=1)
    return c


def picture(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, (180, 215, 240), radius=2)
    c.circle(x1 - 9, y0 + 9, 4, GOLD)
    c.polygon([(x0, y1), (x0 + (x1 - x0) * 0.35, y0 + (y1 - y0) * 0.4), (x0 + (x1 - x0) * 0.6, y1)], GREEN)
    c.polygon([(x0 + (x1 - x0) * 0.4, y1), (x0 + (x1 - x0) * 0.7, y0 + (y1 - y0) * 0.55), (x1, y1)],
              (60, 120, 60))


def icon_exportimage():
    c = tile((70, 120, 140))
    picture(c, 10, 12, 44, 42)
    c.line(38, 50, 54, 50, 4, WHITE)
    arrow_head(c, 54, 50, 0, 8, WHITE)
    return c


def icon_print():
    c = tile((100, 100, 110))
    c.rect(20, 8, 44, 24, PAPER)
    c.rect(8, 22, 56, 44, (60, 60, 66), radius=4)
    c.rect(18, 36, 46, 58, PAPER)
    c.line(23, 44, 41, 44, 2, INK)
    c.line(23, 50, 37, 50, 2, INK)
    c.circle(49, 29, 2.5, (120, 220, 120))
    return c


def icon_undo(mirror=False):
    c = tile((80, 110, 150))
    sign = -1 if mirror else 1
    cx = 32
    start, end = (200, 380) if not mirror else (340, 160)
    c.arc(cx, 36, 14, start, end, 5, WHITE)
    x = cx - sign * 14 * math.cos(math.radians(20))
    y = 36 - 14 * math.sin(math.radians(20))
    arrow_head(c, x - sign * 2, y + 6, 90 + sign * 20, 11, WHITE)
    return c


def icon_delete():
    c = tile((160, 70, 60))
    c.rect(18, 20, 46, 54, PAPER, radius=3)
    c.rect(14, 14, 50, 19, PAPER, radius=2)
    c.rect(27, 9, 37, 14, PAPER, radius=1)
    for x in (25, 32, 39):
        c.line(x, 26, x, 48, 3, RED)
    return c


def icon_settings():
    c = tile((90, 90, 100))
    teeth = []
    for k in range(16):
        a = math.radians(k * 22.5)
        r = 22 if k % 2 == 0 else 16
        for d in (-6, 6):
            teeth.append((32 + r * math.cos(a + math.radians(d)), 32 + r * math.sin(a + math.radians(d))))
    c.polygon(teeth, (225, 225, 230))
    c.circle(32, 32, 7, (90, 90, 100))
    return c


def icon_help():
    c = tile((60, 110, 170))
    c.circle(32, 32, 22, WHITE)
    c.circle(32, 20, 3.5, BLUE)
    c.rect(29, 27, 35, 46, BLUE, radius=1)
    return c


def icon_select():
    c = tile((60, 60, 60))
    c.polygon([(20, 10), (20, 50), (30, 41), (37, 56), (44, 53), (37, 38), (50, 38)], WHITE)
    return c


def icon_sheet():
    c = tile((70, 120, 110))
    c.rect(14, 6, 50, 58, PAPER, radius=1)
    for row in range(4):
        for col in range(2):
            c.rect(18 + col * 16, 10 + row * 12, 30 + col * 16, 19 + row * 12, (180, 200, 230), radius=1)
    return c


def icon_label():
    c = tile((150, 110, 70))
    c.rect(8, 16, 56, 48, PAPER, radius=6)
    c.line(16, 26, 44, 26, 3, INK)
    for k, x in enumerate(range(16, 48, 3)):
        if k % 3 != 2:
            c.rect(x, 32, x + (2 if k % 2 else 1), 42, INK)
    return c


def icon_database():
    c = tile((90, 80, 140))
    c.rect(14, 14, 50, 50, (200, 205, 230))
    for y in (50, 38, 26):
        c.shape(lambda x, yy, y=y: ((x - 32) / 18) ** 2 + ((yy - y) / 6) ** 2 <= 1, (200, 205, 230))
        c.shape(lambda x, yy, y=y: 0.8 <= ((x - 32) / 18) ** 2 + ((yy - y) / 6) ** 2 <= 1 and yy > y,
                (120, 125, 170))
    c.shape(lambda x, yy: ((x - 32) / 18) ** 2 + ((yy - 14) / 6) ** 2 <= 1, (235, 238, 250))
    return c


def icon_image():
    c = tile((70, 130, 150))
    picture(c, 8, 12, 56, 52)
    return c


def icon_truetype():
    c = tile((130, 90, 60))
    c.rect(14, 12, 50, 20, WHITE)
    c.rect(27, 12, 37, 54, WHITE)
    c.rect(21, 48, 43, 54, WHITE)
    return c


def finder(c, x, y, m, dark, light):
    c.rect(x, y, x + 7 * m, y + 7 * m, dark)
    c.rect(x + m, y + m, x + 6 * m, y + 6 * m, light)
    c.rect(x + 2 * m, y + 2 * m, x + 5 * m, y + 5 * m, dark)


def qr_cells(c, x0, y0, m, n, dark, light, seed):
    c.rect(x0, y0, x0 + n * m, y0 + n * m, light)
    state = seed
    for row in range(n):
        for col in range(n):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            if (state >> 16) & 1:
                c.rect(x0 + col * m, y0 + row * m, x0 + (col + 1) * m, y0 + (row + 1) * m, dark)
    for fx, fy in ((0, 0), (n - 7, 0), (0, n - 7)):
        c.rect(x0 + fx * m - (m if fx else 0), y0 + fy * m - (m if fy else 0),
               x0 + (fx + 7) * m + (0 if fx else m), y0 + (fy + 7) * m + (0 if fy else m), light)
        finder(c, x0 + fx * m, y0 + fy * m, m, dark, light)


def icon_qrcode():
    c = tile((50, 50, 60))
    qr_cells(c, 11, 11, 2, 21, INK, WHITE, 7)
    return c


def icon_table():
    c = tile((110, 90, 70))
    c.rect(10, 12, 54, 52, PAPER, radius=2)
    for x in (10, 25, 40, 54):
        c.line(x, 12, x, 52, 2.5, INK)
    for y in (12, 25, 38, 52):
        c.line(10, y, 54, y, 2.5, INK)
    return c


def arrow_marker():
    c = Canvas(18, 18)
    c.polygon([(3, 2), (16, 9), (3, 16)], (253, 222, 131))
    return c


def separator_marker():
    c = Canvas(128, 6)
    for x in range(128):
        fade = min(1.0, x / 24.0, (127 - x) / 24.0)
        for y in range(6):
            c.px[y][x] = [253, 222, 131, int(255 * fade * (0.55 if y in (0, 5) else 1.0))]
    return c


def background_tile():
    """The canvas ground around the sheet: a quiet teal with a faint diagonal weave."""
    c = Canvas(32, 32)
    for y in range(32):
        for x in range(32):
            shade = 6 if ((x + y) // 4) % 2 else 0
            c.px[y][x] = [13 + shade, 110 + shade, 138 + shade, 255]
    return c


def window_icon():
    c = Canvas(32, 32)
    c.rect(1, 1, 31, 31, (20, 40, 90), radius=5)
    for x0, x1 in ((7, 9), (10, 11), (13, 16), (17, 18), (20, 21), (22, 25)):
        c.rect(x0, 7, x1, 25, WHITE)
    return c


def write_ico(path, canvas):
    """A one-picture ICO: 32-bit BGRA bitmap rows bottom-up and an all-clear AND mask."""
    w, h = canvas.width, canvas.height
    pixels = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(canvas.rows()) for p in row)
    mask = b"\x00" * (((w + 31) // 32) * 4 * h)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = header + pixels + mask
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, 1))
        out.write(struct.pack("<BBBBHHII", w, h, 0, 0, 1, 32, len(image), 6 + 16))
        out.write(image)


# Symbology pictures, named as the symbology chooser names its entries.
LINEAR = ["Code39", "Code39Extended", "Code93", "UPC-A", "UPC-E", "EAN13", "EAN8", "Bookland", "Code128",
          "GS1128", "Codabar", "Interleaved2of5", "Code25", "Code11", "MSIPlessey"]


def linear_symbol(name):
    c = Canvas(32, 32, (255, 255, 255, 255))
    seed = zlib.crc32(name.encode())
    x = 3
    dark = True
    while x < 29:
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        width = 1 + (seed >> 16) % 3
        if dark:
            c.rect(x, 4, min(29, x + width), 24, INK)
        x += width
        dark = not dark
    c.rect(3, 26, 29, 28, (150, 150, 150))  # the human-readable line
    return c


def symbol_qr():
    c = Canvas(32, 32, (255, 255, 255, 255))
    qr_cells(c, 0.5, 0.5, 31 / 21.0, 21, INK, WHITE, 3)
    return c


def symbol_datamatrix():
    c = Canvas(32, 32, (255, 255, 255, 255))
    m = 2
    seed = 11
    for row in range(1, 15):
        for col in range(1, 15):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            if (seed >> 16) & 1:
                c.rect(1 + col * m, 1 + row * m, 1 + (col + 1) * m, 1 + (row + 1) * m, INK)
    c.rect(1, 1, 3, 31, INK)
    c.rect(1, 29, 31, 31, INK)
    for k in range(0, 16, 2):
        c.rect(1 + k * m, 1, 1 + (k + 1) * m, 3, INK)
        c.rect(29, 1 + (k + 1) * m, 31, 1 + (k + 2) * m, INK)
    return c


def symbol_pdf417():
    c = Canvas(32, 32, (255, 255, 255, 255))
    seed = 5
    for row in range(7):
        y0 = 3 + row * 4
        c.rect(1, y0, 4, y0 + 3, INK)
        c.rect(29, y0, 31, y0 + 3, INK)
        x = 6
        dark = True
        while x < 27:
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            w = 1 + (seed >> 16) % 2
            if dark:
                c.rect(x, y0, min(27, x + w), y0 + 3, INK)
            x += w
            dark = not dark
    return c


def symbol_aztec():
    c = Canvas(32, 32, (255, 255, 255, 255))
    seed = 9
    for row in range(15):
        for col in range(15):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            if (seed >> 16) & 1:
                c.rect(1 + col * 2, 1 + row * 2, 3 + col * 2, 3 + row * 2, INK)
    for k, colour in enumerate((INK, WHITE, INK, WHITE, INK, WHITE)):
        r = 6 - k
        c.rect(16 - r * 2 + 1, 16 - r * 2 + 1, 16 + r * 2 - 1, 16 + r * 2 - 1, colour)
    c.rect(15, 15, 17, 17, INK)
    return c


BUTTONS = {
    "new": icon_new, "open": icon_open, "save": icon_save, "pdf": icon_pdf, "exportimage": icon_exportimage,
    "print": icon_print, "undo": icon_undo, "redo": lambda: icon_undo(mirror=True), "delete": icon_delete,
    "settings": icon_settings, "help": icon_help, "select": icon_select, "sheet": icon_sheet,
    "label": icon_label, "database": icon_database, "image": icon_image, "truetype": icon_truetype,
    "qrcode": icon_qrcode, "table": icon_table,
}


def write_all(write_png):
    def save(name, canvas):
        write_png(os.path.join("image", name + ".png"), canvas.width, canvas.height, canvas.rows())

    for name, draw in BUTTONS.items():
        save(name, draw())
    save("arrow1", arrow_marker())
    save("separator", separator_marker())
    save("transparent", background_tile())
    for name in LINEAR:
        save(name, linear_symbol(name))
    save("QRCode", symbol_qr())
    save("DataMatrix", symbol_datamatrix())
    save("PDF417", symbol_pdf417())
    save("AZTEC", symbol_aztec())
    write_ico(os.path.join("image", "qor.ico"), window_icon())
