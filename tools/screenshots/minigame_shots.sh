#!/bin/sh
# Offscreen screenshots of mini-game templates at their start (the prompt up, the knife in place)
# and just after the level bot won them, written as <Template>-start.png and <Template>-win.png.
#
#   tools/screenshots/minigame_shots.sh OUT_DIR [TEMPLATE ...]
#
# Without template names it shoots every entry of MiniGameLevels in assets/scenes/Level.json.
# Needs a built ./build/release/twang; SDL_VIDEODRIVER=offscreen gives a window without a display.
set -eu
out=${1:?usage: minigame_shots.sh OUT_DIR [TEMPLATE ...]}
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
twang="$root/build/release/twang"
mkdir -p "$out"
list=$(python3 -c 'import json,sys
for o in json.load(open(sys.argv[1]))["objects"]:
    for c in o.get("components", []):
        if c.get("type") == "LevelManager": print(" ".join(c["MiniGameLevels"]))' "$root/assets/scenes/Level.json")
[ $# -gt 0 ] || set -- $list
start=$(mktemp)
echo '[{"until": "scene:Gameplay", "limit": 3000}, {"click": "Canvas/MainMenuScreen/Start"}, {"seconds": 0.8}]' > "$start"
for name in "$@"; do
    index=0
    for entry in $list; do
        [ "$entry" = "$name" ] && break
        index=$((index + 1))
    done
    # One ordinary win before the mini-game slot brings the template at that index.
    at="--set VTotalLevel=1 --set VMiniGameCount=$index --window 360x640"
    SDL_VIDEODRIVER=offscreen "$twang" --data-dir "$(mktemp -d)" $at --replay "$start" --screenshot "$out/$name-start.png" --log warn
    SDL_VIDEODRIVER=offscreen "$twang" --data-dir "$(mktemp -d)" $at --autoplay 1 --end-watch 1200 --screenshot "$out/$name-win.png" --log warn
done
rm -f "$start"
