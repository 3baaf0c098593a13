#!/usr/bin/env python3
"""Writes the rewarded offers' screens and controls, placed by assets/scenes/Gameplay.json:

  assets/UI/KnifeMeter.json       the end screen's knife meter: the knife's picture (dim behind,
                                  filled in front), the percentage, the knife's description with
                                  its power label at child 0, the unlock line
  assets/UI/KnifeOffer.json       the meter's knife offer: video control, decline control
  assets/UI/TripleCoinOffer.json  the triple-coin offer: its line, video control, decline control
  assets/UI/ChestBonus.json       the chest bonus in both variants: the playable one (child 0 the
                                  pinata's coins at child 2, child 1 the dial with the needle and
                                  the live coins at child 3, child 2 the claim control), the
                                  standard video control and the decline control both share
  assets/UI/MysteryOffer2.json    the mystery offer with the animated video control
  assets/UI/RescueLevel.json      the rescue offer: child 0 the card, its icon at child 3 ->
                                  child 0, its description at child 4

Every video control's last child is its not-ready veil. Decline controls start hidden: the
offer shows them a moment after its video control. The controls that call the managers are
bound by the scene (its "set" list), since a template's own bindings reach only inside it.

Run from anywhere; `--out DIR` writes elsewhere.
"""
import math

from cutting_common import parse_command_line, write_json
from gen_cutter import KNIVES
from gen_shop import (CORAL, FULL, GREEN, INK, ORANGE, PURPLE, SKY, SUN, WHITE, button, coin, fit, image, not_ready,
                      rect, text, ui)

GREY = "#8D99AE"
PINK = "#F764FF"
# The needle swings over the dial's full scale (36 degrees to either side): from x2 at the ends
# to x5 upright, so a claim never pays less than twice the pinata's coins.
SCALE = 36
STEP = 12
TOP_MULTIPLIER = 5

FIRST_VIDEO_KNIFE = next(i for i, k in enumerate(KNIVES) if k[3] == "RewardedVideo")


def watch(name, r, caption, color=GREEN, size=68, children=None, active=None):
    """A video control: its caption, then the not-ready veil as its last child."""
    return button(name, r, color, caption, size, children=(children or []) + [not_ready()], active=active)


def decline(r):
    """The decline control. Its caption keeps clear of the pill's ends and edges: a long
    translation takes two lines, and best fit would run them into the rim."""
    b = button("NoThanks", r, GREY, "NO THANKS", 52, active=False)
    b["children"][0]["components"][0] = rect(**FULL, size=(-60, -22))
    return b


def animator(states, default, enabled=True, transitions=None):
    c = {"type": "Animator", "controller": {"defaultState": default, "states": states}}
    if transitions:
        c["controller"]["transitions"] = transitions
    if not enabled:
        c["enabled"] = False
    return c


def pulse(period=0.9, grow=1.06):
    return animator([{"name": "Pulse", "loop": True, "tracks": [
        {"property": "localScale", "ease": "InOutSine",
         "keys": [[0, [1, 1, 1]], [period / 2, [grow, grow, 1]], [period, [1, 1, 1]]]}]}], "Pulse")


def pop(length=0.6, peak=1.2, enabled=False):
    return animator([{"name": "Pop", "length": length, "tracks": [
        {"property": "localScale", "ease": "OutBack",
         "keys": [[0, [1, 1, 1]], [length * 0.4, [peak, peak, 1]], [length, [1, 1, 1]]]}]}], "Pop", enabled)


def knife_meter():
    icon = f"Icons/Knives/Knife{FIRST_VIDEO_KNIFE:02d}"
    picture = ui("Picture", [rect((0, 0.5), pos=(190, 60), size=(270, 270)), pop()], [
        ui("Glow", [rect(size=(270, 270)), image("#F764FF30", "@Circle")]),
        ui("Unfilled", [rect(size=(236, 236)), image("#2B2D4270", icon, preserveAspect=True)]),
        ui("Fill", [rect(size=(236, 236)),
                    image(WHITE, icon, preserveAspect=True, fillMethod="Vertical", fillOrigin="Bottom",
                          fillAmount=0)])])
    caption = ui("Caption", [rect((1, 0.5), pos=(-230, 150), size=(400, 70)),
                             text("NEXT KNIFE", 46, GREY, localized=True, **fit(46))])
    percent = ui("Percentage", [rect((1, 0.5), pos=(-230, 50), size=(400, 150)),
                                text("0%", 120, PINK, 7, **fit(120))])
    description = ui("Description", [rect((1, 0.5), pos=(-230, 60), size=(420, 150)),
                                     text("", 44, INK, **fit(44, 18))],
                     [ui("Power", [rect((0.5, 0), pos=(0, -35), size=(420, 60)),
                                   text("", 40, ORANGE, **fit(40))])], active=False)
    unlocked = ui("Unlocked", [rect((0.5, 0), pos=(0, 70), size=(800, 120)),
                               text("", 52, PINK, 5, **fit(52, 22))])
    root = ui("Meter", [rect((0.5, 1), pos=(0, -940), size=(800, 440))],
              [picture, caption, percent, description, unlocked])
    root["comment"] = "The end screen's knife meter. Generated by tools/content/gen_offers.py."
    return root


def offer_controls(name, caption, line=None):
    """Video control above, decline control below, at the foot of the end screen's card."""
    kids = []
    if line:
        kids.append(line)
    kids.append(watch("Watch", rect((0.5, 0), pos=(0, 175), size=(640, 165), pivot=(0.5, 0)), caption, active=False))
    kids.append(decline(rect((0.5, 0), pos=(0, 45), size=(460, 110), pivot=(0.5, 0))))
    return ui(name, [rect(**FULL)], kids)


def knife_offer():
    root = offer_controls("KnifeOffer", "GET IT")
    root["comment"] = "The knife meter's offer. Generated by tools/content/gen_offers.py."
    return root


def triple_coin_offer():
    line = ui("RewardLine", [rect((0.5, 0), pos=(0, 390), size=(780, 110)),
                             text("TRIPLE YOUR REWARD", 56, ORANGE, 5, localized=True, **fit(56, 22))], active=False)
    root = offer_controls("TripleCoinOffer", "3X COINS", line)
    root["comment"] = "The triple-coin offer. Generated by tools/content/gen_offers.py."
    return root


def times():
    """A multiplication sign, drawn: it reads the same in every language."""
    strokes = [ui(f"Stroke{i}", [rect(size=(50, 12)), image(GREY, radius=6)]) for i in (1, 2)]
    strokes[0]["rotation"], strokes[1]["rotation"] = [0, 0, 45], [0, 0, -45]
    return ui("Times", [rect(pos=(80, 0), size=(50, 50))], strokes)


def dial():
    """The needle's scale: an arc over the full swing with the multiplier at every step."""
    radius = 240
    kids = [ui("Arc", [rect((0.5, 0), pos=(0, 0), size=(2 * radius, 2 * radius)),
                       image("#FFD23F60", "@Circle", fillMethod="Radial360", fillOrigin="Top",
                             fillAmount=2 * SCALE / 360)])]
    # The arc's sweep starts upright: turned back by half the scale it spans the swing.
    kids[0]["rotation"] = [0, 0, SCALE]
    for step in range(-SCALE // STEP, SCALE // STEP + 1):
        angle = math.radians(step * STEP)
        x, y = radius * 1.12 * math.sin(angle), radius * 1.12 * math.cos(angle)
        m = TOP_MULTIPLIER - abs(step)
        kids.append(ui(f"Mark{step + SCALE // STEP}",
                       [rect((0.5, 0), pos=(round(x, 1), round(y, 1)), size=(110, 80)),
                        text(f"{m}", 48 if m < TOP_MULTIPLIER else 64, CORAL if m == TOP_MULTIPLIER else INK)]))
    return kids


def chest_bonus():
    base = ui("Base", [rect((0.5, 1), pos=(0, -45), size=(600, 80))], [
        coin("Coin", (0, 0), 64, amin=(0.5, 0.5)),
        times(),
        ui("Amount", [rect(pos=(-115, 0), size=(160, 80)), text("0", 60, INK, align="MiddleRight", **fit(60))])])
    needle = ui("Needle", [rect((0.5, 0), pos=(0, 40), size=(26, 240), pivot=(0.5, 0)),
                           image(INK, radius=13, shadow="#00000040"),
                           {"type": "CounterArrow", "maxCount": SCALE, "splits": 3, "maxMultiplier": TOP_MULTIPLIER,
                            "startCounter": True},
                           animator([{"name": "Swing", "loop": True, "tracks": [
                               {"property": "localRotation", "ease": "InOutSine",
                                "keys": [[0, [0, 0, -SCALE]], [0.9, [0, 0, SCALE]], [1.8, [0, 0, -SCALE]]]}]}],
                               "Swing")])
    hub = ui("Hub", [rect((0.5, 0), pos=(0, 40), size=(70, 70)), image(INK, "@Circle")])
    coins = ui("Coins", [rect((0.5, 0), pos=(250, 40), size=(220, 70)),
                         text("0", 60, SUN, 5, align="MiddleLeft", **fit(60))])
    press = ui("Press", [rect((0.5, 1), pos=(0, -470), size=(760, 360), pivot=(0.5, 0)), pop(0.5, 1.08)],
               [ui("Dial", [rect((0.5, 0), pos=(0, 40), size=(0, 0))], dial()), needle, hub, coins,
                coin("Coin", (110, 47), 56, amin=(0.5, 0))])
    claim = button("Watch", rect((0.5, 1), pos=(0, -590), size=(560, 150)), GREEN, "CLAIM", 64,
                   children=[not_ready()])
    claim["components"].append(pulse())
    playable = ui("Playable", [rect((0.5, 1), pos=(0, -560), size=(800, 680), pivot=(0.5, 1))],
                  [base, press, claim], active=False)
    # The standard variant stands alone in the middle of the card, pulsing.
    standard = watch("Watch", rect((0.5, 1), pos=(0, -860), size=(640, 210)), "3X COINS", size=84, active=False)
    standard["components"].append(pulse())
    no = decline(rect((0.5, 0), pos=(0, 60), size=(460, 110), pivot=(0.5, 0)))
    root = ui("ChestBonus", [rect(**FULL)], [playable, standard, no])
    root["comment"] = "The chest bonus, playable and standard. Generated by tools/content/gen_offers.py."
    return root


def offer_card(name, title, color, height, children, active=False):
    card = ui("Card", [rect(pos=(0, 40), size=(880, height)),
                       image(WHITE, radius=72, shadow="#00000070")],
              [ui("Header", [rect((0, 1), (1, 1), pos=(0, -20), size=(-60, 210), pivot=(0.5, 1)),
                             image(color, radius=105, shadow="#00000030")],
                  [ui("Title", [rect(**FULL, size=(-140, 0)),
                                text(title, 100, WHITE, 7, localized=True, shadowColor="#2B2D4266",
                                     shadowOffset=[0, -6], **fit(100))])])] + children)
    return ui(name, [rect(**FULL), image("#2B2D428C", None)], [card], active=active)


def mystery_offer2():
    body = ui("Body", [rect(pos=(0, 120), size=(760, 260)),
                       text("A SECRET LEVEL\nIS WAITING FOR YOU", 64, INK, localized=True, **fit(64))])
    play = watch("Watch", rect((0.5, 0), pos=(0, 280), size=(600, 170), pivot=(0.5, 0)), "PLAY", ORANGE, 80)
    play["components"].append(pulse(0.7, 1.1))
    no = decline(rect((0.5, 0), pos=(0, 90), size=(460, 130), pivot=(0.5, 0)))
    root = offer_card("mysteryLevelScreen2", "MYSTERY LEVEL", PURPLE, 1000, [body, play, no])
    root["comment"] = "The mystery offer with the animated video control. Generated by tools/content/gen_offers.py."
    return root


def rescue_level():
    # Children 1 to 4 of the card are fixed by the code that fills the panel: 3 holds the icon,
    # 4 the description.
    body = ui("Body", [rect(pos=(0, 330), size=(760, 90)),
                       text("SOMEONE NEEDS YOUR HELP!", 52, GREY, localized=True, **fit(52))])
    glow = ui("Glow", [rect(pos=(0, 110), size=(360, 360)), image("#4CC9F055", "@Circle")])
    icon = ui("IconFrame", [rect(pos=(0, 110), size=(320, 320))],
              [ui("Icon", [rect(**FULL), image(WHITE, "@Circle", preserveAspect=True)])])
    description = ui("Description", [rect(pos=(0, -120), size=(760, 110)), text("", 58, INK, 0, **fit(58))])
    play = watch("Watch", rect((0.5, 0), pos=(0, 230), size=(600, 170), pivot=(0.5, 0)), "PLAY", ORANGE, 80)
    no = decline(rect((0.5, 0), pos=(0, 80), size=(460, 130), pivot=(0.5, 0)))
    root = offer_card("RescueLevel", "RESCUE", SKY, 1200, [body, glow, icon, description, play, no])
    root["comment"] = "The rescue offer. Generated by tools/content/gen_offers.py."
    return root


def main():
    write_json("UI/KnifeMeter.json", knife_meter())
    write_json("UI/KnifeOffer.json", knife_offer())
    write_json("UI/TripleCoinOffer.json", triple_coin_offer())
    write_json("UI/ChestBonus.json", chest_bonus())
    write_json("UI/MysteryOffer2.json", mystery_offer2())
    write_json("UI/RescueLevel.json", rescue_level())
    print("offer screens")


if __name__ == "__main__":
    parse_command_line(__doc__)
    main()
