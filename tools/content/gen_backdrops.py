#!/usr/bin/env python3
"""Writes the scenes around the levels: one backdrop template per kind of level, and what they share.

  assets/Backdrops/<Name>.json        a backdrop: a Backdrop on the root (the sky's colour, which the
                                      fog takes too, the ground's colour and the fog's range) and a
                                      few far props: a gradient sky, hills, walls, a window ...
  assets/Backdrops/<Name>.png         the gradients and stripes the props are painted with
  assets/materials/Backdrop/*.json    the props' materials, shared so that alike props draw at once

Which kind plays in which backdrop is BACKDROP_OF_KIND; gen_cutter.py writes it into the play
scene's EnvironmentManager. The camera looks down -x from (22, 5.5, 0) with a narrow portrait
view: the object covers the middle, so a backdrop shows above it, beside it and below it. Props
are matte, cast no shadow and mostly sit past the knife's reach; alike parts share a mesh and a
material, so a backdrop is a handful of draws. Run from anywhere; the committed files must be what
it writes (the content test checks). `--out DIR` writes elsewhere.
"""
import math
import struct
import zlib

import generator_common
from generator_common import mesh, node, parse_command_line, write_json

# kind of level (GameType) -> backdrop; rescue levels, ordinary band levels told apart by how they
# were chosen, play in RESCUE.
BACKDROP_OF_KIND = {
    "Normal": "Meadow", "CutTheRope": "CandyHills", "BalloonCut": "BalloonSky", "BalloonPop": "Fairground",
    "Pinata": "Fiesta", "Shooting": "FairgroundNight", "Math": "Classroom", "TicTacToe": "Playroom",
    "Lights": "EveningRoom", "Align": "Gallery", "JigSaw": "Den", "FindObject": "Library",
    "HairCutting": "Salon", "Tetris": "ToyWorkshop", "BombDiffuse": "Lab", "PullThePin": "Workshop",
}
RESCUE = "Seaside"

MATERIALS = {}


# ---- Pictures ---------------------------------------------------------------------------------------
def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def png(width, height, pixel):
    """A PNG of pixel(x, y) -> (r, g, b), row 0 at the top, deflated with stored blocks only so
    that every zlib writes the same bytes."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 0)) + chunk(b"IEND", b"")


def write_png(rel, data):
    import os
    path = os.path.join(generator_common._out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def gradient(name, stops, height=128):
    """A vertical gradient through (position 0 top .. 1 bottom, colour) stops, eased between them."""
    def at(_, y):
        # The bottom row, under the ground's far edge where nothing sees it, takes the top colour:
        # the texture repeats, so the filter at the top edge blends the top row with it.
        if y == height - 1:
            return rgb(stops[0][1])
        t = y / (height - 2)
        for (t0, c0), (t1, c1) in zip(stops, stops[1:]):
            if t <= t1:
                s = (t - t0) / (t1 - t0) if t1 > t0 else 0
                s = s * s * (3 - 2 * s)
                a, b = rgb(c0), rgb(c1)
                return tuple(round(a[i] + (b[i] - a[i]) * s) for i in range(3))
        return rgb(stops[-1][1])
    write_png(f"Backdrops/{name}.png", png(2, height, at))
    return f"Backdrops/{name}.png"


def stripes(name, colours, count, width=128):
    """Upright stripes, `count` of each colour in turn across the picture (wrapped round a cylinder)."""
    def at(x, _):
        return rgb(colours[(x * count * len(colours) // width) % len(colours)])
    write_png(f"Backdrops/{name}.png", png(width, 2, at))
    return f"Backdrops/{name}.png"


# ---- Props --------------------------------------------------------------------------------------------
def material(name, colour, unlit=False, texture=None, shininess=8, specular=0.04, double=False):
    """A shared matte material of the backdrops, by name."""
    m = {"name": name, "color": colour, "shininess": shininess, "specular": specular}
    if texture:
        m["texture"] = texture
    if unlit:
        m["unlit"] = True
    if double:
        m["doubleSided"] = True
    if name in MATERIALS and MATERIALS[name] != m:
        raise SystemExit(f"gen_backdrops.py: material {name} described twice, differently")
    MATERIALS[name] = m
    return "Backdrop/" + name


def prop(name, primitive, mat, position, rotation=None, scale=None, receive=False, **shape):
    """A far piece: no shadow cast, none received unless it lies under the object (a rug)."""
    r = {"type": "MeshRenderer", "material": mat, "castShadows": False}
    if not receive:
        r["receiveShadows"] = False
    return node(name, position, rotation, scale, [mesh(primitive, **shape), r])


def sky(texture):
    """The band of gradient along the horizon, past the ground's far edge: from just under the
    horizon up to where it reaches the colour of the sky above it, which is the camera's clear
    colour (a cleared pixel costs nothing; a drawn one costs a phone's fill). Lit by nothing."""
    return prop("Sky", "Quad", material("Sky" + texture.split("/")[-1][:-4], "#FFFFFF", unlit=True, texture=texture,
                                        double=True),
                (-64, 7, 0), (0, 90, 0), width=260, height=18)


def hills(colours, far=-52, near=-42, top=11):
    """Two rows of low round hills along the horizon, hiding where the ground meets the sky."""
    out = []
    for row, (x, height, spread, offset) in enumerate([(far, top, 26, 0), (near, top * 0.62, 20, 11)]):
        for i in range(-3, 4):
            z = i * spread + offset + (3 if i % 2 else -2)
            h = height * (0.8 + 0.25 * ((i * 7 + row * 3) % 5) / 4)
            out.append(prop(f"Hill{row}{i + 3}", "Sphere", material(f"Hill{colours[row][1:]}", colours[row]),
                            (x, -1, z), scale=(9, h + 1, spread * 0.75), radius=1, segments=14, sides=6))
    return out


def clouds(colour="#FFFFFF", spots=((-56, 19, -11), (-58, 23, 9), (-54, 15, 15), (-57, 26, -2))):
    out = []
    mat = material("Cloud" + colour[1:], colour, unlit=True)
    for n, (x, y, z) in enumerate(spots):
        for k, (dy, dz, s) in enumerate([(0, 0, 2.6), (0.6, 2.4, 2.0), (-0.3, -2.5, 1.8), (-0.6, 4.2, 1.3)]):
            out.append(prop(f"Cloud{n}{k}", "Sphere", mat, (x, y + dy, z + dz * (1 if n % 2 else -1)),
                            scale=(1.2 * s, s * 0.8, 1.6 * s), radius=1, segments=10, sides=5))
    return out


def tree(name, x, z, height, crown, trunk="#A7795A"):
    return [prop(name + "Trunk", "Cylinder", material("Trunk" + trunk[1:], trunk), (x, height * 0.3, z),
                 scale=(1, height * 0.6, 1), radius=0.35, height=1, segments=8),
            prop(name + "Crown", "Sphere", material("Crown" + crown[1:], crown), (x, height * 0.75, z),
                 scale=(height * 0.32, height * 0.36, height * 0.32), radius=1, segments=10, sides=6)]


def room(dado, trim="#FFFFFF", rug=None, x=-27.5):
    """The lower part of a back wall across the view, panelled, with a rail and a skirting board,
    and a round rug under the object (the one piece that takes its shadow). The wall above is the
    camera's clear colour: it hides the floor behind it, and a cleared pixel costs no fill."""
    out = [prop("Dado", "Box", material("Wall" + dado[1:], dado), (x + 0.15, 4.5, 0), size=(0.3, 9, 200)),
           prop("Rail", "Box", material("Trim" + trim[1:], trim, shininess=30, specular=0.15), (x + 0.35, 9.1, 0),
                size=(0.5, 0.45, 200)),
           prop("Skirting", "Box", material("Trim" + trim[1:], trim, shininess=30, specular=0.15), (x + 0.4, 0.6, 0),
                size=(0.6, 1.2, 200))]
    if rug:
        out.append(prop("Rug", "Cylinder", material("Rug" + rug[1:], rug), (0, 0.02, 0), receive=True, radius=6,
                        height=0.04, segments=40))
    return out


def frame(name, x, y, z, w, h, face, border="#FFFFFF", unlit_face=False):
    """A framed picture, window or board on the wall at x (facing the camera)."""
    return [prop(name + "Frame", "Box", material("Trim" + border[1:], border, shininess=30, specular=0.15),
                 (x + 0.2, y, z), size=(0.3, h + 0.8, w + 0.8)),
            prop(name + "Face", "Box", material(("Glow" if unlit_face else "Paint") + face[1:], face, unlit=unlit_face),
                 (x + 0.4, y, z), size=(0.2, h, w))]


def shelf(name, x, y, z, width, things):
    """A plank on the wall with things standing on it: (primitive, colour, size) in a row."""
    out = [prop(name, "Box", material("Wood" + "C89B6D", "#C89B6D"), (x + 1, y, z), size=(2, 0.3, width))]
    step = width / (len(things) + 1)
    for i, (primitive, colour, s) in enumerate(things):
        zz = z - width / 2 + step * (i + 1)
        shape = {"size": (s[0], s[1], s[2])} if primitive == "Box" else {"radius": 0.5, "segments": 10, "sides": 6}
        scale = None if primitive == "Box" else s
        out.append(prop(f"{name}Thing{i}", primitive, material("Paint" + colour[1:], colour),
                        (x + 1, y + 0.15 + s[1] / 2, zz), scale=scale, **shape))
    return out


def bunting(name, x, y, z0, z1, colours, count=14, sag=1.6):
    """Little flags on a sagging string, turned to show a diamond each."""
    out = [prop(name + "String", "Box", material("Cord", "#6B6B6B"), (x, y + 0.15, (z0 + z1) / 2),
                size=(0.05, 0.06, abs(z1 - z0)))]
    for i in range(count):
        t = (i + 0.5) / count
        z = z0 + (z1 - z0) * t
        dy = -sag * 4 * t * (1 - t)
        c = colours[i % len(colours)]
        out.append(prop(f"{name}Flag{i}", "Box", material("Flag" + c[1:], c, double=True), (x, y + dy - 0.45, z),
                        (45, 0, 0), size=(0.05, 0.75, 0.75)))
    return out


def bulbs(name, x, y, z0, z1, colour="#FFE9A8", count=12, sag=1.2):
    out = []
    mat = material("Glow" + colour[1:], colour, unlit=True)
    for i in range(count):
        t = (i + 0.5) / count
        out.append(prop(f"{name}{i}", "Sphere", mat, (x, y - sag * 4 * t * (1 - t), z0 + (z1 - z0) * t), radius=0.28,
                        segments=8, sides=4))
    return out


def ferris_wheel(x, y, z, radius, rim="#FFFFFF", cabins=("#FF7A8A", "#FFD166", "#7AD3FF", "#9BE37A")):
    """A big wheel far off: a ring, spokes, cabins and two legs."""
    rimm = material("Rim" + rim[1:], rim, shininess=30, specular=0.15)
    out = [prop("WheelRim", "Torus", rimm, (x, y, z), (0, 0, 90), radius=radius, thickness=0.45, segments=36, sides=6),
           prop("WheelHub", "Cylinder", rimm, (x + 0.3, y, z), (0, 0, 90), radius=0.8, height=0.8, segments=12)]
    for i in range(6):
        out.append(prop(f"WheelSpoke{i}", "Box", rimm, (x, y, z), (i * 30, 0, 0), size=(0.18, radius * 2, 0.18)))
    for i in range(8):
        a = 2 * math.pi * i / 8
        c = cabins[i % len(cabins)]
        out.append(prop(f"WheelCabin{i}", "Box", material("Paint" + c[1:], c), (x + 0.4, y + radius * math.sin(a) - 0.9,
                                                                               z + radius * math.cos(a)),
                        size=(1.1, 1.3, 1.3)))
    for side in (-1, 1):
        out.append(prop(f"WheelLeg{side + 1}", "Box", rimm, (x - 0.4, y / 2, z + side * radius * 0.28),
                        (side * 14, 0, 0), size=(0.3, y + 1, 0.3)))
    return out


def tent(name, x, z, radius, height, texture, roof):
    """A round striped tent with a domed roof and a pennant."""
    return [prop(name + "Body", "Cylinder", material("Tent" + texture.split("/")[-1][:-4], "#FFFFFF", texture=texture),
                 (x, height / 2, z), radius=radius, height=height, segments=16),
            prop(name + "Roof", "Sphere", material("Paint" + roof[1:], roof), (x, height, z),
                 scale=(radius * 1.08, radius * 0.75, radius * 1.08), radius=1, segments=16, sides=8),
            prop(name + "Pole", "Cylinder", material("Cord", "#6B6B6B"), (x, height + radius * 0.75 + 0.8, z),
                 radius=0.07, height=1.6, segments=6),
            prop(name + "Pennant", "Box", material("Flag" + roof[1:], roof, double=True),
                 (x, height + radius * 0.75 + 1.35, z + 0.45), size=(0.05, 0.5, 0.9))]


def hot_air_balloon(name, x, y, z, size, colour, texture=None):
    envelope = material("Tent" + texture.split("/")[-1][:-4], "#FFFFFF", texture=texture) if texture else \
        material("Paint" + colour[1:], colour)
    return [prop(name + "Envelope", "Sphere", envelope, (x, y, z), scale=(size, size * 1.15, size), radius=1,
                 segments=16, sides=8),
            prop(name + "Basket", "Box", material("Wood" + "B07A4F", "#B07A4F"), (x, y - size * 1.55, z),
                 size=(size * 0.35, size * 0.3, size * 0.35))]


def backdrop(name, sky_colour, ground, props, fog=(45, 150), comment=""):
    write_json(f"Backdrops/{name}.json", {
        "comment": f"{comment} Generated by tools/content/gen_backdrops.py.",
        "name": name,
        "children": props,
        "components": [{"type": "Backdrop", "skyColor": sky_colour, "groundColor": ground, "fogStart": fog[0],
                        "fogEnd": fog[1]}],
    })


# ---- The backdrops -------------------------------------------------------------------------------------
def outdoors():
    day = gradient("SkyDay", [(0, "#5FB8F2"), (0.55, "#A9DCFA"), (0.78, "#DFF3FF"), (1, "#EAF7FF")])
    backdrop("Meadow", "#5FB8F2", "#BFE29C",
             [sky(day)] + hills(["#A6D98A", "#8CCB72"]) + clouds() +
             tree("TreeL", -30, -10.5, 6, "#79C26A") + tree("TreeR", -34, 11.5, 7, "#8ACF6C") +
             tree("TreeFar", -44, -16, 8, "#8ACF6C"),
             comment="Ordinary band levels: a sunny meadow with hills, trees and clouds.")

    candy = gradient("SkyCandy", [(0, "#9CD8FF"), (0.6, "#FFD9EC"), (1, "#FFF0F6")])
    lolly = stripes("Lolly", ["#FF8FB8", "#FFFFFF"], 4)
    backdrop("CandyHills", "#9CD8FF", "#F6C9DA",
             [sky(candy)] + hills(["#FFB8D2", "#C9A6F0"]) + clouds("#FFFFFF") +
             [prop("LollyL", "Cylinder", material("Lolly", "#FFFFFF", texture=lolly), (-26, 7.5, -9.5), (90, 0, 0),
                   radius=2.2, height=0.5, segments=20),
              prop("LollyStickL", "Cylinder", material("Stick", "#FFF6E8"), (-26, 3, -9.5), radius=0.18, height=6,
                   segments=6),
              prop("LollyR", "Cylinder", material("Lolly", "#FFFFFF", texture=lolly), (-32, 9, 11), (90, 0, 0),
                   radius=2.6, height=0.5, segments=20),
              prop("LollyStickR", "Cylinder", material("Stick", "#FFF6E8"), (-32, 3.5, 11), radius=0.2, height=7,
                   segments=6)],
             comment="Cut the rope: pastel candy hills with lollipops.")

    high = gradient("SkyHigh", [(0, "#4FA7EE"), (0.6, "#9FD5FA"), (1, "#E6F5FF")])
    stripe = stripes("BalloonStripes", ["#FF6F61", "#FFD166"], 3)
    backdrop("BalloonSky", "#4FA7EE", "#C3E4A4",
             [sky(high)] + hills(["#B3DE95", "#98D07E"], top=8) +
             clouds(spots=((-56, 21, -12), (-58, 27, 8), (-55, 14, 16), (-57, 8, -16))) +
             hot_air_balloon("BalloonL", -50, 19, -9.5, 2.4, "#FF6F61", stripe) +
             hot_air_balloon("BalloonR", -56, 24, 9, 1.9, "#7AD3FF") +
             hot_air_balloon("BalloonFar", -58, 16, 20, 1.5, "#9BE37A"),
             comment="Balloon cut: a high sky with hot-air balloons drifting far off.")

    fair = gradient("SkyFair", [(0, "#7CC4F5"), (0.6, "#FFDCC2"), (1, "#FFEBD9")])
    tents = stripes("TentRed", ["#FF6B6B", "#FFF4E6"], 8)
    tents2 = stripes("TentBlue", ["#5DADE2", "#FFF4E6"], 8)
    backdrop("Fairground", "#7CC4F5", "#EFD3A2",
             [sky(fair)] + hills(["#B8DC9C", "#A2D08A"], top=7) + clouds() +
             ferris_wheel(-50, 17, -12, 10) +
             tent("TentL", -30, -11, 3.2, 4, tents, "#FF6B6B") + tent("TentR", -34, 12, 3.8, 4.6, tents2, "#5DADE2") +
             bunting("Bunting", -17, 15.5, -9, 9, ["#FF6B6B", "#FFD166", "#5DADE2", "#9BE37A"]),
             comment="Balloon pop: a fairground by day with a big wheel, tents and bunting.")

    night = gradient("SkyNight", [(0, "#27335E"), (0.55, "#4D4A86"), (0.85, "#B0709A"), (1, "#E59C8C")])
    backdrop("FairgroundNight", "#27335E", "#D9B99C",
             [sky(night)] + hills(["#4E5F86", "#3F4F74"], top=7) +
             ferris_wheel(-50, 17, 12, 10, rim="#FFE7A8") +
             tent("TentL", -32, -12, 3.6, 4.4, tents, "#FF6B6B") +
             bulbs("Bulbs", -17, 16.5, -9, 9) + bulbs("BulbsHigh", -30, 21, -12, 12, "#FFD27A", 16, 2.0),
             fog=(60, 200), comment="Shooting: the fairground at dusk, strung with bulbs.")

    fiesta = gradient("SkyFiesta", [(0, "#6EC3F0"), (0.6, "#FFE3A3"), (1, "#FFF1CF")])
    backdrop("Fiesta", "#6EC3F0", "#F0CF98",
             [sky(fiesta)] + hills(["#F2C27E", "#E8A866"], top=8) + clouds() +
             bunting("BuntingHigh", -17, 16.5, -9, 9, ["#FF5C8A", "#FFD23F", "#3BCEAC", "#7B6CF6", "#FF8C42"], 16) +
             bunting("BuntingLow", -22, 14.5, -11, 11, ["#3BCEAC", "#FF8C42", "#FF5C8A", "#FFD23F"], 14, 1.2),
             comment="Chest levels (the pinata): a sunny fiesta under rows of paper flags.")

    sea_sky = gradient("SkySea", [(0, "#5AA9E6"), (0.6, "#BFE1F7"), (1, "#FCE8D2")])
    backdrop("Seaside", "#5AA9E6", "#F0D5A8",
             [sky(sea_sky),
              prop("Sea", "Box", material("Sea", "#6CC3E8", shininess=60, specular=0.3), (-50, 0.05, 0),
                   size=(26, 0.1, 260)),
              prop("Foam", "Box", material("Foam", "#E9F7FF"), (-37.2, 0.07, 0), size=(0.6, 0.1, 260))] +
             clouds(spots=((-56, 20, -12), (-57, 25, 10))) +
             [prop("LighthouseBody", "Cylinder", material("LighthouseBody", "#FFFFFF"), (-46, 5.5, 12), radius=1.3,
                   height=11, segments=14),
              prop("LighthouseBand0", "Cylinder", material("BandF25F5C", "#F25F5C"), (-46, 3, 12), radius=1.32,
                   height=2, segments=14),
              prop("LighthouseBand1", "Cylinder", material("BandF25F5C", "#F25F5C"), (-46, 7.5, 12), radius=1.32,
                   height=2, segments=14),
              prop("LighthouseLamp", "Sphere", material("GlowFFF3C4", "#FFF3C4", unlit=True), (-46, 11.8, 12),
                   radius=1.1, segments=12, sides=6),
              prop("LighthouseCap", "Sphere", material("PaintF25F5C", "#F25F5C"), (-46, 12.8, 12),
                   scale=(1.5, 0.8, 1.5), radius=1, segments=12, sides=6),
              prop("Rock", "Sphere", material("Rock", "#B8AFA6"), (-46, 0, 12), scale=(4, 1.6, 4), radius=1,
                   segments=10, sides=5)],
             comment="Rescue levels: a sandy shore, the sea and a lighthouse.")


def rooms():
    backdrop("Classroom", "#FBE7B5", "#D9AE7E",
             room("#E9C98F", rug="#9FD3C7") +
             frame("Board", -27.5, 16, 0, 16, 6.5, "#3E6B57", border="#B5835A") +
             [prop("Chalk0", "Box", material("Chalk", "#F4F4F0", unlit=True), (-26.9, 17.5, -3), size=(0.1, 0.18, 5)),
              prop("Chalk1", "Box", material("Chalk", "#F4F4F0", unlit=True), (-26.9, 15.5, 2.5), size=(0.1, 0.18, 4)),
              prop("Chalk2", "Box", material("Chalk", "#F4F4F0", unlit=True), (-26.9, 14.2, -1), size=(0.1, 0.18, 3))],
             fog=(0, 0), comment="Number puzzles: a classroom with a chalk board.")
    backdrop("Playroom", "#C9EEDC", "#DDB98A",
             room("#A9DEC6", rug="#FFC1A8") +
             frame("Window", -27.5, 16.5, -7, 6, 6, "#BFE6FF", unlit_face=True) +
             frame("Picture", -27.5, 15.5, 7.5, 4, 3, "#FFD166") +
             shelf("Shelf", -27.5, 11.5, 7.5, 6, [("Box", "#FF6B6B", (1, 1, 1)), ("Sphere", "#5DADE2", (0.7, 0.7, 0.7)),
                                                  ("Box", "#9BE37A", (1, 1.4, 1))]),
             fog=(0, 0), comment="Noughts and crosses: a playroom with a window and a toy shelf.")
    backdrop("EveningRoom", "#4A4F7A", "#B89A7F",
             room("#3C4068", trim="#D8D2E8", rug="#7F6BB0") +
             frame("Window", -27.5, 16.5, 0, 8, 6, "#24305A", border="#D8D2E8", unlit_face=True) +
             [prop("Moon", "Sphere", material("GlowFFF3C4", "#FFF3C4", unlit=True), (-26.9, 18, 2), scale=(0.2, 1, 1),
                   radius=1, segments=12, sides=6)] +
             bulbs("Bulbs", -20, 19, -9, 9, "#FFD27A", 14, 1.4),
             fog=(0, 0), comment="Lights: a room in the evening, strung with warm bulbs.")
    backdrop("Gallery", "#E6DAF5", "#CDB08A",
             room("#CDBCE8", rug="#F7B2C4") +
             frame("PictureL", -27.5, 16, -7, 4.5, 5.5, "#7AD3FF", border="#E0B55A") +
             frame("PictureM", -27.5, 17.5, 0.5, 5, 3.5, "#FFB870", border="#E0B55A") +
             frame("PictureR", -27.5, 15.5, 7.5, 4, 4, "#9BE37A", border="#E0B55A"),
             fog=(0, 0), comment="Align: a gallery of framed pictures.")
    backdrop("Den", "#FFD9BF", "#CFA276",
             room("#F2BE9C", rug="#8CC7E8") +
             frame("Puzzle", -27.5, 16.5, -6.5, 6, 4.5, "#9FD8A4", border="#A87A55") +
             frame("Window", -27.5, 16.5, 7, 5, 6, "#CDEBFF", unlit_face=True) +
             [prop("Plant", "Sphere", material("Crown79C26A", "#79C26A"), (-25.5, 2.8, -10), scale=(1.5, 2, 1.5),
                   radius=1, segments=10, sides=6),
              prop("Pot", "Cylinder", material("PaintE07A5F", "#E07A5F"), (-25.5, 0.9, -10), radius=1, height=1.8,
                   segments=10)],
             fog=(0, 0), comment="Jigsaw: a cosy den with a finished puzzle on the wall.")
    books = [("Box", c, (0.9, h, 0.45)) for c, h in [("#FF6B6B", 1.6), ("#5DADE2", 1.9), ("#FFD166", 1.4),
                                                        ("#9BE37A", 1.8), ("#B48EF0", 1.5), ("#FF9F68", 1.7)]]
    backdrop("Library", "#D7E8CC", "#C59A6E",
             room("#B9D3A9", rug="#E8A0A0") +
             shelf("ShelfL", -27.5, 16, -7, 6, books) + shelf("ShelfL2", -27.5, 12, -7, 6, books[::-1]) +
             shelf("ShelfR", -27.5, 16, 7, 6, books[2:] + books[:2]) + shelf("ShelfR2", -27.5, 12, 7, 6, books[3:]),
             fog=(0, 0), comment="Find the object: a library of full shelves.")
    pole = stripes("BarberPole", ["#F25F5C", "#FFFFFF", "#5DADE2", "#FFFFFF"], 2, 64)
    backdrop("Salon", "#FFD6E2", "#E2C0B4",
             room("#F7B9CC", rug="#C9B3F0") +
             [prop("MirrorFrame", "Cylinder", material("TrimE0B55A", "#E0B55A", shininess=30, specular=0.15),
                   (-27.2, 14.5, -6.5), (0, 0, 90), scale=(1, 1, 0.8), radius=3.6, height=0.3, segments=28),
              prop("Mirror", "Cylinder", material("GlowDDF1FA", "#DDF1FA", unlit=True), (-27.0, 14.5, -6.5), (0, 0, 90),
                   scale=(1, 1, 0.8), radius=3.1, height=0.3, segments=28),
              prop("Pole", "Cylinder", material("BarberPole", "#FFFFFF", texture=pole), (-26.5, 14, 8), radius=0.7,
                   height=6, segments=14),
              prop("PoleTop", "Sphere", material("TrimE0B55A", "#E0B55A", shininess=30, specular=0.15),
                   (-26.5, 17.2, 8), radius=0.8, segments=10, sides=5),
              prop("PoleFoot", "Sphere", material("TrimE0B55A", "#E0B55A", shininess=30, specular=0.15),
                   (-26.5, 10.8, 8), radius=0.8, segments=10, sides=5)] +
             shelf("Shelf", -27.5, 9.6, -6.5, 5, [("Sphere", "#5DADE2", (0.5, 0.9, 0.5)),
                                                  ("Sphere", "#FF9F68", (0.45, 0.7, 0.45)),
                                                  ("Box", "#B48EF0", (0.6, 1.1, 0.6))]),
             fog=(0, 0), comment="Hair cutting: a salon with a mirror and a barber's pole.")


def workshops():
    crates = [("Box", c, (1.6, 1.6, 1.6)) for c in ("#FF6B6B", "#FFD166", "#5DADE2")]
    backdrop("ToyWorkshop", "#CFE0EE", "#C9BBA8",
             room("#B3CBE0", trim="#F4F1EA") +
             shelf("ShelfL", -27.5, 15, -7, 6.5, crates) + shelf("ShelfR", -27.5, 15, 7, 6.5, crates[::-1]) +
             shelf("ShelfR2", -27.5, 10.8, 7, 6.5, [("Box", "#9BE37A", (1.2, 2.4, 1.2)),
                                                     ("Box", "#B48EF0", (2.4, 1.2, 1.2))]),
             fog=(0, 0), comment="Block puzzles: a toy workshop with shelves of blocks.")
    caution = stripes("Caution", ["#FFD23F", "#3D3D3D"], 10)
    backdrop("Lab", "#D3DEE2", "#B7BDC2",
             room("#A9B9C0", trim="#E9EEF0") +
             [prop("CautionBand", "Box", material("CautionBand", "#FFFFFF", texture=caution), (-27.0, 9.1, 0),
                   size=(0.3, 0.9, 200))] +
             frame("Panel", -27.5, 15.5, -7, 5, 4, "#3D4A52", border="#9AA8AE") +
             [prop("PanelLight0", "Sphere", material("Glow9BE37A", "#9BE37A", unlit=True), (-26.9, 16.3, -8.3),
                   scale=(0.2, 0.45, 0.45), radius=1, segments=8, sides=4),
              prop("PanelLight1", "Sphere", material("GlowFF6B6B", "#FF6B6B", unlit=True), (-26.9, 16.3, -7),
                   scale=(0.2, 0.45, 0.45), radius=1, segments=8, sides=4),
              prop("PanelLight2", "Sphere", material("GlowFFD23F", "#FFD23F", unlit=True), (-26.9, 16.3, -5.7),
                   scale=(0.2, 0.45, 0.45), radius=1, segments=8, sides=4),
              prop("Beacon", "Sphere", material("GlowFF6B6B", "#FF6B6B", unlit=True), (-26.6, 19, 7),
                   scale=(0.8, 0.6, 0.8), radius=1, segments=10, sides=5),
              prop("BeaconBase", "Box", material("Paint3D4A52", "#3D4A52"), (-26.8, 18.2, 7), size=(0.6, 0.5, 1.6))],
             fog=(0, 0), comment="Bomb defusing: a lab with a control panel and a beacon.")
    pipe = material("Pipe", "#8FB3C4", shininess=60, specular=0.5)
    backdrop("Workshop", "#D6E6E1", "#C8BBA6",
             room("#B6CFC8", trim="#F1EDE4") +
             [prop("PipeH", "Cylinder", pipe, (-26.6, 18.5, 0), (90, 0, 0), radius=0.45, height=200, segments=12),
              prop("PipeL", "Cylinder", pipe, (-26.6, 13.5, -8), radius=0.45, height=10, segments=12),
              prop("PipeR", "Cylinder", pipe, (-26.6, 13.5, 8.5), radius=0.45, height=10, segments=12),
              prop("ValveL", "Torus", material("PaintFF6B6B", "#FF6B6B"), (-25.9, 14, -8), (0, 0, 90), radius=0.8,
                   thickness=0.25, segments=16, sides=6),
              prop("GaugeR", "Cylinder", material("GlowFFFFFF", "#FFFFFF", unlit=True), (-25.9, 14.5, 8.5), (0, 0, 90),
                   radius=0.9, height=0.2, segments=16)] +
             shelf("Bench", -27.5, 10, -8, 5, [("Box", "#E0B55A", (1.4, 0.9, 1.4)), ("Box", "#5DADE2", (1, 1.4, 1))]),
             fog=(0, 0), comment="Pull the pin: a workshop with pipes and valves on the wall.")


def main():
    parse_command_line(__doc__)
    outdoors()
    rooms()
    workshops()
    for name, m in sorted(MATERIALS.items()):
        write_json(f"materials/Backdrop/{name}.json", m)


if __name__ == "__main__":
    main()
