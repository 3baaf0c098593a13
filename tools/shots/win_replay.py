#!/usr/bin/env python3
"""Prints a replay (docs/runner.md) that wins a band-puzzle template with the finger: press start,
wait for the prompt (and a shuffle), then one stroke across each band of the answer, each stroke
along the axis that cuts that band. Used by minigames.sh for the win screenshots.

    python3 tools/shots/win_replay.py MiniGames/Math1 [SCREEN_WIDTH] > win.json

Finger positions are screen pixels: of the 1080 x 1920 screen of a headless run, or of a window
SCREEN_WIDTH wide (9:16).

The knife moves 1.2 times the finger at its own depth; the camera looks down -x from x = 22 with
a 36 degree vertical field of view on a 9:16 screen; the knife rests at (y 5.2, z 0), x 6.5.
"""
import json
import math
import os
import sys

ASSETS = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
CAMERA_X, KNIFE_X, FOV = 22.0, 6.5, 36.0
REST = (5.2, 0.0)
HALF = (CAMERA_X - KNIFE_X) * math.tan(math.radians(FOV / 2))   # world units from the middle to the top
PER_PX = 2 * HALF / 1920 * 1.2                                    # knife travel per finger pixel
SWEEP = 0.8


def manager(t):
    return next(c for c in t["components"] if c["type"] != "BandManger")


def child(node, name):
    return next(c for c in node.get("children", []) if c["name"] == name)


def world(t, path, offsets=None):
    """The (y, z) of an object by its path under the root: its parents only move it."""
    y = z = 0.0
    node = t
    for i, part in enumerate(path.split("/")[1:]):
        node = child(node, part)
        p = node.get("position", [0, 0, 0])
        key = "/".join(path.split("/")[1:i + 2])
        if offsets and key in offsets:
            p = offsets[key]
        y, z = y + p[1], z + p[2]
    return y, z, node.get("tag", "")


def answer(t):
    m = manager(t)
    kind = m["type"]
    offsets = {}
    if kind == "FindObjectManager":
        # After the shuffle every box stands where its track ends.
        boxes = child(t, "Boxes")
        for track in boxes["components"][0]["controller"]["states"][0]["tracks"]:
            if track["property"] == "localPosition" and track["path"] in ("SolutionBox", "Box1", "Box2"):
                offsets["Boxes/" + track["path"]] = track["keys"][-1][1]
        group = m["SolutionBox"]
        node = t
        for part in group.split("/")[1:]:
            node = child(node, part)
        return [world(t, f"{group}/{c['name']}", offsets) for c in node["children"] if c.get("tag")]
    if kind in ("BombDiffuseManager",):
        return [world(t, p) for p in m["solutionBands"]]
    if kind == "LightsManager":
        return [world(t, p) for p in m["wireBands"]]
    group = m.get("Solution") or m.get("SolutionBlock")
    node = t
    for part in group.split("/")[1:]:
        node = child(node, part)
    return [world(t, f"{group}/{c['name']}") for c in node["children"] if c.get("tag")]


def main():
    path = sys.argv[1]
    scale = (float(sys.argv[2]) if len(sys.argv) > 2 else 1080.0) / 1080.0
    t = json.load(open(os.path.join(ASSETS, path + ".json"), encoding="utf-8"))
    steps = [{"until": "scene:Gameplay", "limit": 3000}, {"click": "Canvas/MainMenuScreen/Start"}, {"frames": 460}]
    finger = [540.0, 960.0 + (REST[0] - 5.5) / HALF * 960]
    knife = list(REST)
    steps.append({"down": [round(finger[0] * scale), round(finger[1] * scale)]})

    def go(y, z, step_px):
        dy, dz = y - knife[0], z - knife[1]
        n = max(1, int(math.hypot(dy, dz) / PER_PX * scale / step_px))
        for i in range(1, n + 1):
            steps.append({"move": [round((finger[0] + dz / PER_PX * i / n) * scale),
                                   round((finger[1] + dy / PER_PX * i / n) * scale)]})
        finger[0] += dz / PER_PX
        finger[1] += dy / PER_PX
        knife[0], knife[1] = y, z

    for y, z, tag in answer(t):
        if tag == "Vertical":
            go(y, z - SWEEP, 12)
            go(y, z + SWEEP, 12)
        else:
            go(y + SWEEP, z, 12)
            go(y - SWEEP, z, 12)
    steps.append({"up": [round(finger[0] * scale), round(finger[1] * scale)]})
    # A moment for the solution line and the opening, before the end screen comes up 2 s on.
    steps.append({"frames": 12})
    json.dump(steps, sys.stdout)


if __name__ == "__main__":
    main()
