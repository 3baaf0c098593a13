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
SIZES = {"JigSaw1": (3.0, 2.1), "JigSaw2": (3.2, 2.4), "Snowman": (2.4, 4.4), "Car": (5.6, 3.4)}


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


def snowman():
    """The snowman the first align puzzle builds: three snowballs, a scarf, a face and a hat, on a
    transparent-looking board colour (only the parts' outlines are cut from it)."""
    w, h = SIZES["Snowman"]
    p = Picture(w, h, PPU, "#FFF4E0")
    snow = lambda x, y: 0.9 + 0.1 * (y % 1.0)
    cx = w / 2
    # Bottom ball (r 1.15 at y 1.15), middle (r 0.85 at y 2.75), head (r 0.6 at y 3.75).
    for cy, r in ((1.15, 1.15), (2.75, 0.85), (3.75, 0.6)):
        p.circle(cx, cy, r, "#DDE9F5")
        p.circle(cx - r * 0.08, cy + r * 0.08, r * 0.9, "#F7FBFF", shade=snow)
        p.circle(cx - r * 0.4, cy + r * 0.4, r * 0.18, "#FFFFFF")
    for cy in (2.45, 2.75, 3.05, 0.9, 1.3):
        p.circle(cx, cy, 0.09, "#2B2B33")
    # Scarf, face, carrot nose.
    p.rect(cx - 0.55, 3.2, cx + 0.55, 3.36, "#E63946", radius=0.07)
    p.rect(cx + 0.2, 2.75, cx + 0.4, 3.3, "#E63946", radius=0.06)
    for k in range(3):
        p.rect(cx - 0.5 + k * 0.35, 3.2, cx - 0.4 + k * 0.35, 3.36, "#FFFFFF")
    p.circle(cx - 0.2, 3.88, 0.07, "#1D1D28")
    p.circle(cx + 0.2, 3.88, 0.07, "#1D1D28")
    p.polygon([(cx, 3.78), (cx + 0.45, 3.7), (cx, 3.68)], "#FF7B1C")
    for k in range(5):
        a = math.radians(-150 + k * 30)
        p.circle(cx + math.cos(a) * 0.3, 3.7 + math.sin(a) * 0.18, 0.035, "#2B2B33")
    # Arms on the middle ball.
    p.line(cx - 0.8, 2.85, cx - 1.15, 3.2, 0.06, "#8E5A34")
    p.line(cx + 0.8, 2.85, cx + 1.15, 3.2, 0.06, "#8E5A34")
    return p


def car():
    """The car the second align puzzle finishes: body, cabin with windows, two wheels."""
    w, h = SIZES["Car"]
    p = Picture(w, h, PPU, "#F0453A")
    # Body (lower 0.8 .. 2.1): a red shell with a lighter band, a door and lamps.
    p.vgradient(0, 0, w, 2.1, "#C7302A", "#FF6B5E")
    p.rect(0, 1.5, w, 1.62, "#FFFFFF")
    p.rect(2.0, 0.9, 2.05, 2.05, "#A8231D")
    p.rect(2.2, 1.7, 2.5, 1.78, "#2B2D42", radius=0.03)
    p.rect(5.25, 1.2, 5.55, 1.5, "#FFE066", radius=0.08)
    p.rect(0.05, 1.2, 0.25, 1.45, "#FF3B30", radius=0.06)
    # Cabin (2.1 .. 3.4): windows in a light frame.
    p.rect(0, 2.1, w, h, "#5BC8FF")
    p.vgradient(0, 2.1, w, h, "#F4F1EA", "#FFFFFF")
    p.rect(1.5, 2.25, 2.7, 3.2, "#5BC8FF", radius=0.12, shade=lambda x, y: 0.8 + 0.25 * (y - 2.25))
    p.rect(2.9, 2.25, 4.1, 3.2, "#5BC8FF", radius=0.12, shade=lambda x, y: 0.8 + 0.25 * (y - 2.25))
    for x in (1.75, 3.15):
        p.line(x, 2.5, x + 0.35, 3.0, 0.08, "#D8F3FF")
    # Wheels (centres at y 0.75): tyre, rim and hub.
    for cx in (1.35, 4.25):
        p.circle(cx, 0.75, 0.75, "#2B2B33")
        p.ring(cx, 0.75, 0.62, 0.05, "#3E3E4A")
        p.circle(cx, 0.75, 0.42, "#C9D1DC")
        p.circle(cx, 0.75, 0.34, "#8E9BAA")
        for k in range(5):
            a = k * 2 * math.pi / 5 + 0.3
            p.circle(cx + math.cos(a) * 0.22, 0.75 + math.sin(a) * 0.22, 0.05, "#C9D1DC")
        p.circle(cx, 0.75, 0.1, "#F4F1EA")
    return p


PICTURES = {"JigSaw1": seaside, "JigSaw2": countryside, "Snowman": snowman, "Car": car}

if __name__ == "__main__":
    parse_command_line(__doc__)
    for name, paint in PICTURES.items():
        write_bytes(f"Pictures/{name}.png", paint().png())
        print(f"Pictures/{name}.png")
