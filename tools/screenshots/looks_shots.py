#!/usr/bin/env python3
"""The looks of the game before and after, side by side: every kind of level and every screen, shot
by an older build and by this one, in two languages, into docs/game/looks/ as small pictures
<shot>-before-<lang>.png and <shot>-after-<lang>.png, with the table of docs/game/looks.md
(between its two marker lines) written again from what is there.

    python3 tools/screenshots/looks_shots.py [--before OLD/build/release/twang]
        [--after build/release/twang] [--languages English,German] [--shots level,menu,...] [-j 4]

Both programs play the same steps: a level kind is reached by the stored values that serve its
template next (as minigame_shots.sh does), a screen by the presses of screenshots.py. Each program
reads the content beside it, so the old build shows its own. Without --before (or when that program
is missing) the committed before pictures stay as they are and only the after ones are taken. The
pictures are drawn at their small size (multisampled, so edges stay smooth) and written again with
the strongest deflate, which keeps the folder light.
"""
import argparse
import concurrent.futures
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import screenshots  # noqa: E402  (the screens and how a player reaches them)

WINDOW = "270x480"
LANG_CODES = {"English": "en", "German": "de", "French": "fr", "Spanish": "es", "Russian": "ru",
              "Japanese": "ja", "Korean": "ko", "Chinese": "zh", "Portuguese": "pt", "Italian": "it"}
PLAY = {"until": "scene:Gameplay", "limit": 3000}
START = [PLAY, {"frames": 10}, {"click": "Canvas/MainMenuScreen/Start"}, {"seconds": 0.8}]
# Chest and shooting levels start by themselves, with no PLAY to press.
SELF_START = [PLAY, {"seconds": 0.8}]


def level_values(name):
    """The stored values that make `name` the template served next (see minigame_shots.sh)."""
    with open(os.path.join(ROOT, "assets", "scenes", "Level.json"), encoding="utf-8") as f:
        scene = json.load(f)
    for o in scene["objects"]:
        for c in o.get("components", []):
            if c.get("type") != "LevelManager":
                continue
            if name in c["LevelTemplates"]:
                i = c["LevelTemplates"].index(name)
                return {"VLevel": i, "levelOrder": i}, START
            if name in c["MiniGameLevels"]:
                return {"VTotalLevel": 1, "VMiniGameCount": c["MiniGameLevels"].index(name)}, START
            for i, p in enumerate(c["PinataLevel"]):
                if p["Level"] == name:
                    return {"EnableChest": 1, "VchestLevelCount": i}, SELF_START
            for i, r in enumerate(c["RescueLevel"]):
                if r["Level"] == name:
                    # PLAY on a rescue level asks for the offer again: shot under the menu.
                    return {"checkRescueLevel": 1, "currentRescueLevel": i + 1}, SELF_START
            for i, m in enumerate(c["MysteryLevelTemplates"]):
                if m == name:
                    return {"MysteryLevel": 1, "currentMysteryLevel": i}, SELF_START
    sys.exit(f"looks_shots.py: no level list of assets/scenes/Level.json names {name}")


# Every kind of level at its start, by the template that first serves it; then one won.
LEVEL_KINDS = [
    ("level", "Level1"), ("level-later", "Level12"),
    ("balloon-pop", "BalloonPop1"), ("math", "Math1"), ("hair", "HairCutting1"), ("lights", "Lights1"),
    ("balloon-cut", "BalloonCut1"), ("bomb", "Bomb1"), ("align", "Align1"), ("tictactoe", "TicTacToe1"),
    ("jigsaw", "JigSaw1"), ("tetris", "Tetris1"), ("rope", "CutTheRope1"), ("pull-pin", "PullPin1"),
    ("find-object", "FindObject1"), ("pinata", "Piniata3"), ("pinata-sweets", "Piniata6"), ("shooting", "Shooting1"),
    ("rescue", "Rescue1"),
]


def shots():
    """shot name -> (stored values, replay steps or None for the level bot, extra options), in table order."""
    out = {}
    for shot, template in LEVEL_KINDS:
        values, steps = level_values(template)
        out[shot] = (values, steps, [])
    out["level-won"] = ({}, None, ["--autoplay", "1", "--end-watch", "600"])
    out["minigame-won"] = (level_values("HairCutting1")[0], None, ["--autoplay", "1", "--end-watch", "600"])
    # The screens, less the ones caught on a timer (a toast, young coin labels), the testers' tools,
    # and the chest level's start, whose name the chest card's picture has.
    for name, shot in screenshots.SCREENS.items():
        if name in ("chest-taps", "shop-toast", "debug", "play", "chest"):
            continue
        out[name] = shot
    return out


def recompress(path):
    """The same picture with every IDAT deflated at level 9 (the program favours speed)."""
    with open(path, "rb") as f:
        data = f.read()
    sig, pos, chunks, idat = data[:8], 8, [], b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IDAT":
            idat += body
            if not chunks or chunks[-1][0] != b"IDAT":
                chunks.append((b"IDAT", None))
        else:
            chunks.append((kind, body))
    packed = zlib.compress(zlib.decompress(idat), 9)
    out = bytearray(sig)
    for kind, body in chunks:
        body = packed if kind == b"IDAT" else body
        out += struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(out)


def shoot(twang, path, language, shot):
    values, replay, extra = shot
    if "--window" in extra:
        # A landscape screen keeps its shape at the same small height.
        i = extra.index("--window")
        w, h = (int(v) for v in extra[i + 1].split("x"))
        extra = extra[:i] + ["--window", f"{w * 480 // h}x480"] + extra[i + 2:]
    with tempfile.TemporaryDirectory() as data:
        tmp = os.path.join(data, "shot.png")
        cmd = screenshots.command(twang, data, tmp, language, (values, replay, extra), WINDOW) + ["--msaa", "on"]
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        try:
            r = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=600)
        except subprocess.TimeoutExpired:
            return path, False, "timed out"
        if r.returncode != 0 or not os.path.exists(tmp):
            lines = r.stderr.strip().splitlines() or [f"exit {r.returncode}"]
            return path, False, lines[-1]
        recompress(tmp)
        os.replace(tmp, path)
    return path, True, ""


BEGIN = "<!-- looks table: written by tools/screenshots/looks_shots.py -->"
END = "<!-- end of the looks table -->"


def write_table(doc, folder, names, codes):
    # Pictures of the same naming that other tools saved there (the cards) join the table too.
    known = set(names)
    for f in sorted(os.listdir(folder)):
        for when in ("-before-", "-after-"):
            if f.endswith(".png") and when in f and f.split(when)[0] not in known:
                known.add(f.split(when)[0])
                names = names + [f.split(when)[0]]
    rows = ["| shot | " + " | ".join(f"before ({c}) | after ({c})" for c in codes) + " |",
            "|---|" + "---|---|" * len(codes)]
    rel = os.path.relpath(folder, os.path.dirname(doc))
    for name in names:
        cells = []
        for c in codes:
            for when in ("before", "after"):
                f = f"{name}-{when}-{c}.png"
                cells.append(f'<img src="{rel}/{f}" width="135" alt="{name} {when} {c}">'
                             if os.path.exists(os.path.join(folder, f)) else "—")
        rows.append(f"| `{name}` | " + " | ".join(cells) + " |")
    table = BEGIN + "\n" + "\n".join(rows) + "\n" + END
    text = open(doc, encoding="utf-8").read() if os.path.exists(doc) else "# Looks\n\n" + BEGIN + "\n" + END + "\n"
    if BEGIN in text and END in text:
        text = text[:text.index(BEGIN)] + table + text[text.index(END) + len(END):]
    else:
        text = text.rstrip("\n") + "\n\n" + table + "\n"
    with open(doc, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--before", help="the older program (its content beside it)")
    p.add_argument("--after", default=os.path.join(ROOT, "build", "release", "twang"))
    p.add_argument("--languages", default="English,German")
    p.add_argument("--shots", help="a comma-separated subset (default: all)")
    p.add_argument("--out", default=os.path.join(ROOT, "docs", "game", "looks"))
    p.add_argument("--doc", default=os.path.join(ROOT, "docs", "game", "looks.md"))
    p.add_argument("--take", default="before,after", help="which of the two to shoot this time")
    p.add_argument("-j", type=int, default=4)
    a = p.parse_args()
    table = shots()
    names = list(table)
    chosen = a.shots.split(",") if a.shots else names
    for s in chosen:
        if s not in table:
            sys.exit(f"unknown shot {s}; known: {', '.join(names)}")
    languages = a.languages.split(",")
    for lang in languages:
        if lang not in LANG_CODES:
            sys.exit(f"unknown language {lang}; known: {', '.join(LANG_CODES)}")
    programs = [("after", a.after)] if "after" in a.take.split(",") else []
    if "before" not in a.take.split(","):
        pass
    elif a.before and os.path.exists(a.before):
        programs.insert(0, ("before", a.before))
    elif a.before:
        print(f"no program at {a.before}: the before pictures stay as they are")
    if programs and programs[-1][0] == "after" and not os.path.exists(a.after):
        sys.exit(f"no program at {a.after}: build it first (cmake --build --preset release)")
    os.makedirs(a.out, exist_ok=True)
    jobs = [(prog, os.path.join(a.out, f"{s}-{when}-{LANG_CODES[lang]}.png"), lang, table[s])
            for when, prog in programs for lang in languages for s in chosen]
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.j) as pool:
        for path, ok, why in pool.map(lambda j: shoot(*j), jobs):
            print(("wrote " if ok else "FAILED ") + os.path.relpath(path, ROOT) + ("" if ok else ": " + why))
            failed += not ok
    write_table(a.doc, a.out, names, [LANG_CODES[lang] for lang in languages])
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
