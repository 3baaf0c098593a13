#!/bin/sh
# Screenshots of the band puzzles, one of each kind at its start and at its win (the finger cutting
# the answer free, tools/shots/win_replay.py), into docs/game/shots/.
# Needs no display: SDL's offscreen driver gives a real GL context. Run from the repository after a
# release build:  sh tools/shots/minigames.sh [build/release/twang]
set -e
twang=${1:-build/release/twang}
out=docs/game/shots
mkdir -p "$out"
start=$(mktemp)
win=$(mktemp)
trap 'rm -f "$start" "$win"' EXIT
# Start the level, then let the prompt (and a shuffle) play out.
echo '[{"until": "scene:Gameplay", "limit": 3000}, {"click": "Canvas/MainMenuScreen/Start"}, {"frames": 460}]' > "$start"
for name in Math1 Lights1 Bomb1 TicTacToe1 Tetris1 FindObject1; do
    # Where the template stands in the mini-game list (assets/scenes/Level.json, from 0).
    index=$(python3 -c "import json, sys; l = json.load(open('assets/scenes/Level.json'))
print(next(c for o in l['objects'] for c in o.get('components', []) if c['type'] == 'LevelManager')['MiniGameLevels'].index(sys.argv[1]))" "$name")
    # The win: the finger cuts the answer free, stroke by stroke.
    python3 tools/shots/win_replay.py "MiniGames/$name" 360 > "$win"
    for shot in start win; do
        data=$(mktemp -d)
        if [ "$shot" = start ]; then replay=$start; else replay=$win; fi
        SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$twang" --data-dir "$data" --window 360x640 --log error \
            --set VMiniGameCount="$index" --set VTotalLevel=1 --replay "$replay" --screenshot "$out/$name-$shot.png" > /dev/null
        rm -rf "$data"
    done
done
