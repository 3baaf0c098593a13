#!/usr/bin/env python3
"""Counts the hops between game modules on the way from the knife's drag step that wins a level to
the store of the coins (callwalk.sh builds the game and records the trace).

The trace lists every entry and exit of a game function (the engine is not instrumented). A
module is a game header with its sources: the file that defines a function, with the files a
class is split over (UIControllerHud.cpp, ShopPages.cpp ...) counted as the class's one module.
A hop is an entry into a game function whose nearest game caller on the stack is in another
module; a call that goes through the engine (a spawn that builds a component) counts as a hop
from the game function that made it, and an entry with no game caller as one from the engine.
The shared plumbing (game/shared: stored values, widget helpers) is counted apart as well.

The walk: from the entry of InputManager::LateUpdate in which the level is won, to the first
store of COINSCOUNT after LEVELCOUNT was counted up. Also listed: the modules that store a value
on the way.

Usage: hops.py PROGRAM TRACE [-v]   (-v lists every hop)"""
import collections
import re
import struct
import subprocess
import sys

STORED = ("twang::StoredInt::", "twang::StoredString::")
WRITE = re.compile(r"::(operator=|operator\+=|operator-=|set)\(")
DRAG_STEP = "twang::InputManager::LateUpdate"


def symbolize(exe, base, addresses):
    """(function, file:line) of each address. llvm-symbolizer, because binutils' addr2line gives a
    function defined in a header the file of a neighbouring unit in clang's line tables."""
    if not addresses:
        return {}
    run = subprocess.run(["llvm-symbolizer", "--obj=" + exe, "--demangle", "--no-inlines"],
                         input="\n".join("0x%x" % (a - base) for a in addresses), capture_output=True, text=True)
    blocks = [b.splitlines() for b in run.stdout.strip("\n").split("\n\n")]
    if len(blocks) != len(addresses):
        sys.exit(f"llvm-symbolizer answered {len(blocks)} of {len(addresses)} addresses")
    return {a: (b[0], b[1]) for a, b in zip(addresses, blocks)}


def in_game(info):
    return "/src/game/" in info[1]


def module(info):
    rel = info[1].split(":")[0].split("/src/game/")[-1].rsplit(".", 1)[0]
    folder, _, stem = rel.rpartition("/")
    for whole, prefix in (("UIController", "UIController"), ("ShopManager", "Shop")):
        if stem.startswith(prefix):
            stem = whole
    return f"{folder}/{stem}"


_sources = {}


def source_line(location):
    """The text of the source line at "file:line:column"."""
    path, _, rest = location.partition(":")
    line = rest.split(":")[0]
    if not line.isdigit():
        return ""
    if path not in _sources:
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                _sources[path] = f.read().splitlines()
        except OSError:
            _sources[path] = []
    lines = _sources[path]
    return lines[int(line) - 1] if int(line) <= len(lines) else ""


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    exe, trace = sys.argv[1], sys.argv[2]
    with open(trace, "rb") as f:
        data = f.read()
    base = struct.unpack_from("<Q", data, 0)[0]
    events = list(struct.iter_unpack("<QQQ", data[8:]))
    functions = symbolize(exe, base, sorted({e[1] for e in events}))
    # A call site is the return address: the call itself is the byte before it.
    sites = {s + 1: v for s, v in symbolize(exe, base, sorted({e[2] - 1 for e in events if e[0] == 1})).items()}

    def stores(event, key):
        kind, fn, site = event
        name = functions[fn][0]
        return kind == 1 and name.startswith(STORED[0]) and WRITE.search(name) and key in source_line(sites[site][1])

    counted = next((i for i, e in enumerate(events) if stores(e, "LEVELCOUNT")), None)
    if counted is None:
        sys.exit("no level was counted in this trace")
    end = next(i for i in range(counted, len(events)) if stores(events[i], "COINSCOUNT"))
    start = max(i for i in range(end) if events[i][0] == 1 and functions[events[i][1]][0].startswith(DRAG_STEP))

    stack, hops, writers = [], [], collections.Counter()
    inside_drag = False
    for i, (kind, fn, _) in enumerate(events):
        info = functions[fn]
        if kind == 1:
            if i >= start and in_game(info):
                caller = next((module(functions[f]) for f in reversed(stack) if in_game(functions[f])), "engine")
                callee = module(info)
                if caller != callee:
                    hops.append((caller, callee, info[0].split("(")[0]))
                if info[0].startswith(STORED) and WRITE.search(info[0]) and caller != "shared/Stored":
                    writers[caller] += 1
            stack.append(fn)
        else:
            while stack and stack[-1] != fn:
                stack.pop()
            if stack:
                stack.pop()
        if i == end:
            inside_drag = any(functions[f][0].startswith(DRAG_STEP) for f in stack)
            break

    plumbing = [h for h in hops if h[0].startswith("shared/") or h[1].startswith("shared/")]
    print(f"the coins are stored inside the drag step that won: {inside_drag}")
    print(f"hops between game modules: {len(hops)}")
    print(f"  of which to or from the shared plumbing (stored values, widget helpers): {len(plumbing)}")
    print(f"hops between the other modules: {len(hops) - len(plumbing)}")
    print(f"modules on the way: {len({h[0] for h in hops} | {h[1] for h in hops})}")
    print("modules that store a value on the way: " + ", ".join(f"{m} ({n})" for m, n in sorted(writers.items())))
    if "-v" in sys.argv:
        for caller, callee, fn in hops:
            print(f"  {caller:28} -> {callee:28} {fn}")


if __name__ == "__main__":
    main()
