#!/usr/bin/env python3
"""Writes the cutting kit of the play scene and its templates:

  assets/Cutting/Cutter.json            the knife rig (every knife model, the bonus knife last), the
                                        knife input, the knife catalogue, the cut effects, the camera,
                                        the light, the ground "Plane" and the joystick
  assets/Cutting/MaterialManager.json   the colour lists of the colour missions (kept across loads)
  assets/Cutting/bandH.json, bandV.json, balloonH.json, balloonV.json   the flying pieces
  assets/Cutting/Hit*.json              hit sounds (the sound catalogue's recipes, played at a cut)
  assets/materials/Band*.json           the band colours

Knife models are built from primitives in a frame where the tip is at the origin and the blade
runs up +y with its flat facing the camera (+x). Run from anywhere; the JSON is committed, and a
regeneration must leave it unchanged (the content test checks). `--out DIR` writes elsewhere.
"""
import math

from gen_backdrops import BACKDROP_OF_KIND, RESCUE as RESCUE_BACKDROP
from generator_common import (BAND_MATERIALS, CUT_MASK, box_collider, mat, mesh, node, parse_command_line, renderer,
                            tube, write_json)

# Where the knife rests before the first touch: in front of the object, at mid height.
RIG_POSITION = (6.5, 5.2, 0)
# The knife model's tip sits on the surface the blade ray finds; before that, a little in front.
MODEL_POSITION = (-3.2, 0, 0)
# The floating knife's tap collider: a ray of its own finds it (game/cutting/BonusKnife.h).
FLOATING_KNIFE_LAYER = 9
CAMERA_POSITION = (22, 5.5, 0)
GOLD_COINS = 4            # coins a cut gold band adds to its level's reward


# ---- Metals, woods and paints ----------------------------------------------------------------------
def metal(name, color, shine=110, specular=0.9, **kw):
    return mat(name, color, shine, specular, **kw)


STEEL = metal("Steel", "#D9DEE6")
DARK_STEEL = metal("DarkSteel", "#59606B")
BLUE_STEEL = metal("BlueSteel", "#8FB8E8")
GOLD = metal("Gold", "#FFC83A", 140, 1.0, emission="#241600")
COPPER = metal("Copper", "#E58A4E")
OBSIDIAN = metal("Obsidian", "#25222E", 160, 1.0)
CRYSTAL = metal("Crystal", "#9FF3FF", 160, 1.0, emission="#0B2A33")
LAVA = metal("Lava", "#FF5A1F", 60, 0.5, emission="#7A1800")
ICE = metal("Ice", "#D6F4FF", 150, 1.0, emission="#0A2230")
ROSE = metal("RoseGold", "#F4A7A0", 120, 0.9)
EMERALD = metal("Emerald", "#2FD47A", 140, 0.9, emission="#052A12")


def paint(name, color, shine=40, specular=0.3, **kw):
    return mat(name, color, shine, specular, **kw)


WOOD = paint("Wood", "#9A5B2E", 12, 0.08)
DARK_WOOD = paint("DarkWood", "#5A341C", 12, 0.08)
BLACK = paint("BlackGrip", "#26262E", 20, 0.15)
RED = paint("RedGrip", "#E23B3B")
BLUE = paint("BlueGrip", "#2F6FE0")
GREEN = paint("GreenGrip", "#2FA85A")
WHITE = paint("WhiteGrip", "#F2F0EA")
PURPLE = paint("PurpleGrip", "#8A4FE0")
ORANGE = paint("OrangeToy", "#FF8A1E")
YELLOW = paint("YellowToy", "#FFD23A")
PINK = paint("PinkToy", "#FF6FB5")
TEAL = paint("TealToy", "#19C2B8")
RAINBOW = [paint("RainbowRed", "#FF4B4B"), paint("RainbowOrange", "#FF9B2F"), paint("RainbowYellow", "#FFE03A"),
           paint("RainbowGreen", "#46D35A"), paint("RainbowBlue", "#3E8BFF"), paint("RainbowViolet", "#9C5CFF")]


# ---- Shapes ------------------------------------------------------------------------------------------
def p(name, primitive, material, position, rotation=None, scale=None, **shape):
    return node(name, position, rotation, scale, [mesh(primitive, **shape), renderer(material)])


def blade(length, width, material, tip=True, name="Blade", thickness=0.07, y0=0.0):
    """A flat blade from y0 to y0 + length, pointed at the bottom when `tip`."""
    parts = []
    body_start = y0 + (width * 0.5 if tip else 0)
    body_len = length - (body_start - y0)
    parts.append(p(name, "Box", material, (0, body_start + body_len / 2, 0), size=(thickness, body_len, width)))
    if tip:
        # A square turned 45 degrees about the flat's normal reads as the point of the blade.
        s = width / math.sqrt(2)
        parts.append(p(name + "Tip", "Box", material, (0, body_start, 0), (45, 0, 0), size=(thickness * 0.98, s, s)))
    return parts


def handle(y, length, radius, material, pommel=None, guard=None, guard_width=0.9):
    parts = []
    if guard:
        parts.append(p("Guard", "Box", guard, (0, y + 0.06, 0), size=(0.2, 0.14, guard_width)))
    parts.append(p("Grip", "Capsule", material, (0, y + length / 2 + 0.02, 0), radius=radius, height=length))
    if pommel:
        parts.append(p("Pommel", "Sphere", pommel, (0, y + length + 0.12, 0), radius=radius * 1.35))
    return parts


def rivets(y, length, material):
    return [p(f"Rivet{i}", "Cylinder", material, (0.0, y + length * (i + 1) / 3, 0), (0, 0, 90), radius=0.07,
              height=0.36) for i in range(2)]


def curved_blade(length, width, material, bend_deg, segments=4, name="Blade"):
    """A sabre: segments turning a little each, so the blade sweeps to one side."""
    parts = []
    seg = length / segments
    y, z, ang = 0.0, 0.0, 0.0
    step = bend_deg / segments
    for i in range(segments):
        cy = y + math.cos(math.radians(ang)) * seg / 2
        cz = z + math.sin(math.radians(ang)) * seg / 2
        w = width * (0.55 if i == 0 else 1.0)
        parts.append(p(f"{name}{i}", "Box", material, (0, cy, cz), (-ang, 0, 0), size=(0.07, seg * 1.04, w)))
        y += math.cos(math.radians(ang)) * seg
        z += math.sin(math.radians(ang)) * seg
        ang += step
    return parts, (y, z, ang)


# ---- The knives ----------------------------------------------------------------------------------------
def kitchen():
    return blade(2.2, 0.55, STEEL) + handle(2.2, 1.2, 0.17, BLACK) + rivets(2.2, 1.2, STEEL)


def paring():
    return blade(1.5, 0.38, STEEL) + handle(1.5, 1.1, 0.15, RED)


def chef():
    return blade(2.6, 0.75, BLUE_STEEL) + handle(2.6, 1.25, 0.18, DARK_WOOD) + rivets(2.6, 1.25, GOLD)


def cleaver():
    return blade(2.0, 1.3, DARK_STEEL, tip=False) + [p("Hole", "Cylinder", BLACK, (0, 1.55, 0.35), (0, 0, 90),
                                                        radius=0.14, height=0.1)] + handle(2.0, 1.3, 0.2, WOOD)


def pizza():
    # A wheel on a fork: the wheel turns while the knife works.
    return [p("Wheel", "Cylinder", STEEL, (0, 0.75, 0), (0, 0, 90), radius=0.75, height=0.08),
            p("Hub", "Cylinder", RED, (0, 0.75, 0), (0, 0, 90), radius=0.2, height=0.16),
            p("Fork", "Box", RED, (0, 1.5, 0), size=(0.1, 1.3, 0.2))] + handle(2.1, 1.1, 0.18, RED)


def dagger():
    parts = [p("Blade", "Box", STEEL, (0, 1.1, 0), size=(0.07, 1.9, 0.36)),
             p("BladeTip", "Box", STEEL, (0, 0.16, 0), (45, 0, 0), size=(0.068, 0.26, 0.26)),
             p("Fuller", "Box", DARK_STEEL, (0.02, 1.2, 0), size=(0.06, 1.5, 0.08))]
    return parts + handle(2.05, 0.9, 0.14, PURPLE, pommel=GOLD, guard=GOLD, guard_width=1.0)


def blaster():
    return gun(RED, YELLOW, BLACK, barrel=0.22)


def machete():
    parts, _ = curved_blade(2.8, 0.7, STEEL, -14)
    return parts + handle(2.75, 1.2, 0.18, GREEN)


def katana():
    parts, (y, z, _) = curved_blade(3.6, 0.42, STEEL, 10, segments=6)
    parts.append(p("Tsuba", "Cylinder", GOLD, (0, y + 0.05, z), radius=0.36, height=0.1))
    parts.append(p("Tsuka", "Capsule", BLACK, (0, y + 0.8, z), radius=0.15, height=1.5))
    return parts


def scalpel():
    return blade(0.9, 0.26, STEEL) + [p("Shaft", "Box", STEEL, (0, 1.9, 0), size=(0.08, 2.0, 0.22))]


def bowie():
    return (blade(2.5, 0.8, STEEL) + [p("Clip", "Box", DARK_STEEL, (0.01, 0.9, -0.2), (25, 0, 0), size=(0.07, 0.6, 0.3))]
            + handle(2.5, 1.2, 0.2, DARK_WOOD, pommel=COPPER, guard=COPPER))


def laser():
    return gun(TEAL, WHITE, PURPLE, barrel=0.16, long=True)


def sabre():
    parts, (y, z, _) = curved_blade(3.2, 0.5, BLUE_STEEL, 22, segments=5)
    parts.append(p("Guard", "Torus", GOLD, (0, y + 0.3, z), (0, 0, 90), radius=0.35, thickness=0.08))
    parts.append(p("Grip", "Capsule", WHITE, (0, y + 0.6, z), radius=0.15, height=1.1))
    return parts


def axe():
    return [p("Head", "Box", DARK_STEEL, (0, 0.6, -0.35), size=(0.14, 1.2, 1.0)),
            p("Edge", "Box", STEEL, (0, 0.6, -0.9), size=(0.1, 1.4, 0.22)),
            p("Haft", "Cylinder", WOOD, (0, 1.8, 0.15), radius=0.13, height=3.4)]


def golden():
    return blade(2.7, 0.6, GOLD) + handle(2.7, 1.2, 0.18, WHITE, pommel=GOLD, guard=GOLD)


def saw():
    parts = [p("Blade", "Box", STEEL, (0, 1.3, 0), size=(0.06, 2.6, 0.75))]
    for i in range(9):
        parts.append(p(f"Tooth{i}", "Box", STEEL, (0, 0.15 + i * 0.28, -0.38), (45, 0, 0), size=(0.06, 0.16, 0.16)))
    return parts + [p("Grip", "Box", ORANGE, (0, 3.0, 0.15), size=(0.3, 0.9, 1.0)),
                    p("GripHole", "Box", BLACK, (0, 3.0, 0.25), size=(0.32, 0.4, 0.45))]


def water_gun():
    return gun(BLUE, ORANGE, YELLOW, barrel=0.26, tank=True)


def trident():
    parts = [p("Shaft", "Cylinder", GOLD, (0, 2.0, 0), radius=0.1, height=2.8),
             p("Cross", "Box", GOLD, (0, 0.8, 0), size=(0.12, 0.14, 1.1))]
    for i, z in enumerate((-0.5, 0, 0.5)):
        parts.append(p(f"Prong{i}", "Box", GOLD, (0, 0.42, z), size=(0.1, 0.8, 0.12)))
        parts.append(p(f"ProngTip{i}", "Box", GOLD, (0, 0.02, z), (45, 0, 0), size=(0.09, 0.12, 0.12)))
    return parts


def crystal():
    parts = [p("Blade", "Box", CRYSTAL, (0, 1.25, 0), (0, 0, 0), size=(0.16, 2.1, 0.5)),
             p("BladeTip", "Box", CRYSTAL, (0, 0.2, 0), (45, 0, 0), size=(0.15, 0.36, 0.36)),
             p("Gem", "Sphere", PURPLE, (0, 2.5, 0), radius=0.26)]
    return parts + handle(2.55, 1.0, 0.15, PURPLE, pommel=CRYSTAL)


def butcher():
    return (blade(2.4, 1.05, STEEL) + [p("Spine", "Box", DARK_STEEL, (0.01, 1.5, 0.5), size=(0.08, 1.8, 0.08))]
            + handle(2.4, 1.3, 0.21, BLACK) + rivets(2.4, 1.3, STEEL))


def rainbow():
    parts = []
    for i, m in enumerate(RAINBOW):
        parts.append(p(f"Band{i}", "Box", m, (0, 0.45 + i * 0.36, 0), size=(0.07, 0.37, 0.55)))
    parts.append(p("BladeTip", "Box", RAINBOW[0], (0, 0.27, 0), (45, 0, 0), size=(0.068, 0.39, 0.39)))
    return parts + handle(2.6, 1.1, 0.17, WHITE, pommel=RAINBOW[4])


def zapper():
    return gun(YELLOW, PURPLE, BLACK, barrel=0.14, long=True, prongs=True)


def ice_pick():
    return [p("Spike", "Cylinder", ICE, (0, 1.1, 0), radius=0.08, height=1.9),
            p("SpikeTip", "Sphere", ICE, (0, 0.12, 0), scale=(0.16, 0.5, 0.16), radius=0.5),
            p("Ferrule", "Cylinder", STEEL, (0, 2.1, 0), radius=0.16, height=0.2)] + handle(2.2, 1.1, 0.2, BLUE)


def lava():
    return (blade(2.8, 0.8, OBSIDIAN) + [p("Vein", "Box", LAVA, (0.02, 1.6, 0), size=(0.06, 2.0, 0.14))]
            + handle(2.8, 1.2, 0.2, BLACK, pommel=LAVA, guard=LAVA))


def dragon():
    # The special knife: a broad two-tone sword with a winged guard.
    parts = [p("Blade", "Box", EMERALD, (0, 1.85, 0), size=(0.09, 3.0, 0.7)),
             p("BladeTip", "Box", EMERALD, (0, 0.35, 0), (45, 0, 0), size=(0.085, 0.5, 0.5)),
             p("Core", "Box", GOLD, (0.03, 1.9, 0), size=(0.06, 2.6, 0.16)),
             p("WingLeft", "Box", GOLD, (0, 3.45, -0.6), (-30, 0, 0), size=(0.14, 0.25, 0.9)),
             p("WingRight", "Box", GOLD, (0, 3.45, 0.6), (30, 0, 0), size=(0.14, 0.25, 0.9))]
    return parts + handle(3.4, 1.1, 0.18, DARK_WOOD, pommel=EMERALD)


def star():
    parts = blade(2.3, 0.5, ROSE)
    for i in range(5):
        ang = i * 72
        parts.append(p(f"Point{i}", "Box", YELLOW, (0, 3.75, 0), (ang, 0, 0), size=(0.1, 0.7, 0.18)))
    return parts + handle(2.3, 1.0, 0.16, PINK)


def bonus():
    parts = [p("Blade", "Box", GOLD, (0, 1.9, 0), size=(0.1, 3.2, 0.8)),
             p("BladeTip", "Box", GOLD, (0, 0.35, 0), (45, 0, 0), size=(0.095, 0.56, 0.56)),
             p("Gem", "Sphere", CRYSTAL, (0, 3.7, 0), radius=0.3)]
    return parts + handle(3.6, 1.2, 0.2, GOLD, pommel=CRYSTAL, guard=CRYSTAL, guard_width=1.4)


def gun(body, accent, grip, barrel=0.2, long=False, tank=False, prongs=False):
    """Seen from behind: the barrel points into the screen, the muzzle at the origin."""
    blen = 2.2 if long else 1.6
    parts = [p("Barrel", "Cylinder", accent, (blen / 2, 0, 0), (0, 0, 90), radius=barrel, height=blen),
             p("Body", "Box", body, (blen + 0.1, 0.1, 0), size=(1.0, 0.75, 0.7)),
             p("Grip", "Box", grip, (blen + 0.25, -0.75, 0), (0, 0, -15), size=(0.45, 1.2, 0.5)),
             p("Sight", "Box", accent, (blen, 0.55, 0), size=(0.5, 0.16, 0.12))]
    if tank:
        parts.append(p("Tank", "Sphere", accent, (blen + 0.2, 0.85, 0), radius=0.45))
    if prongs:
        for i, z in enumerate((-0.28, 0.28)):
            parts.append(p(f"Prong{i}", "Box", accent, (0.1, 0, z), size=(0.5, 0.08, 0.08)))
    return parts


# name, shape, type, currency, coins, unlock, intensity, haptic, sound, description, power
# The coin prices are set so that a player without adverts can buy the first within a few levels
# and every one, cheapest first, within 300 levels (docs/game/economy.md measures it).
KNIVES = [
    ("Kitchen Knife", kitchen, "Light", "Coin", 0, 0, 3, "LightImpact", "CutSnap",
     "A trusty kitchen knife. Drag across a band to snap it.", "POWER 3"),
    ("Paring Knife", paring, "Light", "Coin", 100, 0, 2, "SoftImpact", "CutSnap",
     "Small and quick.", "POWER 2"),
    ("Chef Knife", chef, "Light", "Coin", 200, 0, 4, "LightImpact", "CutSlice",
     "A wide blade that slices clean.", "POWER 4"),
    ("Cleaver", cleaver, "Heavy", "Coin", 300, 0, 3, "HeavyImpact", "CutChop",
     "Heavy enough to cut in any direction.", "POWER 3"),
    ("Pizza Cutter", pizza, "Light", "RewardedVideo", 0, 2, 3, "Selection", "CutSlice",
     "Rolls right through the bands.", "POWER 3"),
    ("Dagger", dagger, "Light", "Coin", 450, 0, 4, "MediumImpact", "CutSlice",
     "Sharp on both edges.", "POWER 4"),
    ("Blaster", blaster, "Gun", "RewardedVideo", 0, 4, 3, "RigidImpact", "CutZap",
     "Point and hold: its shots snap the bands.", "POWER 3"),
    ("Machete", machete, "Heavy", "Coin", 600, 0, 4, "HeavyImpact", "CutChop",
     "Clears a path through anything.", "POWER 4"),
    ("Katana", katana, "Light", "RewardedVideo", 0, 6, 5, "MediumImpact", "CutSlice",
     "One swift stroke.", "POWER 5"),
    ("Scalpel", scalpel, "Light", "Gift", 0, 1, 2, "Selection", "CutSnap",
     "Precise to the last band.", "POWER 2"),
    ("Bowie Knife", bowie, "Heavy", "Coin", 750, 0, 4, "HeavyImpact", "CutChop",
     "Big, bold and heavy.", "POWER 4"),
    ("Laser Pistol", laser, "Gun", "RewardedVideo", 0, 9, 4, "RigidImpact", "CutZap",
     "Beams that burn through rubber.", "POWER 4"),
    ("Sabre", sabre, "Light", "Coin", 900, 0, 5, "MediumImpact", "CutSlice",
     "A curved blade for graceful cuts.", "POWER 5"),
    ("Axe", axe, "Heavy", "RewardedVideo", 0, 12, 4, "HeavyImpact", "CutChop",
     "Chop, chop, chop!", "POWER 4"),
    ("Golden Blade", golden, "Light", "Gift", 0, 2, 5, "Success", "CutGold",
     "A gift for finishing your missions.", "POWER 5"),
    ("Hand Saw", saw, "Heavy", "Coin", 1000, 0, 5, "RigidImpact", "CutChop",
     "Saws through bands back and forth.", "POWER 5"),
    ("Water Gun", water_gun, "Gun", "Coin", 1150, 0, 4, "SoftImpact", "CutPop",
     "Soaks the bands until they snap.", "POWER 4"),
    ("Trident", trident, "Light", "RewardedVideo", 0, 16, 5, "MediumImpact", "CutSlice",
     "Three points are better than one.", "POWER 5"),
    ("Crystal Knife", crystal, "Light", "Gift", 0, 3, 5, "Warning", "CutGold",
     "Cut from a single crystal.", "POWER 5"),
    ("Butcher Knife", butcher, "Heavy", "Coin", 1250, 0, 5, "HeavyImpact", "CutChop",
     "The heaviest blade in the kitchen.", "POWER 5"),
    ("Rainbow Blade", rainbow, "Light", "RewardedVideo", 0, 20, 5, "LightImpact", "CutSlice",
     "Every colour, every band.", "POWER 5"),
    ("Zapper", zapper, "Gun", "Gift", 0, 4, 5, "RigidImpact", "CutZap",
     "Sparks fly where it points.", "POWER 5"),
    ("Ice Pick", ice_pick, "Light", "Coin", 1400, 0, 4, "Failure", "CutSnap",
     "Cold, sharp and quick.", "POWER 4"),
    ("Lava Blade", lava, "Heavy", "RewardedVideo", 0, 25, 6, "HeavyImpact", "CutChop",
     "Forged in a volcano.", "POWER 6"),
    ("Dragon Slayer", dragon, "Heavy", "RewardedVideo", 0, 30, 6, "HeavyImpact", "CutGold",
     "The legendary sword. Try it for one level!", "POWER 6"),
    ("Star Cutter", star, "Light", "Coin", 1500, 0, 6, "Success", "CutSlice",
     "Cuts like a shooting star.", "POWER 6"),
]
BONUS = ("Bonus Knife", bonus, "Heavy", "Coin", 0, 0, 4, "HeavyImpact", "CutGold",
         "Gold bands pay coins for every cut.", "POWER 4")

def floating_knife():
    """The floating bonus knife of the ordinary levels: the bonus knife's model hovering at the top
    right of the view, bobbing; its tap collider (a layer of its own, out of the cut's way) carries
    BonusKnife, which sets the height by the camera and takes the taps."""
    # Hung below the knife's place (the model spans 0.35 to 5 along its length), leaning a little:
    # its pommel clears the level's title and the shop control beside it.
    shape = node("Shape", (0, -2.6, 0), (-20, 0, 0), 0.55, None, bonus())
    # The cue under its point that the knife is the player's to take: a tap offers it.
    cue_text = {"type": "Text", "text": "TAP TO TRY!", "localized": True, "fontSize": 52,
                "resizeTextForBestFit": True, "resizeTextMinSize": 24, "resizeTextMaxSize": 52,
                "fontStyle": "Bold", "alignment": "MiddleCenter", "color": "#FFE066", "raycastTarget": False,
                "outlineWidth": 6, "outlineColor": "#5A3300", "shadowColor": "#2B2D4266", "shadowOffset": [0, -5]}
    cue = node("Cue", (0, -2.85, -0.85), None, None, [{"type": "WorldText", "text": "FloatingKnife/Bob/Cue/Canvas/Text"}],
               # Below the play scene's screens (order 0): a label of the scene, not of the interface.
               [node("Canvas", components=[{"type": "Canvas", "sortingOrder": -10}],
                     children=[node("Text", components=[
                         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                          "sizeDelta": [380, 76]}, cue_text])])])
    bob = node("Bob", (0, 0, 0), None, None, [{"type": "Animator", "controller": {"defaultState": "Hover", "states": [
        {"name": "Hover", "loop": True, "tracks": [
            {"property": "localPosition", "ease": "InOutSine",
             "keys": [[0, [0, 0, 0]], [0.8, [0, 0.18, 0]], [1.6, [0, 0, 0]]]},
            {"property": "localRotation", "ease": "InOutSine",
             "keys": [[0, [0, 0, -6]], [0.8, [0, 0, 6]], [1.6, [0, 0, -6]]]}]}]}}], [shape, cue])
    tap = node("Tap", (0, -1.1, 0), None, None, [box_collider((1.2, 3.6, 2.0)), {"type": "BonusKnife"}],
               layer=FLOATING_KNIFE_LAYER)
    knife = node("FloatingKnife", (2.0, 10.0, 2.6), None, None, None, [bob, tap])
    knife["comment"] = "The floating bonus knife. Generated by tools/content/gen_cutter.py."
    return knife


def particles(**kw):
    c = {"type": "ParticleSystem"}
    c.update(kw)
    return c


def burst(count, time=0):
    return [{"time": time, "count": count}]


# Cut particles spawned where a band snaps, by template name.
CUT_EFFECTS = {
    "CutSparks": particles(duration=0.5, loop=False, startLifetime=[0.25, 0.45], startSpeed=[3, 7],
                           startSize=[0.06, 0.14], startColor="#FFF4C2", gravityModifier=1.2, maxParticles=24,
                           rateOverTime=0, bursts=burst(18), shape={"type": "Sphere", "radius": 0.05},
                           colorOverLifetime={"enabled": True, "start": "#FFFFFF", "end": "#FF8A1E00"},
                           sizeOverLifetime={"enabled": True, "start": 1, "end": 0.2}),
    "CutStars": particles(duration=0.7, loop=False, startLifetime=[0.4, 0.7], startSpeed=[2, 5],
                          startSize=[0.12, 0.22], startColor="#FFE066", gravityModifier=0.4, maxParticles=20,
                          rateOverTime=0, bursts=burst(14), shape={"type": "Sphere", "radius": 0.1},
                          colorOverLifetime={"enabled": True, "start": "#FFFFFF", "end": "#FFFFFF00"},
                          sizeOverLifetime={"enabled": True, "start": 1, "end": 0}),
    "CutConfetti": particles(duration=0.9, loop=False, startLifetime=[0.5, 0.9], startSpeed=[3, 6],
                             startSize=[0.1, 0.18], startColor="#FF6FB5", gravityModifier=1.6, maxParticles=30,
                             rateOverTime=0, bursts=burst(22), shape={"type": "Hemisphere", "radius": 0.1},
                             colorOverLifetime={"enabled": True, "start": "#FFFFFF", "end": "#6FD3FF00"}),
    "CutEmbers": particles(duration=0.8, loop=False, startLifetime=[0.4, 0.8], startSpeed=[1.5, 4],
                           startSize=[0.1, 0.2], startColor="#FF7A1A", gravityModifier=-0.3, maxParticles=24,
                           rateOverTime=0, bursts=burst(16), shape={"type": "Sphere", "radius": 0.1},
                           colorOverLifetime={"enabled": True, "start": "#FFE08A", "end": "#7A1A0000"},
                           sizeOverLifetime={"enabled": True, "start": 1, "end": 0.1}),
    "CutCoins": particles(duration=0.9, loop=False, startLifetime=[0.5, 0.8], startSpeed=[3, 6],
                          startSize=[0.18, 0.26], startColor="#FFC83A", gravityModifier=1.4, maxParticles=16,
                          rateOverTime=0, bursts=burst(10), shape={"type": "Cone", "angle": 35, "radius": 0.1},
                          colorOverLifetime={"enabled": True, "start": "#FFFFFF", "end": "#FFFFFF00"}),
}
# Which knife gets which cut particles (the others have none).
KNIFE_EFFECT = {"Cleaver": "CutSparks", "Machete": "CutSparks", "Bowie Knife": "CutSparks", "Axe": "CutSparks",
                "Hand Saw": "CutSparks", "Butcher Knife": "CutSparks", "Golden Blade": "CutStars",
                "Crystal Knife": "CutStars", "Star Cutter": "CutStars", "Rainbow Blade": "CutConfetti",
                "Lava Blade": "CutEmbers", "Dragon Slayer": "CutEmbers", "Blaster": "CutSparks",
                "Laser Pistol": "CutStars", "Water Gun": "CutConfetti", "Zapper": "CutStars",
                "Bonus Knife": "CutCoins"}


def shots(color, rate=14, speed=20, spacing=0.2):
    """A gun knife's shots: fired away from the camera while the finger is down; each one that
    meets a band cuts it (ParticleCollision). Held still it fires `rate` a second; dragged, it also
    fires one every `spacing` units it travels, so a quick drag across a band (0.22 wide, a shot
    0.16) leaves no gap for the band to slip through."""
    return node("Shots", (0.6, 0, 0), (0, -90, 0), None, [
        particles(duration=1, loop=True, playOnAwake=False, startLifetime=0.6, startSpeed=speed,
                  startSize=0.16, startColor=color, simulationSpace="World", maxParticles=48, rateOverTime=rate,
                  rateOverDistance=round(1 / spacing, 4),
                  shape={"type": "Cone", "angle": 2, "radius": 0.04},
                  collision={"enabled": True, "lifetimeLoss": 1, "bounce": 0, "collidesWith": CUT_MASK,
                             "radiusScale": 1}),
        {"type": "ParticleCollision"}])


def trail(color):
    """A heavy knife's shower of sparks while it works (never cuts)."""
    return node("Trail", (0.2, 0, 0), (0, 90, 0), None, [
        particles(duration=1, loop=True, playOnAwake=False, startLifetime=[0.2, 0.4], startSpeed=[1, 2.5],
                  startSize=[0.05, 0.1], startColor=color, gravityModifier=1.0, simulationSpace="World",
                  maxParticles=30, rateOverTime=40, shape={"type": "Cone", "angle": 40, "radius": 0.05},
                  colorOverLifetime={"enabled": True, "start": "#FFFFFF", "end": "#FFFFFF00"})])


# Hit sounds by the sound catalogue's names; each is spawned at the cut point and plays once.
HIT_SOUNDS = {"CutSnap": "BandSnap", "CutSlice": "BandSnap2", "CutChop": "HeavyHit", "CutZap": "GunShot",
              "CutPop": "BandSnap3", "CutGold": "Coin"}
# What a held heavy or gun knife sounds like while the finger is down.
HELD_SOUND = {"Gun": ("sounds/GunBurst", True), "Heavy": ("sounds/KnifeSwish", False)}


SPIN = {"defaultState": "Spin", "states": [{"name": "Spin", "loop": True, "length": 0.5, "tracks": [
    {"property": "localRotation", "keys": [[0, [0, 0, 0]], [0.25, [180, 0, 0]], [0.5, [360, 0, 0]]]}]}]}
BUZZ = {"defaultState": "Buzz", "states": [{"name": "Buzz", "loop": True, "length": 0.1, "tracks": [
    {"property": "localPosition", "keys": [[0, [0, 0, 0]], [0.05, [0, 0.06, 0]], [0.1, [0, 0, 0]]]}]}]}
RECOIL = {"defaultState": "Kick", "states": [{"name": "Kick", "loop": True, "length": 0.14, "tracks": [
    {"property": "localPosition", "keys": [[0, [0, 0, 0]], [0.03, [0.12, 0, 0]], [0.14, [0, 0, 0]]]}]}]}
GLOW = {"defaultState": "Glow", "states": [{"name": "Glow", "loop": True, "length": 0.8, "tracks": [
    {"property": "localScale", "ease": "ease", "keys": [[0, [1, 1, 1]], [0.4, [1.08, 1.08, 1.08]], [0.8, [1, 1, 1]]]}]}]}
# Knife animations (enabled while the knife works), by knife name: the controller and the part
# it moves, as a path below the knife model.
KNIFE_ANIMATION = {"Pizza Cutter": (SPIN, "Marker/Shape/Wheel"), "Hand Saw": (BUZZ, "Marker/Shape"),
                   "Blaster": (RECOIL, "Marker/Shape"), "Laser Pistol": (RECOIL, "Marker/Shape"),
                   "Water Gun": (RECOIL, "Marker/Shape"), "Zapper": (RECOIL, "Marker/Shape"),
                   "Rainbow Blade": (GLOW, "Marker/Shape"), "Dragon Slayer": (GLOW, "Marker/Shape")}
SHOT_COLOURS = {"Blaster": "#FFE066", "Laser Pistol": "#5CF2FF", "Water Gun": "#6FC8FF", "Zapper": "#D58CFF"}
TRAIL_COLOURS = {"Lava Blade": "#FF7A1A", "Dragon Slayer": "#7CFFB2", "Bonus Knife": "#FFD86A"}


def attach_animation(tree, path, controller):
    """Adds a disabled animator to the node at `path` below `tree`."""
    n = tree
    for part_name in path.split("/"):
        n = next(c for c in n["children"] if c["name"] == part_name)
    n.setdefault("components", []).append({"type": "Animator", "enabled": False, "controller": controller})


def knife_model(i, k, is_bonus=False):
    node_name = "BonusKnife" if is_bonus else f"Knife{i:02d}"
    shape_node = node("Shape", (0, 0, 0), (0, 0, -22), 0.85, None, k[1]())
    marker = node("Marker", (0, 0, 0), None, None, None, [shape_node])
    children = [marker]
    if k[2] == "Gun":
        children.append(shots(SHOT_COLOURS.get(k[0], "#FFE066")))
    elif k[2] == "Heavy":
        children.append(trail(TRAIL_COLOURS.get(k[0], "#FFE9A8")))
    comps = []
    if k[2] in HELD_SOUND:
        clip, loop = HELD_SOUND[k[2]]
        comps.append({"type": "AudioSource", "clip": clip, "loop": loop, "playOnAwake": False, "volume": 0.6})
    model = node(node_name, MODEL_POSITION, (0, 0, 0), None, comps or None, children,
                 active=(i == 0 and not is_bonus))
    if k[0] in KNIFE_ANIMATION:
        controller, path = KNIFE_ANIMATION[k[0]]
        attach_animation(model, path, controller)
    return model


def knife_record(i, k, rig_path):
    name, _, ktype, currency, coins, unlock, intensity, haptic, sound, desc, power = k
    model_name = 'BonusKnife' if i < 0 else f'Knife{i:02d}'
    model = f"{rig_path}/{model_name}"
    # The picture of the model itself, drawn by tools/knife_icons.
    rec = {"knifeName": name, "haptic": haptic, "knifeType": ktype, "shopIcon": f"Icons/Knives/{model_name}",
           "knife": model, "id": max(i, 0),
           "coins": coins, "knifeHitSize": 1.0, "knifeCutIntensity": intensity, "currencyType": currency,
           "knifeDescription": desc, "knifePower": power, "UnlockLevel": unlock,
           "hitSound": f"Cutting/Hit{HIT_SOUNDS[sound]}"}
    if name in KNIFE_EFFECT:
        rec["knifeParticle"] = f"Cutting/{KNIFE_EFFECT[name]}"
    if ktype == "Gun":
        rec["hitParticle"] = f"{model}/Shots"
    elif ktype == "Heavy":
        rec["hitParticle"] = f"{model}/Trail"
    if name in KNIFE_ANIMATION:
        rec["animation"] = f"{model}/{KNIFE_ANIMATION[name][1]}"
    return rec


def band_piece(name, axis, strip=None, shape=None):
    """A cut piece: Band on the root, the bend on child 0, the coloured strip on child 1 (a band
    strip of the `strip` numbers, or a ready `shape` centred on the piece). The tail curls up to 40
    degrees either way plus a ripple of 15: a strip's curl steps within 60 are built ahead."""
    at = (0, 0, 0) if shape else (-strip["length"] / 2, 0, 0)
    return node(name, (0, 0, 0), (0, 90, 0) if axis == "Vertical" else (0, 0, 0), None,
                [{"type": "Band", "groundLevel": 0.34, "height": 6 if axis == "Vertical" else 4, "waveLength": 1,
                  "currentAxis": axis}],
                [node("Tail", (0, 0, 0), None, None, [{"type": "BandTail"}]),
                 node("Strip", at, None, None, [shape or mesh("BandStrip", bendRange=60, **strip), renderer("BandRed", shadows=True)])])


def balloon_scrap(axis):
    """The skin a cut balloon throws: a crumpled scrap of rubber still tied at its knot (the cut
    gives it the balloon's colour). It does not curl like a band's strip; it tumbles as it is."""
    pts = [(0, -0.55, 0), (0, -0.47, 0), (0, -0.36, 0.01), (0, -0.26, 0.02), (0.04, 0.0, 0.1), (-0.02, 0.25, -0.04),
           (0.05, 0.45, 0.08)]
    if axis == "Horizontal":
        pts = [(x, -y * 0.8, z) for x, y, z in pts]
    return tube(pts, radii=[0.0, 0.1, 0.12, 0.05, 0.3, 0.34, 0.0], sides=15, segments=20, lobes=5, lobe_depth=0.5,
                twist=110)


def main():
    for n, m in BAND_MATERIALS.items():
        write_json(f"materials/{n}.json", dict({"name": n}, **m))
    write_json("materials/GroundGold.json", {"name": "GroundGold", "color": "#FFD86A", "shininess": 60,
                                              "specular": 0.5, "emission": "#2A1E00"})
    for n in sorted(set(HIT_SOUNDS.values())):
        write_json(f"Cutting/Hit{n}.json", node(f"Hit{n}", components=[
            {"type": "AudioSource", "clip": f"sounds/{n}", "playOnAwake": False, "volume": 0.8},
            {"type": "ReturnToPool", "after": 0.6}]))

    for n, ps in CUT_EFFECTS.items():
        write_json(f"Cutting/{n}.json", node(n, components=[ps, {"type": "ReturnToPool", "after": 1.2}]))
    # The balloon burst: a flash, a ring, two puffs and, fifth, the balloon's rubber scraps,
    # which take the balloon's colour on balloon-cut levels.
    puff = lambda name, color, speed, count, size: node(name, components=[particles(
        duration=0.6, loop=False, startLifetime=[0.25, 0.5], startSpeed=speed, startSize=size, startColor=color,
        maxParticles=count + 4, rateOverTime=0, bursts=burst(count), shape={"type": "Sphere", "radius": 0.2},
        colorOverLifetime={"enabled": True, "start": "#FFFFFF", "end": "#FFFFFF00"},
        sizeOverLifetime={"enabled": True, "start": 1, "end": 0.3})])
    # Its pop plays each time the pool hands the burst out.
    write_json("Cutting/BalloonBurst.json", node("BalloonBurst", components=[
        {"type": "AudioSource", "clip": "sounds/BalloonPop", "volume": 0.8}, {"type": "ReturnToPool", "after": 1.4}],
                                                 children=[puff("Flash", "#FFFFFF", [0.5, 1], 6, [0.5, 0.8]),
                                                           puff("Ring", "#FFF6D6", [5, 6], 16, [0.1, 0.15]),
                                                           puff("PuffA", "#FFE3F1", [1, 2], 8, [0.3, 0.5]),
                                                           puff("PuffB", "#E3F4FF", [1, 2], 8, [0.3, 0.5]),
                                                           node("Scraps", components=[particles(
                                                               duration=1, loop=False, startLifetime=[0.6, 1.0],
                                                               startSpeed=[3, 6], startSize=[0.15, 0.3],
                                                               startColor="#FF4B6E", gravityModifier=1.5,
                                                               maxParticles=24, rateOverTime=0, bursts=burst(18),
                                                               shape={"type": "Sphere", "radius": 0.3})])]))

    write_json("Cutting/bandH.json", band_piece("bandH", "Horizontal",
                                                {"length": 2.6, "width": 0.2, "thickness": 0.06, "arc": 150, "segments": 16}))
    write_json("Cutting/bandV.json", band_piece("bandV", "Vertical",
                                                {"length": 3.2, "width": 0.2, "thickness": 0.06, "arc": 120, "segments": 16}))
    write_json("Cutting/balloonH.json", band_piece("balloonH", "Horizontal", shape=balloon_scrap("Horizontal")))
    write_json("Cutting/balloonV.json", band_piece("balloonV", "Vertical", shape=balloon_scrap("Vertical")))

    # Coins a cut gold band adds to its level's reward (economy: docs/game/economy.md).
    write_json("Cutting/MaterialManager.json", node("MaterialManager", components=[
        {"type": "MaterialManager", "Red": ["BandRed"], "Green": ["BandGreen"], "Blue": ["BandBlue"],
         "Gold": ["BandGold"], "goldCoins": GOLD_COINS}]))

    rig_path = "Cutter/Scissor"
    models = [knife_model(i, k) for i, k in enumerate(KNIVES)]
    models.append(knife_model(len(KNIVES), BONUS, is_bonus=True))
    intro = {"defaultState": "Idle", "states": [
        {"name": "Idle", "tracks": []},
        {"name": "Intro", "length": 0.6, "tracks": [
            {"property": "localScale", "ease": "OutBack", "keys": [[0, [0.2, 0.2, 0.2]], [0.6, [1, 1, 1]]]}]}],
        "transitions": [{"from": "Any", "to": "Intro", "trigger": "Intro"},
                        {"from": "Intro", "to": "Idle", "exitTime": 1}]}
    scissor = node("Scissor", RIG_POSITION, (0, 0, 0), None, [{"type": "Animator", "controller": intro}], models)

    catalogue = [knife_record(i, k, rig_path) for i, k in enumerate(KNIVES)]
    bonus_record = knife_record(-1, BONUS, rig_path)

    # The camera looks straight down -x at the turntable, so a drag moves the knife in a plane
    # facing the screen and the knife's depth never drifts. Fog melts the far edge of the ground
    # into the sky, so there is no hard horizon line behind the object.
    camera = node("Main Camera", CAMERA_POSITION, (0, -90, 0), None, [
        {"type": "Camera", "fieldOfView": 36, "nearClipPlane": 0.5, "farClipPlane": 200,
         "backgroundColor": "#8FD3FF", "fogStart": 30, "fogEnd": 70},
        # Light: a cut should be felt, not make the object hard to follow.
        {"type": "CameraShake", "amplitude": 0.05, "duration": 0.16, "frequency": 26, "punch": 0.015}],
        tag="MainCamera")
    game_camera = node("GameCamera", CAMERA_POSITION, (0, -90, 0), None, [
        {"type": "VirtualCamera", "Priority": 10, "fieldOfView": 36, "blendTime": 0.6}])
    cameras = node("Cameras", components=[
        {"type": "CameraScreenResolution", "vCam": "Cutter/GameCamera", "iPhoneX": 42, "iPhhone6": 36, "iPad": 32},
        {"type": "CameraManager", "vCams": ["Cutter/GameCamera"]}])
    sun = node("Sun", (10, 20, 6), (50, -120, 0), None, [
        {"type": "Light", "intensity": 1.05, "shadows": True, "shadowStrength": 0.45, "ambientIntensity": 0.6}])
    ground = node("Plane", (0, 0, 0), None, None, [
        mesh("Plane", width=120, length=120, segments=4),
        renderer(mat("Ground", "#F3E6D8", 8, 0.05))])
    backdrop = node("BonusBackdrop", (-14, 6, 0), None, None, None, [
        node("Glow", (0, 0, 0), (0, 0, 90), None, [mesh("Cylinder", radius=9, height=0.2, segments=64),
                                                    renderer(mat("BonusGlow", "#FFE27A", 10, 0, unlit=True))])],
        active=False)
    sparkle = node("GoldSparkle", (3, 6, 0), (0, 90, 0), None, [particles(
        duration=2, loop=True, startLifetime=[0.8, 1.4], startSpeed=[0.3, 1.2], startSize=[0.1, 0.22],
        startColor="#FFD86A", maxParticles=80, rateOverTime=45, shape={"type": "Box", "boxSize": [1, 10, 8]},
        colorOverLifetime={"enabled": True, "start": "#FFFFFF", "end": "#FFFFFF00"})], active=False)
    confetti = [node(f"Confetti{side}", (4, 0.5, z), (-60, 0 if z < 0 else 180, 0), None, [particles(
        duration=1.5, loop=False, playOnAwake=False, startLifetime=[1.6, 2.4], startSpeed=[9, 13],
        startSize=[0.14, 0.26], startColor=color, gravityModifier=0.9, maxParticles=90, rateOverTime=0,
        bursts=[{"time": 0, "count": 45}, {"time": 0.25, "count": 35}], shape={"type": "Cone", "angle": 22, "radius": 0.3},
        colorOverLifetime={"enabled": True, "start": "#FFFFFF", "end": "#FFFFFF00"})])
        for side, z, color in (("Left", -4.5, "#FF6FB5"), ("Right", 4.5, "#5CC8FF"))]
    # A win bursts out of the object's middle towards the player, gold fading to pink, under the
    # confetti from the sides.
    win_burst = node("WinBurst", (2, 5.5, 0), (0, 90, 0), None, [particles(
        duration=1.0, loop=False, playOnAwake=False, startLifetime=[0.7, 1.2], startSpeed=[7, 12],
        startSize=[0.16, 0.34], startColor="#FFD86A", gravityModifier=0.5, maxParticles=70, rateOverTime=0,
        bursts=[{"time": 0, "count": 56}], shape={"type": "Sphere", "radius": 0.4},
        colorOverLifetime={"enabled": True, "start": "#FFFFFF", "end": "#FF7AB800"})])

    joystick = node("Joystick", None, None, None, [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "DynamicJoystick", "radius": 110, "deadZone": 6, "background": "Cutter/Interface/Joystick/Base",
         "handle": "Cutter/Interface/Joystick/Base/Knob"}], [
        node("Base", None, None, None, [
            {"type": "RectTransform", "sizeDelta": [240, 240]},
            {"type": "Image", "sprite": "@Circle", "color": "#FFFFFF40", "raycastTarget": False}], [
            node("Knob", None, None, None, [
                {"type": "RectTransform", "sizeDelta": [110, 110]},
                {"type": "Image", "sprite": "@Circle", "color": "#FFFFFFA0", "raycastTarget": False}])],
            active=False)])
    interface = node("Interface", None, None, None, [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": -1}], [joystick])

    cutter = node("Cutter", children=[
        scissor,
        node("InputManager", components=[
            {"type": "InputManager", "targetMask": CUT_MASK, "bandH": "Cutting/bandH", "bandV": "Cutting/bandV",
             "balloonH": "Cutting/balloonH", "balloonV": "Cutting/balloonV", "scissor": rig_path,
             "minDragDistance": 6, "joystick": "Cutter/Interface/Joystick"}]),
        node("ShopManager", components=[{"type": "ShopManager", "Knifes": catalogue, "bonusKnife": bonus_record}]),
        node("EffectsController", components=[
            {"type": "EffectsController", "goldBandsMaterial": "BandGold", "fKnifeFloor": "GroundGold",
             "goldParticle": "Cutter/GoldSparkle", "fKnifeBG": "Cutter/BonusBackdrop",
             "levelEndParticles": ["Cutter/ConfettiLeft", "Cutter/ConfettiRight", "Cutter/WinBurst"],
             "cameraShake": "Cutter/Main Camera"}]),
        node("Environment", components=[{
            "type": "EnvironmentManager", "cameraColor": "#8FD3FF",
            "backdrops": [{"level": k, "backdrop": "Backdrops/" + v} for k, v in BACKDROP_OF_KIND.items()],
            "rescueBackdrop": "Backdrops/" + RESCUE_BACKDROP}]),
        camera, game_camera, cameras, sun, ground, backdrop, sparkle] + confetti + [win_burst, interface])
    cutter["comment"] = "The knife, its catalogue, effects, camera and ground. Generated by tools/content/gen_cutter.py."
    write_json("Cutting/Cutter.json", cutter)
    write_json("Cutting/FloatingKnife.json", floating_knife())
    print(f"{len(KNIVES)} knives and the bonus knife")


if __name__ == "__main__":
    parse_command_line(__doc__)
    main()
