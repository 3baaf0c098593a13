#!/usr/bin/env python3
"""Writes the knife shop's screens, placed on the play scene's canvas by assets/scenes/Gameplay.json:

  assets/UI/ShopScreen.json     the paged knife grid (one slot per knife, nine a page, as many pages
                                as the catalogue fills, 1417 units apart), page dots and arrows, the coin
                                counter, the more-coins control and the close control
  assets/UI/WeaponScreen.json   the weapon choice: three knife slots and a close control
  assets/UI/SPKnifeScreen1.json try the special knife for one level
  assets/UI/SPKnifeScreen2.json keep the special knife

A knife slot's children are, in order: 0 selection marker, 1 price tag (child 0 the price text),
2 icon, 3 lock panel (child 0 the unlock text), 4 video badge, 5 gift panel (shop only). The shop
wires each slot's button to its knife; the controls that call the managers are bound by the scene
(its "set" list), since a template's own bindings reach only inside it.

The pictures are Icons/Knives/KnifeNN.png, drawn by tools/knife_icons from each knife's model.
Run from anywhere; `--out DIR` writes elsewhere.
"""
from generator_common import parse_command_line, write_json
from gen_cutter import KNIVES

INK, GREEN, CORAL, SUN, ORANGE, SKY, WHITE = "#2B2D42", "#3DDC97", "#FF6B5A", "#FFD23F", "#FF8A3D", "#4CC9F0", "#FFFFFF"
PURPLE = "#9B5DE5"
SPECIAL = 24

PAGE_WIDTH = 1417
PER_PAGE = 9
# As many pages as the catalogue fills: a page of nothing but "?" cards promises knives that
# are not there.
PAGES = -(-len(KNIVES) // PER_PAGE)
VIEW_W, VIEW_H = 1080, 1250
SLOT_W, SLOT_H, GAP = 300, 390, 30


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax or amin),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


FULL = dict(amin=(0, 0), amax=(1, 1))


def image(color, sprite="@RoundedRect", radius=None, shadow=None, raycast=False, **kw):
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = sprite
    if radius is not None:
        c["cornerRadius"] = radius
    if shadow:
        c["shadowColor"] = shadow
    if not raycast:
        c["raycastTarget"] = False
    c.update(kw)
    return c


def text(value, size, color=WHITE, outline=None, align="MiddleCenter", localized=False, **kw):
    """A localized label holds a phrase key (assets/locale) and shows it in the player's language."""
    c = {"type": "Text", "text": value}
    if localized:
        c["localized"] = True
    c.update({"fontSize": size, "fontStyle": "Bold", "alignment": align, "color": color, "raycastTarget": False})
    if outline:
        c["outlineWidth"] = outline
        c["outlineColor"] = INK
    c.update(kw)
    return c


# The message toasts' own canvas: above every screen of the play scene (order 0) and the
# scene's labels, below the scene change's fade (50).
TOAST_CANVAS = {"type": "Canvas", "overrideSorting": True, "sortingOrder": 40}


def ui(name, components, children=None, active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    n["components"] = components
    if children:
        n["children"] = children
    return n


def fit(size, least=None):
    """Translated and run-time labels shrink to fit their box rather than run out of it or split a word."""
    return {"resizeTextForBestFit": True, "resizeTextMinSize": least or max(20, round(size * 0.4)),
            "resizeTextMaxSize": size}


def label(value, size, outline=5, color=WHITE, localized=True):
    return ui("Label", [rect(**FULL), text(value, size, color, outline, localized=localized, shadowColor="#2B2D4266",
                                           shadowOffset=[0, -6], **fit(size))])


def button(name, r, color, caption=None, size=70, radius=80, interactable=None, children=None, active=None,
           sign=False):
    """`caption` is a phrase key, or with `sign` a sign that reads the same in every language."""
    b = {"type": "Button"}
    if interactable is not None:
        b["interactable"] = interactable
    kids = ([label(caption, size, localized=not sign)] if caption is not None else []) + (children or [])
    return ui(name, [r, image(color, radius=radius, shadow="#00000060", raycast=True), b], kids, active)


def inset_caption(b, x=-60, y=-22):
    """Keeps a decline control's caption clear of the pill's ends and edges: a long translation
    takes two lines, and best fit would run them into the rim."""
    b["children"][0]["components"][0] = rect(**FULL, size=(x, y))
    return b


def coin(name, pos, d=64, amin=(0, 0.5)):
    return ui(name, [rect(amin, pos=pos, size=(d, d)), image("#F4A300", "@Circle")],
              [ui("Face", [rect(pos=(0, 2), size=(d * 0.8, d * 0.8)), image(SUN, "@Circle")])])


def padlock(pos, s=1.0):
    return ui("Padlock", [rect(pos=pos, size=(110 * s, 120 * s))], [
        ui("Shackle", [rect(pos=(0, 30 * s), size=(76 * s, 76 * s)), image("#D9DEE6", "@Circle")],
           [ui("Hole", [rect(size=(44 * s, 44 * s)), image("#3C3F5A", "@Circle")])]),
        ui("Body", [rect(pos=(0, -22 * s), size=(110 * s, 80 * s)), image(SUN, radius=16 * s, shadow="#00000040")],
           [ui("Keyhole", [rect(pos=(0, 2 * s), size=(22 * s, 22 * s)), image(INK, "@Circle")])])])


def gift_box(pos):
    return ui("Box", [rect(pos=pos, size=(150, 140))], [
        ui("Base", [rect(pos=(0, -18), size=(130, 96)), image(CORAL, radius=12, shadow="#00000040")]),
        ui("Lid", [rect(pos=(0, 38), size=(150, 36)), image("#FF8F80", radius=10)]),
        ui("RibbonV", [rect(pos=(0, 0), size=(26, 132)), image(SUN, radius=4)]),
        ui("BowLeft", [rect(pos=(-26, 66), size=(46, 34)), image(SUN, "@Circle")]),
        ui("BowRight", [rect(pos=(26, 66), size=(46, 34)), image(SUN, "@Circle")])])


def price_tag(price, width=230):
    """Child 0 is the price text; the coin sits left of it."""
    return ui("PriceTag", [rect((0.5, 0), pos=(0, 22), size=(width, 72), pivot=(0.5, 0)),
                           image(INK, radius=36, shadow="#00000040")], [
        ui("Price", [rect(FULL["amin"], FULL["amax"], pos=(26, 0), size=(-70, 0)),
                     text(str(price), 44, WHITE, align="MiddleCenter", **fit(44))]),
        coin("Coin", (40, 0), 50)])


def lock_panel(unlock_text):
    """The shop writes the unlock text, translated, when it shows the lock ("Level 7", "Week 2")."""
    return ui("Lock", [rect(**FULL), image("#2B2D42B8", radius=40)], [
        ui("Text", [rect((0.5, 0), pos=(0, 30), size=(280, 70), pivot=(0.5, 0)),
                    text(unlock_text, 46, WHITE, 4, **fit(46))]),
        padlock((0, 40))], active=False)


def video_badge():
    return ui("Video", [rect((0.5, 0), pos=(0, 22), size=(230, 72), pivot=(0.5, 0)),
                        image(ORANGE, radius=36, shadow="#00000040")], [
        # A play mark says "watch" in every language.
        ui("Play", [rect(pos=(0, 0), size=(58, 58)), image(WHITE, "@Circle")],
           [ui("Arrow", [rect(pos=(3, 0), size=(40, 40)), text("\u25b6", 34, ORANGE)])])],
              active=False)


def marker():
    return ui("Selected", [rect(**FULL), image("#3DDC9759", radius=40)], [
        ui("Check", [rect((1, 1), pos=(-10, -10), size=(74, 74), pivot=(1, 1)), image(WHITE, "@Circle")],
           [ui("Mark", [rect(**FULL), text("\u2714", 46, GREEN)])])], active=False)


def knife_slot(i, k, x, y, shop=True):
    currency, coins = k[3], k[4]
    card_color = {"Coin": WHITE, "RewardedVideo": "#FFF4E6", "Gift": "#F3EAFF"}[currency]
    kids = [
        marker(),
        price_tag(coins),
        ui("Icon", [rect(pos=(0, 40), size=(250, 250)),
                    image(WHITE, f"Icons/Knives/Knife{i:02d}", preserveAspect=True)]),
        lock_panel("Level"),
        video_badge(),
    ]
    if shop:
        # A surprise: the panel covers the whole card, knife and price alike.
        kids.append(ui("Gift", [rect(**FULL), image(PURPLE, radius=40)], [gift_box((0, 0))], active=False))
    # The slot is the card; its parts draw over it in child order.
    return ui(f"Slot{i:02d}", [rect((0, 0.5), pos=(x, y), size=(SLOT_W, SLOT_H)),
                               image(card_color, radius=40, shadow="#00000050", raycast=True),
                               {"type": "Button", "transition": "None"}], kids)


def slot_position(i):
    page, j = divmod(i, PER_PAGE)
    col, row = j % 3, j // 3
    left = (VIEW_W - (3 * SLOT_W + 2 * GAP)) / 2
    x = page * PAGE_WIDTH + left + SLOT_W / 2 + col * (SLOT_W + GAP)
    y = (SLOT_H + GAP) * (1 - row)
    return x, y


def soon_card(n, x, y):
    return ui(f"Soon{n:02d}", [rect((0, 0.5), pos=(x, y), size=(SLOT_W, SLOT_H)),
                               image("#FFFFFF26", radius=40)], [
        ui("Mark", [rect(pos=(0, 20), size=(200, 200)), text("?", 150, "#FFFFFF80", 0)])])


def shop_screen():
    slots = []
    for i, k in enumerate(KNIVES):
        x, y = slot_position(i)
        slots.append(knife_slot(i, k, x, y))
    # The places left on the last page show the knives still to come.
    for n, i in enumerate(range(len(KNIVES), PAGES * PER_PAGE)):
        x, y = slot_position(i)
        slots.append(soon_card(n, x, y))
    content_w = (PAGES - 1) * PAGE_WIDTH + VIEW_W
    panel = ui("Panel", [rect((0, 0.5), pos=(0, 0), size=(content_w, VIEW_H), pivot=(0, 0.5))], slots)
    view = ui("View", [rect((0.5, 0.5), pos=(0, 20), size=(VIEW_W, VIEW_H)),
                       image("#FFFFFF00", sprite=None, raycast=True),
                       {"type": "RectMask"},
                       {"type": "ScrollRect", "content": "ShopScreen/View/Panel", "vertical": False,
                        "movementType": "Clamped", "inertia": False}], [panel])
    dots = []
    spacing = 56
    for p in range(PAGES):
        dots.append(ui(f"Dot{p + 1}", [rect(pos=((p - (PAGES - 1) / 2) * spacing, 0), size=(26, 26)),
                                       image("#FFFFFF66", "@Circle")]))
    dots.append(ui("Select", [rect(pos=(-(PAGES - 1) / 2 * spacing, 0), size=(38, 38)), image(SUN, "@Circle")]))
    # Between the grid's last row (365 above the bottom at 9:16) and the more-coins control (up to
    # 280); the arrows stand out at the screen's sides, clear of the control's width, so neither
    # touches a card or the control at any height of screen.
    pager = ui("Pages", [rect((0.5, 0), pos=(0, 312), size=(1040, 96))], [
        ui("Dots", [rect(size=(PAGES * spacing, 40))], dots),
        button("Left", rect((0, 0.5), pos=(48, 0), size=(96, 96)), SKY, "\u25c0", 50, radius=48, sign=True),
        button("Right", rect((1, 0.5), pos=(-48, 0), size=(96, 96)), SKY, "\u25b6", 50, radius=48, sign=True)])
    popup = ui("Reward", [rect(pos=(0, 150), size=(320, 120)), image(SUN, radius=60, shadow="#00000050"),
                          {"type": "Animator", "controller": {
                              "defaultState": "Pop", "states": [{"name": "Pop", "length": 1.0, "tracks": [
                                  {"property": "localScale", "ease": "OutBack",
                                   "keys": [[0, [0.3, 0.3, 1]], [0.35, [1.1, 1.1, 1]], [1.0, [1, 1, 1]]]}]}]}}],
               [ui("Amount", [rect(**FULL), text("+250", 70, WHITE, 6)])], active=False)
    more = button("MoreCoins", rect((0.5, 0), pos=(0, 110), size=(560, 170), pivot=(0.5, 0)), ORANGE,
                  interactable=False, radius=85, children=[
                      popup,
                      ui("Play", [rect((0, 0.5), pos=(90, 0), size=(100, 100)), image(WHITE, "@Circle")],
                         [ui("Arrow", [rect(pos=(5, 0), size=(70, 70)), text("\u25b6", 60, ORANGE)])]),
                      ui("Amount", [rect(FULL["amin"], FULL["amax"], pos=(20, 0), size=(-240, 0)),
                                    text("+250", 76, WHITE, 6)]),
                      coin("Coin", (-70, 0), 80, amin=(1, 0.5))])
    header = ui("Header", [rect((0, 1), (1, 1), pos=(0, 0), size=(0, 260), pivot=(0.5, 1)),
                           image("#24263A", sprite=None)], [
        ui("Title", [rect((0, 0), pos=(200, 40), size=(500, 120), pivot=(0, 0)),
                     text("KNIVES", 84, WHITE, 7, align="MiddleLeft", localized=True, shadowColor="#00000066",
                          shadowOffset=[0, -6], **fit(84))]),
        button("Close", rect((0, 0), pos=(40, 40), size=(120, 120), pivot=(0, 0)), CORAL, "\u2715", 64, radius=60,
               sign=True),
        ui("Coins", [rect((1, 0), pos=(-40, 45), size=(300, 110), pivot=(1, 0)),
                     image("#2B2D42A6", radius=55, shadow="#00000040")], [
            coin("Ring", (55, 0), 94),
            ui("Count", [rect(FULL["amin"], FULL["amax"], pos=(45, 0), size=(-130, 0)),
                         text("0", 60, WHITE, 4, align="MiddleRight", **fit(60, 24))])])])
    # A toast sorts over every screen of the play scene, whichever opened after the shop.
    message = ui("Message", [rect(pos=(0, -300), size=(900, 150)), image("#2B2D42E6", radius=75), TOAST_CANVAS],
                 [ui("Text", [rect(**FULL), text("", 56, WHITE)])], active=False)
    root = ui("ShopScreen", [rect(**FULL), image("#3A3D5C", sprite=None, raycast=True)],
              [header, view, pager, more, message], active=False)
    root["comment"] = "The knife shop. Generated by tools/content/gen_shop.py."
    return root


VEIL = "#2B2D428C"


def opening(veil, parts):
    """A screen's way in: its veil darkens from clear while its parts grow into place, in real time
    (the screens that stop game time open too). The animator then rests in a state with no
    tracks, so a screen at rest costs nothing to keep."""
    tracks = [{"property": "colour", "component": "Image", "ease": "OutQuad", "keys": [[0, veil[:7] + "00"], [0.2, veil]]}]
    # A small growth without overshoot: the controls stay under the finger that presses them as
    # the screen opens (a press lands where the control was a frame before). Held at full size
    # for a moment before the animator moves on: the pose it rests in is the last one applied.
    tracks += [{"path": p, "property": "localScale", "ease": "OutCubic",
                "keys": [[0, [0.94, 0.94, 1]], [0.3, [1, 1, 1]], [0.4, [1, 1, 1]]]} for p in parts]
    return {"type": "Animator", "unscaledTime": True, "controller": {
        "defaultState": "Opening",
        "states": [{"name": "Opening", "length": 0.4, "tracks": tracks}, {"name": "Open", "tracks": []}],
        "transitions": [{"from": "Opening", "to": "Open", "exitTime": 1}]}}


def offer_card(name, title, color, height, children):
    card = ui("Card", [rect(pos=(0, 40), size=(900, height)), image(WHITE, radius=72, shadow="#00000070")], [
        ui("Header", [rect((0, 1), (1, 1), pos=(0, -20), size=(-60, 200), pivot=(0.5, 1)),
                      image(color, radius=100, shadow="#00000030")],
           [ui("Title", [rect(FULL["amin"], FULL["amax"], size=(-60, 0)),
                         text(title, 84, WHITE, 7, localized=True, shadowColor="#2B2D4266", shadowOffset=[0, -6],
                              **fit(84))])])]
          + children)
    return ui(name, [rect(**FULL), image(VEIL, sprite=None, raycast=True), opening(VEIL, ["Card"])], [card],
              active=False)


def weapon_screen():
    slots = []
    for s in range(3):
        x = (s - 1) * 270
        slots.append(ui(f"Weapon{s}", [rect(pos=(x, 20), size=(250, 330)),
                                       image("#F4F6FB", radius=40, shadow="#00000040", raycast=True),
                                       {"type": "Button", "transition": "None"}], [
            marker(),
            price_tag(0, 224),
            ui("Icon", [rect(pos=(0, 40), size=(210, 210)), image(WHITE, "Icons/Knives/Knife00", preserveAspect=True)]),
            lock_panel("Level"),
            video_badge()]))
    close = inset_caption(button("Close", rect((0.5, 0), pos=(0, 60), size=(520, 150), pivot=(0.5, 0)), "#8D99AE",
                                 "NO THANKS", 64))
    root = offer_card("WeaponScreen", "PICK A KNIFE", SKY, 900, slots + [close])
    root["comment"] = "The weapon choice. Generated by tools/content/gen_shop.py."
    return root


def not_ready(caption="LOADING"):
    """The not-ready veil over a video control (its last child): shown while no video is ready."""
    return ui("NotReady", [rect(**FULL), image("#2B2D42FF", radius=80)],
              [ui("Label", [rect(**FULL, size=(-60, 0)), text(caption, 44, WHITE, localized=True, **fit(44))])],
              active=False)


def special_screen(name, title, body, accept, decline, color, video=False):
    """With `video` the accept control plays a rewarded video: it carries the not-ready veil and
    its decline control comes a moment after the screen."""
    icon = ui("Icon", [rect(pos=(0, 150), size=(380, 380)), image(WHITE, f"Icons/Knives/Knife{SPECIAL:02d}",
                                                                  preserveAspect=True)])
    glow = ui("Glow", [rect(pos=(0, 150), size=(430, 430)), image("#FFD23F55", "@Circle")])
    words = ui("Body", [rect(pos=(0, -110), size=(780, 120)), text(body, 56, INK, localized=True, **fit(56))])
    yes = button(accept[0], rect((0.5, 0), pos=(0, 250), size=(600, 170), pivot=(0.5, 0)), GREEN, accept[1], 72,
                 children=[not_ready()] if video else None)
    no = inset_caption(button(decline[0], rect((0.5, 0), pos=(0, 70), size=(460, 130), pivot=(0.5, 0)), "#8D99AE",
                              decline[1], 56, active=False if video else None))
    root = offer_card(name, title, color, 1200, [glow, icon, words, yes, no])
    root["comment"] = "A special-knife screen. Generated by tools/content/gen_shop.py."
    return root


def main():
    write_json("UI/ShopScreen.json", shop_screen())
    write_json("UI/WeaponScreen.json", weapon_screen())
    write_json("UI/SPKnifeScreen1.json", special_screen("SPKnifeScreen1", "SPECIAL KNIFE", "TRY IT FOR ONE LEVEL!",
                                                        ("Accept", "TRY IT"), ("NoThanks", "NO THANKS"), PURPLE))
    # The keep control's video badge is the ad button of this offer.
    write_json("UI/SPKnifeScreen2.json", special_screen("SPKnifeScreen2", "KEEP IT?", "WATCH A VIDEO TO KEEP IT",
                                                        ("Watch", "KEEP IT"), ("NoThanks", "NO THANKS"),
                                                        PURPLE, video=True))
    print(f"shop screens for {len(KNIVES)} knives")


if __name__ == "__main__":
    parse_command_line(__doc__)
    main()
