#!/usr/bin/env python3
"""Writes the band-puzzle mini-game templates (assets/MiniGames/<Kind><N>.json).

Every puzzle stands on a board facing the camera (the camera looks down -x, so z runs across the
screen and y up it). Its bands are rubber straps (capsules tagged "Horizontal" or "Vertical", the
way the knife cuts them) laid over what they hold: the strokes of a number, the cells of a block,
the arms of a mark, the wires of a bomb or a lamp, the straps of a box. The groups a player must
tell apart stand well apart, so a stroke through one never reaches another.

Kinds: Math (two numbers, one the answer to the sum on the HUD), Tetris (a wall with a gap and two
blocks, one that fits), TicTacToe (a game in progress and two marks, one that wins the row), Bomb
(coloured wires on a bomb; the HUD names the colour to cut), FindObject (three boxes shuffled after
the candy goes into one), Lights (wires from a battery to bulbs among frayed ones).

Run from anywhere; the JSON it writes is committed, and a regeneration must leave it unchanged
(the content test checks). `--out DIR` writes elsewhere.
"""
import math

from generator_common import CUT_LAYER, mat, mesh, node, parse_command_line, renderer, write_json

BAND_R = 0.14          # strap radius
FRONT = 0.35           # straps stand this far in front of the board
BOARD_X = -0.4
BOARD_Y = 5.6          # board centre; the knife rests on it between straps

M = {
    "board": mat("PuzzleBoard", "#F4EEDF", 20, 0.1),
    "frame": mat("PuzzleFrame", "#5B4A8B", 30, 0.2),
    "tile": mat("PuzzleTile", "#FFFFFF", 30, 0.2),
    "tileAlt": mat("PuzzleTileAlt", "#FFE9B0", 30, 0.2),
    "tileRim": mat("PuzzleTileRim", "#FFC21F", 60, 0.4),
    "unlit": mat("UnlitStroke", "#E9E2D3", 10, 0.05),
    "ink": mat("GridInk", "#2B2D42", 10, 0.05),
    "x": mat("MarkX", "#E63946", 60, 0.4),
    "o": mat("MarkO", "#2F7DF6", 60, 0.4),
    "wall": mat("BlockWall", "#7D8BB0", 40, 0.25),
    "gap": mat("BlockGap", "#D9CFBD", 10, 0.05),
    "block": mat("BlockCell", "#FF9F1C", 50, 0.3),
    "tick": mat("BoardTick", "#3CCB5A", 60, 0.4, emission="#0C3A16"),
    "cross": mat("BoardCross", "#E63946", 60, 0.4, emission="#3A0C0C"),
    "bomb": mat("BombShell", "#22232E", 120, 0.9),
    "bombCap": mat("BombCap", "#8E9BAA", 100, 0.8),
    "bombLight": mat("BombLight", "#FF3B30", 80, 0.6, emission="#7A0A05"),
    "timer": mat("BombTimer", "#3A3D4A", 90, 0.6),
    "clip": mat("WireClip", "#C9D1DC", 100, 0.8),
    "digit": mat("TimerDigit", "#FF5A4E", 10, 0.1, emission="#FF2A1A"),
    "fuse": mat("BombFuse", "#C8A97E", 10, 0.05),
    "spark": mat("Spark", "#FFE066", 10, 0.1, emission="#FFB000"),
    "blast": mat("Blast", "#FF7B1C", 10, 0.1, emission="#FF3B00"),
    "battery": mat("Battery", "#2B2D42", 60, 0.5),
    "batteryTop": mat("BatteryTop", "#FFC21F", 90, 0.8),
    "bulbOff": mat("BulbGlassOff", "#D2E4F7A6", 120, 1.0, transparent=True),
    "bulbBase": mat("BulbBase", "#B8C0CC", 100, 0.8),
    "glow": mat("BulbGlow", "#FFF3B0", 10, 0.1, emission="#FFD84A"),
    "filament": mat("Filament", "#5A4A3A", 30, 0.3),
    "bulbNeck": mat("BulbNeck", "#E8EEF5", 100, 0.8),
    "batteryLabel": mat("BatteryLabel", "#3D8BFF", 60, 0.4),
    "fault": mat("WireFrayed", "#6B4A2B", 10, 0.05),
    "copper": mat("Copper", "#E08A3C", 90, 0.7),
    "box": mat("GiftBox", "#FF8A1E", 30, 0.25),
    "boxLid": mat("GiftBoxLid", "#E0701A", 30, 0.25),
    "ribbon": mat("GiftRibbon", "#FFE066", 60, 0.4),
    "candy": mat("Candy", "#FF6FB5", 110, 0.9),
    "candyStripe": mat("CandyStripe", "#FFFFFF", 110, 0.9),
    "candyWrap": mat("CandyWrap", "#FFB3D9", 90, 0.7),
}
WIRE = {"Green": "BandGreen", "Red": "BandRed", "Blue": "BandBlue", "Yellow": "BandGold"}
WIRE_COLOURS = ["Green", "Red", "Blue", "Yellow"]


# ---- Pieces ----------------------------------------------------------------------------------------
def deco(name, primitive, material, position, rotation=None, scale=None, active=None, **shape):
    """Something to look at: no collider, so the knife passes through it to the board."""
    return node(name, position, rotation, scale, [mesh(primitive, **shape), renderer(material)], active=active)


def strap(name, y, z, length, material, horizontal, tag=None, x=FRONT):
    """A rubber strap across (horizontal: along z) or up (along y) the board. A horizontal strap
    is cut by an up-or-down stroke, so it is tagged "Horizontal"; an upright one "Vertical"."""
    tag = tag or ("Horizontal" if horizontal else "Vertical")
    height = length + 2 * BAND_R
    comps = [mesh("Capsule", radius=BAND_R, height=height, segments=20), renderer(material),
             {"type": "CapsuleCollider", "radius": BAND_R, "height": round(height, 4), "direction": 1}]
    rot = (90, 0, 0) if horizontal else None
    return node(name, (x, y, z), rot, None, comps, tag=tag, layer=CUT_LAYER)


def board(height=8.0, width=7.4, y=BOARD_Y):
    """The board the puzzle hangs on; the knife's blade rests on it."""
    return node("Board", (BOARD_X, y, 0), None, None,
                [mesh("RoundedBox", size=(0.4, height, width), bevel=0.12), renderer(M["board"]),
                 {"type": "BoxCollider", "size": [0.4, height, width]}], layer=CUT_LAYER,
                children=[deco("Frame", "RoundedBox", M["frame"], (-0.05, 0, 0), size=(0.35, height + 0.4, width + 0.4),
                               bevel=0.17)])


def tile(name, y, z, h, w, material, bevel=0.1):
    """A bevelled tile on the board, like a piece of a wooden game."""
    return deco(name, "RoundedBox", material, (-0.05, y, z), size=(0.3, h, w), bevel=bevel)


def anim_state(name, tracks, length=None, loop=False):
    s = {"name": name, "tracks": tracks}
    if length is not None:
        s["length"] = length
    if loop:
        s["loop"] = True
    return s


def animator(states, enabled=False):
    a = {"type": "Animator", "controller": {"defaultState": states[0]["name"], "states": states}}
    if not enabled:
        a["enabled"] = False
    return a


def root(name, game_type, manager, children, comment):
    r = node(name, components=[{"type": "BandManger", "currentGameType": game_type, "ballObject": False}, manager],
             children=children)
    r["comment"] = comment + " Generated by tools/content/gen_minigames.py."
    return r


def texts(prompt, solution, wrong):
    return {"miniGameText": prompt, "miniGameSolutionText": solution, "miniGameWrongText": wrong}


def verdict_boards():
    """A tick shown on a win and a cross on a loss, above the puzzle."""
    tick = node("SolutionBoard", (0.2, 9.0, 0), None, None, active=False, children=[
        deco("Short", "Capsule", M["tick"], (0.3, -0.15, -0.35), (45, 0, 0), radius=0.16, height=0.9),
        deco("Long", "Capsule", M["tick"], (0.3, 0.15, 0.25), (-40, 0, 0), radius=0.16, height=1.5)])
    cross = node("WrongBoard", (0.2, 9.0, 0), None, None, active=False, children=[
        deco("A", "Capsule", M["cross"], (0.3, 0, 0), (45, 0, 0), radius=0.16, height=1.5),
        deco("B", "Capsule", M["cross"], (0.3, 0, 0), (-45, 0, 0), radius=0.16, height=1.5)])
    return tick, cross


# ---- Math: numbers drawn as straps on seven strokes -----------------------------------------------
SEGMENTS = {  # a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle
    0: "abcdef", 1: "bc", 2: "abged", 3: "abgcd", 4: "fgbc", 5: "afgcd", 6: "afgedc", 7: "abc", 8: "abcdefg",
    9: "abcdfg"}


def number(name, digit, z, material, cy=5.4, w=1.7, h=3.4):
    top, mid, bot = cy + h / 2, cy, cy - h / 2
    left, right = z - w / 2, z + w / 2
    where = {"a": (top, z, True), "g": (mid, z, True), "d": (bot, z, True),
             "f": ((top + mid) / 2, left, False), "b": ((top + mid) / 2, right, False),
             "e": ((mid + bot) / 2, left, False), "c": ((mid + bot) / 2, right, False)}
    # The first child is the tile (the manager counts bands from the second on): a card in a golden
    # rim on which every stroke's place shows faintly, like an unlit display, so the straps read
    # as a number.
    looks = [tile("Card", cy, z, h + 1.0, w + 1.0, M["tile"], bevel=0.14),
             deco("Rim", "RoundedBox", M["tileRim"], (-0.12, cy, z), size=(0.3, h + 1.3, w + 1.3), bevel=0.14)]
    for k, (y, sz, horiz) in enumerate(where[c] for c in "abcdefg"):
        size = (0.1, 0.2, w) if horiz else (0.1, h / 2, 0.2)
        looks.append(deco(f"Slot{k + 1}", "RoundedBox", M["unlit"], (0.14, y, sz), size=size, bevel=0.04,
                          bevelSegments=1))
    children = [node("Body", (0, 0, 0), children=looks)]
    for k, s in enumerate(SEGMENTS[digit]):
        y, sz, horiz = where[s]
        children.append(strap(f"Stroke{k + 1}", y, sz, w if horiz else h / 2, material, horiz))
    return node(name, (0, 0, 0), children=children)


def math_level(name, sum_text, answer, wrong, answer_left, material, comment):
    za, zw = (-2.0, 2.0) if answer_left else (2.0, -2.0)
    tick, cross = verdict_boards()
    manager = {"type": "NumberManager", **texts(f"CUT THE ANSWER: {sum_text}", f"{sum_text} = {answer}", "WRONG ANSWER"),
               "Solution": f"{name}/Answer", "WrongNumber": f"{name}/Other",
               "solutionBoard": f"{name}/SolutionBoard", "wrongBoard": f"{name}/WrongBoard"}
    return root(name, "Math", manager, [board(), number("Answer", answer, za, material),
                                        number("Other", wrong, zw, material), tick, cross], comment)


# ---- Tetris: a wall with a gap, and two blocks made of strapped cells ------------------------------
CELL = 0.9


def block(name, cells, z0, y0, material, colour):
    """Cells (column, row) from the block's lower left; each cell is a cube with a strap across."""
    children = []
    for i, (c, r) in enumerate(cells):
        z, y = z0 + c * CELL, y0 + r * CELL
        children.append(deco(f"Cell{i + 1}", "RoundedBox", colour, (0.05, y, z), size=(0.5, CELL * 0.92, CELL * 0.92),
                             bevel=0.12))
    for i, (c, r) in enumerate(cells):
        z, y = z0 + c * CELL, y0 + r * CELL
        children.append(strap(f"Strap{i + 1}", y, z, CELL * 0.7, material, True))
    return node(name, (0, 0, 0), children=children)


def wall(gap, columns=7, rows=2, y0=7.6):
    """Rows of grey cells across the top with `gap` (column, row) cells missing: the shape to fill.
    Row 0 is the top row, so a gap is written upside down to the blocks (whose row 0 is their
    bottom): a block fits when its shape, seen on the board, is the gap's."""
    z0 = -(columns - 1) * CELL / 2
    cells = []
    for r in range(rows):
        for c in range(columns):
            if (c, r) in gap:
                continue
            cells.append(deco(f"Wall{r}{c}", "RoundedBox", M["wall"], (0.05, y0 - r * CELL, z0 + c * CELL),
                              size=(0.5, CELL * 0.95, CELL * 0.95), bevel=0.1))
    # The gap to fill, marked faintly where its cells belong.
    for c, r in sorted(gap):
        cells.append(deco(f"Gap{r}{c}", "RoundedBox", M["gap"], (-0.1, y0 - r * CELL, z0 + c * CELL),
                          size=(0.2, CELL * 0.9, CELL * 0.9), bevel=0.06, bevelSegments=1))
    return node("Wall", (0, 0, 0), children=cells)


def tetris_level(name, prompt_key, gap, fit, other, fit_left, comment):
    zf, zo = (-2.3, 1.4) if fit_left else (1.4, -2.3)
    manager = {"type": "TetrisManager", **texts(prompt_key, "PERFECT FIT!", "THAT BLOCK DOES NOT FIT"),
               "SolutionBlock": f"{name}/Fits", "WrongBlock": f"{name}/DoesNotFit"}
    return root(name, "Tetris", manager, [board(), wall(gap),
                                          block("Fits", fit, zf, 2.6, "BandPurple", M["block"]),
                                          block("DoesNotFit", other, zo, 2.6, "BandPurple", M["block"])], comment)


# ---- Tic-tac-toe: a game in progress, two strapped marks in open cells -----------------------------
GRID = 1.7
GRID_Y = 6.2


def cell_at(c, r):
    return GRID_Y + (1 - r) * GRID, (c - 1) * GRID


def grid():
    lines = []
    for i in (-0.5, 0.5):
        lines.append(deco(f"Row{i:+.0f}", "RoundedBox", M["ink"], (0.0, GRID_Y + i * GRID, 0), size=(0.2, 0.16, 3 * GRID),
                          bevel=0.07))
        lines.append(deco(f"Col{i:+.0f}", "RoundedBox", M["ink"], (0.0, GRID_Y, i * GRID), size=(0.2, 3 * GRID, 0.16),
                          bevel=0.07))
    return lines


def drawn_mark(kind, c, r, i):
    y, z = cell_at(c, r)
    if kind == "O":
        return deco(f"O{i}", "Torus", M["o"], (0.15, y, z), (0, 0, 90), radius=0.5, thickness=0.16, segments=40,
                    sides=10)
    return node(f"X{i}", (0.15, y, z), children=[
        deco("A", "Capsule", M["x"], (0, 0, 0), (45, 0, 0), radius=0.1, height=1.2),
        deco("B", "Capsule", M["x"], (0, 0, 0), (-45, 0, 0), radius=0.1, height=1.2)])


def strapped_mark(name, c, r, material):
    """An X made of two straps across each other. Both give way to an up-or-down stroke, and one
    stroke through the middle may take both; the front one is a touch nearer the camera."""
    y, z = cell_at(c, r)
    return node(name, (0, 0, 0), children=[
        tile("Tile", y, z, GRID * 0.9, GRID * 0.9, M["tileAlt"]),
        node("Down", (FRONT + 0.05, y, z), (45, 0, 0), None, strap("S", 0, 0, 0.95, material, False)["components"],
             tag="Horizontal", layer=CUT_LAYER),
        node("Up", (FRONT, y, z), (-45, 0, 0), None, strap("S", 0, 0, 0.95, material, False)["components"],
             tag="Horizontal", layer=CUT_LAYER)])


def tictactoe_level(name, prompt_key, marks, win_cell, other_cell, comment):
    children = [board()] + grid()
    # The open and played cells are tiles of the game board; the two strapped moves bring their own.
    for c in range(3):
        for r in range(3):
            if (c, r) not in (win_cell, other_cell):
                y, z = cell_at(c, r)
                children.append(tile(f"Cell{c}{r}", y, z, GRID * 0.9, GRID * 0.9, M["tile"]))
    for i, (kind, c, r) in enumerate(marks):
        children.append(drawn_mark(kind, c, r, i + 1))
    children += [strapped_mark("WinningMove", *win_cell, "BandRed"), strapped_mark("OtherMove", *other_cell, "BandRed")]
    manager = {"type": "TicTacToeManager", **texts(prompt_key, "THREE IN A ROW!", "NO ROW THERE"),
               "Solution": f"{name}/WinningMove", "Wrong": f"{name}/OtherMove"}
    return root(name, "TicTacToe", manager, children, comment)


# ---- Bomb: coloured wires hanging from the bomb ----------------------------------------------------
WIRE_TOP = 4.6


def lead(name, a, b):
    """A thin white lead from (y, z) point `a` to `b`: the wire's way up into the bomb."""
    dy, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dy, dz)
    angle = math.degrees(math.atan2(dz, dy))
    return deco(name, "Capsule", "BandWhite", (0.1, (a[0] + b[0]) / 2, (a[1] + b[1]) / 2), (angle, 0, 0),
                radius=0.06, height=length + 0.12)


def timer_digits(text, h=0.3, w=0.16):
    """Lit strokes of a digital clock face (plain boxes: each is a dozen triangles)."""
    out, z = [], -(len(text) - 1) * (w + 0.08) / 2
    for k, ch in enumerate(text):
        if ch == ":":
            for dy in (-0.06, 0.06):
                out.append(deco(f"Dot{k}{'ab'[dy > 0]}", "Box", M["digit"], (0, dy, z), size=(0.04, 0.035, 0.035)))
        else:
            spots = {"a": (h / 2, 0, True), "g": (0, 0, True), "d": (-h / 2, 0, True),
                     "f": (h / 4, -w / 2, False), "b": (h / 4, w / 2, False),
                     "e": (-h / 4, -w / 2, False), "c": (-h / 4, w / 2, False)}
            for seg in SEGMENTS[int(ch)]:
                y, dz, horiz = spots[seg]
                size = (0.04, 0.03, w) if horiz else (0.04, h / 2, 0.03)
                out.append(deco(f"Digit{k}{seg}", "Box", M["digit"], (0, y, z + dz), size=size))
        z += w + 0.08
    return out


def bomb_level(name, wires, colour, comment):
    """`wires` are colours left to right; those of `colour` defuse it, any other sets it off.
    Wires hang at staggered heights so no stroke across one reaches its neighbour."""
    n = len(wires)
    spacing = 6.4 / (n - 1) if n > 1 else 0
    z0 = -3.2 if n > 1 else 0
    bomb = node("Bomb", (0.1, 8.1, 0), children=[
        deco("Shell", "Sphere", M["bomb"], (0, 0, 0), radius=1.15),
        deco("Cap", "Cylinder", M["bombCap"], (0, 1.1, 0), radius=0.35, height=0.35),
        deco("Fuse", "Capsule", M["fuse"], (0, 1.55, 0.25), (-30, 0, 0), radius=0.07, height=0.8),
        deco("Light", "Sphere", M["bombLight"], (1.1, 0.1, 0), radius=0.18),
        # A steel band round its middle with rivets, a timer on the front and a lit fuse.
        deco("Band", "Torus", M["bombCap"], (0, 0, 0), radius=1.13, thickness=0.2, segments=48, sides=8),
        *[deco(f"Rivet{k + 1}", "Sphere", M["bombCap"], (1.13 * math.cos(math.radians(a)), 0,
                                                          1.13 * math.sin(math.radians(a))), radius=0.07,
               segments=10, sides=6) for k, a in enumerate((-60, -30, 30, 60))],
        deco("Timer", "RoundedBox", M["timer"], (1.02, -0.5, 0), size=(0.3, 0.5, 1.0), bevel=0.1),
        node("Display", (1.19, -0.5, 0), children=timer_digits("0:05")),
        deco("FuseSpark", "Sphere", M["spark"], (0, 1.9, 0.45), radius=0.13, segments=12, sides=8)])
    blast = node("Blast", (0.6, 8.1, 0), None, 0.01, [mesh("Sphere", radius=1.0), renderer(M["blast"], False),
                 animator([anim_state("Boom", [
                     # It booms and is gone before the game-over card comes (a second after
                     # the loss), whose own blast then stands behind the card.
                     {"property": "localScale", "ease": "easeOut", "keys": [[0, [0.01, 0.01, 0.01]], [0.35, [4, 4, 4]],
                                                                          [0.85, [0.01, 0.01, 0.01]]]}])])])
    children = [board(), bomb, blast]
    solution, wrong, seff, weff = [], [], [], []
    for i, c in enumerate(wires):
        z = z0 + i * spacing
        # Below the knife's resting place (y 5.2), so the knife starts clear of every wire.
        top = WIRE_TOP
        length = 1.6 + (i % 2) * 0.6
        y = top - length / 2
        wname = f"Wire{i + 1}{c}"
        children.append(lead(f"Lead{i + 1}", (top, z), (7.1, z * 0.3)))
        children.append(strap(wname, y, z, length, WIRE[c], False))
        # Metal clips where the wire meets its lead and the board.
        for end, cy in (("Top", top + 0.1), ("Foot", top - length - 0.1)):
            children.append(deco(f"Clip{i + 1}{end}", "RoundedBox", M["clip"], (FRONT - 0.05, cy, z),
                                 size=(0.3, 0.26, 0.42), bevel=0.07, bevelSegments=1))
        # A spark that runs up the cut wire's lead and goes out.
        spark = node(f"Spark{i + 1}", (0.5, y, z), None, 0.01, [mesh("Sphere", radius=0.25), renderer(M["spark"], False),
                     animator([anim_state("Run", [
                         {"property": "localPosition", "keys": [[0, [0.5, y, z]], [0.5, [0.5, 7.1, z * 0.3]]]},
                         {"property": "localScale", "keys": [[0, [1, 1, 1]], [0.45, [1, 1, 1]], [0.5, [0.01, 0.01, 0.01]]]}])])])
        children.append(spark)
        (solution if c == colour else wrong).append(f"{name}/{wname}")
        (seff if c == colour else weff).append(f"{name}/Spark{i + 1}")
    manager = {"type": "BombDiffuseManager", **texts("", "BOMB DEFUSED!", "BOOM! WRONG WIRE"),
               "solutionBands": solution, "wrongBands": wrong, "solutionEffect": seff, "wrongEffect": weff,
               "wireColor": colour, "failAnim": f"{name}/Blast", "hintText": f"CUT THE {colour.upper()} WIRE"}
    return root(name, "BombDiffuse", manager, children, comment)


# ---- Find the object: three strapped boxes shuffled after the candy goes in ------------------------
BOX_Z = [-2.5, 0.0, 2.5]
BOX_Y = 4.2


def candy():
    """A wrapped sweet: a striped ball with its wrapper twisted into a bow at each side."""
    parts = [deco("Ball", "Sphere", M["candy"], (0, 0, 0), radius=0.45),
             deco("Stripe", "Torus", M["candyStripe"], (0, 0, 0), (0, 0, 90), radius=0.42, thickness=0.1)]
    for side, z in (("Left", -1), ("Right", 1)):
        parts.append(deco(f"Twist{side}", "Cylinder", M["candy"], (0, 0, z * 0.5), (90, 0, 0), radius=0.09,
                          height=0.16, segments=12))
        parts.append(deco(f"Wrap{side}", "Sphere", M["candyWrap"], (0, 0, z * 0.78), None, (0.35, 1.0, 0.7),
                          radius=0.36, segments=16, sides=10))
    return parts


def box(name, z, has_candy):
    """A box with a hinged lid; opening tips the lid back and shows what it holds."""
    children = [strap("StrapAcross", 0.2, 0, 1.9, "BandBlue", True, x=0.95),
                strap("StrapUp", 0.0, 0, 1.4, "BandBlue", False, x=0.95),
                deco("Body", "RoundedBox", M["box"], (0, 0, 0), size=(1.6, 1.6, 1.6), bevel=0.12),
                # A paper band down the front under the straps, and a bow on the lid that opens with it.
                deco("Ribbon", "RoundedBox", M["ribbon"], (0.02, 0, 0), size=(1.62, 1.6, 0.36), bevel=0.05),
                node("Lid", (0, 0.9, 0), children=[
                    deco("Top", "RoundedBox", M["boxLid"], (0, 0, 0), size=(1.8, 0.3, 1.8), bevel=0.1),
                    deco("RibbonTop", "RoundedBox", M["ribbon"], (0, 0.01, 0), size=(1.82, 0.3, 0.38), bevel=0.06),
                    deco("BowLeft", "Sphere", M["ribbon"], (0.2, 0.3, -0.28), (0, 0, 0), (0.5, 0.7, 1.0), radius=0.3,
                         segments=16, sides=10),
                    deco("BowRight", "Sphere", M["ribbon"], (0.2, 0.3, 0.28), (0, 0, 0), (0.5, 0.7, 1.0), radius=0.3,
                         segments=16, sides=10),
                    deco("Knot", "Sphere", M["ribbon"], (0.25, 0.3, 0), radius=0.13, segments=12, sides=8)])]
    if has_candy:
        children.append(node("Candy", (0.2, 0.5, 0), None, None, active=False, children=candy()))
    tracks = [{"path": "Lid", "property": "localRotation", "ease": "easeOut", "keys": [[0, [0, 0, 0]], [0.5, [0, 0, 70]]]},
              {"path": "Lid", "property": "localPosition", "ease": "easeOut", "keys": [[0, [0, 0.9, 0]], [0.5, [-0.6, 1.5, 0]]]}]
    if has_candy:
        tracks.append({"path": "Candy", "property": "active", "keys": [[0, False], [0.2, True]]})
        tracks.append({"path": "Candy", "property": "localPosition", "ease": "easeOut",
                       "keys": [[0.2, [0.2, 0.5, 0]], [0.7, [0.6, 1.9, 0]]]})
    return node(name, (0, BOX_Y, z), None, None, [animator([anim_state("Open", tracks)])], children)


def shuffle(moves, candy_box):
    """The intro: the candy drops into its box, then pairs of boxes swap places. `moves` are pairs
    of slots; each swap takes 0.5 s, one box passing over, the other under."""
    t0 = 1.2
    slots = {"SolutionBox": candy_box, "Box1": (candy_box + 1) % 3, "Box2": (candy_box + 2) % 3}
    keys = {b: [[0, [0, BOX_Y, BOX_Z[s]]]] for b, s in slots.items()}
    t = t0
    for a, b in moves:
        for bx, s in list(slots.items()):
            if s not in (a, b):
                continue
            other = b if s == a else a
            lift = 1.2 if s == a else -1.2
            keys[bx].append([t, [0, BOX_Y, BOX_Z[s]]])
            keys[bx].append([t + 0.25, [0.8 if lift > 0 else -0.8, BOX_Y + lift, (BOX_Z[s] + BOX_Z[other]) / 2]])
            keys[bx].append([t + 0.5, [0, BOX_Y, BOX_Z[other]]])
        for bx in slots:
            if slots[bx] == a:
                slots[bx] = b
            elif slots[bx] == b:
                slots[bx] = a
        t += 0.6
    tracks = [{"path": bx, "property": "localPosition", "ease": "ease", "keys": k} for bx, k in keys.items()]
    # The candy shown dropping in above the box that gets it, before the shuffle.
    tracks.append({"path": "ShowCandy", "property": "active", "keys": [[0, True], [1.1, False]]})
    tracks.append({"path": "ShowCandy", "property": "localPosition", "ease": "easeIn",
                   "keys": [[0, [0.6, 8.0, BOX_Z[candy_box]]], [1.0, [0.6, BOX_Y + 0.9, BOX_Z[candy_box]]]]})
    return anim_state("Shuffle", tracks, length=round(t + 0.2, 2)), slots


def findobject_level(name, candy_box, moves, comment):
    state, _ = shuffle(moves, candy_box)
    boxes = node("Boxes", (0, 0, 0), None, None, [animator([state])], [
        box("SolutionBox", BOX_Z[candy_box], True),
        box("Box1", BOX_Z[(candy_box + 1) % 3], False),
        box("Box2", BOX_Z[(candy_box + 2) % 3], False),
        node("ShowCandy", (0.6, 8.0, BOX_Z[candy_box]), None, None, active=False, children=candy())])
    manager = {"type": "FindObjectManager", **texts("FIND THE CANDY", "YOU FOUND IT!", "EMPTY BOX"),
               "SolutionBox": f"{name}/Boxes/SolutionBox", "Box1": f"{name}/Boxes/Box1", "Box2": f"{name}/Boxes/Box2",
               "anim": f"{name}/Boxes"}
    return root(name, "FindObject", manager, [board(), boxes], comment)


# ---- Lights: wires from a battery to bulbs, frayed ones among them ---------------------------------
def bulb(name, y, z):
    glow_track = [{"path": "Glass", "property": "colour", "component": "MeshRenderer",
                   "keys": [[0, "#D2E4F7A6"], [0.25, "#FFE27AFF"]]},
                  {"path": "Glow", "property": "active", "keys": [[0, False], [0.1, True]]},
                  {"path": "Glow", "property": "localScale", "ease": "easeOut",
                   "keys": [[0.1, [0.6, 0.6, 0.6]], [0.35, [1.25, 1.25, 1.25]], [0.6, [1, 1, 1]]]}]
    return node(name, (0.2, y, z), None, None, [animator([anim_state("On", glow_track)])], [
        deco("Glass", "Sphere", M["bulbOff"], (0, 0, 0), radius=0.5),
        deco("Neck", "Cylinder", M["bulbNeck"], (0, -0.42, 0), radius=0.24, height=0.2, segments=24),
        deco("Base", "Cylinder", M["bulbBase"], (0, -0.6, 0), radius=0.26, height=0.4, segments=24),
        # The screw thread and the contact under it.
        *[deco(f"Thread{k + 1}", "Torus", M["bulbBase"], (0, -0.5 - k * 0.11, 0), radius=0.26, thickness=0.07,
               segments=24, sides=6) for k in range(3)],
        deco("Contact", "Cylinder", M["battery"], (0, -0.83, 0), radius=0.12, height=0.08, segments=16),
        # The filament on its two posts, seen through the glass.
        deco("Filament", "Torus", M["filament"], (0.28, 0.02, 0), (0, 0, 90), radius=0.12, thickness=0.04,
             segments=20, sides=6),
        deco("PostLeft", "Cylinder", M["filament"], (0.28, -0.18, -0.1), radius=0.02, height=0.3, segments=6),
        deco("PostRight", "Cylinder", M["filament"], (0.28, -0.18, 0.1), radius=0.02, height=0.3, segments=6),
        deco("Glow", "Sphere", M["glow"], (0, 0, 0), active=False, radius=0.72)])


def lights_level(name, prompt_key, layout, comment):
    """`layout` lists (kind, z) left to right: "wire" feeds the bulb above it, "fault" is frayed."""
    children = [board(),
                node("Battery", (0.1, 2.2, 0), children=[
                    deco("Cell", "RoundedBox", M["battery"], (0, 0, 0), size=(0.6, 0.9, 6.6), bevel=0.2),
                    # A copper-top end, a label band and the signs of its poles.
                    deco("Cap", "RoundedBox", M["batteryTop"], (0.02, 0, 2.6), size=(0.62, 0.92, 1.4), bevel=0.2),
                    deco("Label", "RoundedBox", M["batteryLabel"], (0.05, 0, -0.4), size=(0.56, 0.6, 3.4), bevel=0.1),
                    deco("Top", "RoundedBox", M["bulbBase"], (0, 0, 3.4), size=(0.4, 0.5, 0.3), bevel=0.08),
                    deco("PlusA", "Box", M["battery"], (0.34, 0, 2.6), size=(0.04, 0.08, 0.36)),
                    deco("PlusB", "Box", M["battery"], (0.34, 0, 2.6), size=(0.04, 0.36, 0.08)),
                    deco("Minus", "Box", M["batteryTop"], (0.34, 0, -2.75), size=(0.04, 0.08, 0.36))])]
    bulbs, wires, faults = [], [], []
    for i, (kind, z) in enumerate(layout):
        if kind == "wire":
            k = len(wires) + 1
            # Low enough that a lit bulb shows under the level-complete banner.
            children.append(bulb(f"Bulb{k}", 7.1, z))
            children.append(strap(f"Wire{k}", 4.9, z, 2.8, "BandOrange", False))
            bulbs.append(f"{name}/Bulb{k}")
            wires.append(f"{name}/Wire{k}")
        else:
            k = len(faults) + 1
            # Low, below the knife's resting place (y 5.2): the knife starts clear of it.
            children.append(strap(f"Frayed{k}", 3.7, z, 1.6, M["fault"], False))
            children.append(deco(f"Tear{k}", "Sphere", M["spark"], (FRONT + 0.05, 3.7, z), radius=0.17))
            # Bare copper strands sticking out where it is torn.
            for a, (dy, dz) in enumerate(((0.12, 0.2), (-0.1, 0.22), (0.05, -0.24))):
                children.append(deco(f"Strand{k}{a + 1}", "Capsule", M["copper"], (FRONT + 0.1, 3.7 + dy, z + dz),
                                     (math.degrees(math.atan2(dz, dy)), 0, 0), radius=0.035, height=0.3,
                                     segments=8, sides=3))
            faults.append(f"{name}/Frayed{k}")
    spark = node("FaultSpark", (0.8, 5.0, 0), None, None, active=False, children=[
        deco(f"Flash{i}", "Capsule", M["spark"], (0, 0, 0), (i * 45, 0, 0), radius=0.08, height=1.8) for i in range(4)])
    children.append(spark)
    manager = {"type": "LightsManager", **texts(prompt_key, "LIGHTS ON!", "SHORT CIRCUIT!"),
               "bulbs": bulbs, "wireBands": wires, "faultBands": faults, "faultParticle": f"{name}/FaultSpark"}
    return root(name, "Lights", manager, children, comment)


# ---- The templates ---------------------------------------------------------------------------------
LEVELS = {
    "Math1": lambda n: math_level(n, "2 + 5", 7, 4, True, "BandBlue", "Math: 2 + 5, a 7 against a 4."),
    "Math2": lambda n: math_level(n, "9 - 6", 3, 5, False, "BandRed", "Math: 9 - 6, a 3 against a 5."),
    "Tetris1": lambda n: tetris_level(n, "FILL THE GAP", {(3, 0), (4, 0), (3, 1)},
                                      [(0, 0), (0, 1), (1, 1)], [(0, 0), (1, 0), (0, 1), (1, 1)], True,
                                      "Tetris: an L-shaped gap, an L against a square."),
    "Tetris2": lambda n: tetris_level(n, "FILL THE GAP", {(2, 1), (3, 1), (4, 1), (3, 0)},
                                      [(0, 0), (1, 0), (2, 0), (1, 1)], [(0, 0), (0, 1), (0, 2)], False,
                                      "Tetris: a T-shaped gap, a T against a bar."),
    "TicTacToe1": lambda n: tictactoe_level(n, "WIN FOR X", [("X", 0, 0), ("X", 1, 0), ("O", 1, 1),
                                                                          ("O", 0, 2)], (2, 0), (2, 2),
                                            "Tic-tac-toe: two X on the top row."),
    "TicTacToe2": lambda n: tictactoe_level(n, "WIN FOR X", [("X", 0, 0), ("X", 1, 1), ("O", 2, 0),
                                                                          ("O", 1, 0), ("O", 0, 1)], (2, 2), (0, 2),
                                            "Tic-tac-toe: two X on the diagonal."),
    "Bomb1": lambda n: bomb_level(n, ["Red", "Green", "Blue"], "Green", "Bomb: three wires, cut the green one."),
    "Bomb2": lambda n: bomb_level(n, ["Blue", "Red", "Yellow", "Red"], "Red", "Bomb: four wires, cut both red ones."),
    "Bomb3": lambda n: bomb_level(n, ["Yellow", "Green", "Blue", "Yellow"], "Yellow",
                                  "Bomb: four wires, cut both yellow ones."),
    "Bomb4": lambda n: bomb_level(n, ["Green", "Blue", "Red"], "Blue", "Bomb: three wires, cut the blue one."),
    "FindObject1": lambda n: findobject_level(n, 0, [(0, 1), (1, 2)], "Find the candy: two swaps."),
    "FindObject2": lambda n: findobject_level(n, 2, [(1, 2), (0, 1), (0, 2), (1, 2)], "Find the candy: four swaps."),
    "Lights1": lambda n: lights_level(n, "LIGHT THE BULBS", [("wire", -2.4), ("fault", 0.0), ("wire", 2.4)],
                                      "Lights: two wires, one frayed band between them."),
    "Lights2": lambda n: lights_level(n, "LIGHT THE BULBS", [("wire", -3.0), ("fault", -1.5), ("wire", 0.0),
                                                             ("fault", 1.5), ("wire", 3.0)],
                                      "Lights: three wires, two frayed bands."),
    # The third of each kind puts what must not be cut where a stroke that does not look reaches first.
    "Math3": lambda n: math_level(n, "3 + 3", 6, 9, False, "BandGreen", "Math: 3 + 3, a 6 against a 9."),
    "Tetris3": lambda n: tetris_level(n, "FILL THE GAP", {(2, 0), (3, 0), (3, 1), (4, 1)},
                                      [(0, 1), (1, 1), (1, 0), (2, 0)], [(0, 0), (1, 0), (2, 0), (2, 1)], False,
                                      "Tetris: a Z-shaped gap, a Z against an L."),
    "TicTacToe3": lambda n: tictactoe_level(n, "WIN FOR X", [("X", 2, 0), ("X", 2, 1), ("O", 1, 0), ("O", 1, 1),
                                                                          ("O", 0, 0)], (2, 2), (0, 2),
                                            "Tic-tac-toe: two X down the right column."),
    "FindObject3": lambda n: findobject_level(n, 1, [(1, 2), (0, 1), (0, 2), (0, 1), (1, 2)],
                                              "Find the candy: five swaps, and it ends on the right."),
    "Lights3": lambda n: lights_level(n, "LIGHT THE BULBS", [("fault", -3.0), ("wire", -1.8), ("fault", -0.6),
                                                             ("wire", 0.6), ("fault", 1.8), ("wire", 3.0)],
                                      "Lights: three wires, a frayed band left of each."),
}

# The order a player meets them in: one of each kind first, the easier set-up of each.
ORDER = ["Math1", "Lights1", "Bomb1", "TicTacToe1", "Tetris1", "FindObject1", "Math2", "Bomb2", "Lights2",
         "TicTacToe2", "Tetris2", "Bomb3", "FindObject2", "Bomb4", "Math3", "Lights3", "TicTacToe3", "Tetris3",
         "FindObject3"]

if __name__ == "__main__":
    parse_command_line(__doc__)
    assert sorted(ORDER) == sorted(LEVELS), "every template has its place in the order"
    for name in ORDER:
        write_json(f"MiniGames/{name}.json", LEVELS[name](name))
        print(f"MiniGames/{name}")
