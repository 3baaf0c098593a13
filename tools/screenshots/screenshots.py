#!/usr/bin/env python3
"""Pictures of every screen of the game in chosen languages, for looking at the layouts.

Each screen is reached the way a player reaches it (presses and taps of a replay, or the level
bot for a won level) by the real program in a window on the offscreen video driver, and
its last frame is saved as OUT/<language>-<screen>.png. The window is 1080 x 1920 (a screen may
ask for another, as the landscape one does), so replay points are canvas points however the
program maps them. minigame_shots.sh beside it shoots the mini-games at their start and win.

    python3 tools/screenshots/screenshots.py [--twang build/release/twang] [--out shots]
        [--languages English,German,Russian,Japanese] [--screens menu,settings,...] [-j 4]
        [--window 360x640]

--window shoots in a window of that size instead (a taller phone, 1080x2520, or small pictures for
the documents, 360x640); a screen that asks for its own window keeps it.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

WINDOW = "1080x1920"
# A loaded machine takes a while over the boot on a software renderer.
PLAY = {"until": "scene:Gameplay", "limit": 6000}
SHOP = [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Shop"}, {"until": "screen:ShopScreen", "limit": 10}]


def pinata_taps(n, between):
    """Taps on the middle of the chest level's pinata."""
    steps = [PLAY, {"frames": 20}]
    for _ in range(n):
        steps += [{"down": [540, 1000]}, {"up": [540, 1000]}] + ([{"frames": between}] if between else [])
    return steps


def bomb_lost():
    steps = [PLAY, {"click": "Canvas/MainMenuScreen/Start"}, {"frames": 20}, {"down": [700, 1000]}]
    steps += [{"move": [700 - 20 * i, 1000]} for i in range(1, 12)]
    steps += [{"move": [480, 1000 - 20 * i]} for i in range(1, 9)]
    steps += [{"move": [480 - 20 * i, 840]} for i in range(1, 20)]
    return steps + [{"up": [100, 840]}, {"until": "screen:GameOverScreen", "limit": 600}]


BOMB_LOST = bomb_lost()


def sweep(y):
    """A finger run across the whole width at height y, as a player's stroke through the object."""
    return [{"down": [40, y]}] + [{"move": [x, y]} for x in range(100, 1081, 60)] + [{"up": [1080, y]}]


def mini_game(name):
    """The stored values that serve the mini-game or mystery template NAME next (one win before a
    mini-game's slot; a mystery level due, which starts by itself)."""
    level = os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../assets/scenes/Level.json")
    for o in json.load(open(level))["objects"]:
        for c in o.get("components", []):
            if c.get("type") != "LevelManager":
                continue
            if name in c["MysteryLevelTemplates"]:
                return {"MysteryLevel": 1, "currentMysteryLevel": c["MysteryLevelTemplates"].index(name)}
            return {"VTotalLevel": 1, "VMiniGameCount": c["MiniGameLevels"].index(name)}
    raise KeyError(name)


# screen: (stored values, replay steps or None for the level bot, extra options)
SCREENS = {
    "menu": ({}, [PLAY, {"frames": 30}], []),
    "settings": ({}, [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Settings"}, {"frames": 20}], []),
    "levels": ({}, [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Settings"}, {"frames": 5},
                    {"click": "Canvas/SettingsScreen/Card/Levels"}, {"frames": 20}], []),
    "play": ({}, [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Start"}, {"frames": 30}], []),
    # The back key asks to quit; the testers' screen is opened from the settings.
    "quit": ({}, [PLAY, {"frames": 5}, {"back": True}, {"frames": 20}], []),
    "debug": ({}, [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Settings"}, {"frames": 5},
                   {"click": "Canvas/SettingsScreen/Card/TestGroups"}, {"frames": 20}], []),
    # The simulated ad network's banner at the bottom, with the backdrop sized to it.
    "banner": ({}, [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Start"}, {"frames": 30}], ["--ads", "test"]),
    # The rescue offer, opened from the main menu.
    "rescue": ({}, [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Rescue"}, {"frames": 20}], []),
    # The floating bonus knife over an ordinary level.
    "floating-knife": ({"isfloatingknife": 1}, [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Start"},
                                                {"frames": 40}], []),
    "endcard": ({}, None, ["--autoplay", "1"]),
    "chest": ({"EnableChest": 1}, [PLAY, {"frames": 30}], []),
    # Quick taps: a window frame takes real time, so the coin labels are caught young.
    "chest-taps": ({"EnableChest": 1}, pinata_taps(3, 0), []),
    "chest-end": ({"EnableChest": 1}, pinata_taps(7, 12) + [{"until": "screen:chestScreen", "limit": 900},
                                                           {"frames": 30}], []),
    # A bomb level lost on purpose: the finger goes left clear of the safe middle wire, drops to
    # the red wire's height and crosses it; the game-over card then stands over the blast.
    "gameover": ({"VTotalLevel": 1, "VMiniGameCount": 5}, BOMB_LOST + [{"frames": 40}], []),
    # The missions and the daily missions, opened from the menu once three levels are won.
    "missions": ({"isMission": 1, "VlevelCount": 3}, [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Missions"},
                                                      {"frames": 30}], []),
    "daily": ({"isDailyMission": 1, "VlevelCount": 3}, [PLAY, {"frames": 5},
                                                        {"click": "Canvas/MainMenuScreen/Missions"}, {"frames": 30}], []),
    "landscape": ({}, [PLAY, {"frames": 30}], ["--window", "1920x1080"]),
    # The end screen's knife meter climbing, and on the win that unlocks the knife its offer.
    "meter": ({"knifeCount": 1}, None, ["--autoplay", "1", "--end-watch", "3300"]),
    "meter-unlock": ({"knifeCount": 3}, None, ["--autoplay", "1", "--end-watch", "16000", "--ads", "test"]),
    # The same offer with no ad network: no video control, the way on at once.
    "meter-unlock-offline": ({"knifeCount": 3}, None, ["--autoplay", "1", "--end-watch", "16000"]),
    # The chest bonus, with the swinging needle and without it.
    "chest-bonus": ({"EnableChest": 1, "isplayableRV": 1}, None, ["--autoplay", "1", "--end-watch", "6000"]),
    "chest-bonus-standard": ({"EnableChest": 1}, None, ["--autoplay", "1", "--end-watch", "6000"]),
    # The shop's first page with the video knives locked, the second with the gifts' mission locks,
    # and the toast of a knife the coins do not reach.
    "shop": ({}, SHOP + [{"frames": 20}], []),
    "shop-last": ({}, SHOP + [{"click": "Canvas/ShopScreen/Pages/Right"}, {"frames": 30},
                              {"click": "Canvas/ShopScreen/Pages/Right"}, {"frames": 30}], []),
    "shop-gifts": ({"isMission": 1}, SHOP + [{"click": "Canvas/ShopScreen/Pages/Right"}, {"frames": 40}], []),
    # The toast closes after a second of real time: caught two frames in.
    "shop-toast": ({}, SHOP + [{"click": "Canvas/ShopScreen/View/Panel/Slot02"}, {"frames": 2}], []),
    # A finger run past the right edge and held there: the knife stays in sight at the edge.
    "knife-edge": ({}, [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Start"}, {"frames": 20},
                        {"down": [540, 700]}] + [{"move": [x, 700]} for x in (700, 900, 1080, 1080, 1080)] +
                   [{"frames": 10}], []),
    # A stroke from the menu through the object: it starts the level as PLAY does.
    "menu-cut": ({}, [PLAY, {"frames": 30}] + sweep(1000) + [{"frames": 40}], []),
    # The level select's jump to 16, and the level it plays, labelled so.
    "levels-16": ({}, [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Settings"}, {"frames": 5},
                       {"click": "Canvas/SettingsScreen/Card/Levels"}, {"frames": 5},
                       {"click": "Canvas/LevelScreen/Card/Level16"}, PLAY, {"frames": 30}], []),
    # The menu of a mini-game with the mission button in: the level title, the shop and missions buttons.
    "menu-missions": ({**mini_game("PullPin1"), "isMission": 1, "VlevelCount": 3}, [PLAY, {"frames": 30}], []),
    # The bucket's count stands in the scene: dimmed under the quit question like the rest of it.
    "quit-world-text": (mini_game("PullPin1"), [PLAY, {"frames": 5}, {"back": True}, {"frames": 20}], []),
    # The back key on the missions screen closes it; the second press asks to quit.
    "missions-back": ({"isMission": 1, "VlevelCount": 3}, [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Missions"},
                                                           {"frames": 10}, {"back": True}, {"frames": 5}, {"back": True},
                                                           {"frames": 20}], []),
    # A network with no video to serve: the toast over the rescue offer's control.
    "rescue-toast": ({}, [PLAY, {"frames": 5}, {"click": "Canvas/MainMenuScreen/Rescue"}, {"frames": 20},
                          {"click": "Canvas/RescueLevel/Card/Watch"}, {"frames": 2}], ["--ads", "test", "--no-video-fill"]),
}
# Each kind's own prompt on the menu, before PLAY.
for _name in ("BalloonPop1", "Math1", "PullPin1", "Shooting1", "Bomb1"):
    SCREENS["prompt-" + _name] = (mini_game(_name), [PLAY, {"frames": 30}], [])


def command(twang, data, path, language, shot, window=WINDOW):
    """The program's command line for one shot saved at `path`, its replay written into `data`."""
    prefs, replay, extra = shot
    cmd = [twang, "--data-dir", data, "--language", language, "--screenshot", path, "--log", "warn"]
    # The program takes each option once: a screen's own window replaces the portrait one.
    if "--window" not in extra:
        cmd += ["--window", window]
    for k, v in prefs.items():
        cmd += ["--set", f"{k}={v}"]
    if replay is not None:
        steps = os.path.join(data, "steps.json")
        with open(steps, "w") as f:
            json.dump(replay, f)
        cmd += ["--replay", steps]
    return cmd + extra


def shoot(twang, out, language, screen, window=WINDOW):
    path = os.path.join(out, f"{language}-{screen}.png")
    with tempfile.TemporaryDirectory() as data:
        cmd = command(twang, data, path, language, SCREENS[screen], window)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        r = subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=600)
    ok = r.returncode == 0 and os.path.exists(path)
    # A refused command line says why on its first line; a failed run on its last.
    lines = r.stderr.strip().splitlines() or [""]
    return path, ok, lines[0] if r.returncode == 2 else lines[-1]


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--twang", default="build/release/twang")
    p.add_argument("--out", default="shots")
    p.add_argument("--languages", default="English,German,Russian,Japanese")
    p.add_argument("--screens", default=",".join(SCREENS))
    p.add_argument("-j", type=int, default=2)
    p.add_argument("--window", default=WINDOW)
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    jobs = [(lang, s) for lang in a.languages.split(",") for s in a.screens.split(",")]
    for _, s in jobs:
        if s not in SCREENS:
            sys.exit(f"unknown screen {s}; known: {', '.join(SCREENS)}")
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.j) as pool:
        for path, ok, last in pool.map(lambda j: shoot(a.twang, a.out, *j, window=a.window), jobs):
            print(("wrote " if ok else "FAILED ") + path + ("" if ok else ": " + last))
            failed += not ok
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
