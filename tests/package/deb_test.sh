#!/usr/bin/env bash
# The Debian package as a player gets it: built with cpack from the build folder, unpacked into a
# temporary root (dpkg -x, as apt would lay it out under /), and the unpacked program plays the
# first level headless from there, with the content and fonts the package carries.
#
#   bash tests/package/deb_test.sh BUILD_DIR CPACK
set -euo pipefail

build=$1
cpack=${2:-cpack}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "deb_test: $*" >&2
    exit 1
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack failed"
fi
debs=("$work"/out/twang_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no twang_*.deb"
deb=${debs[0]}

# The runtime libraries are declared, so apt brings them onto a fresh system.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libbullet libsqlite3-0 libfmt9 libspdlog libepoxy0 libstdc++6; do
    [[ $depends == *"$lib"* ]] || fail "Depends does not name $lib: $depends"
done

dpkg -x "$deb" "$work/root"
root=$work/root
for f in usr/bin/twang usr/share/applications/twang.desktop usr/share/icons/hicolor/256x256/apps/twang.png \
    usr/share/doc/twang/copyright usr/share/doc/twang/LICENSE usr/share/doc/twang/THIRD-PARTY-NOTICES.md \
    usr/share/twang/assets/scenes/Gameplay.json usr/share/twang/assets/locale/English.json; do
    [ -f "$root/$f" ] || fail "the package has no /$f"
done
# Every component the notice names has its licence beside it.
for l in SDL2 SDL2_mixer Bullet SQLite nlohmann-json fmt spdlog stb DearImGui libepoxy DejaVuFonts DroidSansFallback; do
    [ -s "$root/usr/share/doc/twang/licenses/$l.copyright" ] || fail "no licence of $l in /usr/share/doc/twang/licenses"
    grep -q "licenses/$l.copyright" "$root/usr/share/doc/twang/THIRD-PARTY-NOTICES.md" || fail "the notice does not name $l"
done
# The fonts ship inside the content folder, as the interface looks for them there.
for font in DejaVuSans DejaVuSans-Bold DroidSansFallbackFull; do
    [ -s "$root/usr/share/twang/assets/fonts/$font.ttf" ] || fail "the package has no font $font"
done
# The menu entry starts the installed program and names the installed icon.
grep -qx 'Exec=twang' "$root/usr/share/applications/twang.desktop" || fail "the desktop file does not run twang"
grep -qx 'Icon=twang' "$root/usr/share/applications/twang.desktop" || fail "the desktop file names another icon"

# The unpacked program, with no hint of where it is: it finds the content beside itself.
if ! env -u TWANG_ASSETS "$root/usr/bin/twang" --headless --data-dir "$work/data" --autoplay 1 --log debug \
    --dump-state "$work/state.json" >"$work/out.txt" 2>"$work/err.txt"; then
    tail -n 30 "$work/err.txt" >&2
    fail "the unpacked program did not win the first level"
fi
grep -q "content from $root/usr/share/twang/assets\$" "$work/err.txt" ||
    fail "the unpacked program did not read the package's content: $(grep 'content from' "$work/err.txt")"
grep -q "level 1 .* won" "$work/out.txt" || fail "no won level: $(cat "$work/out.txt")"
python3 - "$work/state.json" <<'PY' || fail "the state after the level is not a won first level"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["gameState"] == "Win", d["gameState"]
assert d["prefs"]["levelOrder"] == 1, d["prefs"]
PY
echo "deb_test: $(basename "$deb") unpacks and wins the first level"
