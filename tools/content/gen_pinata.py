"""Writes the chest levels (assets/Piniata/Piniata1.json ... Piniata9.json) and their effects
(assets/Piniata/fx/): a bright pinata hanging from a beam, built from primitives, whose pieces
(tagged "PiniataObjects") take the taps and fall apart on the breaking one. Each chest level has
its own figure, crack pattern and swing (how hard a tap pushes it, how high it bounces).

Run from anywhere: python3 tools/content/gen_pinata.py [--out DIR]. The JSON is committed, and a
regeneration must leave it unchanged (the content test checks)."""
import math

from generator_common import (box_collider, burst, capsule_collider, lathe, mat, mesh, node, parse_command_line,
                            renderer, sphere_collider, tube, write_json)

PIECE_TAG = "PiniataObjects"
FX = "Piniata/fx/"

# The camera looks down -x from (22, 5.5, 0): the front of a pinata faces +x.
HANG_Y = 5.6
BEAM_Y = 10.0
# Height of the "+N" burst above the hanging point: on screen it lands in the chest screen's
# window between the card's title and its coin total (on tall phones too), not on the title.
BURST_Y = 2.6

PAPER = [mat("PaperPink", "#FF5FA8", 30, 0.25), mat("PaperYellow", "#FFD23A", 30, 0.25),
         mat("PaperTeal", "#1EC8C0", 30, 0.25), mat("PaperOrange", "#FF8A1E", 30, 0.25),
         mat("PaperPurple", "#9B5CF0", 30, 0.25), mat("PaperGreen", "#3CCB5A", 30, 0.25),
         mat("PaperBlue", "#2F7DF6", 30, 0.25)]
FRINGE = mat("Fringe", "#FFF4E0", 20, 0.15)
WOOD = mat("Beam", "#A8703C", 20, 0.15)
ROPE = mat("Rope", "#E9D3A6", 10, 0.05)
EYE = mat("Eye", "#1D1D28", 120, 0.9)
EYE_WHITE = mat("EyeWhite", "#FFFFFF", 60, 0.4)
MUZZLE = mat("Muzzle", "#F4E2C8", 20, 0.15)
WRAPPER = mat("Wrapper", "#FFFFFF", 80, 0.6)
HINT = mat("TapHint", "#FFFFFF", 10, 0.1, emission="#5A5A5A")

# Crack overlays start invisible; each stage darkens them further.
CRACK_CLEAR = mat("CrackClear", "#3A241800", 10, 0.0, transparent=True)
CRACK_STAGES = [mat("Crack1", "#3A241870", 10, 0.0, transparent=True),
                mat("Crack2", "#3A2418B8", 10, 0.0, transparent=True),
                mat("Crack3", "#2A1810", 10, 0.0)]


def piece(name, primitive, material, position, collider, rotation=None, scale=None, children=None, shape=None, **dims):
    """A part that takes the taps and flies off on the break; `shape` is a ready MeshFilter."""
    return node(name, position, rotation, scale, [shape or mesh(primitive, **dims), renderer(material), collider],
                children=children, tag=PIECE_TAG)


def deco(name, primitive, material, position, rotation=None, scale=None, shape=None, **dims):
    """Something to look at on a piece, casting no shadow; `shape` is a ready MeshFilter."""
    return node(name, position, rotation, scale, [shape or mesh(primitive, **dims), renderer(material, shadows=False)])


def frill(name, material, r, h, flare=0.12, y=0.0, lobes=36, axis="y"):
    """A skirt of crinkled paper round a body of radius `r`: it hugs the body at its top, fans out
    by `flare` of the radius towards its lower edge (height `h` below its top at `y`) and is
    gathered in pleats, as the layers of a pinata are glued on. Turned about `axis`."""
    top, bottom = y, y - h
    edge = r * (1 + flare)
    profile = [(bottom, edge - 0.05), (bottom + 0.03, edge), (bottom + 0.45 * h, r * (1 + 0.45 * flare)), (top, r * 1.01)]
    # Two vertices to a strip: the section zigzags, each strip a fold catching the light on one side.
    return deco(name, None, material, (0, 0, 0), shape=lathe(profile, axis=axis, sides=lobes * 2, segments=4,
                                                             lobes=lobes, lobe_depth=0.05 + 0.5 * flare))


def streamer(name, material, top, length, k):
    """A crepe-paper streamer hanging from `top`: a flat ribbon rippling as it falls."""
    pts = [(0, -length * j / 8, 0.07 * math.sin(j * 1.3 + k)) for j in range(9)]
    return deco(name, None, material, top, (0, 0, 4 * (k - 2)), (0.3, 1, 1),
                shape=tube(pts, radii=[0.13] * 8 + [0.1], sides=8, segments=16))


def pompom(name, material, position, r, tufts=9):
    """A ball of paper fringe: a round tuft whose ridges are the cut strips."""
    profile = [(-r, 0.0), (-0.7 * r, 0.72 * r), (0.0, r), (0.7 * r, 0.72 * r), (r, 0.0)]
    return deco(name, None, material, position, shape=lathe(profile, sides=tufts * 2, segments=8, lobes=tufts,
                                                            lobe_depth=0.35, twist=25))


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
    # Below the play scene's screens (order 0): a label of the scene, not of the interface.
    canvas = node("Canvas", components=[{"type": "Canvas", "sortingOrder": -10}], children=[text_node])
    comps = [{"type": "PinataLabel", "rise": rise, "lifetime": lifetime, "text": f"{path or name}/Canvas/Text"}]
    return node(name, position, components=comps, children=[canvas], active=active)


def on_ellipsoid(cracks, a, b, c, lift=0.02):
    """Puts crack lines laid out on the x = front plane back onto an ellipsoid's face (semi-axes
    a along x, b along y, c along z), so they hug a round front instead of floating before it."""
    for n in cracks:
        y, z = n["position"][1], n["position"][2]
        n["position"][0] = round(a * math.sqrt(max(0.0, 1 - (y / b) ** 2 - (z / c) ** 2)) + lift, 4)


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
    streamers = [streamer(f"Streamer{k + 1}", PAPER[(k + 2) % len(PAPER)], (0.9, -h / 2 - 0.3, -1.0 + 0.5 * k), 1.8, k)
                 for k in range(5)]
    for i in range(slices):
        y = y0 + h * (i + 0.5)
        fringe = frill("Fringe", PAPER[i % len(PAPER)], r, h * 0.95, flare=0.09, y=h / 2 + 0.02)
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
        tip = pompom("Tip", FRINGE, (0, spike_len / 2, 0), 0.4)
        # A paper cone, pleated where the paper was folded round it, on the capsule's collider.
        cone = lathe([(-spike_len / 2, 0.0), (-spike_len / 2 + 0.02, 0.56), (0.0, 0.42), (spike_len / 2 - 0.05, 0.2),
                      (spike_len / 2, 0.0)], sides=48, segments=8, lobes=24, lobe_depth=0.12)
        pieces.append(piece(f"Spike{k + 1}", None, PAPER[[0, 2, 3, 4, 5][k]], pos, capsule_collider(0.5, spike_len),
                            rotation=(90 - math.degrees(a), 0, 0), children=[tip], shape=cone))
    cracks = crack_lines(core_r + 0.02, [(0.5, -0.2, 0.8, 30), (-0.3, 0.4, 0.9, -40), (-0.5, -0.5, 0.6, 60),
                                         (0.1, 0.8, 0.5, -10)])
    # The crack lines sit on a round face: nudge the outer ones back onto the surface.
    for c in cracks:
        y, z = c["position"][1], c["position"][2]
        c["position"][0] = round(math.sqrt(max(0.0, core_r ** 2 - y * y - z * z)) + 0.02, 4)
    refs = [f"{level}/{body}/{c['name']}" for c in cracks]
    top = core_r + spike_len - 0.35
    return hanging(level, body, pieces, cracks, top, [-3.5, 3, 0], 0.5), refs, BURST_Y


def donkey_pinata(level):
    """The classic burro: a body of paper rings along its length, a neck and head turned to the
    right, four stubby legs and a fringe tail. Broad and low, it swings sideways more than it
    bounces."""
    body = "Donkey"
    r, ring, rings = 1.05, 0.62, 5
    z0 = -rings * ring / 2
    colours = [PAPER[3], PAPER[1], PAPER[0], PAPER[2], PAPER[4]]
    pieces = []
    for i in range(rings):
        z = z0 + ring * (i + 0.5)
        fringe = frill("Fringe", colours[i], r, ring * 0.95, flare=0.1, y=ring / 2 + 0.02, lobes=20)
        # A cylinder stands along its own y: turned about x it lies along z, the screen's width.
        pieces.append(piece(f"Ring{i + 1}", "Cylinder", colours[i], (0, 0, z), box_collider((2 * r, ring, 2 * r)),
                            rotation=(90, 0, 0), children=[fringe], radius=r, height=ring, segments=36))
    front = z0 + rings * ring
    pieces.append(piece("Chest", "Sphere", colours[-1], (0, 0, front), sphere_collider(r * 0.95),
                        scale=(1, 1, 0.5), radius=r))
    pieces.append(piece("Rump", "Sphere", colours[0], (0, 0, z0), sphere_collider(r * 0.95), scale=(1, 1, 0.5),
                        radius=r))
    pieces.append(piece("Neck", "Capsule", PAPER[5], (0, 1.05, front - 0.15), capsule_collider(0.5, 1.9),
                        rotation=(32, 0, 0), radius=0.5, height=1.9))
    head = (0, 1.95, front + 0.55)
    face = [deco("EyeL", "Sphere", EYE, (0.62, 0.22, 0.05), radius=0.11),
            deco("EyeR", "Sphere", EYE, (0.5, 0.22, 0.5), radius=0.11),
            deco("Muzzle", "Sphere", MUZZLE, (0, -0.15, 0.72), scale=(1, 0.8, 0.8), radius=0.48)]
    ears = [deco(f"Ear{k + 1}", "Capsule", PAPER[5], (0.2 - 0.4 * k, 0.85, -0.25 + 0.2 * k), (-12 + 24 * k, 0, 0),
                 radius=0.16, height=0.9) for k in range(2)]
    pieces.append(piece("Head", "Sphere", PAPER[5], head, sphere_collider(0.72), scale=(0.95, 0.9, 1.25),
                        children=face + ears, radius=0.72))
    for k, (x, z) in enumerate([(0.5, front - 0.35), (-0.5, front - 0.75), (0.5, z0 + 0.45), (-0.5, z0 + 0.85)]):
        pieces.append(piece(f"Leg{k + 1}", "Capsule", colours[(k + 2) % len(colours)], (x, -1.45, z),
                            capsule_collider(0.3, 1.3), radius=0.3, height=1.3))
    tail = [deco(f"Tassel{k + 1}", "Box", PAPER[(k * 2) % len(PAPER)], (0, -0.55, 0.12 * (k - 1)),
                 (8 * (k - 1), 0, 0), size=(0.05, 0.9, 0.12)) for k in range(3)]
    pieces.append(piece("Tail", "Capsule", FRINGE, (0, 0.35, z0 - 0.45), capsule_collider(0.14, 0.8),
                        rotation=(-55, 0, 0), children=tail, radius=0.14, height=0.8))
    cracks = crack_lines(r, [(0.5, -0.8, 0.7, 20), (-0.3, 0.4, 0.8, -50), (0.2, 1.1, 0.6, 75), (-0.5, -0.1, 0.6, 35),
                             (0.6, 0.6, 0.5, -20), (-0.1, -1.3, 0.5, 60)])
    on_ellipsoid(cracks, r, r, 10.0)
    refs = [f"{level}/{body}/{c['name']}" for c in cracks]
    # Pushed mostly sideways: the long body rocks on its rope.
    return hanging(level, body, pieces, cracks, r, [-3, 1.5, -2.5], 0.4), refs, BURST_Y


def fish_pinata(level):
    """A round tropical fish nosing to the right: a striped body, a forked tail, fins on its back
    and belly and big eyes. Light and springy: a tap sends it high."""
    body = "Fish"
    a, b, c = 0.95, 1.5, 2.0
    pieces = [piece("Body", "Sphere", PAPER[2], (0, 0, 0), box_collider((0.85, 0.85, 0.85)), scale=(2 * a, 2 * b, 2 * c),
                    radius=0.5)]
    # Stripes are rings of paper round the body, each a piece that flies off on the break.
    for k, z in enumerate([-0.9, 0.1, 1.0]):
        rz = math.sqrt(max(0.0, 1 - (z / c) ** 2))
        pieces.append(piece(f"Stripe{k + 1}", "Torus", [PAPER[1], PAPER[3], PAPER[1]][k], (0, 0, z),
                            box_collider((2, 0.3, 2)), rotation=(90, 0, 0),
                            scale=(a * rz, 1, b * rz), radius=1.0, thickness=0.16, segments=48))
    # Tail and fins are pleated paper fans, flat sheets gathered at the body and spread at the edge.
    def fan(name, material, length, width, axis="y", wide_end=1):
        k = [(-1, 0.25), (-0.5, 0.55), (0.2, 0.9), (0.8, 1.0), (1, 0.0)]
        profile = [(wide_end * t * length / 2, w * width / 2) for t, w in k]
        if wide_end < 0:
            profile.reverse()
        return deco(name, None, material, (0, 0, 0), scale=(0.22, 1, 1),
                    shape=lathe(profile, axis=axis, sides=24, segments=10, lobes=12, lobe_depth=0.35))
    pieces.append(piece("TailUp", "Box", PAPER[0], (0, 0.55, -c - 0.35), box_collider((0.25, 1.4, 0.55)),
                        rotation=(-40, 0, 0), children=[fan("Fan", PAPER[0], 1.5, 0.8)], size=(0.1, 1.2, 0.2)))
    pieces.append(piece("TailDown", "Box", PAPER[0], (0, -0.55, -c - 0.35), box_collider((0.25, 1.4, 0.55)),
                        rotation=(40, 0, 0), children=[fan("Fan", PAPER[0], 1.5, 0.8, wide_end=-1)],
                        size=(0.1, 1.2, 0.2)))
    pieces.append(piece("FinTop", "Box", PAPER[4], (0, b + 0.05, -0.2), box_collider((0.2, 0.8, 1.5)),
                        rotation=(-20, 0, 0), children=[fan("Fan", PAPER[4], 1.6, 0.8, axis="z", wide_end=-1)],
                        size=(0.1, 0.3, 1.2)))
    pieces.append(piece("FinBottom", "Box", PAPER[4], (0, -b - 0.05, 0.1), box_collider((0.2, 0.6, 1.0)),
                        rotation=(25, 0, 0), children=[fan("Fan", PAPER[4], 1.1, 0.55, axis="z", wide_end=-1)],
                        size=(0.1, 0.25, 0.8)))
    pieces.append(piece("Lips", "Sphere", PAPER[0], (0, -0.25, c - 0.05), sphere_collider(0.3), scale=(1, 0.6, 1),
                        radius=0.3))
    eye_y, eye_z = 0.45, 1.15
    eye_x = a * math.sqrt(max(0.0, 1 - (eye_y / b) ** 2 - (eye_z / c) ** 2))
    pieces += [deco("EyeWhite", "Sphere", EYE_WHITE, (eye_x, eye_y, eye_z), radius=0.32),
               deco("Pupil", "Sphere", EYE, (eye_x + 0.2, eye_y + 0.02, eye_z + 0.06), radius=0.16)]
    cracks = crack_lines(a, [(0.6, -0.5, 0.6, 40), (-0.4, 0.3, 0.8, -25), (0.1, -1.2, 0.5, -60), (-0.8, -0.4, 0.5, 15),
                             (0.3, 0.6, 0.4, 70)])
    on_ellipsoid(cracks, a, b, c)
    refs = [f"{level}/{body}/{c_['name']}" for c_ in cracks]
    return hanging(level, body, pieces, cracks, b - 0.05, [-3.5, 4, 1], 0.75), refs, BURST_Y


def cactus_pinata(level):
    """A saguaro in a flower pot: a tall ribbed trunk, two raised arms and a bloom on top. Tall
    and heavy, it barely bounces; the cracks run down its trunk."""
    body = "Cactus"
    green = PAPER[5]
    trunk_r, trunk_h = 0.85, 3.4
    # Ribs are the lobes of a turned trunk, rounded over at its top like a saguaro's; the grooves
    # between them fall darker.
    def ribbed(r, h, lobes=8):
        top = h / 2
        return lathe([(-top - r * 0.6, r * 0.8), (-top, r), (top, r), (top + r * 0.55, r * 0.8), (top + r, 0.0)],
                     sides=lobes * 4, segments=14, lobes=lobes, lobe_depth=0.16)
    pieces = [piece("Trunk", None, green, (0, 0.2, 0), capsule_collider(trunk_r, trunk_h + 2 * trunk_r),
                    shape=ribbed(trunk_r, trunk_h))]
    for k, side in enumerate((-1, 1)):
        up = 0.9 if side < 0 else 0.4
        pieces.append(piece(f"Elbow{k + 1}", "Capsule", green, (0, up - 0.2, side * 1.35), capsule_collider(0.42, 1.5),
                            rotation=(side * 90, 0, 0), radius=0.42, height=1.5))
        pieces.append(piece(f"Arm{k + 1}", None, green, (0, up + 0.55, side * 1.8), capsule_collider(0.42, 1.8),
                            shape=ribbed(0.42, 1.8 - 0.84, lobes=6)))
    bloom = [deco(f"Petal{k + 1}", "Sphere", PAPER[0], (0.15, 0.12 * math.sin(k * 1.3), 0.3 * math.cos(k * 1.26)),
                  radius=0.2) for k in range(5)]
    pieces.append(piece("Bloom", "Sphere", PAPER[1], (0, 0.2 + trunk_h / 2 + trunk_r + 0.05, 0.1), sphere_collider(0.3),
                        children=bloom, radius=0.22))
    pot_y = 0.2 - trunk_h / 2 - trunk_r - 0.25
    pieces.append(piece("Pot", "Cylinder", PAPER[3], (0, pot_y, 0), box_collider((2.0, 1.0, 2.0)), radius=1.0,
                        height=1.0, segments=36))
    pieces.append(piece("PotRim", "Cylinder", PAPER[0], (0, pot_y + 0.55, 0), box_collider((2.3, 0.3, 2.3)),
                        radius=1.15, height=0.3, segments=36))
    # Down the trunk's face, not across: the cactus splits the way it grows.
    cracks = crack_lines(trunk_r, [(1.3, -0.15, 0.9, 10), (0.4, 0.2, 1.0, -15), (-0.5, -0.2, 0.9, 20),
                                   (-1.3, 0.15, 0.8, -8), (2.0, 0.1, 0.5, 30)])
    on_ellipsoid(cracks, trunk_r, 100.0, trunk_r * 1.02)
    refs = [f"{level}/{body}/{c['name']}" for c in cracks]
    top = 0.2 + trunk_h / 2 + trunk_r
    return hanging(level, body, pieces, cracks, top + 0.2, [-4.5, 2, 1.5], 0.3), refs, BURST_Y


def candy_pinata(level):
    """A wrapped sweet lying across: a round middle with slanted stripes and a crinkled wrapper
    fanning out at each end. Round and light, it spins off each tap."""
    body = "Candy"
    r, long = 1.3, 1.25
    # Stripes round the long axis, leant over like the twist of a humbug.
    stripes = []
    for k, z in enumerate([-0.75, 0.0, 0.75]):
        rz = math.sqrt(max(0.0, 1 - (z / (r * long)) ** 2)) * r
        stripes.append(deco(f"Stripe{k + 1}", "Torus", [PAPER[0], PAPER[1], PAPER[0]][k], (0, 0, z / long),
                            (90, 0, 0), (rz / r * 1.01, 1, rz / r * 1.01), radius=r / 1.0, thickness=0.2,
                            segments=56))
    twist = node("Stripes", rotation=(22, 0, 0), children=stripes)
    pieces = [piece("Sweet", "Sphere", PAPER[4], (0, 0, 0), sphere_collider(r), scale=(1, 1, long), children=[twist],
                    radius=r)]
    for k, side in enumerate((-1, 1)):
        z = side * (r * long + 0.2)
        pieces.append(piece(f"Twist{k + 1}", "Cylinder", WRAPPER, (0, 0, z), box_collider((0.6, 0.5, 0.6)),
                            rotation=(90, 0, 0), radius=0.28, height=0.5, segments=24))
        # The wrapper's frill: folds fanning out from the twist, each a thin sheet.
        colour = PAPER[[1, 2][k]]
        # Gathered tight at the twist, fanning out in pleats to a crinkled edge.
        fan = [(-side * 0.1, 0.22), (side * 0.15, 0.3), (side * 0.55, 0.62), (side * 0.95, 0.8), (side * 1.02, 0.0)]
        if side < 0:
            fan.reverse()
        folds = [deco("Fan", None, colour, (0, 0, 0), shape=lathe(fan, axis="z", sides=32, segments=10, lobes=16,
                                                                   lobe_depth=0.4, twist=side * 20))]
        pieces.append(piece(f"Frill{k + 1}", "Box", colour, (0, 0, z + side * 0.25), box_collider((0.5, 1.6, 1.2)),
                            children=folds, size=(0.1, 0.3, 0.3)))
    cracks = crack_lines(r, [(0.55, -0.4, 0.7, 55), (-0.35, 0.45, 0.8, -45), (0.1, 1.0, 0.5, 10), (-0.7, -0.6, 0.5, -70),
                             (0.75, 0.5, 0.45, 25)])
    on_ellipsoid(cracks, r, r, r * long)
    refs = [f"{level}/{body}/{c['name']}" for c in cracks]
    return hanging(level, body, pieces, cracks, r, [-3, 3.5, 3], 0.6), refs, BURST_Y


def heart_pinata(level):
    """A paper heart: two round lobes over a point, a bow at the dip between them. Flat and wide,
    it tips to the side it is hit on."""
    body = "Heart"
    lobe, depth = 1.15, 0.75
    red, rose = mat("PaperRed", "#F2384A", 30, 0.25), PAPER[0]
    pieces = []
    for k, side in enumerate((-1, 1)):
        pieces.append(piece(f"Lobe{k + 1}", "Sphere", [red, rose][k], (0, 0.45, side * 0.8),
                            sphere_collider(lobe * 0.85), scale=(depth, 1, 1), radius=lobe))
    # A square turned on its corner makes the point.
    # The point: a pleated paper cone under the lobes, flattened to the heart's depth (on the
    # square's collider, turned back upright).
    cone = lathe([(-1.9, 0.0), (-1.3, 0.5), (-0.5, 1.15), (0.0, 1.45), (0.3, 1.2), (0.45, 0.0)], sides=48, segments=12,
                 lobes=24, lobe_depth=0.06)
    pieces.append(piece("Point", "Box", red, (0, -0.7, 0), box_collider((1.35, 2.05, 2.05)), rotation=(45, 0, 0),
                        children=[deco("Cone", None, red, (0, 0, 0), (-45, 0, 0), (depth * 0.62, 1, 1), shape=cone)],
                        size=(0.6, 1.0, 1.0)))
    bow = [deco(f"Loop{k + 1}", "Sphere", PAPER[1], (0.1, 0, side * 0.32), scale=(0.35, 0.6, 0.9), radius=0.45)
           for k, side in enumerate((-1, 1))]
    pieces.append(piece("Bow", "Sphere", PAPER[1], (depth * 0.5, 1.35, 0), sphere_collider(0.3), children=bow,
                        radius=0.2))
    spots = [(0.7, -0.8, 0.6, 35), (0.3, 0.9, 0.7, -40), (-0.4, -0.2, 0.8, 60), (-1.2, 0.2, 0.5, -20),
             (0.9, 0.5, 0.45, 15), (-0.6, 0.6, 0.5, 80)]
    cracks = crack_lines(0, spots)
    for n in cracks:
        y, z = n["position"][1], n["position"][2]
        # The lobes' front where they are, else the point's flat face.
        d = min(1.0, ((y - 0.45) / lobe) ** 2 + ((abs(z) - 0.8) / lobe) ** 2)
        n["position"][0] = round(max(depth * lobe * math.sqrt(1 - d), 1.35 / 2) + 0.02, 4)
    refs = [f"{level}/{body}/{c['name']}" for c in cracks]
    return hanging(level, body, pieces, cracks, 0.45 + lobe * 0.9, [-3, 2.5, 2.5], 0.5), refs, BURST_Y


def owl_pinata(level):
    """A round owl: big eyes, ear tufts, folded wings and a paler breast where the cracks show.
    Plump and heavy-bottomed, it wobbles more than it flies."""
    body = "Owl"
    a, b, c = 1.15, 1.7, 1.35
    brown, light = mat("OwlBrown", "#9A5B2E", 20, 0.15), mat("OwlBreast", "#F3D9A4", 20, 0.15)
    eyes = []
    for k, side in enumerate((-1, 1)):
        y, z = 0.75, side * 0.55
        x = a * math.sqrt(max(0.0, 1 - (y / b) ** 2 - (z / c) ** 2))
        eyes += [deco(f"EyeRing{k + 1}", "Sphere", PAPER[1], (x - 0.05, y, z), scale=(0.35, 1, 1), radius=0.5),
                 deco(f"EyeWhite{k + 1}", "Sphere", EYE_WHITE, (x + 0.06, y, z), scale=(0.3, 1, 1), radius=0.36),
                 deco(f"Pupil{k + 1}", "Sphere", EYE, (x + 0.16, y, z * 0.9), radius=0.17)]
    beak = deco("Beak", "Box", PAPER[3], (a * 0.93, 0.35, 0), (45, 0, 0), size=(0.3, 0.32, 0.32))
    breast = deco("Breast", "Sphere", light, (0.35, -0.35, 0), scale=(0.85, 1.05, 0.85), radius=1.15)
    pieces = [piece("Body", "Sphere", brown, (0, 0, 0), box_collider((0.85, 0.85, 0.85)), scale=(2 * a, 2 * b, 2 * c),
                    radius=0.5)]
    # The face and breast ride on the body as one more piece, so the break throws them too.
    pieces.append(piece("Face", "Sphere", brown, (0, 0, 0), sphere_collider(0.3), children=eyes + [beak, breast],
                        radius=0.01))
    for k, side in enumerate((-1, 1)):
        pieces.append(piece(f"Wing{k + 1}", "Sphere", PAPER[[3, 3][k]], (-0.1, -0.2, side * (c - 0.05)),
                            box_collider((0.8, 2.0, 0.6)), rotation=(side * -12, 0, 0), scale=(0.75, 1.9, 0.5),
                            radius=0.55))
        pieces.append(piece(f"Tuft{k + 1}", "Capsule", brown, (0, b - 0.15, side * 0.7), capsule_collider(0.2, 0.8),
                            rotation=(side * 30, 0, 0), radius=0.2, height=0.8))
        pieces.append(piece(f"Foot{k + 1}", "Sphere", PAPER[3], (0.45, -b + 0.05, side * 0.4), sphere_collider(0.22),
                            scale=(1.4, 0.6, 1), radius=0.22))
    cracks = crack_lines(a, [(-0.3, -0.35, 0.6, 30), (-0.8, 0.3, 0.7, -50), (0.1, 0.45, 0.4, 70), (-1.2, -0.2, 0.5, -15),
                             (-0.5, 0.0, 0.45, 10)])
    on_ellipsoid(cracks, a, b, c, lift=0.2)
    refs = [f"{level}/{body}/{c_['name']}" for c_ in cracks]
    return hanging(level, body, pieces, cracks, b - 0.1, [-4, 2, 1], 0.35), refs, BURST_Y


def rocket_pinata(level):
    """A toy rocket hung nose up: a striped body, a round window, a cone of a nose and three fins.
    Long and narrow, a tap makes it swing like a pendulum."""
    body = "Rocket"
    r, h = 0.8, 2.6
    white, red = mat("RocketPaper", "#F4F4F8", 40, 0.3), mat("PaperRed", "#F2384A", 30, 0.25)
    pieces = []
    bands = 4
    for i in range(bands):
        y = -h / 2 + h / bands * (i + 0.5)
        colour = [white, PAPER[6]][i % 2]
        fringe = frill("Fringe", colour, r, h / bands * 0.95, flare=0.1, y=h / bands / 2 + 0.02, lobes=28)
        pieces.append(piece(f"Section{i + 1}", "Cylinder", colour, (0, y, 0), box_collider((2 * r, h / bands, 2 * r)),
                            children=[fringe], radius=r, height=h / bands, segments=36))
    pieces.append(piece("Nose", "Sphere", red, (0, h / 2, 0), sphere_collider(r), scale=(1, 1.7, 1), radius=r))
    window = [deco("Rim", "Torus", PAPER[1], (0.02, 0, 0), (0, 0, 90), radius=0.36, thickness=0.1, segments=32),
              deco("Glass", "Sphere", mat("RocketGlass", "#5BC8FF", 120, 0.9), (0, 0, 0), scale=(0.3, 1, 1),
                   radius=0.34)]
    pieces.append(piece("Window", "Sphere", PAPER[1], (r - 0.05, 0.55, 0), sphere_collider(0.3), children=window,
                        radius=0.05))
    # Two fins in profile, one behind.
    for k, ang in enumerate((90, 270, 180)):
        rad = math.radians(ang)
        pieces.append(piece(f"Fin{k + 1}", "Box", red, (math.cos(rad) * (r + 0.3), -h / 2 + 0.2, math.sin(rad) * (r + 0.3)),
                            box_collider((0.7, 1.1, 0.14)), rotation=(0, -ang, 0), size=(0.7, 1.1, 0.14)))
    pieces.append(piece("Nozzle", "Cylinder", PAPER[3], (0, -h / 2 - 0.2, 0), box_collider((1.0, 0.4, 1.0)),
                        radius=0.5, height=0.4, segments=24))
    cracks = crack_lines(r, [(-0.2, -0.35, 0.6, 25), (-0.8, 0.3, 0.5, -35), (0.1, 0.4, 0.45, 60), (-1.0, -0.3, 0.4, -70),
                             (0.9, -0.25, 0.35, 20)])
    on_ellipsoid(cracks, r, 100.0, r)
    refs = [f"{level}/{body}/{c['name']}" for c in cracks]
    return hanging(level, body, pieces, cracks, h / 2 + r * 1.7 - 0.1, [-3.5, 1, 3], 0.45), refs, BURST_Y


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
              rotation=None, sound=None):
    ps = burst(color, end, count, speed, size, gravity, shape, lifetime)
    if extra:
        ps.update(extra)
    # A sound plays each time the pool hands the effect out.
    sounds = [{"type": "AudioSource", "clip": f"sounds/{sound}", "volume": 0.8}] if sound else []
    write_json(f"{FX}{name}.json", node(name, rotation=rotation,
                                        components=[ps] + sounds + [{"type": "ReturnToPool", "after": after}]))


def effects():
    # Coins: the burst is as large as any pay-out; the pinata limits it to the coins it throws. The
    # cone opens along +z, turned upwards so the coins fountain and rain down.
    particles("PinataCoins", "#FFC83A", "#FFB000AA", 120, (5, 9), (0.26, 0.36), 1.6,
              {"type": "Cone", "angle": 35, "radius": 0.3}, lifetime=(0.8, 1.3), rotation=(-90, 0, 0),
              extra={"simulationSpace": "World"})
    particles("PinataHit", "#FFF2B0", "#FF6FB500", 16, (2, 4.5), (0.14, 0.24), 0.3, {"type": "Sphere", "radius": 0.2},
              lifetime=(0.3, 0.5), after=0.8, extra={"sizeOverLifetime": {"enabled": True, "start": 1, "end": 0}},
              sound="PinataHit")
    # The breaking blast, spawned where the pinata hangs.
    blast = burst("#FF6FB5", "#6FD3FF00", 90, (5, 10), (0.16, 0.3), 1.2, {"type": "Sphere", "radius": 0.8}, (1.0, 1.8),
                  duration=1.2)
    stars = dict(blast, startColor="#FFE066", maxParticles=50, bursts=[{"time": 0, "count": 50}],
                 startSize=[0.12, 0.2], startSpeed=[3, 7])
    write_json(f"{FX}PinataBlast.json", node("PinataBlast", (0, HANG_Y, 0), components=[
        blast, {"type": "AudioSource", "clip": "sounds/PinataBreak", "volume": 0.9}, {"type": "ReturnToPool", "after": 2.5}],
        children=[node("Stars", components=[stars])]))
    write_json(f"{FX}PinataHitText.json", label("PinataHitText", "+0", 96, "#FFE066", None, lifetime=0.9, rise=1.6))


# In the order the chest levels come: the first two are the ones every new player meets.
PINATAS = [drum_pinata, star_pinata, donkey_pinata, fish_pinata, cactus_pinata, candy_pinata, heart_pinata, owl_pinata,
           rocket_pinata]

if __name__ == "__main__":
    parse_command_line(__doc__)
    effects()
    for i, build in enumerate(PINATAS, start=1):
        level(f"Piniata{i}", build)
    print(f"Piniata1 ... Piniata{len(PINATAS)} and their effects written")
