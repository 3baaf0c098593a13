#!/usr/bin/env python3
"""Writes the shooting templates, the game's mystery levels (assets/Mystery/):

  Shooting1   the tutorial: three range targets and two bombs on one rail, still until the
              first hit
  Shooting2   ducks and bombs gliding to and fro
  Shooting3   bobbing balloons between bombs
  Shooting4   range targets on two rails going opposite ways

and their shared pieces Mystery/fx/FlyingBand (the shot) and Mystery/fx/CoinLabel (the "+50").
The camera looks down -x: the hand with its slingshot stands near the camera at the bottom of the
screen, the shot flies away from it, up into the booth, and crosses the rails at the height
given by LINE_Y (front rail) and LINE_Y_BACK. Run from anywhere; the JSON it writes is
committed, and a regeneration must leave it unchanged (the content test checks). `--out DIR`
writes elsewhere.
"""
from math import pi as math_pi, sin as math_sin

from generator_common import BALLOON_KNOT, box_collider, burst, curling_ribbon, lathe, mat, mesh, node, parse_command_line, renderer, sphere_collider, \
    tube, write_json

HAND = (10.5, 2.2, 0.0)
HAND_SCALE = 1.3
START = (10.5, 2.2 + 0.95 * HAND_SCALE, 0.0)   # the loaded band, where a shot leaves
RAIL_X, RAIL_X_BACK = 0.0, -1.0
AIM_X = 8.5
# The aim point is set so that the line of fire crosses the front rail at this height; the shot
# ends 2 above and 10 behind the aim point (the manager is unturned).
FRONT_LINE_Y = 5.4
_t = (START[0] - RAIL_X) / (START[0] - (AIM_X - 10))
AIM = (AIM_X, round(START[1] + (FRONT_LINE_Y - START[1]) / _t - 2, 4), 0.0)
END = (AIM[0] - 10, AIM[1] + 2, AIM[2])


def line_y(x):
    t = (START[0] - x) / (START[0] - END[0])
    return round(START[1] + (END[1] - START[1]) * t, 3)


LINE_Y, LINE_Y_BACK = line_y(RAIL_X), line_y(RAIL_X_BACK)

M = {
    "curtain": mat("BoothCurtain", "#2E4A7A", 10, 0.05),
    "frame": mat("BoothFrame", "#B5773F", 30, 0.2),
    "counterRed": mat("CounterRed", "#F0453A", 40, 0.3),
    "counterWhite": mat("CounterWhite", "#FFF4E0", 40, 0.3),
    "rail": mat("Rail", "#6B7A8F", 80, 0.6),
    "railDark": mat("RailTrack", "#3A4352", 40, 0.3),
    "brass": mat("RailBrass", "#E0A93A", 100, 0.8),
    "metal": mat("TargetMetal", "#AEB6C2", 90, 0.7),
    "wave": mat("WaterWave", "#2F7DF6", 80, 0.5),
    "waveCrest": mat("WaterCrest", "#8FD3FF", 80, 0.5),
    "skin": mat("Skin", "#FFD2B0", 20, 0.1),
    "wood": mat("SlingWood", "#8E5A34", 30, 0.2),
    "targetWhite": mat("TargetWhite", "#FFFFFF", 40, 0.3),
    "targetRed": mat("TargetRed", "#E63946", 40, 0.3),
    "post": mat("TargetPost", "#8E5A34", 20, 0.1),
    "duck": mat("DuckYellow", "#FFD23A", 60, 0.4),
    "beak": mat("DuckBeak", "#FF8A1E", 40, 0.3),
    "eye": mat("Eye", "#1D1D28", 120, 0.9),
    "eyeWhite": mat("EyeWhite", "#FFFFFF", 60, 0.4),
    "wing": mat("DuckWing", "#F5BE1E", 60, 0.4),
    "string": mat("BalloonString", "#F4F1EA", 10, 0.05),
    "bomb": mat("BombShell", "#2B2B33", 90, 0.7),
    "bombShine": mat("BombShine", "#6E7380", 120, 0.9),
    "fuse": mat("BombFuse", "#C8A97E", 10, 0.05),
    "spark": mat("Spark", "#FFE066", 10, 0.1, emission="#FFB000"),
}
BALLOON_COLOURS = ["#FF4B6E", "#3D8BFF", "#3CCB5A", "#9B5CF0", "#FF8A1E", "#1EC8C0"]
BAND_COLOURS = ["BandRed", "BandBlue", "BandGreen", "BandGold", "BandPurple", "BandPink"]


def part(name, primitive, material, position, rotation=None, scale=None, shape=None, shadows=True, **dims):
    """A visible piece; `shape` is a ready MeshFilter (a tube or a turned shape)."""
    return node(name, position, rotation, scale, [shape or mesh(primitive, **dims), renderer(material, shadows)])


def states(*s, transitions=None):
    c = {"states": list(s)}
    if transitions:
        c["transitions"] = transitions
    return c


def state(name, length, tracks, loop=False):
    s = {"name": name, "length": round(length, 4), "tracks": tracks}
    if loop:
        s["loop"] = True
    return s


def track(prop, keys, path=None, ease=None):
    t = {"property": prop, "keys": [[round(k, 4), [round(x, 4) for x in v]] for k, v in keys]}
    if path is not None:
        t["path"] = path
    if ease:
        t["ease"] = ease
    return t


def hit_animator(tracks_, length):
    return {"type": "Animator", "enabled": False, "controller": states(state("Hit", length, tracks_))}


# ---- The things on the rails ---------------------------------------------------------------------
def range_target(name, z):
    """A round target on a post; its pivot is the post's foot, so a hit tips it over backwards.
    The face is a thick bevelled board with a raised red rim and rings."""
    board = lathe([(-0.1, 0.0), (-0.09, 0.58), (-0.03, 0.63), (0.05, 0.6), (0.08, 0.0)], axis="x", sides=32, segments=5)
    looks = [part("Post", None, M["post"], (0, 0, 0),
                  shape=lathe([(0.0, 0.16), (0.08, 0.16), (0.12, 0.07), (0.9, 0.055)], sides=10, segments=4)),
             part("Face", None, M["targetWhite"], (0, 1.0, 0), shape=board),
             # The board throws the target's shadow; what is painted and raised on it adds none.
             part("Rim", "Torus", M["targetRed"], (-0.03, 1.0, 0), (0, 0, 90), radius=0.605, thickness=0.07,
                  segments=32, sides=6, shadows=False),
             part("Ring", "Cylinder", M["targetRed"], (0.06, 1.0, 0), (0, 0, 90), radius=0.46, height=0.03, segments=32,
                  shadows=False),
             part("Inner", "Cylinder", M["targetWhite"], (0.075, 1.0, 0), (0, 0, 90), radius=0.3, height=0.03,
                  segments=32, shadows=False),
             part("Bull", "Sphere", M["targetRed"], (0.08, 1.0, 0), scale=(0.3, 1, 1), radius=0.14, segments=16,
                  sides=8, shadows=False)]
    comps = [{"type": "BoxCollider", "center": [0, 1.0, 0], "size": [0.4, 1.2, 1.2]},
             hit_animator([track("localRotation", [(0, (0, 0, 0)), (0.35, (0, 0, 88))], ease="OutBack")], 0.35)]
    return node(name, (0, -1.0, z), None, None, comps, looks, tag="Target")


def duck(name, z):
    """A fairground duck gliding to the right (+z): a plump turned body with its tail up, a round
    head on a short neck, a flat bill, a folded wing and a bright eye."""
    # The body runs along z from the tail (up and back) to the breast.
    body = tube([(0, 0.78, -0.75), (0, 0.6, -0.55), (0, 0.48, -0.1), (0, 0.5, 0.35), (0, 0.62, 0.6)],
                radii=[0.02, 0.3, 0.52, 0.48, 0.05], sides=20, segments=18)
    bill = tube([(0, 0.02, 0.5), (0, -0.01, 0.72), (0, -0.02, 0.86)], radii=[0.13, 0.1, 0.0], sides=10, segments=6)
    looks = [part("Body", None, M["duck"], (0, 0, 0), scale=(0.85, 1, 1), shape=body),
             part("Neck", "Capsule", M["duck"], (0, 0.85, 0.32), (-15, 0, 0), radius=0.2, height=0.6),
             part("Head", "Sphere", M["duck"], (0, 1.12, 0.32), radius=0.3, segments=28, sides=14),
             part("Beak", None, M["beak"], (0, 1.04, 0), scale=(1.0, 0.55, 1), shape=bill),
             part("Wing", "Sphere", M["wing"], (0.36, 0.6, -0.12), (-12, 0, 0), scale=(0.3, 0.55, 1.0), radius=0.42,
                  segments=24, sides=12),
             part("EyeWhite", "Sphere", M["eyeWhite"], (0.22, 1.2, 0.42), scale=(0.5, 1, 1), radius=0.1),
             part("Eye", "Sphere", M["eye"], (0.27, 1.21, 0.45), radius=0.055)]
    comps = [{"type": "BoxCollider", "center": [0, 0.7, 0.05], "size": [0.5, 1.3, 1.3]},
             hit_animator([track("localRotation", [(0, (0, 0, 0)), (0.35, (0, 0, 88))], ease="OutBack")], 0.35)]
    return node(name, (0, -0.7, z), None, None, comps, looks, tag="Target")


def balloon(name, z, i):
    colour = BALLOON_COLOURS[i % len(BALLOON_COLOURS)]
    skin = mat(f"ShotBalloon{i % len(BALLOON_COLOURS) + 1}", colour, 120, 0.9)
    k = 0.55 ** 0.3
    looks = [part("Skin", "Sphere", skin, (0, 0, 0), scale=(1, 1.15, 1), radius=0.55),
             part("Knot", None, skin, (0, -0.63, 0), shape=lathe([(h * k, w * k) for h, w in BALLOON_KNOT], sides=12,
                                                                  segments=10)),
             part("String", None, M["string"], (0, -0.63 - 0.3 * k, 0),
                  shape=tube(curling_ribbon(1.1, 2.5, 0.12, i * 1.3), radius=0.022, sides=5, segments=45))]
    comps = [sphere_collider(0.6),
             hit_animator([track("localScale", [(0, (1, 1, 1)), (0.06, (1.3, 1.3, 1.3)), (0.14, (0, 0, 0))])], 0.14)]
    return node(name, (0, 0, z), None, None, comps, looks, tag="Target")


def bomb(name, z, y=0.0):
    blast = burst("#FF8A1E", "#3A2A2A00", 50, (4, 9), (0.2, 0.4), 0.5, {"type": "Sphere", "radius": 0.4},
                  (0.4, 0.9), duration=0.8, start="#FFF1A0", most=60)
    # The explosion comes first: a hit shows the bomb's first child.
    explosion = node("Explosion", (0, 0, 0), None, None, [blast], active=False)
    comps = [mesh("Sphere", radius=0.45), renderer(M["bomb"]), sphere_collider(0.5)]
    # The cap and the curling fuse with its spark make it a bomb at a glance.
    looks = [part("Cap", "Cylinder", M["metal"], (0, 0.44, 0), radius=0.13, height=0.14, segments=16),
             part("Fuse", None, M["fuse"], (0, 0, 0), shape=tube([(0, 0.48, 0), (0, 0.62, 0.05), (0, 0.7, 0.16), (0, 0.72, 0.27)],
                                                                  radius=0.035, sides=6, segments=12)),
             part("Spark", "Sphere", M["spark"], (0, 0.72, 0.29), radius=0.07, segments=12, sides=6),
             part("Shine", "Sphere", M["bombShine"], (0.3, 0.2, -0.14), scale=(0.4, 1, 1), radius=0.1, segments=12,
                  sides=6)]
    return node(name, (0, y, z), None, None, comps, [explosion] + looks, tag="Bomb")


def rail(name, x, y, ducks=False):
    """The rail a row glides on: a brass bar on a dark track, with a strip of painted waves in
    front for ducks to swim on."""
    out = [part(f"{name}Track", "Box", M["railDark"], (x - 0.35, y - 0.05, 0), size=(0.3, 0.34, 12)),
           part(f"{name}Bar", "Cylinder", M["brass"], (x - 0.15, y + 0.12, 0), (90, 0, 0), radius=0.08, height=12,
                segments=16),
           part(f"{name}Lip", "Box", M["rail"], (x - 0.2, y - 0.24, 0), size=(0.5, 0.08, 12))]
    if ducks:
        for k, (dx, dy, phase, m) in enumerate([(0.45, 0.05, 0.0, M["wave"]), (0.6, -0.15, 1.6, M["waveCrest"])]):
            pts = [(0, 0.12 * math_sin(0.5 * math_pi * j + phase), -6.0 + 0.5 * j) for j in range(25)]
            out.append(part(f"{name}Wave{k + 1}", None, m, (x + dx, y + dy + 0.2, 0), scale=(0.35, 1, 1),
                            shape=tube(pts, radius=0.22, sides=8, segments=72)))
    return out


# ---- The booth, the hand and the rails -------------------------------------------------------------
def booth():
    out = [part("Curtain", "Box", M["curtain"], (-3.0, 6.0, 0), size=(0.4, 16, 14)),
           part("CounterTop", "Box", M["counterWhite"], (3.0, 2.9, 0), size=(1.4, 0.25, 12)),
           part("Counter", "Box", M["counterRed"], (3.0, 1.8, 0), size=(1.2, 2.0, 12)),
           part("PostLeft", "Box", M["frame"], (2.2, 6.0, -4.6), size=(0.4, 12, 0.4)),
           part("PostRight", "Box", M["frame"], (2.2, 6.0, 4.6), size=(0.4, 12, 0.4))]
    for i in range(8):
        out.append(part(f"Awning{i + 1}", "Box", M["counterRed"] if i % 2 == 0 else M["counterWhite"],
                        (2.0, 10.2, -4.2 + 1.2 * i), size=(0.6, 0.9, 1.2)))
    return out


def hand():
    """The fist with its slingshot; its first child is the loaded band (the manager colours it)."""
    band = node("Band", (0, 0.95, 0), None, None, [mesh("Box", size=(0.1, 0.1, 0.7)), renderer("BandRed")])
    looks = [part("Grip", "Cylinder", M["wood"], (0, 0.0, 0), radius=0.1, height=1.1, segments=16),
             part("ProngLeft", "Cylinder", M["wood"], (0, 0.75, -0.2), (22, 0, 0), radius=0.08, height=0.55, segments=12),
             part("ProngRight", "Cylinder", M["wood"], (0, 0.75, 0.2), (-22, 0, 0), radius=0.08, height=0.55,
                  segments=12),
             part("Fist", "Sphere", M["skin"], (0.05, -0.05, 0), scale=(0.9, 0.75, 0.9), radius=0.38),
             part("Thumb", "Capsule", M["skin"], (0.3, 0.1, -0.12), (0, 0, -60), radius=0.1, height=0.4)]
    base = list(HAND)
    recoil = [HAND[0] + 0.4, HAND[1] - 0.15, HAND[2]]
    anim = {"type": "Animator", "controller": states(
        state("Idle", 1.0, [track("localPosition", [(0, base)])], loop=True),
        state("Shoot", 0.18, [track("localPosition", [(0, base), (0.05, recoil), (0.18, base)], ease="OutBack")]),
        transitions=[{"from": "Any", "to": "Shoot", "trigger": "Shoot"}, {"from": "Shoot", "to": "Idle", "exitTime": 1}])}
    return node("Hand", HAND, None, HAND_SCALE, [anim], [band] + looks)


def glide(path, at, amplitude, period, reverse=False, cycles=1):
    """To and fro along z about the rail's middle `at` ((x, y)), from standing still there,
    `cycles` times in `period`."""
    a = -amplitude if reverse else amplitude
    q = period / cycles / 4
    x, y = at
    keys = [(0, (x, y, 0))]
    for c in range(cycles):
        t0 = c * 4 * q
        keys += [(t0 + q, (x, y, a)), (t0 + 3 * q, (x, y, -a)), (t0 + 4 * q, (x, y, 0))]
    return track("localPosition", keys, path=path, ease="ease")


def bob(path, z, amount, period, phase):
    """Up and down about its place, starting a little way into the swing."""
    keys = []
    for k in range(5):
        t = period * k / 4
        y = amount * [0, 1, 0, -1, 0][(k + phase) % 4]
        keys.append((t, (0, y, z)))
    return track("localPosition", keys, path=path, ease="ease")


def level(name, comment, target_type, prompt, solution, rails, tracks, period):
    children = booth()
    # Each row's rail stands still under it while the row glides along it.
    for r in rails:
        x, y = r["position"][0], r["position"][1]
        children += rail("Rail" if r["name"] == "Row" else f"Rail{r['name']}", x, y - 1.15, ducks=target_type == "Duck")
    children += [hand(), node("StartPoint", START), node("EndPoint", AIM)]
    children.append(node("Range", (0, 0, 0), None, None,
                         [{"type": "Animator", "controller": states(state("Glide", period, tracks, loop=True))}], rails))
    manager = {"type": "ShootingManager", "StartPoint": f"{name}/StartPoint", "EndPoint": f"{name}/EndPoint",
               "handAnim": f"{name}/Hand", "targetAnim": f"{name}/Range", "duration": 0.2,
               "rubberBand": "Mystery/fx/FlyingBand", "coinText": "Mystery/fx/CoinLabel",
               "miniGameText": prompt, "miniGameSolutionText": solution, "miniGameWrongText": "YOU HIT A BOMB!",
               "colors": BAND_COLOURS, "targetType": target_type}
    r = node(name, components=[{"type": "BandManger", "currentGameType": "Shooting"}, manager], children=children)
    r["comment"] = comment + " Generated by tools/content/gen_shooting.py."
    return r


def row(name, x, y, items):
    return node(name, (x, y, 0), None, None, None, items)


def shooting_1():
    # The middle target stands on the line of fire: the first tap hits it and sets the rail going.
    items = [range_target("Target1", -3.2), bomb("Bomb1", -1.6), range_target("Target2", 0.0), bomb("Bomb2", 1.6),
             range_target("Target3", 3.2)]
    return level("Shooting1", "The tutorial: three targets and two bombs on one rail, still until the first hit.",
                 "Target", "HIT ALL THE TARGETS!", "BULLSEYE!", [row("Row", RAIL_X, LINE_Y, items)],
                 [glide("Row", (RAIL_X, LINE_Y), 3.2, 9.0)], 9.0)


def shooting_2():
    items = [duck("Duck1", -4.0), bomb("Bomb1", -2.4), duck("Duck2", -0.8), duck("Duck3", 0.8), bomb("Bomb2", 2.4),
             duck("Duck4", 4.0)]
    return level("Shooting2", "Four ducks and two bombs gliding to and fro.", "Duck", "SHOOT ALL THE DUCKS!",
                 "NICE SHOOTING!", [row("Row", RAIL_X, LINE_Y, items)], [glide("Row", (RAIL_X, LINE_Y), 4.0, 10.0)], 10.0)


def shooting_3():
    zs = [-4.5, -3.0, -1.5, 0.0, 1.5, 3.0, 4.5]
    kinds = ["b", "b", "x", "b", "b", "x", "b"]
    items, tracks, n = [], [glide("Row", (RAIL_X, LINE_Y), 4.5, 12.0, reverse=True)], 0
    for i, (z, k) in enumerate(zip(zs, kinds)):
        if k == "x":
            items.append(bomb(f"Bomb{i // 3 + 1}", z))
            continue
        n += 1
        items.append(balloon(f"Balloon{n}", z, n - 1))
        tracks.append(bob(f"Row/Balloon{n}", z, 0.25, 3.0, n % 4))
    return level("Shooting3", "Five bobbing balloons between two bombs.", "Balloon", "POP ALL THE BALLOONS!",
                 "POP POP POP!", [row("Row", RAIL_X, LINE_Y, items)], tracks, 12.0)


def shooting_4():
    front = [range_target("Target1", -3.6), bomb("Bomb1", -1.8), range_target("Target2", 0.0),
             range_target("Target3", 1.8), bomb("Bomb2", 3.6)]
    back = [range_target("Target4", -2.7), range_target("Target5", -0.9), bomb("Bomb3", 0.9),
            range_target("Target6", 2.7)]
    rails = [row("Front", RAIL_X, LINE_Y, front), row("Back", RAIL_X_BACK, LINE_Y_BACK, back)]
    return level("Shooting4", "Six targets and three bombs on two rails going opposite ways.", "Target",
                 "HIT ALL THE TARGETS!", "BULLSEYE!", rails,
                 [glide("Front", (RAIL_X, LINE_Y), 3.6, 12.0, cycles=1), glide("Back", (RAIL_X_BACK, LINE_Y_BACK), 2.7, 12.0, reverse=True, cycles=2)], 12.0)


def flying_band():
    """The shot: a band loop facing the camera, with a trigger a little longer than one frame's
    flight so it cannot skip a thin target between two frames."""
    loop = node("Loop", (0, 0, 0), (0, 0, 90), None, [mesh("Torus", radius=0.3, thickness=0.07), renderer("BandRed")])
    comps = [{"type": "ShootingBand"}, {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
             {"type": "BoxCollider", "size": [1.1, 0.5, 0.5], "isTrigger": True}]
    return node("FlyingBand", (0, 0, 0), None, None, comps, [loop])


def coin_label():
    text = {"type": "Text", "text": "+50", "fontSize": 96, "fontStyle": "Bold", "alignment": "MiddleCenter",
            "color": "#FFE066", "raycastTarget": False, "outlineWidth": 8, "outlineColor": "#5A3300",
            "shadowColor": "#2B2D4266", "shadowOffset": [0, -5]}
    label = node("Label", (0, 0.6, 0), None, None,
                 [{"type": "WorldText", "text": "CoinLabel/Label/Canvas/Text", "rise": 1.6, "lifetime": 0.9}],
                 # Below the play scene's screens (order 0): a label of the scene, not of the interface.
                 [node("Canvas", components=[{"type": "Canvas", "sortingOrder": -10}],
                       children=[node("Text", components=[
                           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [400, 130]},
                           text])])])
    return node("CoinLabel", (0, 0, 0), None, None, None, [label])


TEMPLATES = [shooting_1, shooting_2, shooting_3, shooting_4]

if __name__ == "__main__":
    parse_command_line(__doc__)
    write_json("Mystery/fx/FlyingBand.json", flying_band())
    write_json("Mystery/fx/CoinLabel.json", coin_label())
    for build in TEMPLATES:
        t = build()
        write_json(f"Mystery/{t['name']}.json", t)
        print(f"Mystery/{t['name']}")
