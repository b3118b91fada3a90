#!/usr/bin/env python3
"""The results scene: writes assets/scenes/10_finishcount_scene.json.

Four stepped rows of eight numbered boxes (box00 .. box31) stand like a
grandstand; a drop point above each box carries the box number in its name
(characters 3 and 4: "box07" is box 7), which is how the results controller
knows which box a figure landed on. The camera frames the player's box; the
UI holds the counter, the winner and loser panels with their collect and
triple-reward buttons, the panels shown after a rewarded ad, the level
selector's slot machine and the loading overlay.

The level lists of the next-level draw are the ready race levels of
assets/build_settings.json: run this again when a level is finished.

Run: python3 scripts/levels/results.py
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import skins  # noqa: E402

ROWS, COLS = 4, 8
BOX = [2.6, 1.4, 2.6]
PITCH_X, PITCH_Z, STEP_Y = 3.3, 3.6, 1.3
DROP_HEIGHT = 5.0
WINNER_REWARD, LOSER_REWARD = 100, 50

LEVEL_NAMES = ["SWEEPERS", "LUCKY DOORS", "BALL RAIN", "BALL STORM", "CANDY BARS", "SWING BALLS",
               "BOMB FIELD", "JUMP PADS", "HEX FLOOR"]
LEVEL_COLOURS = ["#ff7a1a", "#7b2ff7", "#2f7de1", "#11a88a", "#e83e8c", "#f2b705", "#e8333c", "#22a834",
                 "#00b8d9"]

COLORS = {
    "fc_box_neutral": ("#f4f1ea", "#e6e1d6", 2),
    "fc_box_lose": ("#e8333c", "#c92a31", 2),
    "fc_box_win": ("#37b24d", "#2f9e44", 2),
    "fc_riser": ("#5c6bc0", None, 0),
    "fc_floor": ("#b3e5fc", "#9fd9f5", 7),
    "fc_backdrop": ("#ffd1e8", "#ffc2df", 3),
}


def ready_levels():
    with open(os.path.join(c.ASSETS, "build_settings.json"), encoding="utf-8") as f:
        scenes = json.load(f)["scenes"]
    return [s["index"] for s in scenes if 1 <= s["index"] <= 9 and s.get("ready")]


def box_position(n):
    row, col = divmod(n, COLS)
    x = (col - (COLS - 1) / 2) * PITCH_X
    return [x, row * STEP_Y + BOX[1] / 2, row * PITCH_Z]


def boxes():
    out = []
    for n in range(ROWS * COLS):
        out.append(c.obj("Box%02d" % n, position=box_position(n), scale=BOX, layer=c.FLOOR_LAYER, tag="ground",
                         components=[c.renderer("box", "fc_box_neutral"), c.comp("BoxCollider"),
                                     c.comp("Animation", clip="fc_box_pop")]))
    # The risers under the back rows, so the grandstand stands on something.
    for row in range(1, ROWS):
        width = COLS * PITCH_X + 1
        out.append(c.solid_box("Riser%d" % row, [0, row * STEP_Y / 2, row * PITCH_Z], [width, row * STEP_Y, PITCH_Z],
                               "fc_riser", layer=c.FLOOR_LAYER, tag="ground"))
    return c.obj("Boxes", children=out)


def drop_points():
    pts = []
    for n in range(ROWS * COLS):
        x, y, z = box_position(n)
        pts.append(c.point("box%02d" % n, [x, y + BOX[1] / 2 + DROP_HEIGHT, z], rotation=[0, 180, 0]))
    return c.obj("Drop Points", children=pts)


def stage():
    floor = c.solid_box("Floor", [0, -0.5, 6], [60, 1, 40], "fc_floor", layer=c.FLOOR_LAYER, tag="ground")
    back = c.solid_box("Backdrop", [0, 8, 22], [60, 18, 1], "fc_backdrop", collider=False)
    return [floor, back]


def button(name, label, method, offset, size, colour, active=None):
    return c.ui(name, "center", offset, size, active=active,
                components=[c.image(colour), c.comp("Button", onClick=[{"target": "Results", "method": method}])],
                children=[c.ui("Label", "center", [0, 0], size, components=[c.text(label, 34)])])


def result_panel(name, title, colour, reward, collect, triple, prefix):
    return c.ui(name, "center", [0, -40], [560, 380], active=False,
                components=[c.image("#1b1f3aee"), c.comp("CanvasGroup")],
                children=[
                    c.ui("Title", "top", [0, -50], [520, 80], components=[c.text(title, 60, colour)]),
                    c.ui("Reward", "center", [0, 40], [520, 60], components=[c.text("+%d GOLD" % reward, 44,
                                                                                     "#ffd23f")]),
                    button(prefix + "3x", "3X GOLD  (AD)", triple, [0, -50], [360, 70], "#7b2ff7"),
                    button(prefix + "Collect", "COLLECT", collect, [0, -140], [300, 70], "#37b24d", active=False),
                ])


def reward_panel(name, reward, method, prefix):
    return c.ui(name, "center", [0, -40], [560, 300], active=False, components=[c.image("#1b1f3aee")],
                children=[
                    c.ui("Title", "top", [0, -50], [520, 70], components=[c.text("TRIPLE REWARD!", 52, "#ffd23f")]),
                    c.ui("Reward", "center", [0, 10], [520, 60], components=[c.text("+%d GOLD" % (3 * reward), 44)]),
                    button(prefix + "RewardCollect", "COLLECT", method, [0, -90], [300, 70], "#37b24d"),
                ])


def level_selector():
    frame = c.ui("Frame", "center", [60, 0], [300, 200], components=[c.image(LEVEL_COLOURS[0])],
                 children=[c.ui("Caption", "center", [0, 0], [300, 80], components=[c.text(LEVEL_NAMES[0], 36)])])
    side = c.ui("SidePanel", "center", [-190, 0], [220, 360], components=[c.image("#00000055")])
    title = c.ui("Title", "top", [0, -30], [600, 60], components=[c.text("NEXT LEVEL", 44, "#ffd23f")])
    levels = list(range(1, 10))
    ready = ready_levels()
    panel = c.ui("LevelSelector", "center", [0, -20], [640, 440],
                components=[c.image("#1b1f3aee"), c.comp("Animation", clip="fc_selector_open"),
                            c.comp("levelselector",
                                   sahneints1=ready, sahneints2=ready,
                                   finishscript="Results", loadinggame="Canvas/Loading",
                                   levelselectsound="Sounds/click", selector_anim="Canvas/LevelSelector",
                                   randomlevel_sprite=["level%d" % i for i in levels],
                                   randomlevel_colors=LEVEL_COLOURS, randomlevel_names=LEVEL_NAMES,
                                   currentlevel_image="Canvas/LevelSelector/Frame",
                                   currentlevel_text="Canvas/LevelSelector/Frame/Caption",
                                   randomimage="prefabs/level_picture",
                                   randompanel="Canvas/LevelSelector/SidePanel")],
                children=[title, side, frame])
    panel["scale"] = 0  # hidden until the selector's opening clip pops it up
    return panel


def canvas():
    counter = c.ui("Counter", "top", [0, -60], [420, 84], components=[c.image("#1b1f3acc")],
                   children=[c.ui("Count", "center", [0, 0], [420, 84],
                                  components=[c.text("30 REMAIN", 48), c.comp("Animation", clip="fc_count_pop")])])
    loading = c.ui("Loading", "stretch", [0, 0], [1280, 720], active=False, components=[c.image("#101225f2", "rect")],
                   children=[c.ui("Text", "center", [0, 0], [600, 100], components=[c.text("LOADING...", 60)])])
    return c.obj("Canvas", children=[
        counter,
        result_panel("WinnerPanel", "QUALIFIED!", "#37b24d", WINNER_REWARD, "winnergetbutton", "winner3xadbutton",
                     "Win"),
        result_panel("LoserPanel", "ELIMINATED", "#e8333c", LOSER_REWARD, "losergetbutton", "loser3xadbutton", "Lose"),
        reward_panel("WinRewardPanel", WINNER_REWARD, "winrewardgetbutton", "Win"),
        reward_panel("LoseRewardPanel", LOSER_REWARD, "loserewardgetbutton", "Lose"),
        level_selector(),
        watch_round(),
        loading,
    ])


def watch_round():
    """Shown by the game only when it plays in a window and the round's replay exists; it opens the viewer."""
    size = [380, 64]
    return c.ui("WatchRound", "bottom-left", [220, 60], size, active=False,
                components=[c.image("#2f7de1"), c.comp("Button")],
                children=[c.ui("Label", "center", [0, 0], size, components=[c.text("watch how the round ended", 26)])])


def results():
    body, glass, bag = skins.lists()
    return c.obj("Results", components=[c.comp(
        "finishmanager",
        bodymaterials=body, glassmaterials=glass, bagmaterials=bag,
        wincollectbutton="Canvas/WinnerPanel/WinCollect", losecollectbutton="Canvas/LoserPanel/LoseCollect",
        winrewardpanel="Canvas/WinRewardPanel", loserewardpanel="Canvas/LoseRewardPanel",
        winnercanvas="Canvas/WinnerPanel", loosercanvas="Canvas/LoserPanel",
        winnerpanel="Canvas/WinnerPanel", loserpanel="Canvas/LoserPanel",
        levelselectscript="Canvas/LevelSelector", loadinggame="Canvas/Loading",
        rewardgetsound="Sounds/reward", checkwinsound="Sounds/win",
        winnerreward=WINNER_REWARD, loserreweard=LOSER_REWARD,
        firstposextra_y=6.0, firstposextra_z=-15.0,
        counttext="Canvas/Counter/Count", counttext_anim="Canvas/Counter/Count",
        losermaterial="fc_box_lose", winnermaterial="fc_box_win", resetmaterial="fc_box_neutral",
        boxrenderer=["Boxes/Box%02d" % n for n in range(ROWS * COLS)],
        playerprefab="prefabs/player", botprefab="prefabs/bot", cameragame="Camera",
        botposes=["Drop Points/box%02d" % n for n in range(ROWS * COLS)])])


def sounds():
    return c.obj("Sounds", children=[c.obj(n, components=[c.comp("AudioSource", clip=clip, volume=0.8)])
                                     for n, clip in (("click", "click"), ("reward", "coin"), ("win", "win"))])


def clips():
    c.write_json("clips/fc_box_pop.json", {"name": "fc_box_pop", "length": 0.25, "tracks": [
        {"property": "scale", "keys": [{"t": 0, "v": BOX}, {"t": 0.1, "v": [BOX[0] * 1.1, BOX[1], BOX[2] * 1.1]},
                                       {"t": 0.25, "v": BOX}]}]})
    c.write_json("clips/fc_count_pop.json", {"name": "fc_count_pop", "length": 0.4, "tracks": [
        {"property": "scale", "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.15, "v": [1.3, 1.3, 1.3]},
                                       {"t": 0.4, "v": [1, 1, 1]}]}]})
    c.write_json("clips/fc_selector_open.json", {"name": "fc_selector_open", "length": 0.35, "tracks": [
        {"property": "scale", "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.25, "v": [1.08, 1.08, 1.08]},
                                       {"t": 0.35, "v": [1, 1, 1]}]}]})
    # One picture of the slot machine's side panel; the selector places and colours each copy.
    c.write_json("prefabs/level_picture.json", c.ui("Picture", "center", [0, 0], [62, 62],
                                                    components=[c.image("#ffffff")]))


def scene():
    sun = c.obj("Sun", rotation=[45, -25, 0], components=[c.comp("Light", color="#fff4e0", intensity=1.0)])
    # The camera starts at the player's box (finishmanager places it) and glides to the overview after 2.5 s.
    camera = c.obj("Camera", tag="MainCamera", position=[0, 8, -15], rotation=[22, 0, 0],
                   components=[c.comp("Camera", fieldOfView=60, farClip=300),
                               c.comp("finishcamera", lastpos="Camera Spots/overview", lerfloat=1.2)])
    spots = c.obj("Camera Spots", children=[c.obj("overview", position=[0, 8, -15], rotation=[22, 0, 0])])
    return {
        "name": "10_finishcount_scene",
        "_comment": "Generated by scripts/levels/results.py; edit the script, not this file.",
        "objects": [sun, camera, spots] + stage() + [boxes(), drop_points(), results(), canvas(), sounds()],
    }


def materials():
    out = {"_comment_results": "fc_*: results and cup scene colours (scripts/levels/results.py, cup.py)"}
    for name, entry in COLORS.items():
        out[name] = c.colour_material(*entry)
    return out


def main():
    c.merge_materials(materials())
    clips()
    print(c.write_scene("10_finishcount_scene.json", scene()))


if __name__ == "__main__":
    main()
