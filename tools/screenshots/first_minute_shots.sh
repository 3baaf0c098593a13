#!/bin/sh
# Small pictures of the first minute of play in four languages, for docs/game/first-minute.md:
# the screens of screenshots.py that show how the knife, the prompts, the screens' layers and
# layouts and the offers behave, and the mini-games' starts of minigame_shots.sh, at 1080 x 1920
# and 1080 x 2520 (9:21), scaled to 300 px wide PNGs in docs/game/first-minute/.
#
#   tools/screenshots/first_minute_shots.sh [-j JOBS]
#
# Needs a built ./build/release/twang and ImageMagick's convert.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
jobs=3
[ "${1:-}" = "-j" ] && jobs=$2
out="$root/docs/game/first-minute"
raw=$(mktemp -d)
trap 'rm -rf "$raw"' EXIT
languages="English German Russian Japanese"
screens="menu,prompt-BalloonPop1,prompt-Math1,prompt-PullPin1,prompt-Shooting1,prompt-Bomb1,knife-edge,menu-cut,\
levels,levels-16,floating-knife,meter-unlock-offline,play,quit-world-text,rescue-toast,menu-missions,daily,\
missions,missions-back,gameover,shop,shop-last"
# The screens whose layout is to hold on a 9:21 phone too.
tall="menu-missions,daily,gameover,shop-last"
cd "$root"
python3 tools/screenshots/screenshots.py --out "$raw" --languages "$(echo $languages | tr ' ' ,)" \
    --screens "$screens" -j "$jobs" || echo "first_minute_shots.sh: some screens failed (above)" >&2
python3 tools/screenshots/screenshots.py --out "$raw/921" --languages "$(echo $languages | tr ' ' ,)" \
    --screens "$tall" --window 1080x2520 -j "$jobs" || echo "first_minute_shots.sh: some screens failed (above)" >&2
for f in "$raw"/921/*.png; do [ -e "$f" ] && mv "$f" "$raw/$(basename "$f" .png)-tall.png"; done
# The mini-games that put the knife or the board in place, just after PLAY, in each language.
for lang in $languages; do
    (LANGUAGE=$lang WINDOW=1080x1920 tools/screenshots/minigame_shots.sh "$raw/mini" HairCutting1 FindObject1 JigSaw1 CutTheRope1
     LANGUAGE=$lang WINDOW=1080x2520 tools/screenshots/minigame_shots.sh "$raw/tall" JigSaw1 CutTheRope1) &
done
wait
for f in "$raw"/mini/*-start.png; do [ -e "$f" ] && mv "$f" "$raw/$(basename "$f" | sed 's/^\([^-]*\)-\([^-]*\)-start/\2-\1/')"; done
for f in "$raw"/tall/*-start.png; do [ -e "$f" ] && mv "$f" "$raw/$(basename "$f" | sed 's/^\([^-]*\)-\([^-]*\)-start/\2-\1-tall/')"; done
mkdir -p "$out"
rm -f "$out"/*.png
for f in "$raw"/*.png; do
    convert "$f" -resize 300x -strip -colors 256 -define png:compression-level=9 "$out/$(basename "$f")"
done
# Where the knife stands after the drag past the edge, as the state dump gives it.
steps="$raw/edge.json"
python3 -c 'import json, sys; sys.path.insert(0, "tools/screenshots"); import screenshots
print(json.dumps(screenshots.SCREENS["knife-edge"][1]))' > "$steps"
knife=$(build/release/twang --headless --data-dir "$raw/edge" --replay "$steps" --dump-state - --log off |
    python3 -c 'import json, sys; print([round(v) for v in json.load(sys.stdin)["knife"]])')
python3 - "$out" "$knife" $languages <<'DOC'
import os, sys
out, knife, languages = sys.argv[1], sys.argv[2], sys.argv[3:]
# (heading, what the player sees now, the screens that show it)
POINTS = [
    ("The knife stays under the finger and on the screen",
     "A finger run past the right edge and held there: the knife stops at the edge, in sight, and "
     "the rig follows again on the way back (`KnifeReach.NoDragLeavesThePlayAreaOrTheScreenAndTheKnife"
     "ComesBackUnderTheFinger`, `KnifeMotion.TheOffsetCountsOnceAndEveryAxisIsHeld`).", ["knife-edge"]),
    ("A stroke from the menu starts the level",
     "A stroke across the object from the menu. Where it cut a band the menu, PLAY and the hint "
     "are gone and the level plays. The replay runs at the window's real frame rate, so in some "
     "runs a language's stroke passes between the bands without a cut, and there the menu stays "
     "(the rule itself: `CuttingTest.AStrokeThatCutsFromTheMenuStartsTheLevelAsPlayDoes`).", ["menu-cut"]),
    ("The knife in the state dump",
     f"`--dump-state` has `knife`: [x, y] on the 1080 x 1920 layout; after the drag above it reads "
     f"`{knife}` (the rig root, which stands nearer the camera than the blade's point and may be past "
     "the edge while the point is in view, docs/game/cutting.md).", []),
    ("A finger held across the move-on cuts nothing",
     "A knife that never saw a touch-down ignores that touch's moves and lift; no picture shows it, "
     "the test does: `CuttingTest.AFingerHeldAcrossTheMoveOnCutsNothingInTheNextLevel`.", []),
    ("Each kind says how it is played before PLAY",
     "Bands, balloons, numbers, pull-the-pin, shooting (a mystery level, which starts by itself) and "
     "the bomb, each with its own line (the shooting level, which has no PLAY, its own).",
     ["menu", "prompt-BalloonPop1", "prompt-Math1", "prompt-PullPin1", "prompt-Shooting1", "prompt-Bomb1"]),
    ("Hair cutting, find-the-object, the floating knife",
     "Hair cutting just after PLAY: the knife stands beside the head, in sight. Find-the-object "
     "while its boxes shuffle: \"WATCH CLOSELY!\" in the player's language. The floating bonus "
     "knife: \"TAP TO TRY!\" beside it, clear of the level title (in German and Russian the cue "
     "is small, on two lines).", ["HairCutting1", "FindObject1", "floating-knife"]),
    ("The knife records' POWER line is a phrase",
     "The next knife's card on the end screen: its description and power line (\"POWER 3\", "
     "\"STÄRKE 3\", \"СИЛА 3\", \"パワー 3\") in the player's language.", ["meter-unlock-offline"]),
    ("The level select names what it plays",
     "Choosing 16 plays a level labelled \"Level 16\". The small labels (MINI n, CHEST, "
     "RESCUE, MYSTERY) are the smallest text on the level select; German \"TRUHE\" and "
     "\"RETTUNG\" are the smallest of all.",
     ["levels", "levels-16"]),
    ("Text in the scene stays below the screens",
     "A level in play, and the pull-the-pin level under the quit question: the scene, its bucket "
     "and PLAY are dimmed under the card. The bucket's count does not show in these pictures.", ["play", "quit-world-text"]),
    ("Toasts above every screen",
     "The rescue offer on the simulated network with no video to serve: \"NO ADS AVAILABLE\" "
     "is drawn over the offer's controls.", ["rescue-toast"]),
    ("The level title, the shop and missions buttons, 9:16 and 9:21",
     "A mini-game's menu with the mission button in, at 1080 x 1920 and 1080 x 2520. The title "
     "keeps to the space between the side buttons; in Russian it fills it.",
     ["menu-missions", "menu-missions-tall"]),
    ("The daily screen's close control and \"NEW TASKS IN\"",
     "The daily missions at 1080 x 1920 and 1080 x 2520: German \"NEUE AUFGABEN IN\" on one "
     "line; the close control stands on the title card's corner, clear of its words.", ["daily", "daily-tall"]),
    ("The game-over card",
     "A bomb level lost on purpose: the game-over card over the blast, at 1080 x 1920 and "
     "1080 x 2520.", ["gameover", "gameover-tall"]),
    ("Jigsaw and cut-the-rope boards within the screen",
     "Just after PLAY, at 1080 x 1920 and 1080 x 2520: the jigsaw's pieces wait "
     "within the screen at both ratios, cut-the-rope's board is within it, and both prompts are "
     "in the player's language.",
     ["JigSaw1", "CutTheRope1", "JigSaw1-tall", "CutTheRope1-tall"]),
    ("The shop's pages and arrow",
     "The shop's first page, and two arrow presses on, at 1080 x 1920 and 1080 x 2520: three "
     "page dots, the last page ending in a \"?\" card, the arrow clear of it.",
     ["shop", "shop-last", "shop-last-tall"]),
    ("The back key closes the top screen first",
     "The missions screen, then the back key twice: the missions close, then the quit question "
     "(`BackOnScreens.ClosesTheTopMostScreenOrAsksToQuit`).", ["missions", "missions-back"]),
    ("Offline offers without video controls",
     "With no ad network the knife offer shows no video control: its way on (NO THANKS) at once.",
     ["meter-unlock-offline"]),
]
lines = ["# The first minute in four languages", "",
         "Pictures of what a new player meets in the first minute, in " + ", ".join(languages) + ", "
         "taken by `tools/screenshots/first_minute_shots.sh` (the screens of "
         "`tools/screenshots/screenshots.py` and the mini-game starts of `minigame_shots.sh`, shot at "
         "1080 x 1920 or, where a heading says so, 1080 x 2520, and scaled to 300 px wide). Rerun it "
         "after a change to the screens; it rewrites this page and `first-minute/`.", ""]
for heading, seen, screens in POINTS:
    lines += ["## " + heading, "", seen, ""]
    for screen in screens:
        lines += ["| " + " | ".join(languages) + " |", "|" + "---|" * len(languages),
                  "| " + " | ".join(f"![{lang} {screen}](first-minute/{lang}-{screen}.png)"
                                   if os.path.exists(os.path.join(out, f"{lang}-{screen}.png")) else "(not shot)"
                                   for lang in languages) + " |", ""]
open(os.path.join(os.path.dirname(out), "first-minute.md"), "w").write("\n".join(lines))
DOC
echo "wrote $(ls "$out" | wc -l) pictures in $out and docs/game/first-minute.md"
