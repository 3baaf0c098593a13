#!/usr/bin/env python3
"""Writes the ordinary level templates (assets/Levels/LevelN.json).

Each level is an object built from primitives standing on a turntable, wrapped with rubber bands
(tori tagged "Horizontal", "Vertical" or "Diagonal"). Levels rise in difficulty: more bands,
more of them vertical or diagonal (which only face the knife as the turntable brings them round),
a faster turntable, bands packed closer. Run from anywhere; the JSON it writes is committed, and a
regeneration must leave it unchanged (the content test checks). `--out DIR` writes elsewhere.
"""
import math
import random

from generator_common import (CUT_LAYER, box_collider, capsule_collider, mat, mesh, mesh_collider, node,
                            parse_command_line, part, renderer, sphere_collider, write_json)

BASE = 0.3            # top of the turntable disc
TUBE = 0.2            # band tube diameter
GAP = 0.05            # band lift off the surface
MIN_BAND_Y = 1.4      # lowest horizontal band the knife can sweep across

# ---- Materials of the objects ------------------------------------------------------------------
M = {
    "apple": mat("AppleSkin", "#E8353F", 70, 0.55),
    "appleStem": mat("Stem", "#6B4A2B", 10, 0.05),
    "leaf": mat("Leaf", "#4CBF4F", 30, 0.2),
    "orange": mat("OrangePeel", "#FF9A1F", 40, 0.3),
    "glassGreen": mat("BottleGlass", "#3FB58B", 110, 0.9),
    "cap": mat("BottleCap", "#F6F3EC", 60, 0.5),
    "label": mat("BottleLabel", "#FFD84A", 20, 0.1),
    "white": mat("Vinyl", "#FBFAF6", 50, 0.4),
    "drum": mat("GiftPaper", "#7A5CF5", 30, 0.25),
    "drumLid": mat("GiftLid", "#5B3FD8", 30, 0.25),
    "bow": mat("GiftBow", "#FF5FA8", 60, 0.4),
    "melon": mat("MelonRind", "#2E9E45", 60, 0.4),
    "melonStripe": mat("MelonStripe", "#1C6B2E", 40, 0.3),
    "duck": mat("DuckYellow", "#FFD23A", 70, 0.5),
    "beak": mat("DuckBeak", "#FF7A1A", 50, 0.4),
    "eye": mat("Eye", "#1D1D28", 120, 0.9),
    "shampoo": mat("ShampooBottle", "#4FC3F7", 80, 0.6),
    "ball": mat("Basketball", "#F2782A", 20, 0.15),
    "seam": mat("BallSeam", "#2A1A12", 10, 0.05),
    "pineapple": mat("PineappleSkin", "#F2B632", 30, 0.2),
    "crown": mat("PineappleCrown", "#3FA34D", 30, 0.2),
    "teddy": mat("TeddyFur", "#B5773F", 6, 0.03),
    "teddyLight": mat("TeddySnout", "#E8C9A0", 6, 0.03),
    "can": mat("MilkCan", "#C9D3DE", 120, 0.9),
    "canTop": mat("MilkCanTop", "#8E9BAA", 100, 0.8),
    "snow": mat("Snow", "#F7FBFF", 20, 0.15),
    "coal": mat("Coal", "#2B2B33", 10, 0.05),
    "carrot": mat("Carrot", "#FF7B1C", 30, 0.2),
    "hat": mat("Hat", "#2E3350", 30, 0.2),
    "rocket": mat("RocketBody", "#F4F4F8", 90, 0.7),
    "rocketRed": mat("RocketRed", "#F0453A", 60, 0.5),
    "window": mat("RocketWindow", "#5BC8FF", 120, 0.9),
    "totem1": mat("ToyBallPink", "#FF6FAE", 60, 0.45),
    "totem2": mat("ToyBallCyan", "#3DD6E0", 60, 0.45),
    "totem3": mat("ToyBallLime", "#A6E03D", 60, 0.45),
    "cake": mat("CakeSponge", "#FFE3C2", 20, 0.1),
    "icing": mat("CakeIcing", "#FF9CC8", 60, 0.4),
    "cherry": mat("Cherry", "#D8142F", 110, 0.9),
    "turntable": mat("Turntable", "#FFFFFF", 40, 0.3),
    "plate": mat("TurntablePlate", "#F3EFF8", 60, 0.4),
    "puppy": mat("PuppyFur", "#E9B872", 8, 0.04),
    "puppyDark": mat("PuppyPatch", "#8A5A33", 8, 0.04),
    "kitten": mat("KittenFur", "#B8BCC8", 8, 0.04),
    "kittenDark": mat("KittenStripe", "#6E7384", 8, 0.04),
    "bunny": mat("BunnyFur", "#FFF7F2", 8, 0.04),
    "pink": mat("InnerEar", "#FFAFC8", 10, 0.05),
    "nose": mat("Nose", "#2A1E1E", 80, 0.6),
}

# Detail on the surfaces: a rim of light lifts every object off its backdrop, and a faint pattern
# in its own colour where the real thing has a grain (pores of a peel, a gift's print, fur).
PATTERNS = {
    "apple": ("Dots", 0.04, (28, 14)), "orange": ("Dots", 0.07, (48, 24)), "drum": ("Diamonds", 0.08, (10, 4)),
    "bow": ("Stripes", 0.06, (16, 8)), "ball": ("Dots", 0.06, (60, 30)), "pineapple": ("Diamonds", 0.12, (14, 8)),
    "teddy": ("Dots", 0.05, (40, 20)), "puppy": ("Dots", 0.04, (40, 20)), "kitten": ("Stripes", 0.07, (10, 1)),
    "cake": ("Dots", 0.05, (36, 6)), "icing": ("Dots", 0.06, (30, 10)), "label": ("Stripes", 0.06, (24, 2)),
    "shampoo": ("Stripes", 0.05, (20, 4)), "hat": ("Diamonds", 0.05, (24, 8)), "snow": ("Dots", 0.03, (40, 20)),
    "totem1": ("Dots", 0.07, (16, 8)), "totem2": ("Stripes", 0.07, (12, 6)), "totem3": ("Diamonds", 0.07, (12, 6)),
    "duck": ("Dots", 0.03, (30, 15)), "rocketRed": ("Stripes", 0.05, (16, 1)),
}
for key, m in M.items():
    if key not in ("eye", "nose", "seam", "coal"):
        m["rim"] = 0.3
    if key in PATTERNS:
        kind, strength, scale = PATTERNS[key]
        m.update({"pattern": kind, "patternStrength": strength, "patternScale": list(scale)})


# ---- Bands -----------------------------------------------------------------------------------------
class Bands:
    """Collects the bands of one level; names number them in creation order."""

    def __init__(self):
        self.nodes = []

    def _add(self, tag, position, rotation, radius, material, scale=None):
        i = len(self.nodes) + 1
        comps = [mesh("Torus", radius=radius, thickness=TUBE, segments=48, sides=8), renderer(material),
                 mesh_collider()]
        self.nodes.append(node(f"Band{i:02d}", position, rotation, scale, comps, tag=tag, layer=CUT_LAYER))

    def horizontal(self, y, radius, material, cx=0.0, cz=0.0):
        # The knife holds itself 1 unit above the ground: a band lower than this cannot be
        # crossed from above and below.
        assert y >= MIN_BAND_Y, f"a horizontal band at {y:.2f} is out of the knife's reach"
        self._add("Horizontal", (cx, y, cz), None, radius + GAP + TUBE / 2, material)

    def vertical(self, angle, cy, half_width, half_height, material, cx=0.0, cz=0.0):
        """A loop over the top and under the bottom, its plane turned `angle` degrees about up.
        An ellipse when the body is taller than wide: the ring is stretched along its local z,
        which the 90 degree tip turns into world up."""
        a = half_width + GAP + TUBE / 2
        b = half_height + GAP + TUBE / 2
        scale = None if abs(a - b) < 1e-3 else (1, 1, b / a)
        self._add("Vertical", (cx, cy, cz), (90, angle, 0), a, material, scale)

    def diagonal(self, tilt, angle, cy, radius, material, cx=0.0, cz=0.0):
        self._add("Diagonal", (cx, cy, cz), (tilt, angle, 0), radius + GAP + TUBE / 2, material)


def sphere_h(bands, cy, r, y, material, **kw):
    """A horizontal band on a sphere at height y."""
    d = y - cy
    bands.horizontal(y, math.sqrt(max(r * r - d * d, 0.04)), material, **kw)


def ellipsoid_h(bands, cy, a, b, y, material, **kw):
    d = (y - cy) / b
    bands.horizontal(y, a * math.sqrt(max(1 - d * d, 0.02)), material, **kw)


# ---- Object builders ------------------------------------------------------------------------------
def sphere(name, material, c, r, collider=True):
    return part(name, "Sphere", material, c, collider=sphere_collider(r) if collider else None, radius=r)


def ellipsoid(name, material, c, a, b):
    # A unit sphere scaled; its collider is the scaled mesh itself.
    return part(name, "Sphere", material, c, scale=(a * 2, b * 2, a * 2), collider=mesh_collider(), radius=0.5)


def rim_bevel(*sizes):
    """How much a hard edge is rounded: a turned or moulded object's rim catches the light."""
    return round(min(0.16, 0.45 * min(sizes)), 4)


def circle(r, n=40):
    return [(r * math.cos(2 * math.pi * k / n), r * math.sin(2 * math.pi * k / n)) for k in range(n)]


def rounded_cylinder(r, h):
    """A cylinder with rounded rims: a disc outline drawn `h` deep, stood up (its depth runs
    along z, a quarter turn about x puts it along y)."""
    return (90, 0, 0), mesh("Extrusion", outline=circle(r), thickness=h, bevel=rim_bevel(r, h / 2), bevelSegments=3)


def cylinder(name, material, c, r, h, collider=True):
    """A cylinder drawn with rounded rims. Its collider stays the plain cylinder the knife has
    always met (the drawn rounding is a look, not a new surface), so it sits on the object and the
    rounded look on a child."""
    turn, look = rounded_cylinder(r, h)
    shape = node("Look", (0, 0, 0), turn, None, [look, renderer(material)])
    if not collider:
        return node(name, c, None, None, None, [shape])
    return node(name, c, None, None, [mesh("Cylinder", radius=r, height=h, segments=40), mesh_collider()], [shape],
                layer=CUT_LAYER)


def box(name, material, c, size, rotation=None, collider=False):
    col = box_collider(size) if collider else None
    return part(name, "RoundedBox", material, c, rotation, collider=col, size=size, bevel=rim_bevel(*size) / 2)


def capsule(name, material, c, r, h, rotation=None, collider=True):
    return part(name, "Capsule", material, c, rotation, collider=capsule_collider(r, h) if collider else None,
                radius=r, height=h)


def ring(name, material, c, radius, thickness, rotation=None):
    """A decoration line (a seam, a stripe): drawn, never cut."""
    return node(name, c, rotation, None, [mesh("Torus", radius=radius, thickness=thickness, segments=72),
                                          renderer(material)])


# ---- The levels ----------------------------------------------------------------------------------
COLOURS = ["BandRed", "BandBlue", "BandGreen", "BandGold", "BandPurple", "BandOrange", "BandPink", "BandTeal",
           "BandWhite"]


def palette(i):
    return COLOURS[i % len(COLOURS)]


def level_apple():
    cy, r = 3.6, 3.0
    parts = [sphere("Apple", M["apple"], (0, cy, 0), r),
             capsule("Stem", M["appleStem"], (0, cy + r + 0.5, 0), 0.16, 1.3, (0, 0, 12), collider=False),
             part("Leaf", "Sphere", M["leaf"], (0.2, cy + r + 0.6, 0.55), (20, 0, -35), (0.25, 0.09, 0.9),
                  radius=0.5)]
    b = Bands()
    sphere_h(b, cy, r, cy, "BandBlue")
    sphere_h(b, cy, r, cy + 1.6, "BandGold")
    b.vertical(0, cy, r, r, "BandGreen")
    return "An apple", parts, b, 40


def level_orange():
    cy, r = 3.6, 3.0
    parts = [sphere("Orange", M["orange"], (0, cy, 0), r),
             part("Cap", "Sphere", M["leaf"], (0, cy + r - 0.05, 0), None, (0.9, 0.25, 0.9), radius=0.5)]
    b = Bands()
    sphere_h(b, cy, r, cy - 1.2, "BandRed")
    sphere_h(b, cy, r, cy + 1.2, "BandBlue")
    b.vertical(30, cy, r, r, "BandGreen")
    b.diagonal(45, 0, cy, r, "BandPurple")
    return "An orange", parts, b, 45


def level_bottle():
    parts = [cylinder("Body", M["glassGreen"], (0, BASE + 3.0, 0), 1.7, 6.0),
             sphere("Shoulder", M["glassGreen"], (0, BASE + 6.0, 0), 1.7),
             cylinder("Neck", M["glassGreen"], (0, BASE + 8.3, 0), 0.65, 1.8),
             cylinder("Cap", M["cap"], (0, BASE + 9.35, 0), 0.75, 0.4)]
    b = Bands()
    for i, y in enumerate([1.4, 2.6, 3.8, 5.0]):
        b.horizontal(BASE + y, 1.7, palette(i))
    b.horizontal(BASE + 8.1, 0.65, "BandPink")
    return "A bottle", parts, b, 45


def level_beach_ball():
    cy, r = 3.7, 3.1
    parts = [sphere("Ball", M["white"], (0, cy, 0), r),
             ring("StripeA", mat("StripeRed", "#FF4D4D"), (0, cy, 0), r * 0.99, 0.9, (90, 0, 0)),
             ring("StripeB", mat("StripeYellow", "#FFD23A"), (0, cy, 0), r * 0.99, 0.9, (90, 60, 0)),
             ring("StripeC", mat("StripeBlue", "#3D8BFF"), (0, cy, 0), r * 0.99, 0.9, (90, 120, 0))]
    b = Bands()
    sphere_h(b, cy, r, cy - 1.4, "BandGreen")
    sphere_h(b, cy, r, cy + 1.4, "BandPurple")
    b.vertical(15, cy, r, r, "BandRed")
    b.vertical(105, cy, r, r, "BandBlue")
    b.diagonal(40, 60, cy, r, "BandGold")
    b.diagonal(-40, 60, cy, r, "BandTeal")
    return "A beach ball", parts, b, 50


def level_gift_drum():
    h, r = 4.6, 2.6
    cy = BASE + h / 2
    parts = [cylinder("Drum", M["drum"], (0, cy, 0), r, h),
             cylinder("Lid", M["drumLid"], (0, BASE + h + 0.3, 0), r + 0.15, 0.6),
             sphere("BowLeft", M["bow"], (0, BASE + h + 1.0, -0.55), 0.6, collider=False),
             sphere("BowRight", M["bow"], (0, BASE + h + 1.0, 0.55), 0.6, collider=False)]
    b = Bands()
    for i, y in enumerate([1.2, 2.0, 2.8, 3.6]):
        b.horizontal(BASE + y, r, palette(i + 2))
    for i, ang in enumerate([0, 60, 120]):
        b.vertical(ang, cy + 0.3, r, h / 2 + 0.6, palette(i))
    return "A gift drum", parts, b, 50


def level_watermelon():
    cy, a, bb = 3.4, 3.2, 2.8
    parts = [ellipsoid("Melon", M["melon"], (0, cy, 0), a, bb)]
    for i in range(6):
        parts.append(node(f"Stripe{i}", (0, cy, 0), (90, i * 30, 0), (1, 1, bb / a),
                          [mesh("Torus", radius=a * 0.995, thickness=0.35, segments=72), renderer(M["melonStripe"])]))
    b = Bands()
    for i, y in enumerate([cy - 1.6, cy - 0.5, cy + 0.6, cy + 1.7]):
        ellipsoid_h(b, cy, a, bb, y, palette(i))
    b.vertical(20, cy, a, bb, "BandGold")
    b.vertical(110, cy, a, bb, "BandPink")
    b.diagonal(35, 45, cy, a, "BandTeal")
    b.diagonal(-35, 45, cy, a, "BandRed")
    return "A watermelon", parts, b, 55


def level_duck():
    bcy, ba, bb = 2.6, 2.7, 2.1
    hc, hr = (1.3, 5.9, 0), 1.6
    parts = [ellipsoid("Body", M["duck"], (0, bcy, 0), ba, bb),
             sphere("Head", M["duck"], hc, hr),
             box("Beak", M["beak"], (2.7, 5.7, 0), (1.1, 0.35, 0.8), (0, 0, -8)),
             sphere("EyeLeft", M["eye"], (2.3, 6.4, -0.7), 0.22, collider=False),
             sphere("EyeRight", M["eye"], (2.3, 6.4, 0.7), 0.22, collider=False),
             part("Tail", "Sphere", M["duck"], (-2.6, 3.6, 0), (0, 0, 35), (1.4, 0.7, 1.2), radius=0.5)]
    b = Bands()
    for i, y in enumerate([bcy - 1.2, bcy - 0.3, bcy + 0.6, bcy + 1.4]):
        ellipsoid_h(b, bcy, ba, bb, y, palette(i))
    for i, ang in enumerate([0, 60, 120]):
        b.vertical(ang, bcy, ba, bb, palette(i + 4))
    sphere_h(b, hc[1], hr, hc[1] - 0.4, "BandBlue", cx=hc[0])
    sphere_h(b, hc[1], hr, hc[1] + 0.6, "BandRed", cx=hc[0])
    b.vertical(90, hc[1], hr, hr, "BandGreen", cx=hc[0])
    return "A rubber duck", parts, b, 55


def level_shampoo():
    h, r = 7.2, 1.9
    cy = BASE + h / 2
    parts = [cylinder("Bottle", M["shampoo"], (0, cy, 0), r, h),
             cylinder("Label", M["label"], (0, cy - 0.4, 0), r + 0.01, 2.6, collider=False),
             cylinder("Cap", M["cap"], (0, BASE + h + 0.5, 0), 0.9, 1.0),
             box("Nozzle", M["cap"], (0.6, BASE + h + 1.1, 0), (1.4, 0.3, 0.4))]
    b = Bands()
    for i, y in enumerate([1.2, 2.0, 2.8, 3.6, 4.4, 5.2, 6.0, 6.8]):
        b.horizontal(BASE + y, r, palette(i))
    b.vertical(0, cy, r, h / 2, "BandGold")
    b.vertical(90, cy, r, h / 2, "BandTeal")
    b.diagonal(50, 0, cy, h / 2, "BandPink")
    b.diagonal(-50, 0, cy, h / 2, "BandPurple")
    return "A shampoo bottle", parts, b, 60


def level_basketball():
    cy, r = 3.8, 3.2
    parts = [sphere("Ball", M["ball"], (0, cy, 0), r),
             ring("SeamA", M["seam"], (0, cy, 0), r * 1.0, 0.09, (90, 0, 0)),
             ring("SeamB", M["seam"], (0, cy, 0), r * 1.0, 0.09, (90, 90, 0)),
             ring("SeamC", M["seam"], (0, cy, 0), r * 1.0, 0.09)]
    b = Bands()
    for i, y in enumerate([cy - 2.1, cy - 1.0, cy + 0.2, cy + 1.3, cy + 2.3]):
        sphere_h(b, cy, r, y, palette(i))
    for i, ang in enumerate([0, 36, 72, 108, 144]):
        b.vertical(ang, cy, r, r, palette(i + 5))
    for i, (tilt, ang) in enumerate([(35, 0), (-35, 0), (35, 90), (-35, 90)]):
        b.diagonal(tilt, ang, cy, r, palette(i + 2))
    return "A basketball", parts, b, 60


def level_pineapple():
    cy, a, bb = 4.0, 2.4, 3.4
    parts = [ellipsoid("Fruit", M["pineapple"], (0, cy, 0), a, bb)]
    for i in range(7):
        ang = i * (360 / 7)
        parts.append(box(f"Leaf{i}", M["crown"], (0, cy + bb + 0.9, 0), (0.5, 2.2, 0.14), (0, ang, 22)))
    b = Bands()
    for i, y in enumerate([cy - 2.6, cy - 1.7, cy - 0.8, cy + 0.1, cy + 1.0, cy + 1.9, cy + 2.7]):
        ellipsoid_h(b, cy, a, bb, y, palette(i + 1))
    for i, ang in enumerate([0, 45, 90, 135]):
        b.vertical(ang, cy, a, bb, palette(i + 3))
    for i, (tilt, ang) in enumerate([(30, 0), (-30, 0), (30, 60), (-30, 60), (30, 120)]):
        b.diagonal(tilt, ang, cy, (a + bb) / 2, palette(i))
    return "A pineapple", parts, b, 60


def level_teddy():
    bc, br = (0, 2.8, 0), 2.4
    hc, hr = (0, 6.5, 0), 1.8
    parts = [sphere("Body", M["teddy"], bc, br), sphere("Head", M["teddy"], hc, hr),
             sphere("EarLeft", M["teddy"], (0, 8.0, -1.3), 0.6, collider=False),
             sphere("EarRight", M["teddy"], (0, 8.0, 1.3), 0.6, collider=False),
             sphere("Snout", M["teddyLight"], (1.55, 6.2, 0), 0.7, collider=False),
             sphere("Nose", M["eye"], (2.2, 6.4, 0), 0.22, collider=False),
             sphere("EyeLeft", M["eye"], (1.55, 7.0, -0.6), 0.18, collider=False),
             sphere("EyeRight", M["eye"], (1.55, 7.0, 0.6), 0.18, collider=False),
             capsule("ArmLeft", M["teddy"], (0.4, 3.6, -2.5), 0.6, 2.4, (40, 0, 0), collider=False),
             capsule("ArmRight", M["teddy"], (0.4, 3.6, 2.5), 0.6, 2.4, (-40, 0, 0), collider=False),
             sphere("FootLeft", M["teddyLight"], (1.2, 0.9, -1.2), 0.75, collider=False),
             sphere("FootRight", M["teddyLight"], (1.2, 0.9, 1.2), 0.75, collider=False)]
    b = Bands()
    for i, y in enumerate([1.6, 2.3, 3.0, 3.7, 4.4]):
        sphere_h(b, bc[1], br, y, palette(i))
    for i, ang in enumerate([0, 45, 90, 135]):
        b.vertical(ang, bc[1], br, br, palette(i + 5))
    for i, y in enumerate([5.6, 6.3, 7.0, 7.6]):
        sphere_h(b, hc[1], hr, y, palette(i + 2))
    for i, ang in enumerate([20, 80, 140]):
        b.vertical(ang, hc[1], hr, hr, palette(i + 6))
    b.diagonal(35, 0, bc[1], br, "BandGold")
    b.diagonal(-35, 90, hc[1], hr, "BandRed")
    return "A teddy bear", parts, b, 65


def level_milk_can():
    h, r = 6.6, 2.2
    cy = BASE + h / 2
    parts = [cylinder("Can", M["can"], (0, cy, 0), r, h),
             cylinder("Shoulder", M["canTop"], (0, BASE + h + 0.35, 0), r * 0.75, 0.7),
             cylinder("Top", M["can"], (0, BASE + h + 1.1, 0), 1.0, 0.8),
             ring("HandleLeft", M["canTop"], (0, BASE + h - 0.6, -r - 0.1), 0.45, 0.16, (90, 90, 0)),
             ring("HandleRight", M["canTop"], (0, BASE + h - 0.6, r + 0.1), 0.45, 0.16, (90, 90, 0))]
    b = Bands()
    ys = [1.1 + i * 0.52 for i in range(11)]
    for i, y in enumerate(ys):
        b.horizontal(BASE + y, r, palette(i))
    for i, ang in enumerate([0, 30, 60, 90, 120, 150]):
        b.vertical(ang, cy + 0.4, r, h / 2 + 0.5, palette(i + 3))
    for i, (tilt, ang) in enumerate([(35, 0), (-35, 0), (35, 90), (-35, 90), (45, 45)]):
        b.diagonal(tilt, ang, cy, h / 2 - 0.3, palette(i + 1))
    return "A milk can", parts, b, 65


def level_snowman():
    balls = [((0, 2.7, 0), 2.4), ((0, 6.2, 0), 1.8), ((0, 8.9, 0), 1.25)]
    parts = [sphere("Bottom", M["snow"], *balls[0]), sphere("Middle", M["snow"], *balls[1]),
             sphere("Head", M["snow"], *balls[2]),
             cylinder("HatBrim", M["hat"], (0, 10.05, 0), 1.3, 0.15, collider=False),
             cylinder("Hat", M["hat"], (0, 10.75, 0), 0.85, 1.3, collider=False),
             capsule("Nose", M["carrot"], (1.5, 8.9, 0), 0.16, 1.0, (0, 0, 90), collider=False),
             sphere("EyeLeft", M["coal"], (1.05, 9.3, -0.45), 0.14, collider=False),
             sphere("EyeRight", M["coal"], (1.05, 9.3, 0.45), 0.14, collider=False),
             sphere("Button1", M["coal"], (1.78, 6.6, 0), 0.16, collider=False),
             sphere("Button2", M["coal"], (1.72, 5.8, 0), 0.16, collider=False)]
    b = Bands()
    (c0, r0), (c1, r1), (c2, r2) = balls
    for i, y in enumerate([1.45, 2.05, 2.65, 3.25, 3.9]):
        sphere_h(b, c0[1], r0, y, palette(i))
    for i, ang in enumerate([0, 45, 90, 135]):
        b.vertical(ang, c0[1], r0, r0, palette(i + 3))
    for i, y in enumerate([5.3, 5.9, 6.5, 7.1]):
        sphere_h(b, c1[1], r1, y, palette(i + 5))
    for i, ang in enumerate([20, 80, 140]):
        b.vertical(ang, c1[1], r1, r1, palette(i + 1))
    for i, y in enumerate([8.4, 9.0, 9.55]):
        sphere_h(b, c2[1], r2, y, palette(i + 6))
    for i, ang in enumerate([0, 60, 120]):
        b.vertical(ang, c2[1], r2, r2, palette(i + 2))
    for i, (c, r, tilt, ang) in enumerate([(c0, r0, 35, 0), (c0, r0, -35, 0), (c1, r1, 35, 90), (c1, r1, -35, 90)]):
        b.diagonal(tilt, ang, c[1], r, palette(i + 4))
    return "A snowman", parts, b, 70


def level_rocket():
    h, r = 6.4, 1.75
    cy = BASE + 1.0 + h / 2
    parts = [cylinder("Body", M["rocket"], (0, cy, 0), r, h),
             sphere("Nose", M["rocketRed"], (0, BASE + 1.0 + h, 0), r),
             sphere("Window", M["window"], (1.45, cy + 1.6, 0), 0.6, collider=False),
             cylinder("Engine", M["rocketRed"], (0, BASE + 0.6, 0), 1.2, 0.9)]
    for i in range(4):
        ang = i * 90 + 45
        rad = math.radians(ang)
        parts.append(box(f"Fin{i}", M["rocketRed"], (math.cos(rad) * (r + 0.5), BASE + 1.5, math.sin(rad) * (r + 0.5)),
                         (1.2, 2.2, 0.16), (0, -ang, 0)))
    b = Bands()
    for i in range(13):
        b.horizontal(BASE + 2.6 + i * 0.42, r, palette(i))
    for i, ang in enumerate([0, 30, 60, 90, 120, 150]):
        b.vertical(ang, cy + 0.6, r, h / 2 + 1.2, palette(i + 2))
    sphere_h(b, BASE + 1.0 + h, r, BASE + 1.0 + h + 0.7, "BandGold")
    sphere_h(b, BASE + 1.0 + h, r, BASE + 1.0 + h + 1.3, "BandRed")
    for i, (tilt, ang) in enumerate([(35, 0), (-35, 0), (35, 90), (-35, 90), (45, 45), (-45, 45), (45, 135),
                                     (-45, 135), (25, 20)]):
        b.diagonal(tilt, ang, cy + 0.5, h / 2 - 0.2, palette(i + 4))
    return "A toy rocket", parts, b, 70


def level_totem():
    balls = [((0, 2.35, 0), 2.0, M["totem1"]), ((0, 5.9, 0), 1.6, M["totem2"]), ((0, 8.9, 0), 1.45, M["totem3"])]
    parts = [sphere(f"Ball{i}", m, c, r) for i, (c, r, m) in enumerate(balls)]
    parts.append(sphere("Top", M["totem1"], (0, 10.85, 0), 0.6, collider=False))
    b = Bands()
    k = 0
    for c, r, _ in balls:
        for dy in (-0.85, -0.35, 0.15, 0.65, 1.1):
            sphere_h(b, c[1], r, c[1] + dy, palette(k))
            k += 1
        for ang in (0, 45, 90, 135):
            b.vertical(ang, c[1], r, r, palette(k))
            k += 1
        for tilt, ang in ((35, 20), (-35, 20)):
            b.diagonal(tilt, ang, c[1], r, palette(k))
            k += 1
    # Two long loops holding the stack together.
    b.vertical(60, 5.6, 2.1, 5.3, "BandGold")
    b.vertical(150, 5.6, 2.1, 5.3, "BandRed")
    return "A stack of toy balls", parts, b, 75


def level_cake():
    tiers = [(BASE, 3.1, 2.4), (BASE + 2.4, 2.45, 2.2), (BASE + 4.6, 1.8, 2.0)]
    parts = []
    for i, (y0, r, h) in enumerate(tiers):
        parts.append(cylinder(f"Tier{i}", M["cake"], (0, y0 + h / 2, 0), r, h))
        parts.append(ring(f"Icing{i}", M["icing"], (0, y0 + h - 0.05, 0), r, 0.28))
    parts.append(sphere("Cherry", M["cherry"], (0, BASE + 6.95, 0), 0.5, collider=False))
    b = Bands()
    k = 0
    for y0, r, h in tiers:
        n = 5 if h > 2.1 else 4
        lo = max(y0 + 0.3, MIN_BAND_Y)
        for j in range(n):
            b.horizontal(lo + j * (y0 + h - 0.2 - lo) / (n - 1), r, palette(k))
            k += 1
    for y0, r, h in tiers:
        for ang in (0, 30, 60, 90, 120, 150):
            b.vertical(ang, y0 + h / 2, r, h / 2 + 0.15, palette(k))
            k += 1
    for y0, r, h in tiers:
        for tilt, ang in ((25, 0), (-25, 0), (25, 90), (-25, 90), (20, 45)):
            b.diagonal(tilt, ang, y0 + h / 2, r, palette(k))
            k += 1
    return "A layer cake", parts, b, 80


# ---- Rescue levels: a little animal tied up in bands; cutting them all sets it free ----------------
def level_puppy():
    bcy, ba, bb = 2.7, 2.0, 2.3
    hc, hr = (0.5, 5.9, 0), 1.65
    parts = [ellipsoid("Body", M["puppy"], (0, bcy, 0), ba, bb),
             sphere("Head", M["puppy"], hc, hr),
             sphere("Snout", M["teddyLight"], (1.85, 5.4, 0), 0.7, collider=False),
             sphere("Nose", M["nose"], (2.5, 5.65, 0), 0.24, collider=False),
             sphere("EyeLeft", M["eye"], (1.95, 6.25, -0.6), 0.2, collider=False),
             sphere("EyeRight", M["eye"], (1.95, 6.25, 0.6), 0.2, collider=False),
             part("EarLeft", "Sphere", M["puppyDark"], (0.3, 6.2, -1.65), (25, 0, 0), (0.5, 1.8, 0.35), radius=0.5),
             part("EarRight", "Sphere", M["puppyDark"], (0.3, 6.2, 1.65), (-25, 0, 0), (0.5, 1.8, 0.35), radius=0.5),
             sphere("PawLeft", M["puppy"], (1.5, 0.9, -0.9), 0.65, collider=False),
             sphere("PawRight", M["puppy"], (1.5, 0.9, 0.9), 0.65, collider=False),
             capsule("Tail", M["puppyDark"], (-2.1, 2.4, 0), 0.28, 1.6, (0, 0, 35), collider=False)]
    b = Bands()
    for i, y in enumerate([bcy - 1.0, bcy - 0.1, bcy + 0.8, bcy + 1.6]):
        ellipsoid_h(b, bcy, ba, bb, y, palette(i))
    for i, ang in enumerate([0, 90]):
        b.vertical(ang, bcy, ba, bb, palette(i + 4))
    # Below the eyes and above them: the face stays in sight.
    sphere_h(b, hc[1], hr, hc[1] - 0.3, "BandPink", cx=hc[0])
    sphere_h(b, hc[1], hr, hc[1] + 0.9, "BandTeal", cx=hc[0])
    b.vertical(90, hc[1], hr, hr, "BandGold", cx=hc[0])
    return "A puppy to free", parts, b, 45


def level_kitten():
    bcy, ba, bb = 2.5, 1.9, 2.1
    hc, hr = (0.3, 5.5, 0), 1.55
    parts = [ellipsoid("Body", M["kitten"], (0, bcy, 0), ba, bb),
             sphere("Head", M["kitten"], hc, hr),
             box("EarLeft", M["kitten"], (0.3, 6.95, -0.85), (0.3, 1.0, 0.75), (-25, 0, 0)),
             box("EarRight", M["kitten"], (0.3, 6.95, 0.85), (0.3, 1.0, 0.75), (25, 0, 0)),
             box("InnerLeft", M["pink"], (0.47, 6.9, -0.85), (0.05, 0.6, 0.45), (-25, 0, 0)),
             box("InnerRight", M["pink"], (0.47, 6.9, 0.85), (0.05, 0.6, 0.45), (25, 0, 0)),
             sphere("Muzzle", M["bunny"], (1.6, 5.1, 0), 0.55, collider=False),
             sphere("Nose", M["pink"], (2.1, 5.35, 0), 0.16, collider=False),
             sphere("EyeLeft", M["eye"], (1.68, 5.75, -0.55), 0.22, collider=False),
             sphere("EyeRight", M["eye"], (1.68, 5.75, 0.55), 0.22, collider=False),
             sphere("PawLeft", M["bunny"], (1.4, 0.8, -0.8), 0.55, collider=False),
             sphere("PawRight", M["bunny"], (1.4, 0.8, 0.8), 0.55, collider=False),
             ring("Tail", M["kittenDark"], (-1.9, 1.4, 0.9), 0.9, 0.45, (90, 0, 0))]
    for i, dy in enumerate([-1.1, -0.3, 0.5]):
        parts.append(ring(f"Stripe{i}", M["kittenDark"], (0, bcy + dy, 0), ba * math.sqrt(1 - (dy / bb) ** 2) * 1.005,
                          0.22))
    b = Bands()
    for i, y in enumerate([bcy - 1.0, bcy - 0.3, bcy + 0.45, bcy + 1.2]):
        ellipsoid_h(b, bcy, ba, bb, y, palette(i + 1))
    for i, ang in enumerate([0, 60, 120]):
        b.vertical(ang, bcy, ba, bb, palette(i + 5))
    sphere_h(b, hc[1], hr, hc[1] - 0.6, "BandGold", cx=hc[0])
    sphere_h(b, hc[1], hr, hc[1] + 0.85, "BandRed", cx=hc[0])
    b.vertical(0, hc[1], hr, hr, "BandBlue", cx=hc[0])
    b.diagonal(35, 90, bcy, ba, "BandPurple")
    return "A kitten to free", parts, b, 50


def level_bunny():
    bcy, br = 2.5, 2.2
    hc, hr = (0.4, 5.4, 0), 1.45
    parts = [sphere("Body", M["bunny"], (0, bcy, 0), br),
             sphere("Head", M["bunny"], hc, hr),
             capsule("EarLeft", M["bunny"], (0.1, 7.9, -0.55), 0.38, 2.6, (-10, 0, 0)),
             capsule("EarRight", M["bunny"], (0.1, 7.9, 0.55), 0.38, 2.6, (10, 0, 0)),
             capsule("InnerLeft", M["pink"], (0.38, 7.9, -0.57), 0.18, 1.9, (-10, 0, 0), collider=False),
             capsule("InnerRight", M["pink"], (0.38, 7.9, 0.57), 0.18, 1.9, (10, 0, 0), collider=False),
             sphere("Nose", M["pink"], (1.85, 5.2, 0), 0.2, collider=False),
             sphere("EyeLeft", M["eye"], (1.65, 5.6, -0.55), 0.2, collider=False),
             sphere("EyeRight", M["eye"], (1.65, 5.6, 0.55), 0.2, collider=False),
             box("Teeth", M["white"], (1.82, 4.8, 0), (0.1, 0.3, 0.3)),
             sphere("FootLeft", M["pink"], (1.5, 0.75, -1.0), 0.6, collider=False),
             sphere("FootRight", M["pink"], (1.5, 0.75, 1.0), 0.6, collider=False),
             sphere("Tail", M["bunny"], (-2.2, 2.0, 0), 0.6, collider=False)]
    b = Bands()
    for i, y in enumerate([1.5, 2.2, 2.9, 3.6]):
        sphere_h(b, bcy, br, y, palette(i + 2))
    for i, ang in enumerate([0, 45, 90, 135]):
        b.vertical(ang, bcy, br, br, palette(i + 6))
    sphere_h(b, hc[1], hr, hc[1] - 0.55, "BandGreen", cx=hc[0])
    sphere_h(b, hc[1], hr, hc[1] + 0.85, "BandOrange", cx=hc[0])
    b.vertical(90, hc[1], hr, hr, "BandRed", cx=hc[0])
    b.diagonal(-35, 0, bcy, br, "BandGold")
    b.diagonal(35, 0, bcy, br, "BandTeal")
    return "A bunny to free", parts, b, 55


# Rescue levels in the order the offers bring them (the records in scenes/Level.json follow it).
RESCUES = [level_puppy, level_kitten, level_bunny]

LEVELS = [level_apple, level_orange, level_bottle, level_beach_ball, level_gift_drum, level_watermelon, level_duck,
          level_shampoo, level_basketball, level_pineapple, level_teddy, level_milk_can, level_snowman, level_rocket,
          level_totem, level_cake]


# ---- The series: levels built from a few body plans, harder the further on ---------------------------
# The hand-shaped levels above teach the knife; the series keeps a player busy for weeks after. Each
# level is drawn from its number alone (a seeded generator), so a regeneration writes it again byte
# for byte. Difficulty rises with the number: more bands and more colours, more of them vertical or
# diagonal, a faster turntable, bands packed closer, more gold, and pieces in front that hide bands.
SERIES_FIRST = len(LEVELS) + 1
SERIES_LAST = 64
SERIES_START_BANDS = 47   # Level16's bands: the series goes on from there

BODY_COLOURS = [("Coral", "#FF6F61"), ("Mint", "#5FD3A6"), ("Sky", "#5CB8FF"), ("Lemon", "#FFE066"),
                ("Plum", "#8E5CC7"), ("Peach", "#FFB38A"), ("Lime", "#A6E03D"), ("Rose", "#FF8FB8"),
                ("Navy", "#3A4D8F"), ("Sand", "#E8C98F"), ("Cherry", "#D8344F"), ("Ice", "#CFEFFF"),
                ("Jade", "#2FA37A"), ("Tangerine", "#FF8A2A"), ("Lilac", "#C6A6F0"), ("Slate", "#6E7A8A")]
SERIES_PALETTE = ["BandRed", "BandBlue", "BandGreen", "BandPurple", "BandOrange", "BandPink", "BandTeal",
                  "BandWhite"]
HORIZONTAL_GAP = 0.4   # the closest two horizontal bands may sit: the bot's sweeps still fit between


class Surface:
    """One body a level's bands wrap: a sphere, an upright ellipsoid or a cylinder (y0 = its bottom)."""

    def __init__(self, kind, cy, a, b=None, cx=0.0):
        self.kind, self.cy, self.a, self.b, self.cx = kind, cy, a, b if b is not None else a, cx

    def size(self):
        return self.a * self.b

    def band_heights(self, n):
        lo, hi = (self.cy - 0.82 * self.b, self.cy + 0.82 * self.b)
        lo = max(lo, MIN_BAND_Y)
        n = max(1, min(n, int((hi - lo) / HORIZONTAL_GAP) + 1))
        return [lo + (hi - lo) * (i + 0.5) / n for i in range(n)]

    def horizontal(self, bands, y, colour):
        if self.kind == "sphere":
            sphere_h(bands, self.cy, self.a, y, colour, cx=self.cx)
        elif self.kind == "ellipsoid":
            ellipsoid_h(bands, self.cy, self.a, self.b, y, colour, cx=self.cx)
        else:
            bands.horizontal(y, self.a, colour, cx=self.cx)

    def vertical(self, bands, angle, colour):
        extra = 0.15 if self.kind == "cylinder" else 0.0
        bands.vertical(angle, self.cy, self.a, self.b + extra, colour, cx=self.cx)

    def diagonal(self, bands, tilt, angle, colour):
        radius = max(self.a, self.b - 0.3) if self.kind == "cylinder" else max(self.a, self.b)
        bands.diagonal(tilt, angle, self.cy, radius, colour, cx=self.cx)


def body_plan(plan, rng, body, accent):
    """The visible pieces and the band surfaces of one body plan, sized by `rng`."""
    u = lambda lo, hi: lo + (hi - lo) * rng.random()
    if plan == "orb":
        r = u(2.7, 3.2)
        cy = BASE + r + 0.5
        parts = [sphere("Orb", body, (0, cy, 0), r),
                 sphere("Knob", accent, (0, cy + r + 0.3, 0), 0.45, collider=False)]
        return "orb", parts, [Surface("sphere", cy, r)]
    if plan == "egg":
        a, b = u(2.1, 2.6), u(3.1, 3.6)
        cy = BASE + b + 0.3
        return "egg", [ellipsoid("Egg", body, (0, cy, 0), a, b)], [Surface("ellipsoid", cy, a, b)]
    if plan == "tower":
        r, h = u(1.8, 2.3), u(6.2, 7.4)
        cy = BASE + h / 2
        parts = [cylinder("Tower", body, (0, cy, 0), r, h),
                 sphere("Dome", accent, (0, BASE + h, 0), r * 0.9, collider=False)]
        return "tower", parts, [Surface("cylinder", cy, r, h / 2)]
    if plan == "pair":
        r0, r1 = u(2.2, 2.5), u(1.5, 1.8)
        c0 = BASE + r0 + 0.3
        c1 = c0 + r0 + r1 - 0.4
        parts = [sphere("Lower", body, (0, c0, 0), r0), sphere("Upper", accent, (0, c1, 0), r1)]
        return "pair of balls", parts, [Surface("sphere", c0, r0), Surface("sphere", c1, r1)]
    if plan == "tiers":
        tiers, y0, r = [], BASE, u(2.8, 3.1)
        for i in range(3):
            h = u(1.9, 2.3)
            tiers.append((y0, r, h))
            y0, r = y0 + h, r * 0.78
        parts = [cylinder(f"Tier{i}", body if i % 2 == 0 else accent, (0, y + h / 2, 0), r, h)
                 for i, (y, r, h) in enumerate(tiers)]
        return "tiered box", parts, [Surface("cylinder", y + h / 2, r, h / 2) for y, r, h in tiers]
    if plan == "bottle":
        r, h = u(1.8, 2.1), u(5.0, 6.0)
        parts = [cylinder("Body", body, (0, BASE + h / 2, 0), r, h),
                 sphere("Shoulder", body, (0, BASE + h, 0), r),
                 cylinder("Neck", accent, (0, BASE + h + r + 0.5, 0), 0.6, 1.4)]
        return "bottle", parts, [Surface("cylinder", BASE + h / 2, r, h / 2),
                                 Surface("cylinder", BASE + h + r + 0.5, 0.6, 0.7)]
    if plan == "totem":
        parts, surfaces, y = [], [], BASE
        for i, r in enumerate((u(2.0, 2.2), u(1.6, 1.8), u(1.3, 1.5))):
            c = y + r + 0.05
            parts.append(sphere(f"Ball{i}", body if i % 2 == 0 else accent, (0, c, 0), r))
            surfaces.append(Surface("sphere", c, r))
            y = c + r - 0.45
        return "totem", parts, surfaces
    # "barrel": a wide ellipsoid on a short drum.
    a, b = u(2.6, 3.0), u(2.4, 2.8)
    drum = u(1.0, 1.4)
    cy = BASE + drum + b - 0.3
    parts = [cylinder("Drum", accent, (0, BASE + drum / 2, 0), a * 0.8, drum, collider=False),
             ellipsoid("Barrel", body, (0, cy, 0), a, b)]
    return "barrel", parts, [Surface("ellipsoid", cy, a, b)]


PLANS = ["orb", "egg", "tower", "pair", "barrel", "bottle", "tiers", "totem"]


def series_level(n):
    """Level n of the series: its title, pieces, bands and turntable speed."""
    rng = random.Random(7919 * n)
    t = (n - SERIES_FIRST) / (SERIES_LAST - SERIES_FIRST)
    # Consecutive levels never share a plan or a colour: each looks different from the last.
    plan = PLANS[(n * 3) % len(PLANS)]
    cname, ccode = BODY_COLOURS[(n * 5) % len(BODY_COLOURS)]
    aname, acode = BODY_COLOURS[(n * 5 + 7) % len(BODY_COLOURS)]
    body, accent = mat(f"{cname}Body", ccode, 50, 0.4), mat(f"{aname}Accent", acode, 70, 0.5)
    noun, parts, surfaces = body_plan(plan, rng, body, accent)

    # The band count picks up where the shaped levels end (Level16's 47) and never falls from one
    # level to the next; the other knobs below make a level harder between two steps of the count.
    total = SERIES_START_BANDS + (n - SERIES_FIRST) // 4
    colours = SERIES_PALETTE[:3 + round(5 * t)]
    rng.shuffle(colours)
    share_h = 0.55 - 0.15 * t           # fewer bands lie flat the further on
    share_d = 0.1 + 0.2 * t             # and more lie across
    whole = sum(s.size() for s in surfaces)
    counts = []
    for s in surfaces:
        m = max(3, round(total * s.size() / whole))
        heights = s.band_heights(max(1, round(m * share_h)))
        nd = round(m * share_d)
        counts.append([heights, max(1, m - len(heights) - nd), nd])
    # A surface holds only so many flat bands, and the shares round: the biggest surface takes up the
    # difference in upright bands (or gives up upright, then crossing ones), so the count is exact.
    big = counts[max(range(len(surfaces)), key=lambda i: surfaces[i].size())]
    big[1] += total - sum(len(h) + nv + nd for h, nv, nd in counts)
    while big[1] < 1:
        big[1] += 1
        big[2] -= 1
    assert big[2] >= 0, f"Level{n}: {total} bands do not fit its plan"
    bands = Bands()
    k = 0
    for s, (heights, nv, nd) in zip(surfaces, counts):
        for y in heights:
            s.horizontal(bands, y, colours[k % len(colours)])
            k += 1
        off = rng.randrange(0, 30)
        for i in range(nv):
            s.vertical(bands, off + i * 180 / nv, colours[k % len(colours)])
            k += 1
        for i in range(nd):
            s.diagonal(bands, (30 + 10 * (i % 2)) * (1 if i % 2 == 0 else -1), off + 45 + i * 180 / max(nd, 1),
                       colours[k % len(colours)])
            k += 1
    assert len(bands.nodes) == total
    # Gold bands pay coins when cut: later levels carry more of them.
    gold = 1 + round(7 * t)
    step = max(1, len(bands.nodes) // gold)
    for i in range(0, min(gold * step, len(bands.nodes)), step):
        bands.nodes[i]["components"][1]["material"] = "BandGold"
    # Past the first levels of the series a belt (drawn, never cut) hides part of the bands behind it.
    if t > 0.25:
        s = surfaces[0]
        parts.append(ring("Belt", accent, (s.cx, s.cy + 0.2, 0), s.a + 0.25, 0.55 + 0.3 * t))
    speed = round(55 + 35 * t + rng.uniform(-3, 3))
    return f"A {cname.lower()} {noun}", parts, bands, speed


def build(n, fn, path=None, game_type="Normal"):
    title, parts, bands, speed = fn()
    ball = fn in (level_beach_ball, level_basketball, level_totem)
    turn, look = rounded_cylinder(3.4, BASE)
    look["outline"] = [[round(x, 4), round(y, 4)] for x, y in circle(3.4, 64)]
    # A raised plate on the stand, its edge catching the light: the object stands on a product stand.
    plate = mesh("Extrusion", outline=[[round(x, 4), round(y, 4)] for x, y in circle(3.0, 64)], thickness=0.08,
                 bevel=0.035, bevelSegments=1)
    turntable = node("Turntable", (0, BASE / 2, 0), turn, None, [look, renderer(M["turntable"])],
                     [node("Plate", (0, 0, -BASE / 2), None, None, [plate, renderer(M["plate"])])])
    objects = node("Objects", (0, 0, 0), None, None, [{"type": "Objects", "speed": speed}], parts + bands.nodes)
    name = path.split("/")[-1] if path else f"Level{n}"
    children = [turntable, objects]
    if not path:
        # The ordinary levels carry the floating bonus knife (shown when its switch is on).
        children.append({"template": "Cutting/FloatingKnife"})
    root = node(name, components=[{"type": "BandManger", "currentGameType": game_type, "ballObject": ball}],
                children=children)
    root["comment"] = f"{title}, {len(bands.nodes)} bands. Generated by tools/content/gen_levels.py."
    write_json(f"{path or f'Levels/Level{n}'}.json", root)
    return len(bands.nodes)


if __name__ == "__main__":
    parse_command_line(__doc__)
    for i, fn in enumerate(LEVELS, start=1):
        print(f"Level{i}: {build(i, fn)} bands")
    for i in range(SERIES_FIRST, SERIES_LAST + 1):
        print(f"Level{i}: {build(i, lambda i=i: series_level(i))} bands")
    for i, fn in enumerate(RESCUES, start=1):
        print(f"Rescue/Rescue{i}: {build(0, fn, f'Rescue/Rescue{i}')} bands")
