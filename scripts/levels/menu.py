#!/usr/bin/env python3
"""The main menu scene (build index 0): writes assets/scenes/0_mainscene.json and the
menu music template assets/prefabs/menu_music.json.

What the scene holds:

  Menu Stage        the main stage (`levelgameobject`): podium, floor, party backdrop,
                    pillows and the rotating shine behind the figure
  Shop Stage        the shop stage (`menugameobject`): a long shelf under the skin row
  Player Figure     the menu figure (`pl_menu`) in the selected skin; it tumbles after Play
  Skin Row          the shop's 15 figures (`pl_list`, `chargroup`), 4 units apart along x;
                    `Row Target` is where the row glides to (skin n under view: x = -4 n)
  Cameras           `Menu Camera` for the menu, `Select Camera` for the shop and the lobby
  Canvas            top bar (gold, sound, privacy, reset), menu buttons, shop, lobby,
                    level panel, reward panel, loading panel, rating prompt
  Reklam, ReklamYeni the two ad wrappers (they read assets/config/ads.json)
  sahnedontdestroy  the inactive tournament keeper
  Menu              `menucontrol`, last, so it reads the scroll list after the list's own step

Tuning values (the menu's designer sets these here):

  prices        tier 1 (skins 1-3) 150, tier 2 (4-6) 300, tier 3 (7-9) 500, tier 4 (10-12) 800,
                tier 5 (13-14) 1200: a skin of tier 1 after two or three rounds, the last ones
                after a long streak
  lobby         30 ticks (0/29 .. 29/29), 0.05 to 0.25 s apart: about 4.5 s of "finding players"
  row           `listlerp` 8 (the row settles in about half a second), carousel 1.45 -> 1.85
  sahneints     the first round is drawn among the finished race levels (marked
                "ready" in assets/build_settings.json, as the results scene's lists)

Run: python3 scripts/levels/menu.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import results  # noqa: E402
import skins  # noqa: E402

SKIN_NAMES = ["Sunflower", "Candy", "Polka", "Meadow", "Grape", "Tangerine", "Bubblegum", "Lagoon",
              "Picnic", "Bumblebee", "Lime", "Cocoa", "Midnight", "Neon", "Steel"]
PRICES = dict(l1charprice=150, l2charprice=300, l3charprice=500, l4charprice=800, l5charprice=1200,
              l6charprice=1500, l7charprice=2000, l8charprice=2500)
SPACING = 4.0
FIGURE_SCALE = 2.0
ROW_RESET, ROW_UP = 1.45, 1.85
SOUNDS = "Sound Manager"

INK = "#1d2440"
WHITE = "#ffffff"


def ink_on(background):
    """Dark text on light cards, white on the rest."""
    r, g, b = (int(background[i:i + 2], 16) for i in (1, 3, 5))
    return INK if 0.299 * r + 0.587 * g + 0.114 * b > 170 else WHITE


# --- the figure (the runners' shape: body, visor, arms, feet, bag) ---

def figure(skin, name="mellomain"):
    body, glass, bag = skins.name("body", skin), skins.name("glass", skin), skins.name("bag", skin)
    kin = c.obj("MELLOKINS", children=[
        c.obj("BodyStroke.001", position=[0, 1.1, 0], scale=[1.3, 2.1, 1.2],
              components=[c.renderer("sphere", body, blobShadow=True, blobShadowRadius=0.9)]),
        c.obj("GlassesStroke.002", position=[0, 1.55, 0.45], scale=[0.95, 0.45, 0.4],
              components=[c.renderer("sphere", glass)]),
        c.obj("Arms.001", position=[0, 0.95, 0], rotation=[0, 0, 90], scale=[0.32, 0.86, 0.32],
              components=[c.renderer("capsule", body)]),
        c.obj("FootL", position=[-0.32, 0.1, 0.12], scale=[0.42, 0.26, 0.55],
              components=[c.renderer("sphere", "runner_feet")]),
        c.obj("FootR", position=[0.32, 0.1, 0.12], scale=[0.42, 0.26, 0.55],
              components=[c.renderer("sphere", "runner_feet")]),
        c.obj("Bag", position=[0, 1.2, -0.6], scale=[0.7, 0.78, 0.3], components=[c.renderer("box", bag)]),
    ])
    return c.obj(name, children=[kin])


def player_figure():
    # The figure's origin is its middle (the model hangs below it), so the tumble after Play
    # turns it about its own centre instead of swinging it round its feet.
    model = figure(0)
    model["position"] = [0, -1.1, 0]
    pivot = c.obj("Tumble", children=[model])
    return c.obj("Player Figure", position=[0, 1.1 * FIGURE_SCALE, 0], rotation=[0, 180, 0], scale=FIGURE_SCALE,
                 components=[c.comp("Animator"), c.comp("manucharmove", thistransform="Player Figure",
                                                        childtransform="Player Figure/Tumble")],
                 children=[pivot])


def skin_row():
    figures = []
    for i in range(15):
        f = figure(i)
        figures.append(c.obj("skin%02d" % i, position=[SPACING * i, 0, 0], rotation=[0, 180, 0],
                             scale=ROW_RESET, children=[f]))
    group = c.obj("chargroup", position=[0, 0, 0], children=figures)
    row = c.obj("Skin Row", active=False, components=[c.comp(
        "charlist", scalelerp=8.0, scaleupfloat=ROW_UP, scaleresetfloat=ROW_RESET,
        charslist=["Skin Row/chargroup/skin%02d" % i for i in range(15)], maxchar=14)], children=[group])
    return row


# --- stages ---

def box(name, pos, size, mat, rot=None, mesh="box", shadow=True):
    return c.obj(name, position=pos, rotation=rot, scale=size,
                 components=[c.renderer(mesh, mat, castShadow=shadow)])


def shine():
    # A sunburst of thin rays; the menu turns it about its own z axis (it faces the camera).
    rays = [box("ray%d" % i, [0, 0, 0], [1.6, 30, 0.05], "menu_shine_a" if i % 2 == 0 else "menu_shine_b",
                rot=[0, 0, i * 30], shadow=False) for i in range(6)]
    return c.obj("Shine", position=[0, 3.2, 12.5], children=rays)


def menu_stage():
    deco = []
    balloons = [(-7.5, 6.5, 7, "menu_balloon_a"), (-9.5, 4.0, 8, "menu_balloon_b"), (8.0, 6.8, 7, "menu_balloon_c"),
                (9.8, 4.2, 8, "menu_balloon_a"), (-5.5, 8.2, 9, "menu_balloon_c"), (6.0, 8.6, 9, "menu_balloon_b")]
    for i, (x, y, z, mat) in enumerate(balloons):
        deco.append(box("Balloon%d" % i, [x, y, z], [1.5, 1.8, 1.5], mat, mesh="sphere"))
        deco.append(box("String%d" % i, [x, y - 1.9, z], [0.04, 1.0, 0.04], "menu_string", mesh="cylinder",
                        shadow=False))
    pillows = c.obj("Pillows", components=[c.comp("Animator")], children=[
        box("Pillow0", [-3.6, 0.45, -0.6], [1.8, 0.9, 1.4], "menu_pillow_a", rot=[0, 20, 0], mesh="sphere"),
        box("Pillow1", [3.7, 0.45, -0.4], [1.8, 0.9, 1.4], "menu_pillow_b", rot=[0, -15, 0], mesh="sphere"),
        box("Pillow2", [-4.9, 0.35, 1.4], [1.3, 0.7, 1.1], "menu_pillow_b", mesh="sphere"),
        box("Pillow3", [5.1, 0.35, 1.6], [1.3, 0.7, 1.1], "menu_pillow_a", mesh="sphere"),
    ])
    return c.obj("Menu Stage", children=[
        box("Floor", [0, -0.6, 6], [70, 1, 40], "menu_floor"),
        box("Podium", [0, -0.15, 0], [4.6, 0.35, 4.6], "menu_podium", mesh="cylinder"),
        box("Podium Rim", [0, -0.32, 0], [5.4, 0.2, 5.4], "menu_podium_rim", mesh="cylinder"),
        box("Backdrop", [0, 6, 16], [70, 14, 1], "menu_backdrop"),
        box("Arch", [0, 0, 9], [11, 9, 1.2], "menu_arch", mesh="arch"),
        shine(), pillows] + deco)


def shop_stage():
    return c.obj("Shop Stage", active=False, children=[
        box("Shelf", [28, -0.25, 0], [70, 0.5, 4.5], "menu_shelf"),
        box("Shelf Edge", [28, -0.45, -2.4], [70, 0.4, 0.4], "menu_shelf_edge"),
        box("Shop Floor", [0, -0.9, 6], [140, 1, 40], "menu_shop_floor"),
        box("Shop Backdrop", [0, 6, 12], [140, 14, 1], "menu_shop_backdrop"),
        box("Spotlight", [0, 0.02, 0], [3.6, 0.04, 3.6], "menu_spot", mesh="cylinder", shadow=False),
    ])


def cameras():
    return [
        c.obj("Menu Camera", tag="MainCamera", position=[0, 3.4, -13], rotation=[6, 0, 0],
              components=[c.comp("Camera", fieldOfView=50, farClip=200)]),
        c.obj("Select Camera", active=False, position=[0, 2.2, -12.5], rotation=[5.5, 0, 0],
              components=[c.comp("Camera", fieldOfView=50, farClip=200, depth=1)]),
    ]


def confetti():
    # `canvasparticle`: the lobby's show behind the tumbling figure, confetti and a burst of colour.
    colours = ["menu_burst_a", "menu_burst_b", "menu_burst_c", "menu_burst_d"]
    rays = [box("burst%d" % i, [0, 0, 0], [2.2, 40, 0.05], colours[i % 4], rot=[0, 0, i * 22.5], shadow=False)
            for i in range(8)]
    return c.obj("Confetti", active=False, children=[
        c.obj("Sparkles", position=[0, 9, -1], rotation=[180, 0, 0], components=[c.comp(
            "ParticleSystem", count=90, lifetime=2.6, startSpeed=5.0, startSize=0.22, color="#ffd23f",
            color2="#ff6fae", gravity=2.5, spread=70, shape="sparkle", playOnAwake=True, loop=True)]),
        c.obj("Burst", position=[0, 2.2, 14], children=rays),
        box("Burst Core", [0, 2.2, 13.8], [7, 0.02, 7], "menu_burst_core", mesh="cylinder", rot=[90, 0, 0],
            shadow=False)])


# --- UI ---

def ref(*parts):
    return "/".join(parts)


def on_click(method, target="Menu", component="menucontrol"):
    return {"target": target, "component": component, "method": method}


def button(name, anchor, offset, size, label, color, clicks, font=40, text_color=WHITE, active=None,
           interactable=None, children=None):
    comps = [c.image(color), c.comp("Button", onClick=clicks, pressedScale=1.0),
             c.comp("hoverbutton", clickonsound=SOUNDS + "/click", clickoffsound=SOUNDS + "/clickoff")]
    if interactable is not None:
        comps[1]["interactable"] = interactable
    comps[0]["outlineWidth"] = 4
    comps[0]["outlineColor"] = "#00000040"
    kids = [c.ui("Label", "stretch", [0, 0], [0, 0], components=[dict(c.text(label, font, text_color), outline=True)])]
    return c.ui(name, anchor, offset, size, components=comps, children=kids + (children or []), active=active)


def label(name, anchor, offset, size, value, font, color=WHITE, outline=True, alignment="center"):
    t = c.text(value, font, color, alignment)
    t["outline"] = outline
    return c.ui(name, anchor, offset, size, components=[t])


def panel(name, anchor, offset, size, color, children, active=None, shape="rounded"):
    img = c.image(color, shape)
    return c.ui(name, anchor, offset, size, components=[img], children=children, active=active)


def top_panel():
    coin = c.ui("Coin", "left", [34, 0], [46, 46], components=[dict(c.image("#ffc61a", "circle"),
                                                                      outlineWidth=4, outlineColor="#c98a00")])
    gold = panel("Gold", "top-right", [-150, -48], [250, 62], "#1d2440cc", [
        coin, label("Amount", "center", [22, 0], [170, 56], "0", 36)])
    sound = button("Sound", "top-left", [70, -48], [104, 62], "SOUND", "#5c7cfa", [on_click("soundcontrol")],
                   font=18, children=[label("State", "bottom", [0, 14], [104, 24], "ON", 16, "#fff3bf")])
    sound["children"][0]["components"][0]["offset"] = [0, 9]
    privacy = button("Privacy", "top-left", [190, -48], [120, 62], "PRIVACY", "#748ffc", [on_click("privacy_button")],
                     font=18)
    reset = button("Reset", "top-left", [322, -48], [120, 62], "RESET", "#e8590c", [on_click("resetfunc")], font=18)
    settings = button("Settings", "top-left", [454, -48], [130, 62], "SETTINGS", "#15aabf",
                      [settings_click("settingsfunc")], font=18)
    return c.obj("TopPanel", children=[gold, sound, privacy, reset, settings])


SETTINGS = "Canvas/SettingsPanel"
# The comfort options: (row object, title, decrease, increase); a single method toggles.
COMFORT_ROWS = [("StickSize", "STICK SIZE", "sticksizedown", "sticksizeup"),
                ("DeadZone", "DEAD ZONE", "deadzonedown", "deadzoneup"),
                ("Side", "STICK SIDE", "sideswap", None),
                ("Smoothing", "CAMERA SMOOTHING", "smoothingdown", "smoothingup"),
                ("Steady", "REDUCE CAMERA SHAKE", "steadyswap", None),
                ("Volume", "VOLUME", "volumedown", "volumeup")]


def settings_click(method):
    return on_click(method, target=SETTINGS, component="comfortpanel")


def settings_panel():
    """Comfort options, one row each (value between its - and + buttons), and the keyboard bindings."""
    rows = []
    for i, (name, title, down, up) in enumerate(COMFORT_ROWS):
        y = 150 - 62 * i
        kids = [label("Title", "left", [170, 0], [320, 50], title, 26, alignment="left"),
                label("Value", "center", [110, 0], [220, 50], "", 28, "#ffd23f")]
        if up:
            kids += [button("Down", "center", [-30, 0], [64, 50], "-", "#5c7cfa", [settings_click(down)], font=34),
                     button("Up", "center", [250, 0], [64, 50], "+", "#5c7cfa", [settings_click(up)], font=34)]
        else:
            kids += [button("Swap", "center", [250, 0], [64, 50], "<>", "#5c7cfa", [settings_click(down)], font=26)]
        rows.append(c.ui(name, "center", [-160, y], [640, 56], children=kids))
    keys = panel("Keys", "center", [330, 0], [300, 420], "#00000040", [
        label("Title", "top", [0, -30], [280, 40], "KEYBOARD", 28, "#ffd23f"),
        label("List", "center", [0, -20], [280, 300], "", 20)])
    card = panel("Card", "center", [0, 10], [1040, 500], "#1d2440e6", [
        label("Title", "top", [0, -36], [800, 56], "SETTINGS", 44, "#ffd23f")] + rows + [keys])
    back = button("BackFromSettings", "bottom", [0, 100], [240, 76], "BACK", "#5c7cfa",
                  [settings_click("backfromsettings")], font=34)
    value = lambda row: ref(SETTINGS, "Card", row, "Value")
    return c.obj("SettingsPanel", active=False, components=[c.comp(
        "comfortpanel", menupanel="Canvas/MenuPanel",
        sticksizetext=value("StickSize"), deadzonetext=value("DeadZone"), sidetext=value("Side"),
        smoothingtext=value("Smoothing"), steadytext=value("Steady"), volumetext=value("Volume"),
        bindingstext=ref(SETTINGS, "Card", "Keys", "List"))], children=[card, back])


def menu_panel():
    title = label("Title", "top", [0, -120], [700, 110], "PARTY RUN", 96, "#ffd23f")
    sub = label("Subtitle", "top", [0, -190], [700, 40], "31 runners. 3 rounds. 1 winner.", 28)
    play = button("Play", "bottom-right", [-210, 150], [330, 120], "PLAY", "#37b24d", [on_click("playfunc")], font=68)
    shop = button("Shop", "bottom-left", [180, 150], [270, 104], "SKINS", "#ff7a1a", [on_click("skinfunc")], font=46)
    levels = button("Levels", "bottom-left", [180, 270], [270, 80], "LEVELS", "#2f7de1", [on_click("levelfunc")],
                    font=34)
    video = button("RewardVideo", "right", [-150, 60], [240, 96], "+100", "#8e44ad", [on_click("rewardvideo")],
                   font=40, children=[label("Hint", "bottom", [0, 16], [240, 26], "WATCH A VIDEO", 16, "#fff3bf")])
    return c.obj("MenuPanel", children=[title, sub, play, shop, levels, video])


def skin_panel():
    cards = []
    for i in range(15):
        body = skins.SKINS[i]
        cards.append(c.ui("card%02d" % i, "center", [0, 0], [128, 112], components=[
            dict(c.image(body[0]), outlineWidth=5, outlineColor=body[1] if body[1] != body[0] else "#ffffff")],
            children=[label("Name", "bottom", [0, 18], [128, 30], SKIN_NAMES[i], 20, ink_on(body[0])),
                      label("Number", "top", [0, -26], [128, 40], str(i + 1), 30, ink_on(body[0]))]))
    scroll = c.ui("SkinList", "bottom", [0, 82], [1280, 124], components=[
        c.comp("ScrollSnap", panelCount=15, panelWidth=128, spacing=16, snapSpeed=10, startingPanel=0)],
        children=cards)
    frame = c.ui("SkinFrame", "bottom", [0, 82], [150, 134], components=[
        dict(c.image("#ffffff01"), outlineWidth=6, outlineColor="#ffd23f", raycastTarget=False)])
    prev = button("PrevSkin", "bottom", [-250, 232], [80, 80], "<", "#1d2440cc", [on_click("prevpanel")], font=48)
    nxt = button("NextSkin", "bottom", [250, 232], [80, 80], ">", "#1d2440cc", [on_click("nextpanel")], font=48)
    selected = panel("Selected", "bottom", [0, 232], [300, 84], "#868e96", [
        label("Label", "stretch", [0, 0], [0, 0], "SELECTED", 40)])
    select = button("Select", "bottom", [0, 232], [300, 84], "SELECT", "#37b24d", [on_click("selectcontrol")],
                    font=44, active=False)
    buy = button("Buy", "bottom", [-80, 232], [150, 84], "BUY", "#ff7a1a", [on_click("buycontrol")], font=30,
                 active=False, children=[label("Price", "bottom", [0, 16], [150, 30], "0", 24, "#fff3bf")])
    buy["children"][0]["components"][0]["offset"] = [0, 12]
    ad = button("AdSkin", "bottom", [80, 232], [150, 84], "+100", "#8e44ad", [on_click("rewardvideo")], font=30,
                active=False, children=[label("Hint", "bottom", [0, 14], [150, 24], "VIDEO", 18, "#fff3bf")])
    back = button("BackFromSkins", "top-left", [110, -140], [180, 70], "BACK", "#1d2440cc",
                  [on_click("backfromskinmenu")], font=32)
    title = label("Title", "top", [0, -130], [600, 80], "SKINS", 64, "#ffd23f")
    return c.obj("SkinPanel", active=False, children=[title, back, scroll, frame, prev, nxt, selected, select, buy, ad])


def level_panel():
    names = ["Sweeper Spin", "Lucky Doors", "Ball Rain", "Ball Storm", "Candy Bars", "Swing Balls", "Bomb Field",
             "Jump Pads", "Hex Floor"]
    tiles = []
    for i, n in enumerate(names):
        col, row = i % 3, i // 3
        tiles.append(panel("Level%d" % (i + 1), "center", [-300 + 300 * col, 110 - 105 * row], [270, 88],
                           ["#ffd23f", "#37b24d", "#2f7de1", "#e8333c", "#ff6fae", "#22c3d6", "#8e44ad",
                            "#ff7a1a", "#a3e635"][i], [label("Name", "stretch", [0, 0], [0, 0], n, 28)]))
    card = panel("Card", "center", [0, -10], [980, 480], "#1d2440e6", [
        label("Title", "top", [0, -40], [800, 60], "THE LEVELS", 48, "#ffd23f")] + tiles)
    back = button("BackFromLevels", "bottom", [0, 120], [240, 76], "BACK", "#5c7cfa", [on_click("backfromlevelmenu")],
                  font=34)
    return c.obj("LevelPanel", active=False, children=[card, back])


def populate_panel():
    card = panel("Card", "bottom", [0, 150], [560, 190], "#1d2440e6", [
        label("Title", "top", [0, -40], [520, 50], "FINDING PLAYERS", 40, "#ffd23f"),
        label("Count", "center", [0, -24], [520, 90], "", 72)])
    return c.obj("PopulatePanel", active=False, children=[card])


def reward_panel():
    return panel("Reward3x", "center", [0, 40], [420, 170], "#ffd23fee", [
        label("Title", "top", [0, -44], [400, 60], "+100 GOLD!", 56, INK, outline=False),
        label("Sub", "bottom", [0, 34], [400, 34], "Thanks for watching", 24, INK, outline=False)], active=False)


def loading_panel():
    icon = c.ui("Icon", "center", [0, -70], [70, 70], components=[
        dict(c.image("#ffd23f", "rounded"), cornerRadius=14)])
    # Scale 0 hides it until the clip pops it to 1 (a stretched rect would ignore its scale).
    return c.obj("LoadingPanel", scale=0, components=[
        c.comp("UiRect", anchor="center", offset=[0, 0], size=[4000, 2400]), c.image("#1d2440", "rect"),
        c.comp("Animation", clip="loadingpanel")], children=[
        label("Text", "center", [0, 40], [600, 80], "LOADING...", 56, "#ffd23f"), icon])


def rate_prompt():
    rg = "RatePrompt"
    stars = []
    for i in range(5):
        stars.append(c.ui("Star%d" % (i + 1), "center", [-200 + 100 * i, 20], [86, 86], components=[
            c.text("\u2606", 72, "#ffd23f"), c.comp("Button", onClick=[
                on_click("RateApplication%d" % (i + 1), rg, "RateGame")], pressedScale=0.9)],
            children=[c.ui("Fill", "stretch", [0, 0], [0, 0], active=False,
                           components=[c.text("\u2605", 72, "#ffd23f")])]))
    dim = {"type": "Image", "color": "#00000099", "shape": "rect"}
    main = c.ui("MainPanel", "stretch", [0, 0], [0, 0], active=False, components=[dim], children=[
        panel("Card", "center", [0, 0], [700, 440], "#fff8e1", [
            label("Title", "top", [0, -52], [560, 60], "ENJOYING PARTY RUN?", 38, INK, outline=False),
            label("Sub", "top", [0, -100], [640, 40], "Tap a star to rate the game", 26, "#495057", outline=False),
            button("Close", "top-right", [-34, -34], [52, 52], "X", "#e8333c",
                   [on_click("CloseWindowUnrated", rg, "RateGame")], font=30),
            button("Accept", "bottom", [0, 150], [260, 70], "ACCEPT", "#37b24d",
                   [on_click("AcceptRating", rg, "RateGame")], font=34, interactable=False),
            button("Later", "bottom", [-200, 60], [200, 60], "LATER", "#868e96",
                   [on_click("RateLater", rg, "RateGame")], font=28),
            button("Feedback", "bottom", [200, 60], [200, 60], "FEEDBACK", "#5c7cfa",
                   [on_click("ShowFeedBack", rg, "RateGame")], font=26),
        ] + stars)])
    thanks = c.ui("ThanksPanel", "stretch", [0, 0], [0, 0], active=False, components=[dim], children=[
        panel("Card", "center", [0, 0], [560, 220], "#fff8e1", [
            label("Title", "center", [0, 20], [520, 70], "THANK YOU!", 56, INK, outline=False),
            label("Sub", "center", [0, -50], [520, 40], "Your stars help us a lot", 26, "#495057", outline=False)])])
    market = c.ui("MarketPanel", "stretch", [0, 0], [0, 0], active=False, components=[dim], children=[
        panel("Card", "center", [0, 0], [640, 300], "#fff8e1", [
            label("Title", "top", [0, -60], [600, 60], "RATE US IN THE STORE?", 40, INK, outline=False),
            button("Rate", "bottom", [-140, 70], [220, 70], "RATE", "#37b24d",
                   [on_click("RateMarket", rg, "RateGame")], font=32),
            button("NoThanks", "bottom", [140, 70], [220, 70], "NO THANKS", "#868e96",
                   [on_click("CloseWindowRated", rg, "RateGame")], font=26)])])
    field = lambda name, off, size, placeholder: c.ui(name, "top", off, size, components=[  # noqa: E731
        dict(c.image("#ffffff"), outlineWidth=3, outlineColor="#adb5bd"),
        c.comp("InputField", placeholder=placeholder, characterLimit=400)],
        children=[c.ui("Text", "stretch", [14, 0], [0, 0], components=[c.text("", 24, INK, "left")])])
    feedback = c.ui("FeedbackPanel", "stretch", [0, 0], [0, 0], active=False, components=[dim], children=[
        panel("Card", "center", [0, 0], [760, 520], "#fff8e1", [
            label("Title", "top", [0, -46], [700, 60], "TELL US WHAT YOU THINK", 40, INK, outline=False),
            field("UserMail", [0, -120], [660, 56], "Your e-mail"),
            field("UserMessage", [0, -250], [660, 170], "Your message"),
            button("Send", "bottom", [-140, 60], [220, 70], "SEND", "#37b24d",
                   [on_click("SendMail", rg, "RateGame")], font=32),
            button("CloseFeedback", "bottom", [140, 60], [220, 70], "CLOSE", "#868e96",
                   [on_click("CloseWindowRated", rg, "RateGame")], font=30)])])
    base = "RatePrompt/"
    return c.obj(rg, components=[c.comp(
        "RateGame", thankspanel=base + "ThanksPanel", remindRating=1,
        starButton=[base + "MainPanel/Card/Star%d" % (i + 1) for i in range(5)],
        mainPanel=base + "MainPanel", acceptButton=base + "MainPanel/Card/Accept",
        ratingMarketPanel=base + "MarketPanel", feedBackPanel=base + "FeedbackPanel",
        userMail=base + "FeedbackPanel/Card/UserMail", userMessage=base + "FeedbackPanel/Card/UserMessage")],
        children=[main, thanks, market, feedback])


def canvas():
    return c.obj("Canvas", children=[top_panel(), menu_panel(), skin_panel(), level_panel(), settings_panel(),
                                     populate_panel(), reward_panel(), loading_panel()])


def sounds():
    def src(name, clip, volume=0.8):
        return c.obj(name, components=[c.comp("AudioSource", clip=clip, volume=volume)])
    return c.obj(SOUNDS, components=[c.comp(
        "soundmanager", goldtext="Canvas/TopPanel/Gold/Amount", reward3xpanel="Canvas/Reward3x",
        rewardgetsound=SOUNDS + "/reward", hellosound=SOUNDS + "/hello", skinchange=SOUNDS + "/skinchange",
        surprise=SOUNDS + "/surprise", playeranimator="Player Figure")], children=[
        src("hello", "greeting"), src("reward", "reward"), src("skinchange", "whoosh"), src("surprise", "coin"),
        src("click", "click", 0.6), src("clickoff", "pop", 0.5), src("tick", "click", 0.5)])


def menu_control():
    body, glass, bag = skins.lists()
    fig = "Player Figure/Tumble/mellomain/MELLOKINS/"
    return c.obj("Menu", components=[c.comp(
        "menucontrol",
        menucamera="Menu Camera", selectcamera="Select Camera",
        menugameobject="Shop Stage", levelgameobject="Menu Stage",
        rewardgetsound=SOUNDS + "/reward", reward3xpanel="Canvas/Reward3x",
        sahnedontdestroy="sahnedontdestroy", basesoundgame="prefabs/menu_music",
        charmovescript="Player Figure", charscript="Skin Row", pillowanimator="Menu Stage/Pillows",
        bodymesh=fig + "BodyStroke.001", bodymats=body,
        glassmesh=fig + "GlassesStroke.002", glassmats=glass, bagmesh=fig + "Bag", bagmats=bag,
        pl_menu="Player Figure", pl_list="Skin Row", listlerp=8.0,
        targetposition="Row Target", chargroup="Skin Row/chargroup",
        populatesound=SOUNDS + "/tick", sahneints=results.ready_levels(),
        soundscript=SOUNDS, loadingpanel_anim="Canvas/LoadingPanel",
        toppanel="Canvas/TopPanel", canvasparticle="Confetti",
        scrollview="Canvas/SkinPanel/SkinList", scrollreset=0.0,
        shinyrotfloat=12.0, shinyback="Menu Stage/Shine",
        soundimage="Canvas/TopPanel/Sound", soundlabel="Canvas/TopPanel/Sound/State",
        goldtext="Canvas/TopPanel/Gold/Amount",
        charpricetext="Canvas/SkinPanel/Buy/Price",
        selectedbutton="Canvas/SkinPanel/Selected", selectbutton="Canvas/SkinPanel/Select",
        buybutton="Canvas/SkinPanel/Buy", adbutton="Canvas/SkinPanel/AdSkin",
        playerrenderer=fig + "BodyStroke.001", playermaterials=body,
        scrollscript="Canvas/SkinPanel/SkinList",
        waitmin=0.05, waitmax=0.25, populatetop=30, populatetext="Canvas/PopulatePanel/Card/Count",
        menupanel="Canvas/MenuPanel", populatepanel="Canvas/PopulatePanel",
        levelpanel="Canvas/LevelPanel", skinpanel="Canvas/SkinPanel",
        playeranimator="Player Figure", **PRICES)])


def scene():
    sun = c.obj("Sun", rotation=[40, 25, 0], components=[c.comp("Light", color="#fff4e0", intensity=1.05,
                                                                  ambientColor="#8a93b8")])
    objects = [
        sun,
        c.obj("Reklam", components=[c.comp("ReklamScript")]),
        c.obj("ReklamYeni", components=[c.comp("reklamyeniscript")]),
        c.obj("sahnedontdestroy", active=False, components=[c.comp("material_keeper")]),
        menu_stage(), shop_stage(), player_figure(), skin_row(), c.obj("Row Target", position=[0, 0, 0]),
        confetti(),
    ] + cameras() + [
        sounds(), canvas(), rate_prompt(),
        c.obj("Rating", components=[c.comp("GameManager", rateGame="RatePrompt")]),
        menu_control(),
    ]
    return {
        "name": "0_mainscene",
        "_comment": "Generated by scripts/levels/menu.py; edit the script, not this file.",
        "settings": {"onScreenStick": False},
        "objects": objects,
    }


def music_template():
    return c.obj("menu_music", components=[
        c.comp("dontdestroy"),
        c.comp("AudioSource", clip="music_menu", loop=True, volume=0.55, playOnAwake=True),
        c.comp("menumusic", music=".", animator="Mixer", highvolume=0.55, lowvolume=0.12, fadespeed=0.6)],
        children=[c.obj("Mixer", components=[c.comp("Animator")])])


def materials():
    m = {"_comment_menu": "menu_*: the main menu's stage and shop (scripts/levels/menu.py)"}
    entries = {
        "menu_floor": ("#ff8cc6", "#ffa8d4", 7), "menu_podium": ("#7048e8", None, 0),
        "menu_podium_rim": ("#ffd23f", None, 0), "menu_backdrop": ("#4dabf7", "#74c0fc", 2),
        "menu_arch": ("#ffd23f", "#ff7a1a", 1), "menu_shine_a": ("#ffffff66", None, 0),
        "menu_shine_b": ("#fff3bf55", None, 0), "menu_balloon_a": ("#e8333c", None, 0),
        "menu_balloon_b": ("#37b24d", None, 0), "menu_balloon_c": ("#2f7de1", None, 0),
        "menu_string": ("#495057", None, 0), "menu_pillow_a": ("#b197fc", "#d0bfff", 6),
        "menu_pillow_b": ("#63e6be", "#c3fae8", 6), "menu_shelf": ("#ffffff", "#f1f3f5", 1),
        "menu_shelf_edge": ("#ff6fae", None, 0), "menu_shop_floor": ("#8ce99a", "#b2f2bb", 7),
        "menu_shop_backdrop": ("#845ef7", "#9775fa", 4), "menu_spot": ("#fff3bf", None, 0),
        "menu_burst_a": ("#ff6fae", None, 0), "menu_burst_b": ("#ffd23f", None, 0),
        "menu_burst_c": ("#4dabf7", None, 0), "menu_burst_d": ("#69db7c", None, 0),
        "menu_burst_core": ("#fff3bf", None, 0),
    }
    for name, entry in entries.items():
        e = c.colour_material(*entry)
        if name in ("menu_shine_a", "menu_shine_b", "menu_spot") or name.startswith("menu_burst"):
            e["emission"] = 0.3
        m[name] = e
    return m


def main():
    c.merge_materials(materials())
    print(c.write_json("prefabs/menu_music.json", music_template()))
    print(c.write_scene("0_mainscene.json", scene()))


if __name__ == "__main__":
    main()
