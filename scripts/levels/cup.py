#!/usr/bin/env python3
"""The cup scene: writes assets/scenes/11_cup_scene.json and assets/prefabs/cup_figure.json.

A podium with a golden cup and the player's figure beside it; figures in
random skins tumble in from spawn points above and fall past the podium into
a clean-up volume (`destroyer` with cupscene 1) below the stage. The reward
panel opens 2 s in, its collect button 1.5 s later.

The cup scene's figures use the "mellomain/MelloFolk/..." child paths.

Run: python3 scripts/levels/cup.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import skins  # noqa: E402

CUP_REWARD = 500
COLORS = {
    "fc_cup_gold": ("#ffc81e", "#ffe27a", 2),
    "fc_podium": ("#7b2ff7", "#8f4dff", 2),
    "fc_cup_floor": ("#ffd1e8", "#ffc2df", 7),
    "fc_cup_sky": ("#9fd9f5", None, 0),
}


def figure(body, glass, arms, with_body=True):
    folk = c.obj("MelloFolk", children=[
        c.obj("BodyStroke.001", position=[0, 1.1, 0], scale=[1.3, 2.1, 1.2],
              components=[c.renderer("sphere", body, blobShadow=True, blobShadowRadius=0.9)]),
        c.obj("GlassesStroke.002", position=[0, 1.55, 0.45], scale=[0.95, 0.45, 0.4],
              components=[c.renderer("sphere", glass)]),
        c.obj("Arms.001", position=[0, 0.95, 0], rotation=[0, 0, 90], scale=[0.32, 0.86, 0.32],
              components=[c.renderer("capsule", arms)]),
        c.obj("FootL", position=[-0.32, 0.1, 0.12], scale=[0.42, 0.26, 0.55],
              components=[c.renderer("sphere", "runner_feet")]),
        c.obj("FootR", position=[0.32, 0.1, 0.12], scale=[0.42, 0.26, 0.55],
              components=[c.renderer("sphere", "runner_feet")]),
    ])
    return c.obj("mellomain", children=[folk])


def tumbling_figure():
    """A celebrating figure with a body of its own; tagged "Bot" so the clean-up volume takes it."""
    b, g, a = skins.name("body", 0), skins.name("glass", 0), skins.name("bag", 0)
    return c.obj("CupFigure", tag="Bot", layer=c.BOT_LAYER,
                 components=[c.comp("Rigidbody", mass=60),
                             c.comp("CapsuleCollider", radius=0.65, height=2.4, center=[0, 1.1, 0])],
                 children=[figure(b, g, a)])


def podium():
    base = c.solid_box("Podium", [0, 1, 0], [6, 2, 6], "fc_podium", layer=c.FLOOR_LAYER, tag="ground")
    cup = c.obj("Trophy", position=[1.4, 2, 0], children=[
        c.obj("Foot", position=[0, 0.15, 0], scale=[1.0, 0.3, 1.0], components=[c.renderer("cylinder", "fc_cup_gold")]),
        c.obj("Stem", position=[0, 0.7, 0], scale=[0.3, 0.8, 0.3], components=[c.renderer("cylinder", "fc_cup_gold")]),
        c.obj("Bowl", position=[0, 1.6, 0], scale=[1.4, 1.2, 1.4], components=[c.renderer("sphere", "fc_cup_gold")]),
        c.obj("HandleL", position=[-0.8, 1.7, 0], scale=[0.25, 0.7, 0.25], components=[c.renderer("capsule", "fc_cup_gold")]),
        c.obj("HandleR", position=[0.8, 1.7, 0], scale=[0.25, 0.7, 0.25], components=[c.renderer("capsule", "fc_cup_gold")]),
    ])
    b, g, a = skins.name("body", 0), skins.name("glass", 0), skins.name("bag", 0)
    player = c.obj("Winner", position=[-1.2, 2, 0], rotation=[0, 180, 0], scale=1.2, children=[figure(b, g, a)])
    return [base, cup, player]


def stage():
    floor = c.solid_box("Stage", [0, -0.5, 0], [14, 1, 10], "fc_cup_floor", layer=c.FLOOR_LAYER, tag="ground")
    sky = c.solid_box("Sky", [0, 10, 20], [80, 40, 1], "fc_cup_sky", collider=False)
    # Below and around the stage: whatever falls off is cleaned up.
    sink = c.trigger_box("Clean Up", [0, -12, 0], [80, 4, 80], components=[c.comp("destroyer", cupscene=1)])
    spawns = c.obj("Spawn Points", children=[c.point("s%d" % i, [x, 14, z])
                                             for i, (x, z) in enumerate([(-6, 2), (-3, 4), (0, 5), (3, 4), (6, 2),
                                                                         (-5, -2), (5, -2)])])
    return [floor, sky, sink, spawns]


def canvas():
    def button(name, label, method, offset, colour, active=None):
        return c.ui(name, "center", offset, [340, 70], active=active,
                    components=[c.image(colour), c.comp("Button", onClick=[{"target": "Cup", "method": method}])],
                    children=[c.ui("Label", "center", [0, 0], [340, 70], components=[c.text(label, 34)])])
    title = c.ui("Champion", "top", [0, -70], [800, 100], components=[c.text("CHAMPION!", 84, "#ffd23f")])
    panel = c.ui("RewardPanel", "bottom", [0, 210], [560, 300], active=False, components=[c.image("#1b1f3aee")],
                 children=[c.ui("Title", "top", [0, -45], [520, 60], components=[c.text("CUP REWARD", 48, "#ffd23f")]),
                           c.ui("Reward", "center", [0, 20], [520, 60], components=[c.text("+%d GOLD" % CUP_REWARD, 44)]),
                           button("Cup3x", "3X GOLD  (AD)", "get3xrewardbutton", [0, -50], "#7b2ff7"),
                           button("CollectButton", "COLLECT", "getrewardbutton", [0, -125], "#37b24d", active=False)])
    triple = c.ui("Reward3xPanel", "center", [0, -40], [560, 280], active=False, components=[c.image("#1b1f3aee")],
                  children=[c.ui("Title", "top", [0, -50], [520, 60], components=[c.text("TRIPLE REWARD!", 50, "#ffd23f")]),
                            c.ui("Reward", "center", [0, 10], [520, 60],
                                 components=[c.text("+%d GOLD" % (3 * CUP_REWARD), 44)]),
                            button("Reward3xCollect", "COLLECT", "reward3xgetbutton", [0, -85], "#37b24d")])
    loading = c.ui("Loading", "stretch", [0, 0], [1280, 720], active=False, components=[c.image("#101225f2", "rect")],
                   children=[c.ui("Text", "center", [0, 0], [600, 100], components=[c.text("LOADING...", 60)])])
    return c.obj("Canvas", children=[title, panel, triple, loading])


def manager():
    body, glass, bag = skins.lists()
    return c.obj("Cup", components=[c.comp(
        "cupscenemanager", bodymaterials=body, glassmaterials=glass, bagmaterials=bag,
        loadingpanel="Canvas/Loading", reward3xpanel="Canvas/Reward3xPanel", rewardgetsound="Sounds/reward",
        rewardint=CUP_REWARD, torkfloat=3000.0, collectbutton="Canvas/RewardPanel/CollectButton",
        finishpanel="Canvas/RewardPanel",
        botbodyrenderer="Winner/mellomain/MelloFolk/BodyStroke.001",
        botglassrenderer="Winner/mellomain/MelloFolk/GlassesStroke.002",
        botbagrenderer="Winner/mellomain/MelloFolk/Arms.001",
        botprefab="prefabs/cup_figure", spawnposes=["Spawn Points/s%d" % i for i in range(7)])])


def scene():
    sun = c.obj("Sun", rotation=[45, -30, 0], components=[c.comp("Light", color="#fff4e0", intensity=1.0)])
    # One finger swipes the camera round the podium.
    look = c.obj("Look", position=[0, 2.5, 0])
    camera = c.obj("Camera", tag="MainCamera", position=[0, 6.5, -13], rotation=[12, 0, 0],
                   components=[c.comp("Camera", fieldOfView=60, farClip=300),
                               c.comp("CameraTargetOrientationScript", target="Look", rotationSpeedTouch=5)])
    sounds = c.obj("Sounds", children=[c.obj("reward", components=[c.comp("AudioSource", clip="coin")])])
    return {"name": "11_cup_scene", "_comment": "Generated by scripts/levels/cup.py; edit the script, not this file.",
            "objects": [sun, look, camera] + stage() + podium() + [manager(), canvas(), sounds]}


def materials():
    out = {}
    for name, entry in COLORS.items():
        out[name] = c.colour_material(*entry)
    return out


def main():
    c.merge_materials(materials())
    print(c.write_json("prefabs/cup_figure.json", tumbling_figure()))
    print(c.write_scene("11_cup_scene.json", scene()))


if __name__ == "__main__":
    main()
