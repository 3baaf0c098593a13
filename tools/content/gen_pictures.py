#!/usr/bin/env python3
"""Paints the pictures printed on puzzle pieces (assets/Pictures/*.png): each jigsaw's whole
picture, which its pieces share (each piece maps its own part of it), and the pictures the align
parts are cut from. Sizes are in the puzzle's own units (the pieces' metres), so a picture and
the pieces that show it agree on where everything is; PUZZLES in gen_knife_puzzles.py reads them.

Run from anywhere; the PNGs it writes are committed, and a regeneration must leave their pixels
unchanged (the content test checks). `--out DIR` writes elsewhere.
"""
import math

from generator_common import parse_command_line, write_bytes
from picture_painter import Picture, mix

PPU = 120  # pixels per unit: a piece of 1.5 units is about as many pixels as it covers on a phone

# Whole-picture sizes in units (width, height); the puzzles are laid out to match.
SIZES = {"JigSaw1": (3.0, 2.1), "JigSaw2": (3.2, 2.4), "JigSaw3": (3.2, 2.0), "Snowman": (7.1, 3.2), "Car": (5.2, 2.8)}


def cloud(p, x, y, s):
    for dx, dy, r in ((-0.22, 0, 0.14), (0, 0.06, 0.19), (0.22, 0, 0.14), (0.05, -0.05, 0.15)):
        p.circle(x + dx * s, y + dy * s, r * s, "#FFFFFF")


def seaside():
    """Sky, sun and gulls over the sea, a sailing boat, and a beach with a starfish: one band of
    interest in each of the three strips the pieces make."""
    w, h = SIZES["JigSaw1"]
    p = Picture(w, h, PPU, "#8FD3FF")
    p.vgradient(0, 1.05, w, h, "#BDE8FF", "#4FB2F5")
    p.circle(2.45, 1.72, 0.36, "#FFE58A")
    p.circle(2.45, 1.72, 0.27, "#FFC21F")
    cloud(p, 0.65, 1.78, 1.2)
    cloud(p, 1.95, 1.9, 0.7)
    for x, y in ((0.9, 1.35), (1.12, 1.5)):
        p.line(x - 0.09, y + 0.04, x, y, 0.025, "#2B2D42")
        p.line(x, y, x + 0.09, y + 0.04, 0.025, "#2B2D42")
    # The sea, darker further out, with white wave crests.
    p.vgradient(0, 0.45, w, 1.08, "#1E8FD6", "#2F7DF6")
    for k in range(5):
        y = 0.62 + k * 0.1
        for i in range(7):
            x = 0.2 + i * 0.45 + (k % 2) * 0.22
            p.line(x - 0.09, y, x + 0.09, y, 0.025, "#BFE6FF")
    # The boat: a red hull and two sails.
    p.polygon([(1.05, 0.92), (1.95, 0.92), (1.8, 0.74), (1.2, 0.74)], "#E63946")
    p.rect(1.05, 0.88, 1.95, 0.92, "#FFFFFF")
    p.rect(1.47, 0.92, 1.52, 1.62, "#6B4A2B")
    p.polygon([(1.54, 0.98), (1.54, 1.6), (1.9, 0.98)], "#FFF4E0")
    p.polygon([(1.45, 1.02), (1.45, 1.5), (1.15, 1.02)], "#FFC21F")
    # The beach with a starfish and a shell.
    p.hill(0, w, 0, lambda x: 0.42 + 0.06 * math.sin(x * 2.3 + 0.4), "#FFD98A")
    for i in range(9):
        p.circle(0.2 + i * 0.33, 0.12 + 0.08 * (i % 3), 0.02, "#E8B860")
    p.star(0.7, 0.22, 0.15, "#FF6F59", inner=0.45)
    p.circle(0.7, 0.22, 0.03, "#FFB3A7")
    p.ellipse(2.3, 0.2, 0.14, 0.1, "#FF9CC2")
    for a in (-0.6, -0.2, 0.2, 0.6):
        p.line(2.3, 0.12, 2.3 + math.sin(a) * 0.12, 0.12 + math.cos(a) * 0.16, 0.015, "#E0709A")
    return p


def countryside():
    """Sky and sun, a house with a red roof and a tree on a green hill, and a field of flowers: the
    four pieces each hold something to recognise."""
    w, h = SIZES["JigSaw2"]
    p = Picture(w, h, PPU, "#8FD3FF")
    p.vgradient(0, 1.0, w, h, "#CFEFFF", "#5AB8F5")
    for k in range(12):
        a = k * math.pi / 6
        p.line(2.5 + math.cos(a) * 0.4, 1.85 + math.sin(a) * 0.4, 2.5 + math.cos(a) * 0.55,
               1.85 + math.sin(a) * 0.55, 0.05, "#FFD23A")
    p.circle(2.5, 1.85, 0.33, "#FFC21F")
    p.circle(2.42, 1.9, 0.04, "#7A4A00")
    p.circle(2.58, 1.9, 0.04, "#7A4A00")
    for k in range(7):
        a = math.radians(-150 + k * 20)
        p.circle(2.5 + math.cos(a) * 0.13, 1.84 + math.sin(a) * 0.1, 0.022, "#7A4A00")
    p.circle(2.36, 1.8, 0.05, "#FF9A3C")
    p.circle(2.64, 1.8, 0.05, "#FF9A3C")
    cloud(p, 0.7, 2.0, 1.1)
    cloud(p, 1.55, 1.75, 0.7)
    # Hills, the far one paler.
    p.hill(0, w, 0, lambda x: 1.15 + 0.18 * math.sin(x * 1.6 + 2.0), "#7FD67A")
    p.hill(0, w, 0, lambda x: 0.95 + 0.25 * math.sin(x * 1.1 + 0.3), "#3CCB5A",
           shade=lambda x, y: 0.85 + 0.2 * y)
    # The house.
    hx, hy = 0.85, 1.05
    p.rect(hx - 0.38, hy - 0.05, hx + 0.38, hy + 0.5, "#FFF4E0")
    p.polygon([(hx - 0.48, hy + 0.48), (hx, hy + 0.85), (hx + 0.48, hy + 0.48)], "#E63946")
    p.rect(hx + 0.18, hy + 0.6, hx + 0.28, hy + 0.85, "#8E5A34")
    p.rect(hx - 0.09, hy - 0.05, hx + 0.09, hy + 0.26, "#8E5A34", radius=0.04)
    for dx in (-0.25, 0.25):
        p.rect(hx + dx - 0.08, hy + 0.22, hx + dx + 0.08, hy + 0.36, "#5BC8FF")
        p.rect(hx + dx - 0.005, hy + 0.22, hx + dx + 0.005, hy + 0.36, "#FFFFFF")
    # A tree beside it.
    p.rect(1.82, 0.85, 1.92, 1.25, "#8E5A34")
    for dx, dy, r in ((0, 0.35, 0.28), (-0.18, 0.22, 0.2), (0.18, 0.22, 0.2)):
        p.circle(1.87 + dx, 1.1 + dy, r, "#2E9E45")
    for dx, dy in ((-0.1, 0.4), (0.12, 0.3), (0.0, 0.2)):
        p.circle(1.87 + dx, 1.1 + dy, 0.04, "#F2384A")
    # A field with a path and flowers.
    p.polygon([(1.3, 0), (1.9, 0), (1.5, 0.8), (1.4, 0.8)], "#E8C98A")
    colours = ["#FF6FB5", "#FFFFFF", "#FFC21F", "#9B5CF0"]
    for i in range(16):
        x = 0.15 + (i * 0.41) % 3.0
        y = 0.12 + (i * 0.23) % 0.6
        if 1.25 < x < 1.95:
            continue
        c = colours[i % 4]
        for k in range(5):
            a = k * 2 * math.pi / 5
            p.circle(x + math.cos(a) * 0.05, y + math.sin(a) * 0.05, 0.04, c)
        p.circle(x, y, 0.03, "#FFE066")
    return p


# The align puzzles' parts are cut-outs, each printing its own panel of one picture sheet: where
# each panel lies on the sheet (x, y, width, height in units), for gen_knife_puzzles.py to map.
PANELS = {
    "Snowman": {"Bottom": (0.0, 0.0, 3.2, 3.2), "Middle": (3.2, 0.0, 2.3, 2.3), "Head": (5.5, 0.0, 1.6, 1.6)},
    "Car": {"Body": (0.0, 0.0, 5.2, 1.3), "Cabin": (0.0, 1.3, 2.8, 1.2), "Wheel": (2.8, 1.3, 1.5, 1.5)},
}


def snowball(p, x, y, r):
    """A ball of snow: blue shade at the rim, a soft light towards the upper left."""
    p.circle(x, y, r, "#CFE0F2")
    p.circle(x - r * 0.06, y + r * 0.06, r * 0.93, "#F7FBFF",
             shade=lambda px, py: 0.93 + 0.07 * max(0.0, 1 - math.hypot(px - x + r * 0.35, py - y - r * 0.35) / r))
    p.circle(x - r * 0.42, y + r * 0.42, r * 0.14, "#FFFFFF")
    for k in range(7):
        a = k * 0.9 + 0.4
        p.circle(x + math.cos(a) * r * 0.6, y + math.sin(a) * r * 0.55, r * 0.03, "#DCE8F5")


def snowman():
    """The snowman's three balls for the first align puzzle: a bottom with buttons, a middle with
    buttons and the ends of a scarf, a head with a face (the carrot nose is modelled)."""
    w, h = SIZES["Snowman"]
    p = Picture(w, h, PPU, "#F7FBFF")
    panels = PANELS["Snowman"]
    x, y, pw, _ = panels["Bottom"]
    cx, cy, r = x + pw / 2, y + pw / 2, pw / 2
    snowball(p, cx, cy, r)
    for dy in (0.35, -0.35):
        p.circle(cx, cy + dy, 0.13, "#2B2B33")
        p.circle(cx - 0.03, cy + dy + 0.03, 0.04, "#6E7384")
    x, y, pw, _ = panels["Middle"]
    cx, cy, r = x + pw / 2, y + pw / 2, pw / 2
    snowball(p, cx, cy, r)
    p.rect(cx - 0.75, cy + 0.62, cx + 0.75, cy + 0.9, "#E63946", radius=0.12)
    for k in range(4):
        p.rect(cx - 0.6 + k * 0.38, cy + 0.62, cx - 0.48 + k * 0.38, cy + 0.9, "#FFFFFF")
    p.rect(cx + 0.25, cy - 0.05, cx + 0.55, cy + 0.75, "#E63946", radius=0.1)
    for k in range(3):
        p.rect(cx + 0.25 + k * 0.1, cy - 0.12, cx + 0.3 + k * 0.1, cy, "#E63946")
    for dy in (0.25, -0.15, -0.55):
        p.circle(cx - 0.1, cy + dy, 0.11, "#2B2B33")
    x, y, pw, _ = panels["Head"]
    cx, cy, r = x + pw / 2, y + pw / 2, pw / 2
    snowball(p, cx, cy, r)
    for dz in (-0.26, 0.26):
        p.circle(cx + dz, cy + 0.22, 0.09, "#1D1D28")
        p.circle(cx + dz - 0.025, cy + 0.245, 0.03, "#FFFFFF")
    for k in range(5):
        a = math.radians(-145 + k * 27.5)
        p.circle(cx + math.cos(a) * 0.38, cy - 0.05 + math.sin(a) * 0.25, 0.045, "#2B2B33")
    p.circle(cx - 0.45, cy - 0.1, 0.1, "#FFC2CC")
    p.circle(cx + 0.45, cy - 0.1, 0.1, "#FFC2CC")
    return p


def wheel(p, cx, cy, r):
    p.circle(cx, cy, r, "#2B2B33")
    for k in range(16):
        a = k * 2 * math.pi / 16
        p.line(cx + math.cos(a) * r * 0.86, cy + math.sin(a) * r * 0.86, cx + math.cos(a) * r * 0.97,
               cy + math.sin(a) * r * 0.97, 0.05, "#44444F")
    p.circle(cx, cy, r * 0.58, "#C9D1DC")
    p.circle(cx, cy, r * 0.46, "#8E9BAA")
    for k in range(5):
        a = k * 2 * math.pi / 5 + 0.3
        p.line(cx, cy, cx + math.cos(a) * r * 0.46, cy + math.sin(a) * r * 0.46, 0.12, "#C9D1DC")
    p.circle(cx, cy, r * 0.15, "#F4F1EA")


def car():
    """The car of the second align puzzle: its body with a door, lamps and a stripe, its cabin
    with two windows, and a wheel."""
    w, h = SIZES["Car"]
    p = Picture(w, h, PPU, "#F0453A")
    x, y, pw, ph = PANELS["Car"]["Body"]
    p.vgradient(x, y, x + pw, y + ph, "#C7302A", "#FF6B5E")
    p.rect(x, y + 0.78, x + pw, y + 0.9, "#FFFFFF")
    p.rect(x + 2.55, y + 0.15, x + 2.6, y + 1.3, "#A8231D")
    p.rect(x + 2.7, y + 0.98, x + 3.0, y + 1.06, "#2B2D42", radius=0.03)
    p.rect(x + pw - 0.35, y + 0.45, x + pw - 0.02, y + 0.75, "#FFE066", radius=0.1)
    p.rect(x + 0.02, y + 0.45, x + 0.25, y + 0.72, "#FF3B30", radius=0.08)
    x, y, pw, ph = PANELS["Car"]["Cabin"]
    p.vgradient(x, y, x + pw, y + ph, "#E0453C", "#FF7468")
    glass = lambda px, py: 0.8 + 0.25 * (py - y)
    p.rect(x + 0.5, y + 0.12, x + 1.32, y + 0.98, "#5BC8FF", radius=0.12, shade=glass)
    p.rect(x + 1.48, y + 0.12, x + 2.3, y + 0.98, "#5BC8FF", radius=0.12, shade=glass)
    for wx in (x + 0.65, x + 1.63):
        p.line(wx, y + 0.35, wx + 0.3, y + 0.8, 0.07, "#D8F3FF")
    x, y, pw, ph = PANELS["Car"]["Wheel"]
    p.rect(x, y, x + pw, y + ph, "#2B2B33")
    wheel(p, x + pw / 2, y + ph / 2, pw / 2)
    return p


def flag():
    """A flag of four upright stripes, one a piece, with a sun across the two middle ones and the
    cloth's folds shaded over all of them, so each stripe still shows where it goes."""
    w, h = SIZES["JigSaw3"]
    p = Picture(w, h, PPU, "#FFFFFF")
    for i, colour in enumerate(("#2F7DF6", "#FFF4E0", "#FFC21F", "#F2384A")):
        p.rect(i * 0.8, 0, (i + 1) * 0.8, h, colour)
    p.star(1.6, 1.0, 0.46, "#FF8A3D", inner=0.55)
    p.circle(1.6, 1.0, 0.3, "#FFE58A")
    p.circle(1.6, 1.0, 0.22, "#FFC21F")
    # Folds: soft darker and lighter bands running down the cloth.
    for k in range(8):
        x = 0.2 + k * 0.4
        p.line(x, 0, x + 0.05, h, 0.06, "#00000014")
    return p


PICTURES = {"JigSaw1": seaside, "JigSaw2": countryside, "JigSaw3": flag, "Snowman": snowman, "Car": car}

if __name__ == "__main__":
    parse_command_line(__doc__)
    for name, paint in PICTURES.items():
        write_bytes(f"Pictures/{name}.png", paint().png())
        print(f"Pictures/{name}.png")
