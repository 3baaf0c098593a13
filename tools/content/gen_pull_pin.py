#!/usr/bin/env python3
"""Writes the pull-the-pin templates among the mini-game templates (assets/MiniGames/):

  PullPin1   five balls in a funnel on one pin straight over the bucket
  PullPin2   balls in a cup over a tilted pin that rolls them to the bucket: cut the cup's pin
             first (cut the tilted one first and the balls drop to the floor)
  PullPin3   balls over the bucket and a bomb in the next cup over a ramp into the bucket: free
             the balls first (free the bomb first and it rolls into the bucket under them)

and their shared effect MiniGames/fx/BombBlast. The knife looks down -x at the y/z plane: the
balls roll in the plane x = BALL_X (their bodies keep to it), the walls and pins stand across it
in front of the board. Run from anywhere; the JSON it writes is committed, and a regeneration
must leave it unchanged (the content test checks). `--out DIR` writes elsewhere.
"""
import math

from generator_common import CUT_LAYER, box_collider, burst, mat, mesh, node, parse_command_line, renderer, \
    sphere_collider, standing_board, write_json

RIG_X = 6.5           # the knife rig's depth (Cutting/Cutter)
BOARD_X = -0.6        # the face of the board
BALL_X = 0.3          # the plane the balls roll in
BALL_R = 0.3
DEPTH = 1.2           # walls and pins, along x, centred on the balls' plane
PIN = 0.16            # a pin's thickness

M = {
    "board": mat("PinBoard", "#FFF4E0", 10, 0.05),
    "boardEdge": mat("PinBoardEdge", "#E8A86B", 20, 0.1),
    # The walls are glass tubes: see-through, glossy, with a bright streak down each pane.
    "wall": mat("PinWall", "#A8DCFF8C", 140, 1.0, transparent=True),
    "glass": mat("PinGlass", "#A8DCFF8C", 140, 1.0, transparent=True),
    "tube": mat("TubeBack", "#8FD3FF47", 60, 0.4, transparent=True),
    "shine": mat("GlassShine", "#FFFFFFB3", 10, 0.0, transparent=True),
    "rim": mat("GlassRim", "#E4F5FF", 140, 1.0),
    "metal": mat("PinMetal", "#C9D1DC", 120, 0.9),
    "bombBand": mat("BombBand", "#8E9BAA", 100, 0.8),
    "floor": mat("PinFloor", "#6FCF6A", 10, 0.05),
    "bucket": mat("Bucket", "#3D8BFF", 80, 0.6),
    "bucketRim": mat("BucketRim", "#2A5FC0", 60, 0.4),
    "bomb": mat("BombShell", "#2B2B33", 90, 0.7),
    "fuse": mat("BombFuse", "#C9A26B", 10, 0.05),
    "spark": mat("BombSpark", "#FFB020", 10, 0.1, emission="#FF7A00"),
}
BALL_COLOURS = ["#FFC21F", "#FF4B6E", "#3CCB5A", "#2F7DF6", "#9B5CF0", "#FF8A1E", "#1EC8C0"]
PIN_MATERIALS = ["BandRed", "BandBlue", "BandGreen", "BandPurple"]


def solid(name, position, size, material, rotation=None):
    """A static pane of the puzzle, standing across the balls' plane. Not on the knife's layer:
    the knife passes in front of walls and ramps on its way to a pin, resting on the board.
    Glass, with a streak of light down its front and solid rims at its ends."""
    size = (DEPTH, size[0], size[1])
    along = 1 if size[1] >= size[2] else 2  # the pane's long side: y (upright) or z (lying)
    long = size[along]
    streak = (0.02, long * 0.8, 0.05) if along == 1 else (0.02, 0.05, long * 0.8)
    rim = (DEPTH + 0.04, 0.12, size[2] + 0.06) if along == 1 else (DEPTH + 0.04, size[1] + 0.06, 0.12)
    ends = [(0, (long - 0.12) / 2, 0), (0, -(long - 0.12) / 2, 0)] if along == 1 else \
        [(0, 0, (long - 0.12) / 2), (0, 0, -(long - 0.12) / 2)]
    looks = [node("Shine", (DEPTH / 2 + 0.01, 0, 0) if along == 1 else (DEPTH / 2 + 0.01, size[1] * 0.2, 0), None,
                  None, [mesh("Box", size=streak), renderer(M["shine"], False)])]
    looks += [node(f"Rim{k + 1}", e, None, None, [mesh("RoundedBox", size=rim, bevel=0.05, bevelSegments=1), renderer(M["rim"])])
              for k, e in enumerate(ends)]
    return node(name, (BALL_X, position[0], position[1]), rotation, None,
                [mesh("RoundedBox", size=size, bevel=0.06), renderer(material, False), box_collider(size)], looks)


def slab(name, a, b, material, thickness=0.2):
    """A straight wall from point a to point b ((y, z) each)."""
    (ay, az), (by, bz) = a, b
    length = math.hypot(by - ay, bz - az)
    # Turning about x by a positive angle takes +z down: a rising wall turns the other way.
    tilt = -math.degrees(math.atan2(by - ay, bz - az))
    return solid(name, ((ay + by) / 2, (az + bz) / 2), (thickness, length), material, rotation=(tilt, 0, 0))


def tube_back(name, outline):
    """The back pane of a glass tube, behind the balls between its walls: `outline` is the
    tube's inside as (y, z) points. Only something to see: the walls and pins hold the balls."""
    return node(name, (BALL_X - DEPTH / 2 + 0.03, 0, 0), (0, -90, 0), None,
                [mesh("Extrusion", outline=[(z, y) for y, z in outline], thickness=0.06, bevel=0.02,
                      bevelSegments=1), renderer(M["tube"], False)])


def pin(name, a, b, material):
    """A band across the balls' way from a to b ((y, z)): it holds them until it is cut."""
    (ay, az), (by, bz) = a, b
    length = math.hypot(by - ay, bz - az)
    # Turning about x by a positive angle takes +z down: a rising wall turns the other way.
    tilt = -math.degrees(math.atan2(by - ay, bz - az))
    # A painted rod with a steel ring to pull it by. The rod is the pin's own mesh, in the band
    # colour the cut piece and the colour missions take from it. The pin's up runs along it (a
    # quarter turn on from the band's lie), so the collider is the same box as before.
    size = (DEPTH + 0.2, length, PIN)
    looks = [node("Collar", (0, length / 2 + 0.02, 0), None, None,
                  [mesh("Cylinder", radius=0.15, height=0.14, segments=16), renderer(M["metal"])]),
             node("Ring", (0, length / 2 + 0.36, 0), (0, 0, 90), None,
                  [mesh("Torus", radius=0.24, thickness=0.09, segments=28, sides=8), renderer(M["metal"])])]
    return node(name, (BALL_X + 0.1, (ay + by) / 2, (az + bz) / 2), (tilt + 90, 0, 0), None,
                [mesh("Capsule", radius=0.09, height=length + 0.1, segments=16, sides=4), renderer(material),
                 box_collider(size)], looks, tag="Horizontal", layer=CUT_LAYER)


def ball(i, y, z):
    comps = [mesh("Sphere", radius=BALL_R), renderer(mat(f"Ball{i % len(BALL_COLOURS) + 1}",
                                                         BALL_COLOURS[i % len(BALL_COLOURS)], 110, 0.9)),
             sphere_collider(BALL_R),
             {"type": "Rigidbody", "mass": 0.3, "drag": 0.05, "angularDrag": 0.3, "freezePositionX": True},
             {"type": "Ball"},
             {"type": "AudioSource", "clip": "sounds/BallSound", "playOnAwake": False, "volume": 0.8}]
    return node(f"Ball{i + 1}", (BALL_X, y, z), None, None, comps, tag="Ball")


def balls(points):
    return [ball(i, y, z) for i, (y, z) in enumerate(points)]


def bomb(name, y, z, dynamic):
    comps = [mesh("Sphere", radius=0.42), renderer(M["bomb"]), sphere_collider(0.42), {"type": "Bomb"}]
    if dynamic:
        comps.insert(3, {"type": "Rigidbody", "mass": 0.6, "drag": 0.05, "angularDrag": 0.3, "freezePositionX": True})
    fuse = node("Fuse", (0, 0.48, 0), (0, 0, 20), None, [mesh("Cylinder", radius=0.06, height=0.25), renderer(M["fuse"])])
    spark = node("Spark", (0, 0.64, 0.05), None, None, [mesh("Sphere", radius=0.1), renderer(M["spark"])])
    band = node("Band", (0, 0.05, 0), None, None, [mesh("Torus", radius=0.42, thickness=0.1, segments=32, sides=6),
                                                   renderer(M["bombBand"])])
    cap = node("Cap", (0, 0.42, 0), None, None, [mesh("Cylinder", radius=0.13, height=0.14, segments=16),
                                                 renderer(M["bombBand"])])
    return node(name, (BALL_X, y, z), None, None, comps, [fuse, spark, band, cap], tag="Bomb")


def board(width=8.6, height=13.0, cy=6.3):
    return standing_board(BOARD_X, M["board"], M["boardEdge"], width, height, cy)


def floor():
    """The ground the missed balls land on, known to the balls by its name."""
    size = (3.0, 0.4, 12.0)
    # Drawn a little taller than it is: its top would lie in the ground of the scene and flicker.
    look = (size[0], size[1] + 0.06, size[2])
    return node("Plane", (0.4, -0.2, 0), None, None,
                [mesh("RoundedBox", size=look, bevel=0.12), renderer(M["floor"]), box_collider(size)])


def bucket(name, z, width=2.6, height=1.8):
    """The bucket on the floor at z: its solid floor and walls and the trigger that catches the
    balls are all colliders of the bucket object, which carries the manager."""
    depth = DEPTH + 0.4
    wall = 0.2
    colliders = [
        {"type": "BoxCollider", "center": [0, 0.1, 0], "size": [depth, 0.2, width]},
        {"type": "BoxCollider", "center": [0, height / 2, -(width - wall) / 2], "size": [depth, height, wall]},
        {"type": "BoxCollider", "center": [0, height / 2, (width - wall) / 2], "size": [depth, height, wall]},
        # Low in the bucket, so a ball is caught once it is truly in.
        {"type": "BoxCollider", "center": [0, 0.55, 0], "size": [depth - 0.2, 0.7, width - 2 * wall - 0.1],
         "isTrigger": True},
    ]
    looks = [node("Bottom", (0, 0.1, 0), None, None, [mesh("RoundedBox", size=(depth, 0.2, width), bevel=0.06), renderer(M["bucket"])]),
             node("Left", (0, height / 2, -(width - wall) / 2), None, None,
                  [mesh("RoundedBox", size=(depth, height, wall), bevel=0.06), renderer(M["bucket"])]),
             node("Right", (0, height / 2, (width - wall) / 2), None, None,
                  [mesh("RoundedBox", size=(depth, height, wall), bevel=0.06), renderer(M["bucket"])]),
             node("Back", (-depth / 2 + 0.05, height / 2, 0), None, None,
                  [mesh("RoundedBox", size=(0.1, height, width), bevel=0.04), renderer(M["bucketRim"])]),
             node("RimLeft", (0, height, -(width - wall) / 2), None, None,
                  [mesh("RoundedBox", size=(depth + 0.1, 0.12, wall + 0.1), bevel=0.05, bevelSegments=1), renderer(M["bucketRim"])]),
             node("RimRight", (0, height, (width - wall) / 2), None, None,
                  [mesh("RoundedBox", size=(depth + 0.1, 0.12, wall + 0.1), bevel=0.05, bevelSegments=1), renderer(M["bucketRim"])])]
    catch = {"type": "ParticleSystem", "playOnAwake": False, "duration": 0.6, "loop": False,
             "startLifetime": [0.4, 0.8], "startSpeed": [2, 5], "startSize": [0.1, 0.2], "startColor": "#FFE066",
             "gravityModifier": 0.8, "maxParticles": 40, "rateOverTime": 0, "bursts": [{"time": 0, "count": 14}],
             "shape": {"type": "Hemisphere", "radius": 0.4},
             "colorOverLifetime": {"enabled": True, "start": "#FFFFFF", "end": "#6FD3FF00"}}
    score_text = {"type": "Text", "text": "0/0", "fontSize": 84, "fontStyle": "Bold", "alignment": "MiddleCenter",
                  "color": "#FFFFFF", "raycastTarget": False, "outlineWidth": 7, "outlineColor": "#2B2D42",
                  "shadowColor": "#2B2D4266", "shadowOffset": [0, -5]}
    score = node("Score", (depth / 2 + 0.1, height * 0.5, 0), None, None,
                 [{"type": "WorldText", "text": f"{name}/Bucket/Score/Canvas/Text"}],
                 # Below the play scene's screens (order 0): a label of the scene, not of the interface.
                 [node("Canvas", components=[{"type": "Canvas", "sortingOrder": -10}],
                       children=[node("Text", components=[
                           {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                            "sizeDelta": [320, 120]}, score_text])])])
    effect = node("Catch", (0, height, 0), (-90, 0, 0), None, [catch])
    manager = {"type": "PullPinManager", "miniGameText": "PULL THE PINS!", "miniGameSolutionText": "ALL IN!",
               "miniGameWrongText": "BOOM! A BALL HIT THE BOMB", "ballsInBucketText": f"{name}/Bucket/Score",
               "ballParticle": f"{name}/Bucket/Catch", "bombPartcile": "MiniGames/fx/BombBlast",
               "KnifeStart": f"{name}/KnifeStart"}
    return node("Bucket", (BALL_X, 0, z), None, None, colliders + [manager], looks + [score, effect])


def bomb_blast():
    flash = burst("#FF8A1E", "#3A2A2A00", 70, (5, 11), (0.2, 0.45), 0.6, {"type": "Sphere", "radius": 0.5},
                  (0.5, 1.0), duration=0.8, start="#FFF1A0", most=80)
    return node("BombBlast", (0, 0, 0), None, None, [flash, {"type": "ReturnToPool", "after": 1.5}])


def root(name, comment, children, knife):
    children = board() + [floor()] + children + [node("KnifeStart", (RIG_X, knife[0], knife[1]))]
    r = node(name, components=[{"type": "BandManger", "currentGameType": "PullThePin"}], children=children)
    r["comment"] = comment + " Generated by tools/content/gen_pull_pin.py."
    return r


def pull_pin_1():
    name = "PullPin1"
    # A funnel whose throat the pin closes, over the middle of the bucket.
    parts = [tube_back("FunnelBack", [(9.6, -2.4), (7.1, -0.85), (6.85, -0.85), (6.85, 0.85), (7.1, 0.85),
                                      (9.6, 2.4)]),
             slab("FunnelLeft", (9.6, -2.4), (7.1, -0.85), M["wall"]),
             slab("FunnelRight", (7.1, 0.85), (9.6, 2.4), M["wall"]),
             pin("Pin", (6.95, -1.05), (6.95, 1.05), PIN_MATERIALS[0]),
             bucket(name, 0)]
    parts += balls([(7.45, -0.36), (7.45, 0.36), (8.15, -0.75), (8.15, 0.0), (8.15, 0.75)])
    return root(name, "Five balls in a funnel on one pin straight over the bucket.", parts, (4.5, 0))


def pull_pin_2():
    name = "PullPin2"
    # The cup on the left, its floor a pin; under it a tilted pin runs down to the bucket.
    parts = [tube_back("CupBack", [(9.8, -3.5), (6.9, -3.5), (6.9, -1.0), (9.8, -1.0)]),
             solid("CupLeft", (8.4, -3.5), (2.8, 0.2), M["wall"]),
             solid("CupRight", (8.4, -1.0), (2.8, 0.2), M["wall"]),
             pin("CupPin", (6.95, -3.6), (6.95, -0.9), PIN_MATERIALS[1]),
             pin("Slide", (5.3, -3.6), (3.7, 0.5), PIN_MATERIALS[2]),
             slab("SlideStop", (5.5, -3.7), (4.6, -3.7), M["wall"]),
             solid("Guard", (3.4, 2.85), (3.2, 0.2), M["glass"]),
             bucket(name, 1.4)]
    parts += balls([(7.35, -2.9), (7.35, -2.25), (7.35, -1.6), (8.0, -2.6), (8.0, -1.9)])
    return root(name, "Balls in a cup over a tilted pin that leads to the bucket: the cup's pin goes first.",
                parts, (8.2, 0.8))


def pull_pin_3():
    name = "PullPin3"
    # The balls' cup stands over the bucket; in the cup beside it a bomb waits over a ramp that
    # runs down into the bucket.
    parts = [tube_back("BallCupBack", [(10.1, 0.2), (7.4, 0.2), (7.4, 2.55), (10.1, 2.55)]),
             tube_back("BombCupBack", [(9.7, -3.4), (7.4, -3.4), (7.4, -1.4), (9.7, -1.4)]),
             solid("BallCupLeft", (8.8, 0.2), (2.6, 0.2), M["wall"]),
             solid("BallCupRight", (8.8, 2.55), (2.6, 0.2), M["wall"]),
             pin("BallPin", (7.45, 0.1), (7.45, 2.65), PIN_MATERIALS[3]),
             solid("BombCupLeft", (8.6, -3.4), (2.2, 0.2), M["wall"]),
             solid("BombCupRight", (8.6, -1.4), (2.2, 0.2), M["wall"]),
             pin("BombPin", (7.45, -3.5), (7.45, -1.3), PIN_MATERIALS[0]),
             slab("Ramp", (6.4, -3.6), (3.6, 0.35), M["wall"]),
             # What rolls off the ramp fast is stopped over the bucket and drops in.
             solid("Guard", (3.9, 2.95), (4.2, 0.2), M["glass"]),
             bucket(name, 1.35),
             bomb("Bomb", 7.95, -2.4, dynamic=True)]
    parts += balls([(7.85, 0.85), (7.85, 1.45), (7.85, 2.05), (8.5, 1.15), (8.5, 1.75)])
    return root(name, "Balls over the bucket, a bomb beside them over a ramp into it: free the balls first.",
                parts, (6.85, -0.6))


TEMPLATES = [pull_pin_1, pull_pin_2, pull_pin_3]

if __name__ == "__main__":
    parse_command_line(__doc__)
    write_json("MiniGames/fx/BombBlast.json", bomb_blast())
    for build in TEMPLATES:
        t = build()
        write_json(f"MiniGames/{t['name']}.json", t)
        print(f"MiniGames/{t['name']}")
