#!/usr/bin/env python3
"""Plays the level bot for N levels under each economy variant and plots what a player earns.

Each variant is one headless run of the game (`twang --headless --autoplay N`) from a fresh store,
played by the level bot through the screen as a player plays. The runs go in parallel. For every
variant it writes docs/game/economy/<variant>.csv (one row per level: the level, the template, the
result, the wallet, the coin knives the wallet has paid for so far, chests, offers seen and taken,
missions claimed) and draws the plots beside them with python3-matplotlib
(`apt-get install -y python3-matplotlib`).

The bot never spends coins, so "bought" below means: a player who buys the coin knives cheapest
first, each as soon as the wallet holds its price, buys knife k at the first level whose earnings
reach the sum of the prices up to k. Spending changes nothing else a level pays.

Usage: economy.py [--levels N] [--twang PATH] [--assets DIR] [--out DIR] [--jobs J] [--variants a,b,...]
"""
import argparse
import csv
import json
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

REPO = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))

# name: (command-line options, what it stands for)
VARIANTS = {
    "offline": (["--ads", "offline"], "no network: no adverts, no offers"),
    "ads-accepted": (["--ads", "test", "--offers", "accept"], "every rewarded offer watched"),
    "ads-declined": (["--ads", "test", "--offers", "decline"], "adverts there, every offer declined"),
    "normal-missions": (["--ads", "offline", "--set", "isMission=1"], "offline, normal missions on"),
    "daily-missions": (["--ads", "offline", "--set", "isDailyMission=1"], "offline, daily missions on"),
    "more-knives": (["--ads", "test", "--offers", "accept", "--set", "isMoreKnife=1"],
                    "offers accepted, the more-knives switch on"),
    "more-chests": (["--ads", "offline", "--set", "isMorePinata=1"], "offline, the more-chests switch on"),
}

# The result may be several words ("not won in 150 s (3 bands left)").
LINE = re.compile(r"autoplay: level (\d+)\s+(\S+)\s+(\S+)\s+(.+?)\s+(\d+) frames\s+coins (-?\d+)"
                  r"(?:\s+offers seen \[(.*?)\] taken \[(.*?)\])?")
# A prize claimed on a mission screen: on the way to the next level (its line follows) or at its menu.
CLAIM = re.compile(r'autoplay: claimed "(.*)": \+(\d+) coins')
DEAD_END = re.compile(r"autoplay: dead end: (.*)")


def coin_knives(assets):
    """(name, price) of every knife bought with coins, cheapest first, from the shop's catalogue."""
    with open(os.path.join(assets, "Cutting", "Cutter.json"), encoding="utf-8") as f:
        scene = json.load(f)
    found = []
    scene = scene if "objects" in scene else {"objects": [scene]}

    def walk(objects):
        for o in objects:
            for c in o.get("components", []):
                if c.get("type") == "ShopManager":
                    found.extend(c.get("Knifes", []))
            walk(o.get("children", []))
    walk(scene["objects"])
    knives = [(k["knifeName"], int(k.get("coins", 0))) for k in found
              if k.get("currencyType", "Coin") == "Coin" and int(k.get("coins", 0)) > 0]
    return sorted(knives, key=lambda k: k[1])


def split(items):
    return [] if not items or items == "none" else [s.strip() for s in items.split(",")]


def play(twang, assets, name, levels):
    options, _ = VARIANTS[name]
    with tempfile.TemporaryDirectory(prefix=f"twang-economy-{name}-") as data:
        cmd = [twang, "--headless", "--log", "off", "--autoplay", str(levels), "--data-dir", data, "--assets", assets] + options
        run = subprocess.run(cmd, capture_output=True, text=True)
    rows, claims, stop = [], [], None
    for line in run.stdout.splitlines():
        c = CLAIM.search(line)
        if c:
            claims.append(c.group(1))
            continue
        d = DEAD_END.search(line)
        if d:
            stop = "dead end: " + d.group(1)
            continue
        m = LINE.search(line)
        if m:
            seen, taken = split(m.group(7)), split(m.group(8))
            rows.append({"level": int(m.group(1)), "template": m.group(2), "kind": m.group(3),
                         "result": m.group(4), "coins": int(m.group(6)), "seen": seen, "taken": taken,
                         "claimed": claims})
            claims = []
    if len(rows) < levels:
        # What stopped it, in one line: the level the bot gave up on, a dead end, or the process.
        if stop is None and rows and rows[-1]["result"] not in ("won", "lost"):
            stop = f"{rows[-1]['template']} {rows[-1]['result']}"
        if stop is None:
            stop = f"the game ended with exit {run.returncode}" + (f": {run.stderr.strip()[-300:]}" if run.stderr.strip() else "")
        sys.stderr.write(f"{name}: stopped after {len(rows)} of {levels} levels: {stop}\n")
    return rows, stop


def annotate(rows, knives):
    """Adds the running counts: earnings, knives paid for, chests, offers, missions claimed."""
    earned, chests, seen, taken, claimed = 0, 0, 0, 0, 0
    previous = 0
    bought, spent = 0, 0
    for r in rows:
        # The wallet only grows (the bot spends nothing), so a level's pay is the step in it.
        earned += max(0, r["coins"] - previous)
        previous = r["coins"]
        chests += r["kind"] == "Pinata" and r["result"] == "won"
        seen += len(r["seen"])
        taken += len(r["taken"])
        claimed += len(r["claimed"])
        while bought < len(knives) and earned - spent >= knives[bought][1]:
            spent += knives[bought][1]
            bought += 1
        r.update(earned=earned, knives=bought, chests=chests, offers_seen=seen, offers_taken=taken, missions=claimed)
    return rows


def milestones(rows, knives):
    """For each coin knife: the first level the wallet holds its price, and the level it is bought."""
    out = []
    spent = 0
    for name, price in knives:
        afford = next((r["level"] for r in rows if r["earned"] >= price), None)
        buy = next((r["level"] for r in rows if r["earned"] >= spent + price), None)
        spent += price
        out.append((name, price, afford, buy))
    return out


def write_csv(path, rows):
    with open(path, "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["level", "template", "result", "coins", "earned", "knives", "chests", "offers_seen",
                    "offers_taken", "missions_claimed"])
        for r in rows:
            w.writerow([r["level"], r["template"], r["result"], r["coins"], r["earned"], r["knives"], r["chests"],
                        r["offers_seen"], r["offers_taken"], r["missions"]])


def plot(out, results, knives):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    fig, ax = plt.subplots(figsize=(9, 5))
    for name, rows in results.items():
        ax.plot([r["level"] for r in rows], [r["earned"] for r in rows], label=name)
    total = 0
    for _, price in knives:
        total += price
    ax.axhline(total, color="grey", linestyle=":", label=f"every coin knife ({total})")
    ax.set_xlabel("levels played")
    ax.set_ylabel("coins earned")
    ax.set_title("Coins over levels")
    ax.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(out, "coins.png"), dpi=90)
    plt.close(fig)

    fig, ax = plt.subplots(figsize=(9, 5))
    for name, rows in results.items():
        m = milestones(rows, knives)
        ax.plot([p for _, p, _, _ in m], [b if b else float("nan") for _, _, _, b in m], marker="o", label=f"{name} bought")
    off = milestones(results["offline"], knives) if "offline" in results else []
    if off:
        ax.plot([p for _, p, _, _ in off], [a if a else float("nan") for _, _, a, _ in off], "k--", marker="x",
                label="offline affordable alone")
    ax.set_xlabel("knife price (coins)")
    ax.set_ylabel("level")
    ax.set_title("The level at which each coin knife is affordable and bought")
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "knives.png"), dpi=90)
    plt.close(fig)

    fig, axes = plt.subplots(1, 2, figsize=(11, 4.5))
    names = list(results)
    for ax, key, title in ((axes[0], "chests", "Chests won per 100 levels"),
                           (axes[1], "offers_seen", "Offers seen (taken, hatched) per 100 levels")):
        for i, name in enumerate(names):
            rows = results[name]
            n = len(rows) or 1
            ax.bar(i, rows[-1][key] * 100 / n if rows else 0, color=f"C{i}")
            if key == "offers_seen" and rows:
                ax.bar(i, rows[-1]["offers_taken"] * 100 / n, color="none", edgecolor="k", hatch="//")
        ax.set_xticks(range(len(names)))
        ax.set_xticklabels(names, rotation=30, ha="right", fontsize=8)
        ax.set_title(title)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "chests-offers.png"), dpi=90)
    plt.close(fig)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--levels", type=int, default=500)
    p.add_argument("--twang", default=os.path.join(REPO, "build", "release", "twang"))
    p.add_argument("--assets", default=os.path.join(REPO, "assets"), help="the content to play (default: assets/)")
    p.add_argument("--out", default=os.path.join(REPO, "docs", "game", "economy"))
    p.add_argument("--jobs", type=int, default=len(VARIANTS))
    p.add_argument("--variants", default=",".join(VARIANTS))
    a = p.parse_args()
    names = [n for n in a.variants.split(",") if n]
    unknown = [n for n in names if n not in VARIANTS]
    if unknown:
        p.error(f"unknown variant(s) {', '.join(unknown)}; known: {', '.join(VARIANTS)}")
    os.makedirs(a.out, exist_ok=True)
    knives = coin_knives(a.assets)
    with ThreadPoolExecutor(max_workers=a.jobs) as pool:
        runs = dict(zip(names, pool.map(lambda n: play(a.twang, a.assets, n, a.levels), names)))
    results = {n: annotate(rows, knives) for n, (rows, _) in runs.items()}
    stops = {n: stop for n, (_, stop) in runs.items()}
    summary = []
    for n, rows in results.items():
        write_csv(os.path.join(a.out, f"{n}.csv"), rows)
        last = rows[-1] if rows else {"earned": 0, "chests": 0, "offers_seen": 0, "offers_taken": 0, "missions": 0}
        summary.append({"variant": n, "means": VARIANTS[n][1], "levels": len(rows), "stopped": stops[n],
                        "earned": last["earned"],
                        "per_level": round(last["earned"] / max(1, len(rows)), 1), "chests": last["chests"],
                        "offers_seen": last["offers_seen"], "offers_taken": last["offers_taken"],
                        "missions_claimed": last["missions"],
                        "knives": [{"knife": k, "price": pr, "affordable": af, "bought": b}
                                   for k, pr, af, b in milestones(rows, knives)]})
    with open(os.path.join(a.out, "summary.json"), "w", encoding="utf-8") as f:
        json.dump(summary, f, indent=1)
        f.write("\n")
    for s in summary:
        print(f"{s['variant']:16} {s['levels']} levels  {s['earned']} coins ({s['per_level']}/level)  "
              f"chests {s['chests']}  offers {s['offers_taken']}/{s['offers_seen']}  missions {s['missions_claimed']}  "
              "bought at " + " ".join(str(k['bought']) for k in s["knives"]) +
              (f"  STOPPED: {s['stopped']}" if s["stopped"] else ""))
    try:
        plot(a.out, results, knives)
    except ImportError:
        print("no matplotlib: apt-get install -y python3-matplotlib, then run again for the plots")
    return 0 if all(stop is None for stop in stops.values()) else 1


if __name__ == "__main__":
    sys.exit(main())
