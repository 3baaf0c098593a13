#!/bin/sh
# The module hops of one cut-to-coins walk: builds the game with its own functions instrumented
# (clang, in build/callwalk), lets the level bot win the first level with the tracer preloaded,
# and counts the hops from the drag step that cuts the last band to the store of the coins
# (hops.py says what counts as a module and a hop).
#
#   sh tools/callwalk/callwalk.sh [-v]      (-v lists every hop)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
here="$root/tools/callwalk"
build="$root/build/callwalk"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DTWANG_BUILD_TESTS=OFF -DTWANG_BUILD_BENCH=OFF \
    -DCMAKE_PROJECT_INCLUDE="$here/instrument.cmake" > "$build.configure.log"
cmake --build "$build" --target twang -j 6 > "$build.build.log"
cc -O2 -shared -fPIC -o "$build/tracer.so" "$here/tracer.c"
data=$(mktemp -d)
TRACE_OUT="$build/walk.bin" LD_PRELOAD="$build/tracer.so" "$build/twang" --headless --data-dir "$data" \
    --autoplay 1 --log off
rm -rf "$data"
python3 "$here/hops.py" "$build/twang" "$build/walk.bin" "$@"
