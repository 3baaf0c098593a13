"""A small painter for the pictures printed on puzzle pieces: flat shapes with soft (anti-aliased)
edges, gradients and a few strokes, written as PNG. Pure Python, so every machine paints the same
pixels: shapes are signed distance functions, each pixel takes the coverage of a one-pixel ramp
across the edge, and only a shape's own bounding box is visited.

Coordinates are in picture units: (0, 0) is the lower left, x to the right, y up, and the picture
is `width` x `height` units; `ppu` pixels make a unit. Colours are "#RRGGBB" or "#RRGGBBAA".
"""
import math
import struct
import zlib


def rgba(colour):
    c = colour.lstrip("#")
    r, g, b = int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16)
    a = int(c[6:8], 16) if len(c) == 8 else 255
    return r / 255.0, g / 255.0, b / 255.0, a / 255.0


def mix(a, b, t):
    """The colour a fraction t of the way from a to b (both "#RRGGBB")."""
    ca, cb = rgba(a), rgba(b)
    return "#" + "".join(f"{round((x + (y - x) * t) * 255):02X}" for x, y in zip(ca[:3], cb[:3]))


class Picture:
    def __init__(self, width, height, ppu, background="#FFFFFF"):
        self.w, self.h, self.ppu = width, height, ppu
        self.pw, self.ph = int(round(width * ppu)), int(round(height * ppu))
        r, g, b, _ = rgba(background)
        n = self.pw * self.ph
        self.r, self.g, self.b = [r] * n, [g] * n, [b] * n

    # ---- the one drawing loop: coverage from a distance function over a box --------------------
    def _paint(self, box, dist, colour, shade=None):
        """Blends `colour` where dist(x, y) < 0 (units); `shade(x, y)` may return a colour
        multiplier in 0..2 for gradients and soft shading."""
        cr, cg, cb, ca = rgba(colour)
        x0, y0, x1, y1 = box
        px = 1.0 / self.ppu
        i0 = max(0, int(math.floor(x0 * self.ppu)) - 1)
        i1 = min(self.pw, int(math.ceil(x1 * self.ppu)) + 1)
        j0 = max(0, int(math.floor((self.h - y1) * self.ppu)) - 1)
        j1 = min(self.ph, int(math.ceil((self.h - y0) * self.ppu)) + 1)
        R, G, B = self.r, self.g, self.b
        for j in range(j0, j1):
            y = self.h - (j + 0.5) * px
            row = j * self.pw
            for i in range(i0, i1):
                x = (i + 0.5) * px
                d = dist(x, y)
                cov = 0.5 - d / px
                if cov <= 0:
                    continue
                a = ca * (cov if cov < 1 else 1.0)
                k = row + i
                if shade is None:
                    R[k] += (cr - R[k]) * a
                    G[k] += (cg - G[k]) * a
                    B[k] += (cb - B[k]) * a
                else:
                    s = shade(x, y)
                    R[k] += (min(1.0, cr * s) - R[k]) * a
                    G[k] += (min(1.0, cg * s) - G[k]) * a
                    B[k] += (min(1.0, cb * s) - B[k]) * a

    # ---- shapes ----------------------------------------------------------------------------------
    def rect(self, x0, y0, x1, y1, colour, radius=0.0, shade=None):
        cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

        def d(x, y):
            qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
            out = math.hypot(max(qx, 0.0), max(qy, 0.0))
            return out + min(max(qx, qy), 0.0) - radius
        self._paint((x0, y0, x1, y1), d, colour, shade)

    def vgradient(self, x0, y0, x1, y1, bottom, top):
        """A rectangle shading from `bottom` to `top`, drawn as thin bands."""
        rows = max(1, int((y1 - y0) * self.ppu))
        for k in range(rows):
            ya, yb = y0 + (y1 - y0) * k / rows, y0 + (y1 - y0) * (k + 1) / rows
            self.rect(x0, ya, x1, yb + 0.5 / self.ppu, mix(bottom, top, (k + 0.5) / rows))

    def circle(self, cx, cy, r, colour, shade=None):
        self._paint((cx - r, cy - r, cx + r, cy + r), lambda x, y: math.hypot(x - cx, y - cy) - r, colour, shade)

    def ellipse(self, cx, cy, rx, ry, colour, shade=None):
        k = min(rx, ry)

        def d(x, y):
            # Distance in the stretched space, scaled back: exact enough for soft edges.
            return (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k
        self._paint((cx - rx, cy - ry, cx + rx, cy + ry), d, colour, shade)

    def ring(self, cx, cy, r, width, colour):
        self._paint((cx - r - width, cy - r - width, cx + r + width, cy + r + width),
                    lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2, colour)

    def line(self, ax, ay, bx, by, width, colour):
        """A stroke with round ends."""
        r = width / 2
        dx, dy = bx - ax, by - ay
        ll = dx * dx + dy * dy or 1e-12

        def d(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
            return math.hypot(x - ax - dx * t, y - ay - dy * t) - r
        self._paint((min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r), d, colour)

    def polygon(self, points, colour, shade=None):
        """A filled polygon (any winding, may be concave)."""
        n = len(points)
        xs, ys = [p[0] for p in points], [p[1] for p in points]

        def d(x, y):
            best = 1e9
            inside = False
            for k in range(n):
                ax, ay = points[k]
                bx, by = points[(k + 1) % n]
                ex, ey = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey or 1e-12)))
                dd = math.hypot(x - ax - ex * t, y - ay - ey * t)
                if dd < best:
                    best = dd
                if (ay > y) != (by > y) and x < ax + (y - ay) * ex / (ey or 1e-12):
                    inside = not inside
            return -best if inside else best
        self._paint((min(xs), min(ys), max(xs), max(ys)), d, colour, shade)

    def hill(self, x0, x1, base, height_at, colour, shade=None):
        """Ground from `base` up to the curve y = height_at(x)."""
        top = max(height_at(x0 + (x1 - x0) * k / 64) for k in range(65))
        self._paint((x0, base, x1, top), lambda x, y: max(y - height_at(x), base - y, x0 - x, x - x1), colour, shade)

    def star(self, cx, cy, r, colour, points=5, inner=0.45, turn=90):
        pts = []
        for k in range(points * 2):
            a = math.radians(turn + 180.0 * k / points)
            rr = r if k % 2 == 0 else r * inner
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.polygon(pts, colour)

    # ---- output ----------------------------------------------------------------------------------
    def png(self):
        """The picture as PNG bytes (8-bit RGB, rows top first)."""
        raw = bytearray()
        for j in range(self.ph):
            raw.append(0)
            row = j * self.pw
            for i in range(self.pw):
                k = row + i
                raw += bytes((round(self.r[k] * 255), round(self.g[k] * 255), round(self.b[k] * 255)))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        head = struct.pack(">IIBBBBB", self.pw, self.ph, 8, 2, 0, 0, 0)
        return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + \
            chunk(b"IEND", b"")
