#!/bin/sh
# Offscreen screenshots of mini-game and mystery (shooting) templates at their start (the prompt
# up, the knife or the hand in place) and just after the level bot won them, written as
# <Template>-start.png and <Template>-win.png.
#
#   tools/screenshots/minigame_shots.sh OUT_DIR [TEMPLATE ...]
#
# Without template names it shoots every entry of MiniGameLevels and MysteryLevelTemplates in
# assets/scenes/Level.json. With LANGUAGE set (German, Japanese ...) the game plays in that
# language and the files are named <Template>-<Language>-start.png and so on.
# Needs a built ./build/release/twang; SDL_VIDEODRIVER=offscreen gives a window without a display.
set -eu
out=${1:?usage: minigame_shots.sh OUT_DIR [TEMPLATE ...]}
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
twang="$root/build/release/twang"
mkdir -p "$out"
lists() {
    python3 -c 'import json,sys
for o in json.load(open(sys.argv[1]))["objects"]:
    for c in o.get("components", []):
        if c.get("type") == "LevelManager": print(" ".join(c[sys.argv[2]]))' "$root/assets/scenes/Level.json" "$1"
}
minis=$(lists MiniGameLevels)
mysteries=$(lists MysteryLevelTemplates)
[ $# -gt 0 ] || set -- $minis $mysteries
lang=""
suffix=""
if [ -n "${LANGUAGE:-}" ]; then
    lang="--language $LANGUAGE"
    suffix="-$LANGUAGE"
fi
menu=$(mktemp)
echo '[{"until": "scene:Gameplay", "limit": 3000}, {"click": "Canvas/MainMenuScreen/Start"}, {"seconds": 0.8}]' > "$menu"
# Shooting levels start by themselves: no start control to press.
nomenu=$(mktemp)
echo '[{"until": "scene:Gameplay", "limit": 3000}, {"seconds": 0.8}]' > "$nomenu"
index_of() {
    i=0
    for entry in $2; do
        [ "$entry" = "$1" ] && { echo $i; return; }
        i=$((i + 1))
    done
    echo -1
}
for name in "$@"; do
    at=$(index_of "$name" "$mysteries")
    if [ "$at" -ge 0 ]; then
        # The stored mystery switch plays that mystery level next.
        set_opts="--set MysteryLevel=1 --set currentMysteryLevel=$at"
        start="$nomenu"
    else
        # One ordinary win before the mini-game slot brings the template at that index.
        set_opts="--set VTotalLevel=1 --set VMiniGameCount=$(index_of "$name" "$minis")"
        start="$menu"
    fi
    SDL_VIDEODRIVER=offscreen "$twang" --data-dir "$(mktemp -d)" $set_opts $lang --window 360x640 --replay "$start" \
        --screenshot "$out/$name$suffix-start.png" --log warn
    SDL_VIDEODRIVER=offscreen "$twang" --data-dir "$(mktemp -d)" $set_opts $lang --window 360x640 --autoplay 1 \
        --end-watch 1200 --screenshot "$out/$name$suffix-win.png" --log warn
done
rm -f "$menu" "$nomenu"
