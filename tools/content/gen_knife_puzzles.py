#!/usr/bin/env python3
"""Writes the knife puzzles among the mini-game templates (assets/MiniGames/):

  HairCuttingN   a head whose hair strands are bands: cut every strand
  BalloonPopN    balloons on strings: pop them all
  BalloonCutN    balloons nested inside each other: pop them one layer at a time
  AlignN         parts held by straps beside a faint outline; free only the parts that fit it
  JigSawN        picture pieces held by straps; free them in the order the arrow shows
  CutTheRopeN    a sweet hanging on ropes of band links over a bucket: cut it down into the bucket

and their shared effect MiniGames/fx/LayerPop. The knife looks down -x at the y/z plane: the
flat puzzles stand on a board facing it, their straps and parts in front of the board. Run from
anywhere; the JSON it writes is committed, and a regeneration must leave it unchanged (the content
test checks). `--out DIR` writes elsewhere.
"""
import math

from gen_pictures import PANELS as PICTURE_PANELS, SIZES as PICTURE_SIZES
from generator_common import CUT_LAYER, box_collider, burst, capsule_collider, mat, mesh, mesh_collider, node, \
    parse_command_line, renderer, sphere_collider, standing_board, write_json

RIG_X = 6.5           # the knife rig's depth (Cutting/Cutter)
BOARD_X = -0.6        # the face of the board the flat puzzles stand on
STRAP = 0.22          # width of a strap band

M = {
    "board": mat("PuzzleBoard", "#FFF4E0", 10, 0.05),
    "boardEdge": mat("PuzzleBoardEdge", "#E8A86B", 20, 0.1),
    "ghost": mat("PartOutline", "#7A6A9966", 10, 0.0, transparent=True),
    "skin": mat("Skin", "#FFD2B0", 20, 0.1),
    "eye": mat("Eye", "#1D1D28", 120, 0.9),
    "cheek": mat("Cheek", "#FF9CA8", 10, 0.05),
    "mouth": mat("Mouth", "#C2414F", 30, 0.2),
    "hairBrown": mat("HairBrown", "#7B4A2A", 30, 0.2),
    "hairPink": mat("HairPink", "#FF6FB5", 40, 0.3),
    "beard": mat("BeardGrey", "#D9D4CC", 20, 0.1),
    "string": mat("BalloonString", "#F4F1EA", 10, 0.05),
    "snow": mat("Snow", "#F7FBFF", 20, 0.15),
    "carrot": mat("Carrot", "#FF7B1C", 30, 0.2),
    "coal": mat("Coal", "#2B2B33", 10, 0.05),
    "decoy": mat("DecoyBlock", "#8E9BAA", 40, 0.3),
    "carBody": mat("CarBody", "#F0453A", 80, 0.6),
    "carCabin": mat("CarCabin", "#5BC8FF", 100, 0.8),
    "tyre": mat("Tyre", "#2B2B33", 20, 0.1),
    "sausage": mat("Sausage", "#C96B3C", 40, 0.3),
    "arrow": mat("TurnArrow", "#FFC21F", 90, 0.8, emission="#3A2A00"),
    "frame": mat("PictureFrame", "#B5773F", 30, 0.2),
    "beam": mat("RopeBeam", "#8E5A34", 20, 0.1),
    "sweet": mat("Sweet", "#FF5FA8", 110, 0.9),
    "sweetStripe": mat("SweetStripe", "#FFFFFF", 60, 0.4),
    "bucket": mat("Bucket", "#3D8BFF", 80, 0.6),
    "bucketRim": mat("BucketRim", "#2A5FC0", 60, 0.4),
    "bucketFront": mat("BucketFront", "#3D8BFFB0", 80, 0.6, transparent=True),
    "ramp": mat("Ramp", "#FFC21F", 40, 0.3),
}
BALLOON_COLOURS = ["#FF4B6E", "#3D8BFF", "#FFD23A", "#3CCB5A", "#9B5CF0", "#FF8A1E", "#1EC8C0", "#FF6FB5"]


# The flat puzzles' cut-outs stand in the y/z plane facing the knife: an extrusion is drawn in its
# own xy plane facing -z, so turning it -90 degrees about y puts its x along z (across the screen)
# and its front towards the camera.
FACING = (0, -90, 0)


def picture_material(name, picture, alpha=None):
    m = mat(name, "#FFFFFF" + (alpha or ""), 30, 0.15, texture=f"Pictures/{picture}.png")
    if alpha:
        m["transparent"] = True
    return m


def balloon_mat(i, alpha=""):
    m = mat(f"Balloon{i}", BALLOON_COLOURS[i % len(BALLOON_COLOURS)] + alpha, 120, 0.9)
    if alpha:
        m["transparent"] = True
    return m


def shape(name, primitive, material, position, rotation=None, scale=None, collider=None, tag=None, **dims):
    comps = [mesh(primitive, **dims), renderer(material)]
    layer = None
    if collider is not None:
        comps.append(collider)
        layer = CUT_LAYER
    return node(name, position, rotation, scale, comps, tag=tag, layer=layer)


def strap(name, tag, position, length, material="BandRed"):
    """A flat band: "Vertical" runs up and down (cut by a sideways stroke), "Horizontal" runs
    across (cut by an up-or-down stroke)."""
    size = (0.12, length, STRAP) if tag == "Vertical" else (0.12, STRAP, length)
    return shape(name, "Box", material, position, collider=box_collider(size), tag=tag, size=size)


def board(width=8.6, height=10.4, cy=6.0):
    return standing_board(BOARD_X, M["board"], M["boardEdge"], width, height, cy)


def knife_start(y, z):
    return node("KnifeStart", (RIG_X, y, z))


def move_into_place(start, target, length=0.6):
    return {"type": "Animator", "enabled": False, "controller": {"states": [{"name": "Place", "length": length,
            "tracks": [{"property": "localPosition", "ease": "OutBack", "keys": [[0, list(start)], [length, list(target)]]}]}]}}


def bob(at, amount=0.3, period=1.6):
    """Floats up and down about `at`."""
    up = [at[0], round(at[1] + amount, 4), at[2]]
    return {"type": "Animator", "controller": {"states": [{"name": "Bob", "loop": True, "length": round(period, 4),
            "tracks": [{"property": "localPosition", "ease": "ease",
                        "keys": [[0, list(at)], [round(period / 2, 4), up], [round(period, 4), list(at)]]}]}]}}


def root(name, comment, components, children):
    r = node(name, components=components, children=children)
    r["comment"] = comment + " Generated by tools/content/gen_knife_puzzles.py."
    return r


# ---- Hair cutting --------------------------------------------------------------------------------
def face(cy, r):
    return [shape("Head", "Sphere", M["skin"], (0, cy, 0), collider=sphere_collider(r), radius=r),
            shape("EyeLeft", "Sphere", M["eye"], (r * 0.86, cy + 0.35, -0.7), radius=0.22),
            shape("EyeRight", "Sphere", M["eye"], (r * 0.86, cy + 0.35, 0.7), radius=0.22),
            shape("CheekLeft", "Sphere", M["cheek"], (r * 0.8, cy - 0.45, -1.25), scale=(0.4, 1, 1), radius=0.3),
            shape("CheekRight", "Sphere", M["cheek"], (r * 0.8, cy - 0.45, 1.25), scale=(0.4, 1, 1), radius=0.3),
            shape("Mouth", "Torus", M["mouth"], (r * 0.9, cy - 0.6, 0), (0, 0, 90), (1, 1, 0.6), radius=0.45,
                  thickness=0.1, segments=32)]


def hair_strand(i, tag, position, length, material):
    size = (0.2, length, 0.2) if tag == "Vertical" else (0.2, 0.2, length)
    return shape(f"Strand{i:02d}", "Box", material, position, collider=box_collider(size), tag=tag, size=size)


def hair_cutting_1():
    cy, r = 5.2, 2.2
    strands = []
    # A mop standing up from the crown and locks hanging beside the ears.
    for i, z in enumerate([-1.5, -0.9, -0.3, 0.3, 0.9, 1.5]):
        top = cy + r * (1 - 0.12 * abs(z))
        strands.append(hair_strand(len(strands) + 1, "Vertical", (1.0, top + 0.9, z), 2.2, M["hairBrown"]))
    for z in (-2.6, 2.6):
        strands.append(hair_strand(len(strands) + 1, "Vertical", (0.9, cy - 0.3, z), 3.0, M["hairBrown"]))
    children = face(cy, r) + strands + [knife_start(cy + 2.0, 3.8)]
    return root("HairCutting1", f"A messy mop: {len(strands)} strands of hair to cut.",
                [{"type": "BandManger", "currentGameType": "HairCutting"},
                 {"type": "HairCutting", "miniGameText": "CUT ALL THE HAIR", "KnifeStartPos": "HairCutting1/KnifeStart"}],
                children)


def hair_cutting_2():
    cy, r = 5.8, 2.0
    strands = []
    # A beard of hanging strands and a moustache across the lip.
    for z in [-1.6, -1.05, -0.5, 0.05, 0.6, 1.15, 1.7]:
        strands.append(hair_strand(len(strands) + 1, "Vertical", (1.5, cy - 2.4 + 0.15 * abs(z), z * 0.9), 2.4,
                                   M["beard"]))
    strands.append(hair_strand(len(strands) + 1, "Horizontal", (2.1, cy - 0.85, -0.8), 1.4, M["beard"]))
    strands.append(hair_strand(len(strands) + 1, "Horizontal", (2.1, cy - 0.85, 0.8), 1.4, M["beard"]))
    for i, z in enumerate([-1.2, -0.4, 0.4, 1.2]):
        strands.append(hair_strand(len(strands) + 1, "Vertical", (0.9, cy + r + 0.5, z), 1.5, M["hairPink"]))
    children = face(cy, r) + strands + [knife_start(cy - 3.5, 3.6)]
    return root("HairCutting2", f"A bearded face with a pink crest: {len(strands)} strands to cut.",
                [{"type": "BandManger", "currentGameType": "HairCutting"},
                 {"type": "HairCutting", "miniGameText": "GIVE HIM A SHAVE", "KnifeStartPos": "HairCutting2/KnifeStart"}],
                children)


# ---- Balloons ------------------------------------------------------------------------------------
def balloon(name, i, centre, r, tag="Balloon", alpha="", collider=True, anim=None):
    comps = [mesh("Sphere", radius=r), renderer(balloon_mat(i, alpha))]
    if collider:
        comps.append(mesh_collider())
    if anim:
        comps.append(anim)
    return node(name, centre, None, (1, 1.15, 1), comps, tag=tag, layer=CUT_LAYER)


def string(name, top, length):
    return shape(name, "Cylinder", M["string"], (top[0], top[1] - length / 2, top[2]), radius=0.03, height=length,
                 segments=8)


def balloon_pop(name, spots, comment, bobbing=False):
    children = []
    for i, (y, z, r) in enumerate(spots):
        anim = bob((0.5, y, z), 0.25 + 0.05 * (i % 3), 1.4 + 0.2 * (i % 4)) if bobbing else None
        b = balloon(f"Balloon{i + 1:02d}", i, (0.5, y, z), r, anim=anim)
        children.append(b)
        children.append(string(f"String{i + 1:02d}", (0.5, y - r * 1.15, z), y - r * 1.15 - 0.3))
    return root(name, comment, [{"type": "BandManger", "currentGameType": "BalloonPop",
                                 "balloonParticle": "Cutting/BalloonBurst"}], children)


def balloon_cut(name, radii, comment):
    cy = 5.6
    layers = []
    # Outer layers are see-through, so the ones inside show from the start.
    for i, r in enumerate(radii):
        alpha = "8C" if i < len(radii) - 1 else ""
        layers.append(balloon(f"Layer{i + 1}", i, (0, cy, 0), r, alpha=alpha))
    knot = shape("Knot", "Sphere", balloon_mat(0), (0, cy - radii[0] * 1.15 - 0.1, 0), radius=0.2)
    tether = string("String", (0, cy - radii[0] * 1.15 - 0.2, 0), cy - radii[0] * 1.15 - 0.5)
    paths = [f"{name}/Layer{i + 1}" for i in range(len(radii))]
    manager = {"type": "BalloonManager", "miniGameText": "POP ONE LAYER AT A TIME",
               "miniGameSolutionText": "ALL POPPED!", "miniGameWrongText": "",
               "baloon": paths, "layerParticle": ["MiniGames/fx/LayerPop"] * len(radii),
               "startPos": f"{name}/KnifeStart"}
    return root(name, comment, [{"type": "BandManger", "currentGameType": "BalloonCut",
                                 "balloonParticle": "Cutting/BalloonBurst"}, manager],
                layers + [knot, tether, knife_start(cy, 3.8)])


def layer_pop():
    ps = burst("#FFE066", "#FF6FB500", 32, (4, 8), (0.12, 0.22), 1.2, {"type": "Sphere", "radius": 0.4}, (0.5, 0.9),
               duration=0.8, most=40)
    return node("LayerPop", (2.5, 5.6, 0), None, None, [ps, {"type": "ReturnToPool", "after": 1.2}])


# ---- Align ---------------------------------------------------------------------------------------
# The parts are painted cut-outs: each prints its own panel of the puzzle's picture sheet
# (Pictures/<sheet>.png, PANELS in gen_pictures.py). A part's collider is the one it always had,
# on the part's body; the cut-out is drawn on a child turned to face the knife.
def cutout(sheet, panel, outline, depth, bevel, centre=(0.0, 0.0)):
    """The mesh of a cut-out whose outline (around its own origin) lies with `centre` at the middle
    of its panel on the sheet."""
    x, y, w, h = PICTURE_PANELS[sheet][panel]
    sw, sh = PICTURE_SIZES[sheet]
    return mesh("Extrusion", outline=outline, thickness=depth, bevel=bevel,
                pictureOrigin=(-(x + w / 2) + centre[0], -(y + h / 2) + centre[1]), pictureSize=(sw, sh))


def disc(r, n=48):
    return [(r * math.cos(2 * math.pi * k / n), r * math.sin(2 * math.pi * k / n)) for k in range(n)]


def rounded_outline(w, h, r, n=6, bottom=None):
    """A rectangle with round corners, w x h about the origin; a `bottom` half width wider than
    w / 2 makes it a trapezoid standing on its wider side."""
    top_half = w / 2 if bottom is None else w / 2
    low_half = w / 2 if bottom is None else bottom
    corners = [(low_half - r, -h / 2 + r, -90), (top_half - r, h / 2 - r, 0), (-top_half + r, h / 2 - r, 90),
               (-low_half + r, -h / 2 + r, 180)]
    pts = []
    for cx, cy, start in corners:
        for k in range(n + 1):
            t = math.radians(start + 90 * k / n)
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def car_body_outline(w, h, arch_z, arch_y, arch_r, corner=0.35, low=0.1):
    """The car's body: a rounded slab with an arch over each wheel (wheels at (±arch_z, arch_y)
    from the body's centre)."""
    pts = []
    # Along the bottom from the left, up over each arch, then round the top.
    n = 12
    # The low corners are tight: the arches come close to the ends.
    pts.append((-w / 2 + low, -h / 2))
    for az in (-arch_z, arch_z):
        # Up and over the wheel: from where the arch leaves the bottom edge on the left, through
        # its top, to where it meets the edge again on the right (clockwise on the circle).
        dy = -h / 2 - arch_y
        half = math.sqrt(max(arch_r ** 2 - dy ** 2, 0.0))
        a0, a1 = math.atan2(dy, -half), math.atan2(dy, half)
        for k in range(n + 1):
            t = a0 + (a1 - a0) * k / n
            pts.append((az + arch_r * math.cos(t), arch_y + arch_r * math.sin(t)))
    for cx, cy, start, r in ((w / 2 - low, -h / 2 + low, -90, low), (w / 2 - corner, h / 2 - corner, 0, corner),
                             (-w / 2 + corner, h / 2 - corner, 90, corner), (-w / 2 + low, -h / 2 + low, 180, low)):
        for k in range(7):
            t = math.radians(start + 90 * k / 6)
            pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    assert all(a[0] < b[0] for a, b in zip(pts[:2 * n + 3], pts[1:2 * n + 3]) if a[1] == b[1] == -h / 2), \
        "the arches fit between the body's ends"
    return pts


def ghost_disc(name, y, z, r):
    return shape(name, "Cylinder", M["ghost"], (BOARD_X + 0.02, y, z), (0, 0, 90), radius=r, height=0.04,
                 segments=40)


def ghost_shape(name, y, z, outline):
    """The faint place a part goes, in its own outline."""
    return node(name, (BOARD_X + 0.03, y, z), FACING, None,
                [mesh("Extrusion", outline=outline, thickness=0.04, bevel=0.015, bevelSegments=1),
                 renderer(M["ghost"], False)])


def held_part(name, body, at, target, straps):
    """A part at `at` (its body given at the origin), with its straps as children, that moves to
    `target` when freed."""
    return node(name, at, None, None, [move_into_place(at, target)], [body] + straps)


def painted_body(collider, look, depth_at=0.0):
    """A part's body: its collider as it always was, the cut-out drawn on a child."""
    return node("Body", (0, 0, 0), None, None, [collider], [node("Look", (depth_at, 0, 0), FACING, None, look)],
                layer=CUT_LAYER)


def align_1():
    name = "Align1"
    sheet = "Snowman"
    bottom = node("Bottom", (BOARD_X + 0.55, 3.2, 0), FACING, None,
                  [cutout(sheet, "Bottom", disc(1.6), 0.5, 0.22), renderer(picture_material("SnowmanPicture", sheet))])
    outline = [ghost_disc("OutlineMiddle", 5.6, 0, 1.15), ghost_disc("OutlineHead", 7.4, 0, 0.8)]
    px = BOARD_X + 1.0
    snow = picture_material("SnowmanPicture", sheet)
    middle = held_part("Middle", painted_body(sphere_collider(1.15),
                                              [cutout(sheet, "Middle", disc(1.15), 0.5, 0.2), renderer(snow)], 0.1),
                       (px, 8.0, -2.6), (px, 5.6, 0),
                       [strap("Band01", "Vertical", (0.75, 0, -0.3), 2.8, "BandBlue"),
                        strap("Band02", "Vertical", (0.75, 0, 0.4), 2.8, "BandRed")])
    head = held_part("Head", painted_body(sphere_collider(0.8),
                                          [cutout(sheet, "Head", disc(0.8), 0.5, 0.18), renderer(snow)], 0.2),
                     (px, 8.2, 2.6), (px, 7.4, 0),
                     [strap("Band01", "Horizontal", (0.6, 0, 0), 2.0, "BandGreen"),
                      shape("Nose", "Capsule", M["carrot"], (0.55, 0, 0), (0, 0, 90), radius=0.1, height=0.6)])
    decoy = node("Block", (px, 3.0, 3.0), None, None, None,
                 [shape("Body", "RoundedBox", M["decoy"], (0, 0, 0), collider=box_collider((0.8, 1.4, 1.4)),
                        size=(0.8, 1.4, 1.4), bevel=0.18),
                  strap("Band01", "Vertical", (0.55, 0, 0), 2.0, "BandGold")])
    manager = {"type": "AlignManager", "parts": [f"{name}/Middle", f"{name}/Head"], "worngParts": [f"{name}/Block"],
               "miniGameText": "FREE THE PARTS THAT FIT", "miniGameSolutionText": "WELL BUILT!",
               "miniGameWrongText": "THAT PART DID NOT FIT", "startPos": f"{name}/KnifeStart"}
    return root(name, "Build the snowman: two balls fit the outline, the grey block is a decoy.",
                [{"type": "BandManger", "currentGameType": "Align"}, manager],
                board() + [bottom] + outline + [middle, head, decoy, knife_start(6.0, 0)])


def align_2():
    name = "Align2"
    sheet = "Car"
    paint = picture_material("CarPicture", sheet)
    px = BOARD_X + 0.9
    car = node("CarBody", (BOARD_X + 0.5, 4.4, 0), FACING, None,
               [cutout(sheet, "Body", car_body_outline(5.2, 1.3, 1.6, -1.0, 0.82), 0.6, 0.12), renderer(paint)])
    cabin_outline = rounded_outline(2.2, 1.2, 0.25, bottom=1.4)
    outline = [ghost_disc("OutlineWheelFront", 3.4, 1.6, 0.75), ghost_disc("OutlineWheelBack", 3.4, -1.6, 0.75),
               ghost_shape("OutlineCabin", 5.65, -0.2, cabin_outline)]
    wheel = lambda: painted_body(sphere_collider(0.75), [cutout(sheet, "Wheel", disc(0.75), 0.5, 0.15),
                                                          renderer(paint)])
    front = held_part("WheelFront", wheel(), (px, 7.9, 2.75), (px, 3.4, 1.6),
                      [strap("Band01", "Vertical", (0.45, 0, 0), 2.0, "BandRed")])
    back = held_part("WheelBack", wheel(), (px, 7.9, -2.75), (px, 3.4, -1.6),
                     [strap("Band01", "Horizontal", (0.45, 0, 0), 2.0, "BandBlue")])
    cabin = held_part("Cabin", painted_body(box_collider((0.5, 1.2, 2.8)),
                                            [cutout(sheet, "Cabin", cabin_outline, 0.5, 0.12), renderer(paint)]),
                      (px, 8.4, 0), (px, 5.65, -0.2),
                      [strap("Band01", "Vertical", (0.4, 0, -0.8), 1.8, "BandGreen"),
                       strap("Band02", "Vertical", (0.4, 0, 0.8), 1.8, "BandPurple")])
    # A wheel that cannot roll: the wheel's print on a square.
    square = node("SquareWheel", (px, 1.8, -3.1), None, None, None,
                  [painted_body(box_collider((0.5, 1.3, 1.3)),
                                [cutout(sheet, "Wheel", rounded_outline(1.3, 1.3, 0.12), 0.5, 0.12), renderer(paint)]),
                   strap("Band01", "Vertical", (0.4, 0, 0), 1.8, "BandGold")])
    sausage = node("Sausage", (px, 1.8, 3.0), None, None, None,
                   [shape("Body", "Capsule", M["sausage"], (0, 0, 0), (90, 0, 0), collider=box_collider((0.5, 0.6, 1.8)),
                          radius=0.3, height=1.8),
                    strap("Band01", "Vertical", (0.45, 0, 0), 1.4, "BandOrange")])
    manager = {"type": "AlignManager", "parts": [f"{name}/WheelFront", f"{name}/WheelBack", f"{name}/Cabin"],
               "worngParts": [f"{name}/SquareWheel", f"{name}/Sausage"],
               "miniGameText": "FREE THE PARTS THAT FIT", "miniGameSolutionText": "READY TO ROLL!",
               "miniGameWrongText": "THAT PART DID NOT FIT", "startPos": f"{name}/KnifeStart"}
    return root(name, "Finish the car: two round wheels and the cabin fit, a square wheel and a sausage do not.",
                [{"type": "BandManger", "currentGameType": "Align"}, manager],
                board() + [car] + outline + [front, back, cabin, square, sausage, knife_start(6.5, 0)])


# ---- Jigsaw --------------------------------------------------------------------------------------
PIECE_DEPTH = 0.3


def arrow_outline():
    """A fat arrow pointing down, its tip at the origin."""
    return [(0, 0), (0.38, 0.42), (0.15, 0.42), (0.15, 1.0), (-0.15, 1.0), (-0.15, 0.42), (-0.38, 0.42)]


def indicator(name, at):
    """A golden arrow bobbing above the piece whose turn it is."""
    anim = {"type": "Animator", "enabled": False, "controller": {"states": [{"name": "Point", "loop": True,
            "length": 0.8, "tracks": [{"property": "localPosition", "ease": "ease",
                                       "keys": [[0, list(at)], [0.4, [at[0], at[1] + 0.35, at[2]]], [0.8, list(at)]]}]}]}}
    return node(name, at, None, None, [anim],
                [shape("Arrow", "Extrusion", M["arrow"], (0, -0.05, 0), FACING, outline=arrow_outline(), thickness=0.2,
                       bevel=0.05)], active=False)


def jigsaw_edges(tiles):
    """Each tile's edges (top, right, bottom, left): where it meets a neighbour one of the two
    carries a knob into the other's socket (the earlier tile in the order carries it), the rim of
    the picture stays straight."""
    def side_meets(a, b):
        (ay, az), (ah, aw) = a[1], a[2]
        (by, bz), (bh, bw) = b[1], b[2]
        near = lambda u, v: abs(u - v) < 1e-6
        if near(az, bz) and near(aw, bw):
            if near(ay + ah / 2, by - bh / 2):
                return 0  # b is above a: a's top
            if near(ay - ah / 2, by + bh / 2):
                return 2
        if near(ay, by) and near(ah, bh):
            if near(az + aw / 2, bz - bw / 2):
                return 1
            if near(az - aw / 2, bz + bw / 2):
                return 3
        return None
    edges = [[0, 0, 0, 0] for _ in tiles]
    for i, a in enumerate(tiles):
        for j, b in enumerate(tiles):
            side = side_meets(a, b) if i != j else None
            if side is not None:
                edges[i][side] = 1 if i < j else -1
    return edges


def jigsaw(name, tiles, frame_centre, spots, comment, strap_tags):
    """`tiles`: (offset in the frame (dy, dz), size (h, w)) in the order they go in;
    `spots`: where each waits, held by its straps. One picture (Pictures/<name>.png) covers
    the whole frame; each piece and its slot print their own part of it."""
    fy, fz = frame_centre
    children = board()
    tiles = [(None,) + t for t in tiles]
    y_lo = min(dy - s[0] / 2 for _, (dy, _), s in tiles)
    z_lo = min(dz - s[1] / 2 for _, (_, dz), s in tiles)
    h_all = max(dy + s[0] / 2 for _, (dy, _), s in tiles) - y_lo
    w_all = max(dz + s[1] / 2 for _, (_, dz), s in tiles) - z_lo
    assert (round(w_all, 4), round(h_all, 4)) == PICTURE_SIZES[name], "the picture is painted to the puzzle's size"
    edges = jigsaw_edges(tiles)
    picture = picture_material(f"{name}Picture", name)
    # A wooden frame round the picture's place; in it the picture printed faintly, cut along the
    # pieces' outlines, so what to make is there from the start.
    children.append(shape("Frame", "RoundedBox", M["frame"], (BOARD_X + 0.05, fy, fz),
                          size=(0.14, h_all + 0.5, w_all + 0.5), bevel=0.06))
    children.append(shape("Inset", "RoundedBox", M["board"], (BOARD_X + 0.09, fy, fz),
                          size=(0.1, h_all + 0.1, w_all + 0.1), bevel=0.03))
    ghost = picture_material(f"{name}Ghost", name, "59")
    for i, (_, (dy, dz), (h, w)) in enumerate(tiles):
        # A print on the board: it casts no shadow.
        children.append(node(f"Slot{i + 1}", (BOARD_X + 0.16, fy + dy, fz + dz), FACING, None,
                             [mesh("Extrusion", width=w, height=h, edges=edges[i], thickness=0.04, bevel=0.02,
                                   bevelSegments=1, pictureOrigin=(z_lo - dz, y_lo - dy), pictureSize=(w_all, h_all)),
                              renderer(ghost, False)]))
    px = BOARD_X + 0.5
    pieces, indicators = [], []
    for i, ((_, (dy, dz), (h, w)), (sy, sz)) in enumerate(zip(tiles, spots)):
        body = node("Body", (0, 0, 0), FACING, None,
                    [mesh("Extrusion", width=w, height=h, edges=edges[i], thickness=PIECE_DEPTH, bevel=0.06,
                          pictureOrigin=(z_lo - dz, y_lo - dy), pictureSize=(w_all, h_all)),
                     renderer(picture), box_collider((w, h, PIECE_DEPTH))], layer=CUT_LAYER)
        tag = strap_tags[i % len(strap_tags)]
        length = (h if tag == "Vertical" else w) + 0.6
        straps = [strap("Band01", tag, (0.3, 0, 0), length, ["BandRed", "BandBlue", "BandGreen", "BandPurple"][i % 4])]
        pname = f"Piece{i + 1}"
        children.append(held_part(pname, body, (px, sy, sz), (px - 0.2, fy + dy, fz + dz), straps))
        iname = f"Arrow{i + 1}"
        children.append(indicator(iname, (px + 0.6, sy + h / 2 + 0.5, sz)))
        pieces.append(f"{name}/{pname}")
        indicators.append(f"{name}/{iname}")
    children.append(knife_start(5.0, 0))
    manager = {"type": "JigSawManager", "pieces": pieces, "piecesIndicator": indicators,
               "miniGameText": "FREE THE PIECES IN ORDER", "miniGameSolutionText": "PICTURE PERFECT!",
               "miniGameWrongText": "WRONG PIECE FIRST", "startPos": f"{name}/KnifeStart"}
    return root(name, comment, [{"type": "BandManger", "currentGameType": "JigSaw"}, manager], children)


def jigsaw_1():
    # A seaside picture in three strips, sky first.
    tiles = [((0.7, 0), (0.7, 3.0)), ((0, 0), (0.7, 3.0)), ((-0.7, 0), (0.7, 3.0))]
    return jigsaw("JigSaw1", tiles, (7.8, 0), [(4.6, -2.2), (2.2, 0.2), (4.4, 2.4)],
                  "A seaside picture in three strips: the arrow shows which strip goes in next.", ["Vertical"])


def jigsaw_2():
    # A countryside picture in four pieces.
    tiles = [((0.6, -0.8), (1.2, 1.6)), ((0.6, 0.8), (1.2, 1.6)), ((-0.6, -0.8), (1.2, 1.6)), ((-0.6, 0.8), (1.2, 1.6))]
    return jigsaw("JigSaw2", tiles, (7.8, 0), [(4.6, 2.4), (1.9, -2.4), (4.6, -2.4), (1.9, 2.4)],
                  "A countryside picture in four pieces: the arrow shows which piece goes in next.",
                  ["Vertical", "Horizontal"])


# ---- Cut the rope --------------------------------------------------------------------------------
LINK_RADIUS = 0.1
LINK_GAP = 0.06
ROPE_X = 0.6


def rope_links(prefix, top, bottom, count, material, name):
    """A rope of `count` band links from `top` down to `bottom` ((y, z) points), each held at its
    upper end to the link above it and the first to the world."""
    (ty, tz), (by, bz) = top, bottom
    length = math.hypot(ty - by, tz - bz)
    step = length / count
    # Each link's own up points back up the rope.
    tilt = math.degrees(math.atan2(-(tz - bz), ty - by))
    links = []
    for i in range(count):
        t = (i + 0.5) / count
        y, z = ty + (by - ty) * t, tz + (bz - tz) * t
        link = f"{prefix}Link{i + 1}"
        joint = {"type": "Joint", "kind": "Point", "anchor": [0, round(step / 2, 4), 0]}
        if i > 0:
            joint["connectedBody"] = f"{name}/{prefix}Link{i}"
        comps = [mesh("Capsule", radius=LINK_RADIUS, height=step - LINK_GAP), renderer(material),
                 capsule_collider(LINK_RADIUS, step - LINK_GAP),
                 {"type": "Rigidbody", "mass": 0.1, "drag": 0.3, "angularDrag": 0.5}, joint]
        links.append(node(link, (ROPE_X, y, z), (tilt, 0, 0), None, comps, tag="Vertical", layer=CUT_LAYER))
    return links


def sweet(name, centre, r, holds):
    """The sweet that has to land in the bucket, held at its `holds` ((local anchor, link path))."""
    comps = [mesh("Sphere", radius=r), renderer(M["sweet"]), sphere_collider(r),
             {"type": "Rigidbody", "mass": 0.5, "drag": 0.05, "angularDrag": 0.3}]
    for anchor, link in holds:
        comps.append({"type": "Joint", "kind": "Point", "anchor": list(anchor), "connectedBody": link})
    stripes = [shape(f"Stripe{i}", "Torus", M["sweetStripe"], (0, 0, 0), (90, a, 0), radius=r * 1.0, thickness=0.08,
                     segments=40) for i, a in enumerate((0, 60, 120))]
    return node("Sweet", centre, None, None, comps, stripes, tag="Object", layer=CUT_LAYER)


def bucket(z=0.0):
    """An open box on the ground; the Bucket component on its floor hears the landing."""
    bx, w, h = ROPE_X, 2.2, 1.6
    celebrate = burst("#FFE066", "#6FD3FF00", 40, (4, 8), (0.12, 0.22), 1.0, {"type": "Hemisphere", "radius": 0.5},
                      (0.6, 1.1), most=50)
    pulse = {"type": "Animator", "enabled": False, "controller": {"states": [{"name": "Cheer", "length": 0.5, "tracks": [
        {"property": "localScale", "ease": "OutBack", "keys": [[0, [1, 1, 1]], [0.25, [1.12, 1.12, 1.12]], [0.5, [1, 1, 1]]]}]}]}}
    parts = [node("Floor", (0, 0.1, 0), None, None, [mesh("Box", size=(1.6, 0.2, w)), renderer(M["bucket"]),
                                                     box_collider((1.6, 0.2, w)), {"type": "Bucket"}], layer=CUT_LAYER),
             shape("WallLeft", "Box", M["bucket"], (0, h / 2, -w / 2), collider=box_collider((1.6, h, 0.2)),
                   size=(1.6, h, 0.2)),
             shape("WallRight", "Box", M["bucket"], (0, h / 2, w / 2), collider=box_collider((1.6, h, 0.2)),
                   size=(1.6, h, 0.2)),
             shape("WallBack", "Box", M["bucketRim"], (-0.8, h / 2, 0), collider=box_collider((0.2, h, w)),
                   size=(0.2, h, w)),
             shape("WallFront", "Box", M["bucketFront"], (0.8, h / 2 - 0.2, 0), collider=box_collider((0.2, h - 0.4, w)),
                   size=(0.2, h - 0.4, w)),
             node("Inside", (0, 0.2 + h / 4, 0), None, None,
                  [{"type": "BoxCollider", "size": [1.2, round(h / 2, 4), round(w - 0.4, 4)], "isTrigger": True},
                   {"type": "Bucket"}]),
             node("Effects", (0.6, h, 0), (-90, 0, 0), None, [celebrate], active=False)]
    return node("Bucket", (bx, 0.05, z), None, None, [pulse], parts)


def cut_the_rope(name, ropes, centre, r, extra, comment, text="CUT THE ROPE!"):
    """`ropes`: (top (y, z), the sweet's local anchor (y, z), links, colour) per rope."""
    children = board()
    holds, tops = [], []
    cy, cz = centre
    for k, (top, (ay, az), count, colour) in enumerate(ropes):
        prefix = "Rope" + "ABCD"[k]
        children += rope_links(prefix, top, (cy + ay, cz + az), count, colour, name)
        children.append(shape(f"{prefix}Beam", "Box", M["beam"], (ROPE_X - 0.2, top[0] + 0.15, top[1]),
                              size=(0.6, 0.3, 0.9)))
        holds.append(((0, ay, az), f"{name}/{prefix}Link{count}"))
        tops.append(f"{name}/{prefix}Link1")
    children.append(sweet(name, (ROPE_X, cy, cz), r, holds))
    children.append(bucket())
    children += extra
    manager = {"type": "CutTheRopeManager", "miniGameText": text, "miniGameSolutionText": "YUMMY!",
               "miniGameWrongText": "", "Effects": f"{name}/Bucket/Effects", "animation": f"{name}/Bucket",
               "joint": f"{name}/Sweet", "bucket": f"{name}/Bucket/Floor", "rope": tops}
    return root(name, comment, [{"type": "BandManger", "currentGameType": "CutTheRope"}, manager], children)


def cut_the_rope_1():
    return cut_the_rope("CutTheRope1", [((9.2, 0), (0.55, 0), 5, "BandRed")], (6.0, 0), 0.55, [],
                        "A sweet on one rope straight over the bucket.")


def cut_the_rope_2():
    # Two ropes in a V; cut one and the sweet swings on the other, so ramps on either side roll it
    # into the bucket wherever it drops.
    ramps = []
    for side in (-1, 1):
        ramps.append(shape(f"Ramp{'L' if side < 0 else 'R'}", "Box", M["ramp"], (ROPE_X, 3.3, side * 2.55),
                           (-side * 27, 0, 0), collider=box_collider((1.6, 0.2, 3.0)), size=(1.6, 0.2, 3.0)))
        ramps.append(shape(f"Guard{'L' if side < 0 else 'R'}", "Box", M["ramp"], (ROPE_X, 5.2, side * 3.95),
                           collider=box_collider((1.6, 4.0, 0.2)), size=(1.6, 4.0, 0.2)))
    return cut_the_rope("CutTheRope2", [((9.2, -1.8), (0.4, -0.4), 5, "BandBlue"),
                                        ((9.2, 1.8), (0.4, 0.4), 5, "BandGreen")], (6.3, 0), 0.55, ramps,
                        "A sweet on two ropes in a V above ramps that lead into the bucket.")


TEMPLATES = [hair_cutting_1, hair_cutting_2,
             lambda: balloon_pop("BalloonPop1", [(6.8, -2.2, 0.9), (7.8, 0, 1.0), (7.0, 2.2, 0.9), (4.4, -1.1, 0.8),
                                                 (4.6, 1.2, 0.85)], "Five balloons on strings: pop them all."),
             lambda: balloon_pop("BalloonPop2", [(8.2, -2.6, 0.7), (8.5, -0.6, 0.75), (8.2, 1.5, 0.7), (6.2, -1.6, 0.75),
                                                 (6.4, 0.6, 0.8), (6.2, 2.7, 0.7), (4.2, -2.6, 0.7), (4.3, -0.4, 0.75),
                                                 (4.1, 1.8, 0.75)], "Nine bobbing balloons: pop them all.", bobbing=True),
             lambda: balloon_cut("BalloonCut1", [2.6, 1.8, 1.0], "Three balloons one inside the other."),
             lambda: balloon_cut("BalloonCut2", [3.0, 2.3, 1.6, 0.9], "Four balloons one inside the other."),
             align_1, align_2, jigsaw_1, jigsaw_2, cut_the_rope_1, cut_the_rope_2]

if __name__ == "__main__":
    parse_command_line(__doc__)
    write_json("MiniGames/fx/LayerPop.json", layer_pop())
    for build in TEMPLATES:
        t = build()
        write_json(f"MiniGames/{t['name']}.json", t)
        print(f"MiniGames/{t['name']}")
