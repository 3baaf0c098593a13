#!/usr/bin/env python3
"""Writes the knife puzzles among the mini-game templates (assets/MiniGames/):

  HairCuttingN   a head whose hair strands are bands: cut every strand
  BalloonPopN    balloons on strings: pop them all
  BalloonCutN    balloons nested inside each other: pop them one layer at a time
  AlignN         parts held by straps beside a faint outline; free only the parts that fit it
  JigSawN        picture pieces held by straps; free them in the order the arrow shows
  CutTheRopeN    a sweet hanging on ropes of band links over a bucket: cut it down into the bucket

and their shared pieces: the effect MiniGames/fx/LayerPop, the cut locks of hair
MiniGames/fx/HairLockV and HairLockH and the cut length of rope MiniGames/fx/RopeEnd. The knife looks down -x at the y/z plane: the
flat puzzles stand on a board facing it, their straps and parts in front of the board. Run from
anywhere; the JSON it writes is committed, and a regeneration must leave it unchanged (the content
test checks). `--out DIR` writes elsewhere.
"""
import math

from gen_pictures import PANELS as PICTURE_PANELS, SIZES as PICTURE_SIZES
from generator_common import BALLOON_KNOT, CUT_LAYER, box_collider, burst, capsule_collider, curling_ribbon, lathe, mat, mesh, mesh_collider, node, \
    parse_command_line, renderer, sphere_collider, standing_board, tube, write_json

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
    "hairBrown": mat("HairBrown", "#7B4A2A", 40, 0.35),
    "hairPink": mat("HairPink", "#FF6FB5", 40, 0.35),
    "beard": mat("BeardGrey", "#D9D4CC", 30, 0.25),
    "crop": mat("HairCrop", "#5E3820", 20, 0.1),
    "cropGrey": mat("HairCropGrey", "#B9B2A8", 20, 0.1),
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
    "sweetStripe": mat("SweetStripe", "#FFFFFF", 90, 0.6),
    "wrapper": mat("SweetWrapper", "#FFE38A", 100, 0.8),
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


def sway(amount, period, phase):
    """A lock's slow swing about its root, `phase` quarters into the swing so neighbours differ."""
    keys = []
    for k in range(5):
        a = amount * [0, 1, 0, -1, 0][(k + phase) % 4]
        keys.append([round(period * k / 4, 4), [round(a, 4), 0, 0]])
    return {"type": "Animator", "controller": {"states": [{"name": "Sway", "loop": True, "length": round(period, 4),
            "tracks": [{"property": "localRotation", "ease": "ease", "keys": keys}]}]}}


def lock_points(length, bend, curl, steps=5):
    """A lock from its root along +y: it leans by `bend` (sideways, in z) as it grows and its
    last third curls by `curl` more, like hair falling under its own weight."""
    pts = []
    for k in range(steps):
        t = k / (steps - 1)
        pts.append((0, length * t * (1 - 0.12 * t * t), bend * t * t + curl * max(0.0, t - 0.6) ** 2 / 0.16))
    return pts


def turned(points, turn):
    """Points as a pivot turned `turn` degrees about x shows them."""
    c, s_ = math.cos(math.radians(turn)), math.sin(math.radians(turn))
    return [(x, y * c - z * s_, y * s_ + z * c) for x, y, z in points]


def hair_strand(i, tag, position, length, material, down=False, bend=0.2, curl=0.35, phase=0, reach=None, thick=0.2):
    """A lock of hair on a cut band's collider: a tuft at the root and, swinging from there, a
    tapered twisted lock with a thinner wisp beside it. The collider and the tuft stay still; only
    the lock sways, so a stroke meets the strand where it always was. An upright strand grows up
    from its foot (`down`: hangs from its top), leaning `bend` sideways and curling `curl` more
    at the tip; a horizontal one grows out from its inner end (towards -z for a negative `bend`),
    sagging by `bend` and curling up by `curl` at the tip. `reach` ((y, z) from the root) is
    where the scalp is when the root stands off it: the tuft bridges the gap."""
    size = (0.2, length, 0.2) if tag == "Vertical" else (0.2, 0.2, length)
    # The lock grows along its pivot's +y; the pivot's turn about x points it the strand's way.
    if tag == "Vertical":
        root, turn = ((0, length / 2, 0), 180) if down else ((0, -length / 2, 0), 0)
        # Turned upside down, the pivot's z runs the other way.
        lean, tip = (-bend, -curl) if down else (bend, curl)
    else:
        k = 1 if bend >= 0 else -1
        root, turn = (0, 0, -k * length / 2), 90 * k
        # Turned a quarter about x, the pivot's z is the world's -y (or +y the other way).
        lean, tip = k * abs(bend), -k * abs(curl)
    if reach:
        ry, rz = reach
        base = [(-0.25, ry, rz), (-0.1, ry * 0.55 + 0.15, rz * 0.45), (0, 0.12, 0), (0, -0.25, 0)]
        tuft = tube([(x + root[0], y + root[1], z + root[2]) for x, y, z in base],
                    radii=[thick * 1.2, thick * 1.25, thick * 1.15, thick], sides=10, segments=10, lobes=4,
                    lobe_depth=0.3, twist=60)
    else:
        tuft = tube([(x + root[0], y + root[1], z + root[2])
                     for x, y, z in turned([(0, -0.15, 0), (0, 0.1, 0), (0, 0.3, 0)], turn)],
                    radii=[thick * 1.2, thick * 1.15, thick * 0.9], sides=10, segments=4, lobes=4, lobe_depth=0.3,
                    twist=40)
    # Full through the middle, thinning to a point over its last third, as a lock of hair does.
    lock = tube(lock_points(length * 1.05, lean, tip), radii=[thick, thick * 1.12, thick * 0.95, thick * 0.6, 0.015],
                sides=10, segments=12, lobes=4, lobe_depth=0.35, twist=160)
    wisp = tube(lock_points(length * 0.85, lean * 0.8 + 0.06, tip * 1.1),
                radii=[thick * 0.6, thick * 0.62, thick * 0.5, thick * 0.3, 0.01], sides=8, segments=10, lobes=3,
                lobe_depth=0.3, twist=120)
    swing = node("Lock", (0, 0, 0), None, None,
                 [lock, renderer(material), sway(3.5 + phase % 3, 2.6 + 0.3 * (i % 4), phase % 4)],
                 # The wisp's shadow is lost in the lock's.
                 [node("Wisp", (0.06, 0.1, -0.08), None, None, [wisp, renderer(material, shadows=False)])])
    pivot = node("Root", root, (turn, 0, 0) if turn else None, None, None, [swing])
    # The tuft is the strand's own mesh: the lock a cut throws takes its material.
    cut = {"type": "CutPiece", "piece": f"MiniGames/fx/HairLock{'V' if tag == 'Vertical' else 'H'}"}
    return node(f"Strand{i:02d}", position, None, None, [tuft, renderer(material), box_collider(size), cut], [pivot],
                tag=tag, layer=CUT_LAYER)


def hair_lock(axis):
    """The lock a cut strand throws: a band piece (its flight, landing and counting are a band's)
    whose strip is a curved, tapered, twisted lock of hair. The cut gives it the strand's colour."""
    pts = [(0, 0.75, -0.1), (0, 0.35, 0.05), (0, -0.1, 0.08), (0, -0.5, -0.05), (0, -0.8, -0.3)]
    strip = node("Strip", (0, 0, 0), None, None,
                 [tube(pts, radii=[0.04, 0.15, 0.17, 0.11, 0.01], sides=10, segments=14, lobes=4, lobe_depth=0.35,
                       twist=150), renderer(M["hairBrown"])])
    band = {"type": "Band", "groundLevel": 0.34, "height": 6 if axis == "Vertical" else 4, "waveLength": 1,
            "currentAxis": axis}
    return node(f"HairLock{axis[0]}", (0, 0, 0), None, None, [band], [node("Tail", (0, 0, 0), None, None,
                                                                         [{"type": "BandTail"}]), strip])


def hair_cap(cy, r, material, low=0.45):
    """Short-cropped hair over the crown, from `low` (the sine of its edge's latitude) up: what is
    left once every lock is cut. Tipped back a little, so its fringe clears the eyes."""
    start = math.asin(low)
    profile = []
    for k in range(7):
        a = start + (math.pi / 2 - start) * k / 6
        profile.append((cy + (r + 0.06) * math.sin(a), (r + 0.06) * math.cos(a) if k < 6 else 0.0))
    # Fine ridges from the crown down read as combed hair rather than a cap.
    return node("HairCap", (0, 0, 0), (0, 0, -8), None,
                [lathe(profile, sides=64, segments=12, lobes=32, lobe_depth=0.05), renderer(material)])


def beard_base(cy, r, material):
    """The short beard over the jaw that the long locks grow from (and that stays once they are
    cut): a shell round the lower face from under the chin to below the mouth, tipped forward."""
    profile = []
    for k in range(8):
        a = math.radians(-90 + 38 * k / 7)
        profile.append(((r + 0.07) * math.sin(a), (r + 0.07) * math.cos(a) if k else 0.0))
    return node("BeardBase", (0, cy, 0), (0, 0, 28), None,
                [lathe(profile, sides=36, segments=10), renderer(material)])


def hair_cutting_1():
    cy, r = 5.2, 2.2
    strands = []
    # A mop standing up from the crown and locks hanging beside the ears.
    for i, z in enumerate([-1.5, -0.9, -0.3, 0.3, 0.9, 1.5]):
        top = cy + r * (1 - 0.12 * abs(z))
        lean = 0.25 * (1 if z > 0 else -1) + 0.15 * z
        strands.append(hair_strand(len(strands) + 1, "Vertical", (1.0, top + 0.9, z), 2.2, M["hairBrown"],
                                   bend=lean, curl=0.3 * (1 if z > 0 else -1), phase=i))
    for k, z in enumerate((-2.6, 2.6)):
        # Hanging beside the ears from the edge of the crown, where the tuft joins them to it.
        side = 1 if z > 0 else -1
        strands.append(hair_strand(len(strands) + 1, "Vertical", (0.9, cy - 0.3, z), 3.0, M["hairBrown"], down=True,
                                   bend=0.15 * side, curl=-0.35 * side, phase=k + 1, reach=(0.45, -0.85 * side),
                                   thick=0.24))
    # Right of the head, between the mop and the lock below it: in sight on every phone from 9:16 to 9:21.
    children = face(cy, r) + [hair_cap(cy, r, M["crop"])] + strands + [knife_start(cy + 1.0, 2.3)]
    return root("HairCutting1", f"A messy mop: {len(strands)} strands of hair to cut.",
                [{"type": "BandManger", "currentGameType": "HairCutting"},
                 {"type": "HairCutting", "miniGameText": "CUT ALL THE HAIR", "KnifeStartPos": "HairCutting1/KnifeStart"}],
                children)


def hair_cutting_2():
    cy, r = 5.8, 2.0
    strands = []
    # A beard of hanging strands and a moustache across the lip.
    for k, z in enumerate([-1.6, -1.05, -0.5, 0.05, 0.6, 1.15, 1.7]):
        strands.append(hair_strand(len(strands) + 1, "Vertical", (1.5, cy - 2.4 + 0.15 * abs(z), z * 0.9), 2.4,
                                   M["beard"], down=True, bend=-0.12 * z, curl=0.3 * (1 if z < 0 else -1), phase=k))
    strands.append(hair_strand(len(strands) + 1, "Horizontal", (2.1, cy - 0.85, -0.8), 1.4, M["beard"], bend=-0.35,
                               curl=0.25, phase=1))
    strands.append(hair_strand(len(strands) + 1, "Horizontal", (2.1, cy - 0.85, 0.8), 1.4, M["beard"], bend=0.35,
                               curl=0.25, phase=3))
    for i, z in enumerate([-1.2, -0.4, 0.4, 1.2]):
        strands.append(hair_strand(len(strands) + 1, "Vertical", (0.9, cy + r + 0.5, z), 1.5, M["hairPink"],
                                   bend=0.3 * z, curl=0.25 * (1 if z > 0 else -1), phase=i + 2, thick=0.26))
    # Right of the beard, at its middle: in sight on every phone from 9:16 to 9:21.
    children = face(cy, r) + [hair_cap(cy, r, M["cropGrey"], low=0.6), beard_base(cy, r, M["cropGrey"])] + strands + \
        [knife_start(cy - 2.2, 2.3)]
    return root("HairCutting2", f"A bearded face with a pink crest: {len(strands)} strands to cut.",
                [{"type": "BandManger", "currentGameType": "HairCutting"},
                 {"type": "HairCutting", "miniGameText": "GIVE HIM A SHAVE", "KnifeStartPos": "HairCutting2/KnifeStart"}],
                children)


# ---- Balloons ------------------------------------------------------------------------------------
BALLOON_STRETCH = 1.15  # a balloon is a sphere drawn this much taller


def knot(i, r, alpha=""):
    """The tied neck under a balloon: a narrow neck flaring into the balloon above and a rolled
    lip below. In the balloon's own (unstretched) units, hanging from its bottom."""
    return node("Knot", (0, -r, 0), None, (1, 1 / BALLOON_STRETCH, 1),
                [lathe([(h * r ** 0.3, w * r ** 0.3) for h, w in BALLOON_KNOT], sides=12, segments=10),
                 renderer(balloon_mat(i, alpha))])


def curly_string(name, length, turns=3.0, coil=0.14, position=(0, 0, 0), scale=None, phase=0.0):
    """A curling ribbon hanging `length` down from its top: a coil that loosens as it falls."""
    pts = curling_ribbon(length, turns, coil, phase)
    steps = len(pts) - 1
    return node(name, position, None, scale, [tube(pts, radius=0.028, sides=5, segments=steps * 3), renderer(M["string"])])


def balloon(name, i, centre, r, tag="Balloon", alpha="", collider=True, anim=None, string=None):
    """A balloon on the cut layer with its knot (and, `string` long, its ribbon) as children, so
    they bob with it and go with it when it pops; the collider is the round skin alone."""
    comps = [mesh("Sphere", radius=r), renderer(balloon_mat(i, alpha))]
    if collider:
        comps.append(mesh_collider())
    if anim:
        comps.append(anim)
    children = [knot(i, r, alpha)]
    if string:
        neck = 0.28 * r ** 0.3
        children.append(curly_string("String", string - neck, position=(0, -r - neck / BALLOON_STRETCH, 0),
                                     scale=(1, 1 / BALLOON_STRETCH, 1), phase=i * 1.7))
    return node(name, centre, None, (1, BALLOON_STRETCH, 1), comps, children, tag=tag, layer=CUT_LAYER)


def balloon_pop(name, spots, comment, bobbing=False):
    children = []
    for i, (y, z, r) in enumerate(spots):
        anim = bob((0.5, y, z), 0.25 + 0.05 * (i % 3), 1.4 + 0.2 * (i % 4)) if bobbing else None
        length = y - r * BALLOON_STRETCH - 0.3
        children.append(balloon(f"Balloon{i + 1:02d}", i, (0.5, y, z), r, anim=anim, string=length))
    return root(name, comment, [{"type": "BandManger", "currentGameType": "BalloonPop",
                                 "balloonParticle": "Cutting/BalloonBurst"}], children)


def balloon_cut(name, radii, comment):
    cy = 5.6
    layers = []
    # Outer layers are see-through, so the ones inside show from the start; every layer is tied
    # on the one ribbon, which runs up through them to the smallest.
    for i, r in enumerate(radii):
        alpha = "8C" if i < len(radii) - 1 else ""
        layers.append(balloon(f"Layer{i + 1}", i, (0, cy, 0), r, alpha=alpha))
    top = cy - radii[-1] * BALLOON_STRETCH - 0.25
    tether = curly_string("String", top - 0.3, turns=4.0, coil=0.16, position=(0, top, 0))
    paths = [f"{name}/Layer{i + 1}" for i in range(len(radii))]
    manager = {"type": "BalloonManager", "miniGameText": "POP ONE LAYER AT A TIME",
               "miniGameSolutionText": "ALL POPPED!", "miniGameWrongText": "",
               "baloon": paths, "layerParticle": ["MiniGames/fx/LayerPop"] * len(radii),
               "startPos": f"{name}/KnifeStart"}
    return root(name, comment, [{"type": "BandManger", "currentGameType": "BalloonCut",
                                 "balloonParticle": "Cutting/BalloonBurst"}, manager],
                # On the outer layer's right side, where every phone from 9:16 to 9:21 shows it.
                layers + [tether, knife_start(cy, 2.3)])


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


def align_3():
    name = "Align3"
    px = BOARD_X + 0.9
    post = shape("Post", "Box", M["decoy"], (BOARD_X + 0.4, 3.0, 0), size=(0.4, 3.2, 0.5))
    housing = shape("Housing", "Box", M["tyre"], (BOARD_X + 0.4, 6.6, 0), size=(0.5, 4.2, 1.8))
    spots = [("Red", 7.9, "BandRed"), ("Amber", 6.6, "BandGold"), ("Green", 5.3, "BandGreen")]
    # The outlines sit on the housing's face, where the lamps go.
    outline = [shape(f"Outline{lamp}", "Cylinder", M["ghost"], (BOARD_X + 0.67, y, 0), (0, 0, 90), radius=0.55,
                     height=0.04, segments=40) for lamp, y, _ in spots]
    lamp = lambda colour: shape("Body", "Cylinder", mat(f"Lamp{colour}", {"Red": "#F2384A", "Amber": "#FFC21F",
                                                                       "Green": "#3CCB5A"}[colour], 90, 0.7),
                                (0, 0, 0), (0, 0, 90), collider=sphere_collider(0.55), radius=0.55, height=0.3,
                                segments=32)
    parts = [held_part(colour, lamp(colour), (px, 9.4 - 2.2 * i, -3.0 if i % 2 == 0 else 3.0), (px, y, 0),
                       [strap("Band01", "Vertical" if i % 2 == 0 else "Horizontal", (0.35, 0, 0), 1.6, band)])
             for i, (colour, y, band) in enumerate(spots)]
    square = node("Square", (px, 2.2, -2.8), None, None, None,
                [shape("Body", "Box", M["decoy"], (0, 0, 0), collider=box_collider((0.5, 1.1, 1.1)), size=(0.5, 1.1, 1.1)),
                 strap("Band01", "Vertical", (0.4, 0, 0), 1.6, "BandBlue")])
    sausage = node("Sausage", (px, 2.2, 2.8), None, None, None,
                   [shape("Body", "Capsule", M["sausage"], (0, 0, 0), (90, 0, 0), collider=box_collider((0.5, 0.6, 1.8)),
                          radius=0.3, height=1.8),
                    strap("Band01", "Vertical", (0.45, 0, 0), 1.4, "BandOrange")])
    manager = {"type": "AlignManager", "parts": [f"{name}/{c}" for c, _, _ in spots],
               "worngParts": [f"{name}/Square", f"{name}/Sausage"],
               "miniGameText": "FREE THE PARTS THAT FIT", "miniGameSolutionText": "WELL BUILT!",
               "miniGameWrongText": "THAT PART DID NOT FIT", "startPos": f"{name}/KnifeStart"}
    return root(name, "Mend the traffic light: three round lamps fit, a square block and a sausage do not; the "
                      "decoys hang low, where a stroke across the bottom of the board reaches them first.",
                [{"type": "BandManger", "currentGameType": "Align"}, manager],
                board() + [post, housing] + outline + parts + [square, sausage, knife_start(6.0, 0)])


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
    `spots`: where each waits, held by its straps, every piece within z -3 .. 3 (what a 9:21
    phone shows of the board). One picture (Pictures/<name>.png) covers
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
    return jigsaw("JigSaw1", tiles, (7.8, 0), [(5.0, -1.2), (3.6, 1.2), (2.2, -1.2)],
                  "A seaside picture in three strips: the arrow shows which strip goes in next.", ["Vertical"])


def jigsaw_2():
    # A countryside picture in four pieces.
    tiles = [((0.6, -0.8), (1.2, 1.6)), ((0.6, 0.8), (1.2, 1.6)), ((-0.6, -0.8), (1.2, 1.6)), ((-0.6, 0.8), (1.2, 1.6))]
    return jigsaw("JigSaw2", tiles, (7.8, 0), [(4.6, 2.0), (1.9, -2.0), (4.6, -2.0), (1.9, 2.0)],
                  "A countryside picture in four pieces: the arrow shows which piece goes in next.",
                  ["Vertical", "Horizontal"])


def jigsaw_3():
    # A flag of four upright stripes, left to right; the pieces wait in a zigzag, so the next one
    # is never the nearest.
    tiles = [((0, -1.2), (2.0, 0.8)), ((0, -0.4), (2.0, 0.8)), ((0, 0.4), (2.0, 0.8)), ((0, 1.2), (2.0, 0.8))]
    return jigsaw("JigSaw3", tiles, (7.6, 0), [(2.4, 1.0), (4.6, -2.4), (2.4, -1.0), (4.6, 2.4)],
                  "A four-stripe flag: the arrow shows which stripe goes in next.", ["Horizontal", "Vertical"])


# ---- Cut the rope --------------------------------------------------------------------------------
LINK_RADIUS = 0.1
LINK_GAP = 0.06
ROPE_X = 0.6


def rope_piece(step, overlap=0.07):
    """One link's stretch of a three-strand rope, a little longer than the link so neighbours
    overlap where they bend at their joint. Its twist is a whole number of strand widths per
    link, so the strands run on unbroken from one link into the next."""
    length = step + 2 * overlap
    rate = 120.0 * 2 / step  # degrees per unit: two strand widths (a third of a turn each) per link
    return tube([(0, -length / 2, 0), (0, length / 2, 0)], radius=LINK_RADIUS * 1.25, sides=18, segments=10, lobes=3,
                lobe_depth=0.32, twist=rate * length)


def rope_end():
    """What a cut link throws: a band piece whose strip is a frayed-off length of the same
    twisted rope, bent as it falls. The cut gives it the rope's colour."""
    pts = [(0, -0.55, 0.1), (0, -0.2, -0.05), (0, 0.2, -0.05), (0, 0.55, 0.12)]
    strip = node("Strip", (0, 0, 0), None, None,
                 [tube(pts, radius=LINK_RADIUS * 1.25, sides=18, segments=12, lobes=3, lobe_depth=0.32, twist=700),
                  renderer("BandRed")])
    band = {"type": "Band", "groundLevel": 0.34, "height": 6, "waveLength": 1, "currentAxis": "Vertical"}
    return node("RopeEnd", (0, 0, 0), None, None, [band],
                [node("Tail", (0, 0, 0), None, None, [{"type": "BandTail"}]), strip])


def rope_links(prefix, top, bottom, count, material, name):
    """A rope of `count` band links from `top` down to `bottom` ((y, z) points), each held at its
    upper end to the link above it and the first to the world."""
    (ty, tz), (by, bz) = top, bottom
    length = math.hypot(ty - by, tz - bz)
    step = length / count
    # Each link's own up points back up the rope: a turn by `tilt` about x takes +y to
    # (cos tilt, sin tilt) in (y, z), so the joints at the links' ends meet on the rope's line.
    tilt = math.degrees(math.atan2(tz - bz, ty - by))
    links = []
    for i in range(count):
        t = (i + 0.5) / count
        y, z = ty + (by - ty) * t, tz + (bz - tz) * t
        link = f"{prefix}Link{i + 1}"
        joint = {"type": "Joint", "kind": "Point", "anchor": [0, round(step / 2, 4), 0]}
        if i > 0:
            joint["connectedBody"] = f"{name}/{prefix}Link{i}"
        comps = [rope_piece(step), renderer(material), capsule_collider(LINK_RADIUS, step - LINK_GAP),
                 {"type": "CutPiece", "piece": "MiniGames/fx/RopeEnd"},
                 {"type": "Rigidbody", "mass": 0.1, "drag": 0.3, "angularDrag": 0.5}, joint]
        links.append(node(link, (ROPE_X, y, z), (tilt, 0, 0), None, comps, tag="Vertical", layer=CUT_LAYER))
    return links


def swirl(name, r, side, turns=2.5):
    """A white spiral hugging one face of the sweet (+x for `side` 1), from its middle out."""
    pts = []
    steps = int(turns * 8)
    for k in range(steps + 1):
        t = k / steps
        a = 2 * math.pi * turns * t
        rho = r * 0.92 * t
        x = math.sqrt(max(0.0, r * r - rho * rho)) * side
        pts.append((x * 1.01, rho * math.sin(a), rho * math.cos(a) * side))
    return node(name, (0, 0, 0), None, None,
                [tube(pts, radii=[0.04 + 0.05 * min(1.0, 3 * k / steps) for k in range(steps + 1)], sides=8,
                      segments=steps * 3), renderer(M["sweetStripe"])])


def wrapper_end(name, r, side):
    """The wrapper twisted shut at one side of the sweet and fanning out in pleats."""
    profile = [(0.0, r * 0.55), (0.1, r * 0.22), (0.18, r * 0.2), (0.3, r * 0.45), (0.42, r * 0.7), (0.46, 0.0)]
    pts = [(0, 0, side * (r * 0.82 + h)) for h, _ in profile]
    return node(name, (0, 0, 0), None, None,
                [tube(pts, radii=[w for _, w in profile], sides=24, segments=12, lobes=8, lobe_depth=0.4, twist=side * 30),
                 renderer(M["wrapper"])])


def sweet(name, centre, r, holds):
    """The sweet that has to land in the bucket, held at its `holds` ((local anchor, link path)):
    a round boiled sweet with a white swirl on both faces, in a wrapper twisted shut at each side."""
    comps = [mesh("Sphere", radius=r), renderer(M["sweet"]), sphere_collider(r),
             {"type": "Rigidbody", "mass": 0.5, "drag": 0.05, "angularDrag": 0.3}]
    for anchor, link in holds:
        comps.append({"type": "Joint", "kind": "Point", "anchor": list(anchor), "connectedBody": link})
    looks = [swirl("SwirlFront", r, 1), swirl("SwirlBack", r, -1), wrapper_end("WrapperLeft", r, -1),
             wrapper_end("WrapperRight", r, 1)]
    return node("Sweet", centre, None, None, comps, looks, tag="Object", layer=CUT_LAYER)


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


def cut_the_rope_3():
    # Two ropes in a V, the bucket under the right one's beam and nothing under the left one's:
    # cut the left rope first and the sweet swings over the bucket, then the right. The other way
    # round it swings to the left and falls past; cut both at once and it drops between them,
    # beside the bucket. The air slows the sweet's swing, so it soon hangs still over the bucket.
    t = cut_the_rope("CutTheRope3", [((9.2, -2.2), (0.4, -0.4), 5, "BandRed"),
                                     ((9.2, 2.2), (0.4, 0.4), 5, "BandBlue")], (6.3, 0), 0.55, [],
                     "A sweet on two ropes in a V, the bucket under the right rope: the left rope first.")
    for o in t["children"]:
        if o["name"] == "Sweet":
            next(c for c in o["components"] if c["type"] == "Rigidbody")["drag"] = 1.5
        if o["name"] == "Bucket":
            o["position"][2] = 2.2
    next(c for c in t["components"] if c["type"] == "CutTheRopeManager")["miniGameWrongText"] = \
        "THE SWEET MISSED THE BUCKET"
    return t


TEMPLATES = [hair_cutting_1, hair_cutting_2,
             lambda: balloon_pop("BalloonPop1", [(6.8, -2.2, 0.9), (7.8, 0, 1.0), (7.0, 2.2, 0.9), (4.4, -1.1, 0.8),
                                                 (4.6, 1.2, 0.85)], "Five balloons on strings: pop them all."),
             lambda: balloon_pop("BalloonPop2", [(8.2, -2.6, 0.7), (8.5, -0.6, 0.75), (8.2, 1.5, 0.7), (6.2, -1.6, 0.75),
                                                 (6.4, 0.6, 0.8), (6.2, 2.7, 0.7), (4.2, -2.6, 0.7), (4.3, -0.4, 0.75),
                                                 (4.1, 1.8, 0.75)], "Nine bobbing balloons: pop them all.", bobbing=True),
             lambda: balloon_cut("BalloonCut1", [2.6, 1.8, 1.0], "Three balloons one inside the other."),
             lambda: balloon_cut("BalloonCut2", [3.0, 2.3, 1.6, 0.9], "Four balloons one inside the other."),
             align_1, align_2, jigsaw_1, jigsaw_2, cut_the_rope_1, cut_the_rope_2, align_3, jigsaw_3,
             cut_the_rope_3]

if __name__ == "__main__":
    parse_command_line(__doc__)
    write_json("MiniGames/fx/LayerPop.json", layer_pop())
    for axis in ("Vertical", "Horizontal"):
        write_json(f"MiniGames/fx/HairLock{axis[0]}.json", hair_lock(axis))
    write_json("MiniGames/fx/RopeEnd.json", rope_end())
    for build in TEMPLATES:
        t = build()
        write_json(f"MiniGames/{t['name']}.json", t)
        print(f"MiniGames/{t['name']}")
