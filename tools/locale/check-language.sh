#!/bin/sh
# Everything a translator checks for one language, in one command: the phrase file survives the
# PO round trip, every text of every screen fits its box in that language (the text-fit test),
# and a picture of every screen and every mini-game in that language lands in OUT_DIR.
#
#   tools/locale/check-language.sh LANGUAGE [OUT_DIR]      e.g. tools/locale/check-language.sh German
#
# Needs the release build (cmake --preset release && cmake --build --preset release).
set -eu
language=${1:?usage: check-language.sh LANGUAGE [OUT_DIR]}
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${2:-$root/build/shots/$language}
cd "$root"
[ -f "assets/locale/$language.json" ] || [ "$language" = Chinese ] || {
    echo "check-language: no assets/locale/$language.json (python3 tools/locale/po.py import po/$language.po)" >&2
    exit 2
}
status=0
/usr/bin/python3 tools/locale/po.py check || status=1
ctest --preset release -R "^Languages/TextFit\.[A-Za-z]+/$language\$" || status=1
mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
python3 tools/screens/screenshots.py --languages "$language" --out "$out" -j 4 || status=1
LANGUAGE=$language sh tools/screenshots/minigame_shots.sh "$out" || status=1
echo "check-language: pictures of $language in $out"
exit $status
