#!/bin/sh
# Screenshots of the band puzzles, one of each kind at its start and at its win, into docs/game/shots/.
# Needs no display: SDL's offscreen driver gives a real GL context. Run from the repository after a
# release build:  sh tools/shots/minigames.sh [build/release/twang]
set -e
twang=${1:-build/release/twang}
out=docs/game/shots
mkdir -p "$out"
start=$(mktemp)
trap 'rm -f "$start"' EXIT
# Start the level, then let the prompt (and a shuffle) play out.
echo '[{"until": "scene:Gameplay", "limit": 3000}, {"click": "Canvas/MainMenuScreen/Start"}, {"frames": 460}]' > "$start"
# The mini-game list's first template of each kind (assets/scenes/Level.json, counted from 0).
for entry in Math1:0 Lights1:1 Bomb1:2 TicTacToe1:3 Tetris1:4 FindObject1:5; do
    name=${entry%%:*}
    index=${entry##*:}
    for shot in start win; do
        data=$(mktemp -d)
        if [ "$shot" = start ]; then run="--replay $start"; else run="--autoplay 1"; fi
        SDL_VIDEODRIVER=offscreen "$twang" --data-dir "$data" --window 360x640 --log error \
            --set VMiniGameCount="$index" --set VTotalLevel=1 $run --screenshot "$out/$name-$shot.png" > /dev/null
        rm -rf "$data"
    done
done
