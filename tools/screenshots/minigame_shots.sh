#!/bin/sh
# Offscreen screenshots of mini-game, chest, rescue and mystery (shooting) templates at their
# start (the prompt up, the knife or the hand in place) and just after the level bot won them,
# written as <Template>-start.png and <Template>-win.png.
#
#   tools/screenshots/minigame_shots.sh OUT_DIR [TEMPLATE ...]
#
# Without template names it shoots every entry of MiniGameLevels in assets/scenes/Level.json; a
# name of PinataLevel ("Piniata3"), RescueLevel ("Rescue1") or MysteryLevelTemplates
# ("Shooting2") is reached by the stored values that serve it next. With LANGUAGE set (German,
# Japanese ...) the game plays in that language and the files are named
# <Template>-<Language>-start.png and so on. Needs a built ./build/release/twang;
# SDL_VIDEODRIVER=offscreen gives a window without a display.
set -eu
out=${1:?usage: minigame_shots.sh OUT_DIR [TEMPLATE ...]}
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
twang="$root/build/release/twang"
mkdir -p "$out"
level_json="$root/assets/scenes/Level.json"
list=$(python3 -c 'import json,sys
for o in json.load(open(sys.argv[1]))["objects"]:
    for c in o.get("components", []):
        if c.get("type") == "LevelManager": print(" ".join(c["MiniGameLevels"]))' "$level_json")
[ $# -gt 0 ] || set -- $list
lang=""
suffix=""
if [ -n "${LANGUAGE:-}" ]; then
    lang="--language $LANGUAGE"
    suffix="-$LANGUAGE"
fi
start=$(mktemp)
echo '[{"until": "scene:Gameplay", "limit": 3000}, {"click": "Canvas/MainMenuScreen/Start"}, {"seconds": 0.8}]' > "$start"
# Chest and shooting levels start by themselves, with no PLAY to press.
chest=$(mktemp)
echo '[{"until": "scene:Gameplay", "limit": 3000}, {"seconds": 0.8}]' > "$chest"
for name in "$@"; do
    # The stored values that serve the template next: one ordinary win before the mini-game slot,
    # a chest level due, or a rescue offer taken.
    at=$(python3 -c 'import json,sys
name = sys.argv[2]
for o in json.load(open(sys.argv[1]))["objects"]:
    for c in o.get("components", []):
        if c.get("type") != "LevelManager": continue
        minis = c["MiniGameLevels"]
        if name in minis: print(f"--set VTotalLevel=1 --set VMiniGameCount={minis.index(name)}")
        for i, p in enumerate(c["PinataLevel"]):
            if p["Level"] == name: print(f"--set EnableChest=1 --set VchestLevelCount={i}")
        for i, r in enumerate(c["RescueLevel"]):
            if r["Level"] == name: print(f"--set checkRescueLevel=1 --set currentRescueLevel={i + 1}")
        for i, m in enumerate(c["MysteryLevelTemplates"]):
            if m == name: print(f"--set MysteryLevel=1 --set currentMysteryLevel={i}")' "$level_json" "$name")
    [ -n "$at" ] || { echo "minigame_shots.sh: no level list names $name" >&2; exit 2; }
    replay=$start
    case "$at" in *EnableChest*|*MysteryLevel*) replay=$chest ;; esac
    SDL_VIDEODRIVER=offscreen "$twang" --data-dir "$(mktemp -d)" $at $lang --window "${WINDOW:-360x640}" --replay "$replay" --screenshot "$out/$name$suffix-start.png" --log warn
    SDL_VIDEODRIVER=offscreen "$twang" --data-dir "$(mktemp -d)" $at $lang --window "${WINDOW:-360x640}" --autoplay 1 --end-watch 1200 --screenshot "$out/$name$suffix-win.png" --log warn
done
rm -f "$start" "$chest"
