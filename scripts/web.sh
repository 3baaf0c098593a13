#!/usr/bin/env bash
# The web build of Twang: WebAssembly through Debian's emscripten, run in Debian's Chromium.
#
#   bash scripts/web.sh deps    install the tools, build the libraries for the web (once per version)
#   bash scripts/web.sh build   deps, then the game's bundle in build/web/site
#   bash scripts/web.sh serve   serve build/web/site on 127.0.0.1 (PORT=8000 by default)
#   bash scripts/web.sh test    build if needed, then the browser test in headless Chromium
#   bash scripts/web.sh browser-test   the browser test on the bundle as built (ctest runs it)
#   bash scripts/web.sh bench   printed figures: bundle size, page start to play, frames while cutting
#   bash scripts/web.sh smoke   deps, then a small program that proves the libraries in the browser
#
# Safe to run again: packages are installed only when missing, sources are fetched and libraries
# built only when the pinned version (the one the desktop build uses) has changed.
#
# Settings (environment): JOBS (parallel compiles, default: cores, at most 6), CHROMIUM (the
# browser, default: chromium on PATH), PORT (for serve), TWANG_WEB_DEPS_DIR (where the libraries
# are built, default build/web-deps).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"
WEB_SRC="$BUILD/web-src"            # unpacked Debian source packages, one folder per version
# The libraries' own build and their install prefix. TWANG_WEB_DEPS_DIR may put them in a folder
# that outlives the work tree (a CI cache), since they only change with their pinned versions.
WEB_DEPS="${TWANG_WEB_DEPS_DIR:-$BUILD/web-deps}"
WEB_PREFIX="$WEB_DEPS/prefix"
WEB_GAME="$BUILD/web"               # the game's build (CMake preset "web")
SITE="$WEB_GAME/site"               # what the browser loads: the page, .js, .wasm, .data
SMOKE_BUILD="$BUILD/web-smoke"
HARNESS="$ROOT/tests/web"
EMSCRIPTEN_TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

cores=$(nproc 2>/dev/null || echo 2)
JOBS="${JOBS:-$(( cores < 6 ? cores : 6 ))}"

# Debian's emscripten runs its JavaScript optimiser with the machine's node, which does not look
# in Debian's node module folder on its own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

log() { printf 'web: %s\n' "$*" >&2; }
die() { printf 'web: error: %s\n' "$*" >&2; exit 1; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# --- packages -------------------------------------------------------------------------------

# The header-only libraries come from the same Debian packages the desktop build uses.
HEADER_PACKAGES=(nlohmann-json3-dev libfmt-dev libspdlog-dev libstb-dev)
# What builds the libraries: emscripten and CMake for the web side, a host C compiler, make and
# tclsh to generate SQLite's amalgamation, dpkg-dev to unpack source packages.
TOOL_PACKAGES=(emscripten cmake ninja-build make gcc dpkg-dev tcl)

apt_updated=0
apt_update_once() {
  if [ "$apt_updated" -eq 0 ]; then
    $SUDO apt-get update
    apt_updated=1
  fi
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

ensure_packages() {
  local missing=() p
  for p in "$@"; do installed "$p" || missing+=("$p"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  log "installing ${missing[*]}"
  apt_update_once
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
}

# node and npm may come from another packaging than Debian's (which is fine); install Debian's
# only when there is none.
ensure_node() {
  command -v node >/dev/null || ensure_packages nodejs
  command -v npm >/dev/null || ensure_packages npm
}

chromium_path() {
  if [ -n "${CHROMIUM:-}" ]; then echo "$CHROMIUM"; return; fi
  command -v chromium || command -v chromium-browser || true
}

ensure_chromium() {
  [ -n "$(chromium_path)" ] || ensure_packages chromium
  [ -n "$(chromium_path)" ] || die "no chromium found (set CHROMIUM to the browser's path)"
}

# --- Debian source packages -------------------------------------------------------------------

# apt needs deb-src entries for `apt-get source`. They are copied from the machine's own Debian
# deb entries (same mirrors, suites and keys), so the sources match the binaries the desktop uses.
DEB_SRC_FILE=/etc/apt/sources.list.d/twang-deb-src.sources      # from deb822 .sources files
DEB_SRC_LIST=/etc/apt/sources.list.d/twang-deb-src.list         # from one-line .list files

have_deb_src() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Version:'
}

write_deb_src() {
  local stanzas lines f
  stanzas=$(mktemp)
  lines=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$DEB_SRC_FILE" ] || continue
    # Every stanza whose Types include deb and whose URIs are a Debian archive, as deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         {
           n = split($0, line, "\n"); types = 0; debian = 0; out = ""
           for (i = 1; i <= n; i++) {
             if (line[i] ~ /^Types:/) {
               if ((line[i] " ") ~ /[: ]deb /) types = 1
               line[i] = "Types: deb-src"
             }
             if (line[i] ~ /^URIs:/ && line[i] ~ /debian/) debian = 1
             out = out (i > 1 ? "\n" : "") line[i]
           }
           if (types && debian) print out
         }' "$f" >> "$stanzas"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] && [ "$f" != "$DEB_SRC_LIST" ] || continue
    awk '$1 == "deb" && /debian/ { $1 = "deb-src"; print }' "$f" >> "$lines"
  done
  if [ ! -s "$stanzas" ] && [ ! -s "$lines" ]; then
    # No Debian entry to copy (an unusual machine): the bookworm archives.
    cat > "$stanzas" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  fi
  if [ -s "$stanzas" ]; then
    log "adding deb-src entries in $DEB_SRC_FILE"
    $SUDO install -m 0644 "$stanzas" "$DEB_SRC_FILE"
  fi
  if [ -s "$lines" ]; then
    log "adding deb-src entries in $DEB_SRC_LIST"
    $SUDO install -m 0644 "$lines" "$DEB_SRC_LIST"
  fi
  rm -f "$stanzas" "$lines"
}

ensure_deb_src() {
  have_deb_src && return 0
  [ -e "$DEB_SRC_FILE" ] || [ -e "$DEB_SRC_LIST" ] || write_deb_src
  $SUDO apt-get update
  apt_updated=1
  have_deb_src || die "apt knows no source packages even after adding deb-src entries"
}

# The version of a library's source package that the desktop build uses: the one its -dev
# package is installed at, or, where it is not installed, the one apt would install.
pinned_version() {
  local dev=$1 v
  v=$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null || true)
  if [ -z "$v" ]; then
    candidate() { apt-cache policy "$dev" | awk '/Candidate:/ && $2 != "(none)" { print $2 }'; }
    v=$(candidate)
    if [ -z "$v" ]; then apt_update_once >&2; v=$(candidate); fi
    [ -n "$v" ] || die "apt knows no version of $dev"
    log "$dev is not installed; using the version apt would install, $v"
  fi
  echo "$v"
}

# Unpacks source package $1 at version $2 (patches applied) into build/web-src/<pkg>-<version>/source
# and prints that folder. Done once per version.
fetch_source() {
  local pkg=$1 version=$2
  local dir="$WEB_SRC/$pkg-${version//:/_}"
  if [ ! -f "$dir/.unpacked" ]; then
    log "fetching source package $pkg=$version"
    rm -rf "$dir"
    mkdir -p "$dir/download"
    (cd "$dir/download" && apt-get source --only-source "$pkg=$version" >&2) ||
      die "apt-get source $pkg=$version failed"
    local unpacked="" d
    for d in "$dir/download"/*/; do [ -d "$d" ] && unpacked=${d%/}; done
    [ -n "$unpacked" ] || die "apt-get source $pkg=$version unpacked nothing"
    mv "$unpacked" "$dir/source"
    rm -rf "$dir/download"
    touch "$dir/.unpacked"
  fi
  echo "$dir/source"
}

# --- the libraries for the web ----------------------------------------------------------------

# The desktop -dev package of each library, and its source package.
LIBRARIES=(
  "libsdl2-dev libsdl2"
  "libsdl2-mixer-dev libsdl2-mixer"
  "libbullet-dev bullet"
  "libsqlite3-dev sqlite3"
)

# Whether file $1 holds exactly the text $2.
same_text() { [ -f "$1" ] && [ "$(cat "$1"; echo .)" = "$2." ]; }

cmd_deps() {
  ensure_packages "${TOOL_PACKAGES[@]}" "${HEADER_PACKAGES[@]}"
  [ -f "$EMSCRIPTEN_TOOLCHAIN" ] || die "no emscripten toolchain file at $EMSCRIPTEN_TOOLCHAIN"

  # What the libraries are built from; a change in any of it rebuilds them from scratch.
  local inputs entry dev pkg version
  local -A source_dir=()
  local emcc_version
  emcc_version=$(emcc --version)
  inputs="emcc ${emcc_version%%$'\n'*}"$'\n'
  inputs+="recipe $(cat "$ROOT"/cmake/web-deps/CMakeLists.txt "$ROOT"/cmake/web-deps/*.cmake \
                       "$ROOT"/cmake/web-deps/sqlite/CMakeLists.txt | sha256sum | cut -c1-16)"$'\n'
  local need_sources=0
  for entry in "${LIBRARIES[@]}"; do
    read -r dev pkg <<< "$entry"
    version=$(pinned_version "$dev")
    inputs+="$pkg $version"$'\n'
    [ -f "$WEB_SRC/$pkg-${version//:/_}/.unpacked" ] || need_sources=1
  done

  if same_text "$WEB_PREFIX/.built" "$inputs"; then
    log "libraries up to date in $WEB_PREFIX"
    return 0
  fi

  [ "$need_sources" -eq 0 ] || ensure_deb_src
  for entry in "${LIBRARIES[@]}"; do
    read -r dev pkg <<< "$entry"
    source_dir[$pkg]=$(fetch_source "$pkg" "$(pinned_version "$dev")")
  done

  # A build interrupted part way resumes; one from other inputs starts over.
  if ! same_text "$WEB_DEPS/inputs" "$inputs"; then
    rm -rf "$WEB_DEPS"
    mkdir -p "$WEB_DEPS"
    printf '%s' "$inputs" > "$WEB_DEPS/inputs"
  fi

  log "building the libraries for the web (JOBS=$JOBS)"
  local started=$SECONDS
  cmake -S "$ROOT/cmake/web-deps" -B "$WEB_DEPS/build" -G Ninja \
    -DTWANG_WEB_PREFIX="$WEB_PREFIX" \
    -DTWANG_EMSCRIPTEN_TOOLCHAIN="$EMSCRIPTEN_TOOLCHAIN" \
    -DTWANG_WEB_JOBS="$JOBS" \
    -DSDL2_SOURCE="${source_dir[libsdl2]}" \
    -DSDL2_MIXER_SOURCE="${source_dir[libsdl2-mixer]}" \
    -DBULLET_SOURCE="${source_dir[bullet]}" \
    -DSQLITE_SOURCE="${source_dir[sqlite3]}" >&2
  # One library at a time, each with JOBS compiles.
  cmake --build "$WEB_DEPS/build" -j 1 >&2
  printf '%s' "$inputs" > "$WEB_PREFIX/.built"
  log "libraries built in $(( SECONDS - started )) s"
}

# --- the game ---------------------------------------------------------------------------------

# The game's page and what the web build links, copied into one folder the browser loads.
WEB_PAGE_DIR="$ROOT/web"            # index.html and its assets for the browser
WEB_TARGET=twang                    # the CMake target of the web bundle (twang.js, .wasm, .data)

# The synthesised sounds, rendered by the desktop build's synthesiser: a page has no thread to
# render music on while the game plays, so the bundle brings them made.
WEB_SOUNDS="$WEB_GAME-sounds"
render_sounds() {
  bash "$ROOT/scripts/install-deps.sh" >&2
  cmake --preset release >&2
  cmake --build --preset release -j "$JOBS" --target render_sounds >&2
  "$BUILD/release/render_sounds" "$ROOT/assets" "$WEB_SOUNDS" >&2
}

cmd_build() {
  cmd_deps
  render_sounds
  cmake --preset web -DTWANG_WEB_PREFIX="$WEB_PREFIX" -DTWANG_WEB_SOUNDS="$WEB_SOUNDS"
  cmake --build --preset web -j "$JOBS" --target "$WEB_TARGET"
  [ -d "$WEB_PAGE_DIR" ] || die "no page folder at $WEB_PAGE_DIR"
  rm -rf "$SITE"
  mkdir -p "$SITE"
  cp -r "$WEB_PAGE_DIR"/. "$SITE"/
  local f
  for f in "$WEB_GAME/$WEB_TARGET".{js,wasm,data}; do
    [ -e "$f" ] && cp "$f" "$SITE"/
  done
  [ -e "$SITE/$WEB_TARGET.wasm" ] || die "the build made no $WEB_TARGET.wasm"
  log "bundle in $SITE"
}

site_is_built() { [ -e "$SITE/index.html" ] && [ -e "$SITE/$WEB_TARGET.wasm" ]; }

# --- the browser harness ----------------------------------------------------------------------

ensure_harness() {
  ensure_node
  ensure_chromium
  if [ ! -d "$HARNESS/node_modules" ]; then
    log "installing the browser harness (npm ci)"
    (cd "$HARNESS" && npm ci --no-audit --no-fund) >&2
  fi
}

# Runs node's test runner on the given test files, with the site folder and browser named.
run_browser_tests() {
  local site=$1; shift
  ensure_harness
  (cd "$HARNESS" && TWANG_WEB_SITE="$site" CHROMIUM="$(chromium_path)" node --test "$@")
}

cmd_serve() {
  site_is_built || cmd_build
  ensure_node
  exec node "$HARNESS/serve.mjs" "$SITE" "${PORT:-8000}"
}

# The browser test on the bundle as it is (ctest runs this once the bundle is built).
cmd_browser_test() {
  site_is_built || die "no bundle in $SITE: run bash scripts/web.sh build first"
  local tests=("$HARNESS"/game/*.test.mjs)
  [ -e "${tests[0]}" ] || die "no browser test in $HARNESS/game/"
  run_browser_tests "$SITE" "${tests[@]}"
}

cmd_test() {
  # Always rebuild: the build is incremental, and a stale bundle would test old code.
  cmd_build
  cmd_browser_test
}

# Printed figures of the web build (bench/web/web_bench.mjs): bundle size, start, frame rate.
cmd_bench() {
  site_is_built || cmd_build
  ensure_harness
  (cd "$HARNESS" && TWANG_WEB_SITE="$SITE" CHROMIUM="$(chromium_path)" node "$ROOT/bench/web/web_bench.mjs")
}

cmd_smoke() {
  cmd_deps
  cmake -S "$HARNESS/smoke" -B "$SMOKE_BUILD" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$EMSCRIPTEN_TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DTWANG_WEB_PREFIX="$WEB_PREFIX" >&2
  cmake --build "$SMOKE_BUILD" -j "$JOBS" >&2
  run_browser_tests "$SMOKE_BUILD/site" "$HARNESS/smoke/smoke.test.mjs"
}

case "${1:-}" in
  deps)  cmd_deps ;;
  build) cmd_build ;;
  serve) cmd_serve ;;
  test)  cmd_test ;;
  browser-test) cmd_browser_test ;;
  bench) cmd_bench ;;
  smoke) cmd_smoke ;;
  *) sed -n '2,/^set -euo/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'; exit 2 ;;
esac
