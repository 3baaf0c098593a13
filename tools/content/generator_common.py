"""What every content generator (gen_*.py) imports: scene-object nodes, primitives, colliders,
particle bursts, the band palette, the command line (--out) and the JSON writer. Everything here
writes the same JSON the content loader reads."""
import argparse
import json
import math
import os

ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
# Where write_json puts files: the committed assets unless the command line names another folder
# (the content test regenerates into a scratch folder and compares).
_out = ASSETS

# Physics layer of everything the blade rests on or cuts (bands and the objects they wrap).
CUT_LAYER = 8
CUT_MASK = 1 << CUT_LAYER

# Band colours: the four the colour missions know, then the rest of the palette.
BAND_MATERIALS = {
    "BandRed": {"color": "#F2384A", "shininess": 48, "specular": 0.35},
    "BandGreen": {"color": "#3CCB5A", "shininess": 48, "specular": 0.35},
    "BandBlue": {"color": "#2F7DF6", "shininess": 48, "specular": 0.35},
    "BandGold": {"color": "#FFC21F", "shininess": 90, "specular": 0.8, "emission": "#2A1C00"},
    "BandPurple": {"color": "#9B5CF0", "shininess": 48, "specular": 0.35},
    "BandOrange": {"color": "#FF8A1E", "shininess": 48, "specular": 0.35},
    "BandPink": {"color": "#FF6FB5", "shininess": 48, "specular": 0.35},
    "BandTeal": {"color": "#1EC8C0", "shininess": 48, "specular": 0.35},
    "BandWhite": {"color": "#F4F1EA", "shininess": 48, "specular": 0.35},
}
MISSION_COLOURS = ["BandRed", "BandGreen", "BandBlue", "BandGold"]


def _dump(v, indent):
    """JSON with two-space indents, short lists of plain values kept on one line."""
    pad = "  " * indent
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = [f'{pad}  {json.dumps(k)}: {_dump(x, indent + 1)}' for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return "[" + ", ".join(json.dumps(x, ensure_ascii=False) for x in v) + "]"
        items = [pad + "  " + _dump(x, indent + 1) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return json.dumps(v, ensure_ascii=False)


def parse_command_line(description):
    """Reads the generator's command line; `--out DIR` writes there instead of assets/."""
    global _out
    parser = argparse.ArgumentParser(description=description,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", metavar="DIR", default=ASSETS,
                        help="the asset folder to write into (default: the repository's assets/)")
    _out = os.path.abspath(parser.parse_args().out)


def write_json(rel, data):
    path = os.path.join(_out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(_dump(data, 0))
        f.write("\n")


def write_bytes(rel, data):
    """A file that is not JSON (a painted picture), written as is."""
    path = os.path.join(_out, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def r3(v):
    return [round(float(x), 4) for x in v]


def node(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None,
         layer=None, active=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if position is not None:
        n["position"] = r3(position)
    if rotation is not None:
        n["rotation"] = r3(rotation)
    if scale is not None:
        n["scale"] = r3(scale) if isinstance(scale, (list, tuple)) else round(float(scale), 4)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mesh(primitive, **shape):
    c = {"type": "MeshFilter", "primitive": primitive}
    for k, v in shape.items():
        if isinstance(v, (list, tuple)) and v and isinstance(v[0], (list, tuple)):
            c[k] = [r3(p) for p in v]  # an outline: a list of points
        elif k == "edges":
            c[k] = [int(x) for x in v]  # a jigsaw piece's edge kinds
        elif isinstance(v, (list, tuple)):
            c[k] = r3(v)
        else:
            c[k] = round(v, 4) if isinstance(v, float) else v
    return c


def renderer(material, shadows=True):
    c = {"type": "MeshRenderer", "material": material}
    if not shadows:
        c["castShadows"] = False
    return c


def mat(name, color, shininess=24, specular=0.2, **extra):
    m = {"name": name, "color": color, "shininess": shininess, "specular": specular}
    m.update(extra)
    return m


def part(name, primitive, material, position=(0, 0, 0), rotation=None, scale=None, collider=None, **shape):
    """A visible piece of a level object or a knife. `collider` is a component record or None."""
    comps = [mesh(primitive, **shape), renderer(material)]
    layer = None
    if collider:
        comps.append(collider)
        layer = CUT_LAYER
    return node(name, position, rotation, scale, comps, layer=layer)


def sphere_collider(radius):
    return {"type": "SphereCollider", "radius": round(radius, 4)}


def box_collider(size):
    return {"type": "BoxCollider", "size": r3(size)}


def capsule_collider(radius, height):
    return {"type": "CapsuleCollider", "radius": round(radius, 4), "height": round(height, 4), "direction": 1}


def mesh_collider():
    return {"type": "MeshCollider"}


def burst(color, end, count, speed, size, gravity, shape, lifetime, duration=1.0, start="#FFFFFF", most=None):
    """A one-shot particle burst: `count` particles at once (room for `most`, default `count`),
    coloured from `start` to `end` over their life."""
    return {"type": "ParticleSystem", "duration": duration, "loop": False, "startLifetime": list(lifetime),
            "startSpeed": list(speed), "startSize": list(size), "startColor": color, "gravityModifier": gravity,
            "maxParticles": count if most is None else most, "rateOverTime": 0,
            "bursts": [{"time": 0, "count": count}], "shape": shape,
            "colorOverLifetime": {"enabled": True, "start": start, "end": end}}


def standing_board(x, face, edge, width, height, cy):
    """The upright board a flat puzzle stands on: its face at `x` (solid, on the cut layer, so a
    stroke against it stops) and a rim a little larger behind it."""
    front = node("Board", (x - 0.2, cy, 0), None, None,
                 [mesh("RoundedBox", size=(0.4, height, width), bevel=0.12), renderer(face),
                  box_collider((0.4, height, width))], layer=CUT_LAYER)
    rim = node("BoardEdge", (x - 0.3, cy, 0), None, None,
               [mesh("RoundedBox", size=(0.3, height + 0.4, width + 0.4), bevel=0.14), renderer(edge)])
    return [front, rim]


def tube(points, radii=None, radius=None, sides=None, segments=None, twist=None, lobes=None, lobe_depth=None):
    """A MeshFilter sweeping a tube along the curve through `points`, eased between `radii` (one
    per point) or one `radius`; `lobes` ridges `lobe_depth` deep, turned `twist` degrees over
    the length, make a rope of strands, a pleated frill or a lock of hair."""
    c = {"type": "MeshFilter", "primitive": "Tube", "points": [r3(p) for p in points]}
    if radii is not None:
        c["radii"] = [round(float(r), 4) for r in radii]
    if radius is not None:
        c["radius"] = round(float(radius), 4)
    for key, v in (("sides", sides), ("segments", segments), ("lobes", lobes)):
        if v is not None:
            c[key] = int(v)
    for key, v in (("twist", twist), ("lobeDepth", lobe_depth)):
        if v is not None:
            c[key] = round(float(v), 4)
    return c


def lathe(profile, axis="y", **kw):
    """A turned shape about the object's `axis` from (height, radius) pairs, bottom to top."""
    idx = "xyz".index(axis)
    points = []
    for h, _ in profile:
        p = [0.0, 0.0, 0.0]
        p[idx] = h
        points.append(p)
    return tube(points, radii=[r for _, r in profile], **kw)


# The tied neck under a balloon of radius 1, as (height, radius) from its rolled lip up into the
# balloon; scale by the balloon's radius to the power 0.3 (a big balloon's knot is not much bigger).
BALLOON_KNOT = [(-0.3, 0.0), (-0.28, 0.1), (-0.22, 0.13), (-0.16, 0.07), (-0.06, 0.055), (0.06, 0.16)]


def curling_ribbon(length, turns=3.0, coil=0.14, phase=0.0):
    """Points of a curling ribbon hanging `length` down from its top (the origin): a coil that
    opens out below the knot and loosens as it falls."""
    steps = max(8, int(turns * 6))
    pts = []
    for k in range(steps + 1):
        t = k / steps
        a = 2 * math.pi * turns * t + phase
        w = coil * (0.35 + 0.65 * math.sin(math.pi * min(1.0, t * 1.4)))
        pts.append((w * math.sin(a) * 0.5, -length * t, w * (math.cos(a) - 1) if k else 0.0))
    return pts
