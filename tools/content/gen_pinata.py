"""Writes the chest levels (assets/Piniata/Piniata1.json, Piniata2.json) and their effects
(assets/Piniata/fx/): a bright pinata hanging from a beam, built from primitives, whose pieces
(tagged "PiniataObjects") take the taps and fall apart on the breaking one.

Run from anywhere: python3 tools/content/gen_pinata.py [--out DIR]. The JSON is committed, and a
regeneration must leave it unchanged (the content test checks)."""
import math

from cutting_common import (box_collider, capsule_collider, mat, mesh, node, parse_command_line, renderer,
                            sphere_collider, write_json)

PIECE_TAG = "PiniataObjects"
FX = "Piniata/fx/"

# The camera looks down -x from (22, 5.5, 0): the front of a pinata faces +x.
HANG_Y = 5.6
BEAM_Y = 10.0
# Height of the "+N" burst above the hanging point: on screen it lands in the chest screen's
# window between the card's title and its coin total (on tall phones too), not on the title.
BURST_Y = 1.45

PAPER = [mat("PaperPink", "#FF5FA8", 30, 0.25), mat("PaperYellow", "#FFD23A", 30, 0.25),
         mat("PaperTeal", "#1EC8C0", 30, 0.25), mat("PaperOrange", "#FF8A1E", 30, 0.25),
         mat("PaperPurple", "#9B5CF0", 30, 0.25), mat("PaperGreen", "#3CCB5A", 30, 0.25),
         mat("PaperBlue", "#2F7DF6", 30, 0.25)]
FRINGE = mat("Fringe", "#FFF4E0", 20, 0.15)
WOOD = mat("Beam", "#A8703C", 20, 0.15)
ROPE = mat("Rope", "#E9D3A6", 10, 0.05)
EYE = mat("Eye", "#1D1D28", 120, 0.9)
HINT = mat("TapHint", "#FFFFFF", 10, 0.1, emission="#5A5A5A")

# Crack overlays start invisible; each stage darkens them further.
CRACK_CLEAR = mat("CrackClear", "#3A241800", 10, 0.0, transparent=True)
CRACK_STAGES = [mat("Crack1", "#3A241870", 10, 0.0, transparent=True),
                mat("Crack2", "#3A2418B8", 10, 0.0, transparent=True),
                mat("Crack3", "#2A1810", 10, 0.0)]


def piece(name, primitive, material, position, collider, rotation=None, scale=None, children=None, **shape):
    return node(name, position, rotation, scale, [mesh(primitive, **shape), renderer(material), collider],
                children=children, tag=PIECE_TAG)


def deco(name, primitive, material, position, rotation=None, scale=None, **shape):
    return node(name, position, rotation, scale, [mesh(primitive, **shape), renderer(material, shadows=False)])


def crack_lines(front_x, spots):
    """Jagged crack lines on the front face: each spot is (y, z, length, tilt in degrees)."""
    out = []
    for i, (y, z, length, tilt) in enumerate(spots):
        out.append(node(f"Crack{i + 1}", (front_x, y, z), (tilt, 0, 0), None,
                        [mesh("Box", size=(0.04, length, 0.07)), renderer(CRACK_CLEAR, shadows=False)]))
    return out


def label(name, text, size, color, position, lifetime=0.0, rise=0.0, active=None, path=None, localized=False):
    """A coin label that follows a world point: root (PinataLabel) -> canvas -> text."""
    words = {"localized": True} if localized else {}
    text_node = node("Text", components=[
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [700, size * 1.4]},
        {"type": "Text", "text": text, **words, "fontSize": size, "resizeTextForBestFit": True,
         "resizeTextMinSize": max(16, round(size * 0.4)), "resizeTextMaxSize": size,
         "fontStyle": "Bold", "alignment": "MiddleCenter",
         "color": color, "raycastTarget": False, "outlineWidth": max(4, size // 12), "outlineColor": "#5A3300",
         "shadowColor": "#2B2D4266", "shadowOffset": [0, -5]}])
    canvas = node("Canvas", components=[{"type": "Canvas", "sortingOrder": 5}], children=[text_node])
    comps = [{"type": "PinataLabel", "rise": rise, "lifetime": lifetime, "text": f"{path or name}/Canvas/Text"}]
    return node(name, position, components=comps, children=[canvas], active=active)


def hanging(level, body_name, pieces, cracks, top_y, force, bounce):
    """The hanging body with its pieces, the rope up to the beam and the crack overlays."""
    rope_len = BEAM_Y - (HANG_Y + top_y)
    rope = deco("Rope", "Cylinder", ROPE, (0, top_y + rope_len / 2, 0), radius=0.06, height=rope_len, segments=10)
    comps = [{"type": "Rigidbody", "mass": 2, "drag": 1.5, "useGravity": False, "freezeRotation": True},
             {"type": "Pinata", "force": force, "joint": f"{level}/{body_name}"},
             {"type": "PinataJoint", "bounceForce": bounce, "bounceSpeed": 2.2, "hangSpring": 28, "hangDamping": 4,
              "curve": {"keys": [[0, 0], [0.18, 1], [0.45, -0.25], [0.7, 0.1], [1, 0]]}}]
    return node(body_name, (0, HANG_Y, 0), components=comps, children=pieces + [rope] + cracks)


def scenery():
    beam = deco("Beam", "Cylinder", WOOD, (-0.5, BEAM_Y, 0), (90, 0, 0), radius=0.22, height=7.5, segments=16)
    return [beam]


def tutorial(level, y):
    ring = deco("Ring", "Torus", HINT, (2.4, y, 0), (0, 0, 90), radius=0.75, thickness=0.09, segments=40)
    dot = deco("Dot", "Sphere", HINT, (2.4, y, 0), radius=0.18)
    tap = label("Label", "TAP!", 84, "#FFFFFF", (2.4, y - 1.3, 0), path=f"{level}/Tutorial/Label", localized=True)
    return node("Tutorial", children=[ring, dot, tap])


def manager(level, cracks):
    return {"type": "PinataManager",
            "coinsParticle": FX + "PinataCoins", "hitParticle": FX + "PinataHit",
            "finalBlastParticle": FX + "PinataBlast", "hitText": FX + "PinataHitText",
            "burstText": f"{level}/BurstText", "Tutorial": f"{level}/Tutorial",
            "crackRenders": cracks, "cracks": CRACK_STAGES}


def drum_pinata(level):
    """A fiesta drum: stacked paper slices with white fringes, domes top and bottom, streamers."""
    body = "Drum"
    pieces = []
    slices, h, r = 6, 0.6, 1.7
    y0 = -slices * h / 2
    # Streamers hang from the lowest slice (not the squashed bottom dome, which would squash them).
    streamers = [deco(f"Streamer{k + 1}", "Box", PAPER[(k + 2) % len(PAPER)],
                      (0.9, -h / 2 - 1.15, -1.0 + 0.5 * k), (0, 0, 4 * (k - 2)), size=(0.06, 1.7, 0.24))
                 for k in range(5)]
    for i in range(slices):
        y = y0 + h * (i + 0.5)
        fringe = deco("Fringe", "Torus", FRINGE, (0, h / 2, 0), radius=r, thickness=0.12, segments=48)
        pieces.append(piece(f"Slice{i + 1}", "Cylinder", PAPER[i % len(PAPER)], (0, y, 0),
                            box_collider((2 * r, h, 2 * r)), children=[fringe] + (streamers if i == 0 else []),
                            radius=r, height=h, segments=40))
    top = y0 + slices * h
    pieces.append(piece("Top", "Sphere", PAPER[6], (0, top, 0), sphere_collider(r * 0.9), scale=(1, 0.45, 1),
                        radius=r * 0.98))
    pieces.append(piece("Bottom", "Sphere", PAPER[4], (0, y0, 0), sphere_collider(r * 0.9), scale=(1, 0.45, 1),
                        radius=r * 0.98))
    cracks = crack_lines(r + 0.03, [(0.9, -0.5, 0.9, 25), (0.2, 0.6, 1.1, -35), (-0.6, -0.3, 0.8, 55),
                                    (-0.1, -0.9, 0.7, -15), (1.2, 0.7, 0.6, 70)])
    refs = [f"{level}/{body}/{c['name']}" for c in cracks]
    return hanging(level, body, pieces, cracks, top + 0.4, [-4, 3, 0], 0.55), refs, BURST_Y


def star_pinata(level):
    """A five-point star: a round centre with coloured spikes, each tipped with a fringe ball."""
    body = "Star"
    core_r = 1.35
    pieces = [piece("Core", "Sphere", PAPER[1], (0, 0, 0), sphere_collider(core_r), radius=core_r),
              deco("EyeL", "Sphere", EYE, (core_r * 0.93, 0.3, -0.4), radius=0.14),
              deco("EyeR", "Sphere", EYE, (core_r * 0.93, 0.3, 0.4), radius=0.14)]
    spike_len = 2.3
    for k in range(5):
        a = math.radians(90 + 72 * k)
        d = core_r + spike_len / 2 - 0.35
        pos = (0, d * math.sin(a), d * math.cos(a))
        # A capsule runs along its own y; turning it about x by (90 - angle) points it outwards.
        tip = deco("Tip", "Sphere", FRINGE, (0, spike_len / 2, 0), radius=0.32)
        pieces.append(piece(f"Spike{k + 1}", "Capsule", PAPER[[0, 2, 3, 4, 5][k]], pos,
                            capsule_collider(0.5, spike_len), rotation=(90 - math.degrees(a), 0, 0),
                            children=[tip], radius=0.5, height=spike_len))
    cracks = crack_lines(core_r + 0.02, [(0.5, -0.2, 0.8, 30), (-0.3, 0.4, 0.9, -40), (-0.5, -0.5, 0.6, 60),
                                         (0.1, 0.8, 0.5, -10)])
    # The crack lines sit on a round face: nudge the outer ones back onto the surface.
    for c in cracks:
        y, z = c["position"][1], c["position"][2]
        c["position"][0] = round(math.sqrt(max(0.0, core_r ** 2 - y * y - z * z)) + 0.02, 4)
    refs = [f"{level}/{body}/{c['name']}" for c in cracks]
    top = core_r + spike_len - 0.35
    return hanging(level, body, pieces, cracks, top, [-3.5, 3, 0], 0.5), refs, BURST_Y


def level(name, build):
    body, crack_refs, burst_y = build(name)
    children = scenery() + [body, tutorial(name, HANG_Y - 0.2),
                            label("BurstText", "+0", 150, "#FFD23A", (0, HANG_Y + burst_y, 0), active=False,
                                  path=f"{name}/BurstText")]
    root = node(name, components=[{"type": "BandManger", "currentGameType": "Pinata"}, manager(name, crack_refs)],
                children=children)
    root["comment"] = "A chest level: tap the pinata until it breaks. Generated by tools/content/gen_pinata.py."
    write_json(f"Piniata/{name}.json", root)


def particles(name, color, end, count, speed, size, gravity, shape, lifetime=(0.6, 1.1), after=1.8, extra=None,
              rotation=None):
    ps = {"type": "ParticleSystem", "duration": 1.0, "loop": False, "startLifetime": list(lifetime),
          "startSpeed": list(speed), "startSize": list(size), "startColor": color, "gravityModifier": gravity,
          "maxParticles": count, "rateOverTime": 0, "bursts": [{"time": 0, "count": count}], "shape": shape,
          "colorOverLifetime": {"enabled": True, "start": "#FFFFFF", "end": end}}
    if extra:
        ps.update(extra)
    write_json(f"{FX}{name}.json", node(name, rotation=rotation, components=[ps, {"type": "ReturnToPool", "after": after}]))


def effects():
    # Coins: the burst is as large as any pay-out; the pinata limits it to the coins it throws. The
    # cone opens along +z, turned upwards so the coins fountain and rain down.
    particles("PinataCoins", "#FFC83A", "#FFB000AA", 120, (5, 9), (0.26, 0.36), 1.6,
              {"type": "Cone", "angle": 35, "radius": 0.3}, lifetime=(0.8, 1.3), rotation=(-90, 0, 0),
              extra={"simulationSpace": "World"})
    particles("PinataHit", "#FFF2B0", "#FF6FB500", 16, (2, 4.5), (0.14, 0.24), 0.3, {"type": "Sphere", "radius": 0.2},
              lifetime=(0.3, 0.5), after=0.8, extra={"sizeOverLifetime": {"enabled": True, "start": 1, "end": 0}})
    # The breaking blast, spawned where the pinata hangs.
    blast = {"type": "ParticleSystem", "duration": 1.2, "loop": False, "startLifetime": [1.0, 1.8],
             "startSpeed": [5, 10], "startSize": [0.16, 0.3], "startColor": "#FF6FB5", "gravityModifier": 1.2,
             "maxParticles": 90, "rateOverTime": 0, "bursts": [{"time": 0, "count": 90}],
             "shape": {"type": "Sphere", "radius": 0.8},
             "colorOverLifetime": {"enabled": True, "start": "#FFFFFF", "end": "#6FD3FF00"}}
    stars = dict(blast, startColor="#FFE066", maxParticles=50, bursts=[{"time": 0, "count": 50}],
                 startSize=[0.12, 0.2], startSpeed=[3, 7])
    write_json(f"{FX}PinataBlast.json", node("PinataBlast", (0, HANG_Y, 0), components=[
        blast, {"type": "ReturnToPool", "after": 2.5}], children=[node("Stars", components=[stars])]))
    write_json(f"{FX}PinataHitText.json", label("PinataHitText", "+0", 96, "#FFE066", None, lifetime=0.9, rise=1.6))


if __name__ == "__main__":
    parse_command_line(__doc__)
    effects()
    level("Piniata1", drum_pinata)
    level("Piniata2", star_pinata)
    print("Piniata1, Piniata2 and their effects written")
