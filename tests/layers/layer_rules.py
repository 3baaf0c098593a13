#!/usr/bin/env python3
"""Checks the #include lines (and the library names) of src/ against the layers of the house:

  app      may include anything below it
  game     may include the engine and the standard library, never app code and never a library
           header (SDL, Bullet, SQLite, nlohmann-json, fmt, spdlog, stb, Dear ImGui, epoxy, GL):
           it reaches every library through the engine, so it does not name a library's
           functions either (fmt::format through an engine header is still the library)
  engine   never includes game or app code
  game/shared holds what every game folder shares, so it includes no other game folder

Every target compiles with src/ on its include path, so nothing but this check stops a layer
from reaching up. An include is resolved the way the compiler finds it (beside the including
file first, then under src/), so a relative path cannot slip past. Each broken rule is printed as
FILE:LINE with the rule; the exit code is 1 when there is one.

Usage: layer_rules.py [--src DIR]     (default: the src/ of the repository this file is in)
       layer_rules.py --self-test     (the rules against a small tree with one fault of each)
"""
import argparse
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")

# Library headers by the path written in the include: SDL2 and SDL2_mixer, Bullet (its three
# folders, LinearMath and the bt*.h umbrella headers), SQLite, nlohmann-json, fmt, spdlog, stb,
# Dear ImGui, libepoxy and the GL headers.
LIBRARY = re.compile(
    r"^(SDL2?/|SDL[_.A-Za-z0-9]*\.h$"
    r"|Bullet[A-Za-z]*/|LinearMath/|bt[A-Z][A-Za-z0-9]*\.h$|btBulletDynamicsCommon\.h$|btBulletCollisionCommon\.h$"
    r"|sqlite3(ext)?\.h$|nlohmann/|fmt/|spdlog/|stb_[a-z_]+\.h$|stb/|imgui[a-z_]*\.h$|imgui/|epoxy/"
    r"|GL/|GLES[0-9]*/|EGL/|KHR/)")
# A library named in code, outside comments: its namespaces and its C prefixes.
LIBRARY_NAME = re.compile(r"\b(fmt::|spdlog::|nlohmann::|ImGui::|SDL_[A-Z][A-Za-z]*\(|Mix_[A-Z][A-Za-z]*\(|sqlite3_[a-z_]+\(|gl[A-Z][A-Za-z]*\()")


def layer_of(rel):
    """'engine', 'app', 'game/shared', 'game/<folder>', 'game' or None for a path under src/."""
    parts = rel.split("/")
    if parts[0] in ("engine", "app"):
        return parts[0]
    if parts[0] == "game":
        return "game/" + parts[1] if len(parts) > 2 else "game"
    return None


def resolve(src, including, written):
    """The path under src/ that an include names, or None when it is not a file of src/."""
    for base in (os.path.dirname(including), src):
        path = os.path.normpath(os.path.join(base, written))
        if os.path.isfile(path):
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            if not rel.startswith("../"):
                return rel
    return None


def broken_rules(src):
    """(file, line, rule) for every include that reaches where its layer may not."""
    out = []
    for folder, _, names in os.walk(src):
        for name in sorted(names):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            layer = layer_of(rel)
            if layer is None or layer == "app":
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        code = line.split("//", 1)[0]
                        named = LIBRARY_NAME.search(code) if layer.startswith("game") else None
                        if named:
                            out.append((f"{rel}:{number}", f"the game uses a library directly ({named.group(1)}); "
                                                           "go through the engine"))
                        continue
                    written = m.group(2)
                    target = resolve(src, path, written)
                    to = layer_of(target) if target else None
                    where = f"{rel}:{number}"
                    if layer == "engine" and to and to != "engine":
                        out.append((where, f"the engine includes {to} code ({written})"))
                    if layer.startswith("game") and to == "app":
                        out.append((where, f"the game includes app code ({written})"))
                    if layer.startswith("game") and target is None and LIBRARY.match(written):
                        out.append((where, f"the game includes a library header directly ({written}); "
                                           "go through the engine"))
                    if layer == "game/shared" and to and to.startswith("game") and to != "game/shared":
                        out.append((where, f"game/shared includes another game folder ({written})"))
    return sorted(out)


def self_test():
    """One file per rule broken, and the includes each layer is allowed, in a scratch tree."""
    files = {
        "engine/core/A.h": '#include <vector>\n#include "engine/core/B.h"\n#include <SDL.h>\n',
        "engine/core/B.h": "",
        "engine/core/Up.cpp": '#include "game/flow/F.h"\n',
        "engine/core/Relative.cpp": '#include "../../app/Main.h"\n',
        "app/Main.h": '#include "game/flow/F.h"\n#include <SDL.h>\n',
        "game/flow/F.h": '#include "engine/core/A.h"\n#include <string>\n#include "game/shared/S.h"\n',
        "game/flow/ToApp.cpp": '#include "app/Main.h"\n',
        "game/flow/Libs.cpp": "#include <SDL2/SDL.h>\n#include <btBulletDynamicsCommon.h>\n#include <sqlite3.h>\n"
                              "#include <nlohmann/json.hpp>\n  #  include <fmt/format.h>\n#include <spdlog/spdlog.h>\n"
                              "#include <stb_image.h>\n#include <imgui.h>\n#include <epoxy/gl.h>\n#include <GL/gl.h>\n"
                              "#include <SDL_mixer.h>\n#include <LinearMath/btVector3.h>\n",
        "game/shared/S.h": '#include "engine/core/B.h"\n#include "S2.h"\n',
        "game/flow/Names.cpp": 'std::string a = fmt::format("{}", 1);  // eng::format is fine\n'
                               'int b = SDL_GetTicks();\n// fmt::format in a comment is fine\n'
                               'auto c = eng::format("{}", 2);\n',
        "engine/core/Names.cpp": 'std::string a = fmt::format("{}", 1);\n',
        "game/shared/S2.h": "",
        "game/shared/Reach.cpp": '#include "game/ui/U.h"\n#include "../cutting/C.h"\n',
        "game/ui/U.h": '#include "game/flow/F.h"\n#include "game/shared/S.h"\n',
        "game/cutting/C.h": "",
    }
    # A library header in the engine or the app, the standard library, a relative include of the
    # same folder and a game folder including game/shared are all allowed: none is expected.
    expected = {
        ("engine/core/Up.cpp:1", "the engine includes game/flow code"),
        ("engine/core/Relative.cpp:1", "the engine includes app code"),
        ("game/flow/ToApp.cpp:1", "the game includes app code"),
        ("game/flow/Names.cpp:1", "the game uses a library directly"),
        ("game/flow/Names.cpp:2", "the game uses a library directly"),
        ("game/shared/Reach.cpp:1", "game/shared includes another game folder"),
        ("game/shared/Reach.cpp:2", "game/shared includes another game folder"),
    }
    expected |= {(f"game/flow/Libs.cpp:{n}", "the game includes a library header directly") for n in range(1, 13)}
    with tempfile.TemporaryDirectory(prefix="twang-layers-") as src:
        for rel, text in files.items():
            os.makedirs(os.path.join(src, os.path.dirname(rel)), exist_ok=True)
            with open(os.path.join(src, rel), "w") as f:
                f.write(text)
        found = broken_rules(src)
    got = set()
    for where, rule in found:
        match = next((e for e in expected if e[0] == where and rule.startswith(e[1])), None)
        got.add(match or (where, rule))
    missed, extra = expected - got, got - expected
    for where, rule in sorted(missed):
        print(f"FAILED: not caught: {where}: {rule}")
    for where, rule in sorted(extra):
        print(f"FAILED: caught what is allowed: {where}: {rule}")
    if missed or extra:
        return 1
    print(f"the rules catch all {len(expected)} planted faults and nothing else")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--src", default=os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "src")))
    parser.add_argument("--self-test", action="store_true")
    a = parser.parse_args()
    if a.self_test:
        return self_test()
    if not os.path.isdir(os.path.join(a.src, "game")) or not os.path.isdir(os.path.join(a.src, "engine")):
        print(f"FAILED: {a.src} has no engine/ and game/")
        return 1
    found = broken_rules(a.src)
    for where, rule in found:
        print(f"src/{where}: {rule}")
    if found:
        print(f"FAILED: {len(found)} includes break the layer rules")
        return 1
    print("every include of src/ keeps to its layer")
    return 0


if __name__ == "__main__":
    sys.exit(main())
