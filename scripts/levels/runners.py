#!/usr/bin/env python3
"""The runner templates: writes assets/prefabs/player.json and assets/prefabs/bot.json.

Both runners share one figure: a round body, a visor, short arms, feet and a bag
on the back, built from primitive meshes under the child paths the game
colours and reads:

  mellomain/MELLOKINS/BodyStroke.001    the body           (skin body material)
  mellomain/MELLOKINS/GlassesStroke.002 the visor          (skin glasses material, slot 0)
  mellomain/MELLOKINS/Arms.001          the arms           (bots: a random bag material)
  Running/Plod_Kin                      the bag            (the colour the finish line reads)

Sizes are in template units; the level scales the runner (about 1.8 to 2.1) at
start, so a runner is about 4.3 units tall. The origin sits 0.1 above the
capsule's bottom: the character's grounded ray (half the capsule height minus
0.5, taken before the level's scale) then reaches 0.52 below the feet at
scale 1.8.

Run: python3 scripts/levels/runners.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import skins  # noqa: E402

CAPSULE = {"radius": 0.65, "height": 2.4, "center": [0, 1.1, 0]}
MASS = 60


def figure(body_mat, glass_mat, arms_mat, bag_mat):
    kin = c.obj("MELLOKINS", children=[
        c.obj("BodyStroke.001", position=[0, 1.1, 0], scale=[1.3, 2.1, 1.2],
              components=[c.renderer("sphere", body_mat, blobShadow=True, blobShadowRadius=0.9)]),
        c.obj("GlassesStroke.002", position=[0, 1.55, 0.45], scale=[0.95, 0.45, 0.4],
              components=[c.renderer("sphere", glass_mat)]),
        c.obj("Arms.001", position=[0, 0.95, 0], rotation=[0, 0, 90], scale=[0.32, 0.86, 0.32],
              components=[c.renderer("capsule", arms_mat)]),
        c.obj("FootL", position=[-0.32, 0.1, 0.12], scale=[0.42, 0.26, 0.55],
              components=[c.renderer("sphere", "runner_feet")]),
        c.obj("FootR", position=[0.32, 0.1, 0.12], scale=[0.42, 0.26, 0.55],
              components=[c.renderer("sphere", "runner_feet")]),
    ])
    running = c.obj("Running", children=[
        c.obj("Plod_Kin", position=[0, 1.2, -0.6], scale=[0.7, 0.78, 0.3],
              components=[c.renderer("box", bag_mat)])])
    return [c.obj("mellomain", children=[kin]), running]


def sound(name, clip):
    return c.obj(name, components=[c.comp("AudioSource", clip=clip, volume=0.8)])


def body_components():
    return [
        c.comp("Rigidbody", mass=MASS, constraints=["FreezeRotation"], interpolate=True),
        c.comp("CapsuleCollider", material="runner", **CAPSULE),
        c.comp("Animator", controller="runner"),
        c.comp("Animation", clips=["runner_run", "runner_idle"]),
    ]


def run_clips():
    """A bouncing run and a still stand for the figure; the animator's "run" bool picks one."""
    step = 0.32
    run = {"name": "runner_run", "length": step, "loop": True, "tracks": [
        {"target": "mellomain", "property": "position",
         "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": step / 2, "v": [0, 0.18, 0]}, {"t": step, "v": [0, 0, 0]}]},
        {"target": "mellomain", "property": "euler",
         "keys": [{"t": 0, "v": [6, 0, -5]}, {"t": step / 2, "v": [6, 0, 5]}, {"t": step, "v": [6, 0, -5]}]},
        {"target": "mellomain/MELLOKINS/FootL", "property": "position",
         "keys": [{"t": 0, "v": [-0.32, 0.1, 0.35]}, {"t": step / 2, "v": [-0.32, 0.22, -0.15]},
                  {"t": step, "v": [-0.32, 0.1, 0.35]}]},
        {"target": "mellomain/MELLOKINS/FootR", "property": "position",
         "keys": [{"t": 0, "v": [0.32, 0.22, -0.15]}, {"t": step / 2, "v": [0.32, 0.1, 0.35]},
                  {"t": step, "v": [0.32, 0.22, -0.15]}]}]}
    idle = {"name": "runner_idle", "length": 0.2, "tracks": [
        {"target": "mellomain", "property": "position", "keys": [{"t": 0.2, "v": [0, 0, 0]}]},
        {"target": "mellomain", "property": "euler", "keys": [{"t": 0.2, "v": [0, 0, 0]}]},
        {"target": "mellomain/MELLOKINS/FootL", "property": "position", "keys": [{"t": 0.2, "v": [-0.32, 0.1, 0.12]}]},
        {"target": "mellomain/MELLOKINS/FootR", "property": "position", "keys": [{"t": 0.2, "v": [0.32, 0.1, 0.12]}]}]}
    c.write_json("clips/runner_run.json", run)
    c.write_json("clips/runner_idle.json", idle)
    c.write_json("animators/runner.json", {"rules": [
        {"param": "run", "value": True, "play": "runner_run"},
        {"param": "run", "value": False, "play": "runner_idle"}]})


def player():
    body, glass, bag = (skins.name(p, 0) for p in ("body", "glass", "bag"))
    controls = c.comp(
        "CharacterControls",
        speed=9.0, resetspeed=9.0, slowspeed=6.0, jumpfloat=8.0, airVelocity=8.0,
        rotateSpeed=30.0, rotateSpeedmax=40.0, rotateSpeedmin=25.0,
        skyrotlerp=5.0, skyvelocity=20.0, slowdownforce=100.0,
        bodyrenderer="mellomain/MELLOKINS/BodyStroke.001",
        glassrenderer="mellomain/MELLOKINS/GlassesStroke.002",
        bagrenderer="Running/Plod_Kin",
        melloanimator=".", followtransform="followpoint", dusttransform="dust",
        jumpsound="Sounds/jump", kicksound="Sounds/kick", collisionsound="Sounds/collision",
        painsound="Sounds/pain", hexpopsound="Sounds/pop",
        jumpclips=["jump"], kickclips=["hit", "bounce"], collisionclips=["bounce"], painclips=["hit"])
    return c.obj("Player", tag="Player", layer=c.RUNNER_LAYER,
                 components=body_components() + [controls],
                 children=figure(body, glass, skins.name("body", 0), bag) + [
                     c.obj("followpoint", position=[0, 2.8, -4.6]),
                     c.obj("dust"),
                     c.obj("Sounds", children=[sound("jump", "jump"), sound("kick", "hit"),
                                               sound("collision", "bounce"), sound("pain", "hit"),
                                               sound("pop", "pop")]),
                 ])


COPIES = ["PatrolAgent", "PatrolAgent5", "PatrolAgent6", "PatrolAgent7", "PatrolAgent8", "PatrolAgent9",
          "PatrolAgent10"]


# The hex-floor bot (PatrolAgent9): its own values on top of the shared ones above.
# jumpfloat 30: the dead jump (700 x 30 for one step) leaves at about 7 units per
# second, about a second in the air and 7 units long at the run speed of 5. Turns
# of 5 to 9 (about 40 to 75 degrees a second at 60 frames) keep the circles wide.
COPY_FIELDS = {
    "PatrolAgent9": dict(jumpfloat=30.0, normalvelocity=5.0, turnminfloat=5.0, turnmaxfloat=9.0, timerreset=0.8,
                         hexdetector="hexdetector", deadhexadetector="deadhexa",
                         sadetector="hexdetector/deadright", sodetector="hexdetector/deadleft"),
    # Copy 5 shoves with forces (500 and 250 x jumpfloat on 60 kg: 12 up, then 6 forward),
    # some 7 units over a gap. Its stall watch starts armed with room for the wait before the
    # start (about 5 s standing), so a bot left standing later picks again once; after that a
    # candy-bar hit re-arms it for 2 s of standing still.
    "PatrolAgent5": dict(jumpfloat=72.0, stopdenetle=True, bekletime=12.0, bekletimereset=2.0),
    # Copy 6 sets its velocity (0.85 up, 0.3 forward x jumpfloat): about 8 units over a gap.
    "PatrolAgent6": dict(jumpfloat=16.0),
    # Copy 8's pad launch (2.1 up, 0.8 then 0.6 forward x jumpfloat) flies about 11 units
    # and 9 high; its zip hop (1.9 up for 0.1 s, then 0.8 along its heading) about 3.5 units.
    "PatrolAgent8": dict(jumpfloat=8.0),
}


def hex_probes():
    """The hex-floor bot's probes, switched on only by PatrolAgent9: three rays ahead and
    two to the sides, all pointing down (Euler x 90) from 0.8 above the feet."""
    down = [90, 0, 0]
    probes = [c.obj(name, position=pos, rotation=down,
                    components=[c.comp("hexdirector", whatdetect=side, patrolscript=".")])
              for name, pos, side in (("hexleft", [-0.9, 0.8, 1.6], 0), ("hexfront", [0, 0.8, 1.9], 1),
                                      ("hexright", [0.9, 0.8, 1.6], 2))]
    probes += [c.obj(name, position=[x, 0.8, 0.2], rotation=down, components=[c.comp("deaddetector")])
               for name, x in (("deadleft", -1.6), ("deadright", 1.6))]
    return c.obj("hexdetector", active=False, children=probes)


def bot():
    refs = dict(rb=".", agent=".", bodyrenderer="mellomain/MELLOKINS/BodyStroke.001",
                glassrenderer="mellomain/MELLOKINS/GlassesStroke.002", bagrenderer="Running/Plod_Kin",
                melloanimator=".", dusttransform="dust", soundmanager=".")
    shared = dict(enabled=False, jumpfloat=10.0, agentspeedup=10.0, agentspeeddown=5.0, agentspeedreset=8.0, **refs)
    copies = [c.comp(name, **dict(shared, **COPY_FIELDS.get(name, {}))) for name in COPIES]
    controller = c.comp("script_controller", agent=".", rb=".", patrolagentscript=".", patrol5=".", patrol6=".",
                        patrol7=".", patrol8=".", patrol9=".", patrol10=".")
    sounds = c.comp("botsoundmanager", jumpsound="Sounds/jump", kicksound="Sounds/kick",
                    collisionsound="Sounds/collision", painsound="Sounds/pain",
                    jumpclips=["jump"], kickclips=["hit"], collisionclips=["bounce"], painclips=["hit"])
    agent = c.comp("NavMeshAgent", speed=8.0, acceleration=24.0, angularSpeed=360.0, radius=0.65, height=2.4,
                   autoBraking=False, baseOffset=0.1)
    near = c.obj("nearsense", layer=c.SENSE_LAYER,
                 components=[c.comp("SphereCollider", isTrigger=True, radius=3.0, center=[0, 1.1, 0])])
    return c.obj("Bot", tag="Bot", layer=c.BOT_LAYER,
                 components=body_components() + [agent, controller] + copies + [sounds],
                 children=figure(skins.name("bag", 0), skins.name("glass", 0), skins.name("bag", 0),
                                 skins.name("bag", 0)) + [
                     c.obj("dust"), near, hex_probes(), c.obj("deadhexa"),
                     c.obj("Sounds", children=[sound("jump", "jump"), sound("kick", "hit"),
                                               sound("collision", "bounce"), sound("pain", "hit")]),
                 ])


def physics():
    """The runners' surface and the sensor layer's rules (shared physics files)."""
    # "runner": the capsules have no friction of their own, so a runner slides along rails
    # instead of sticking to them and the movement step decides how it brakes.
    c.merge_json_object("physics_materials.json", {"runner": {"friction": 0.0, "bounciness": 0.0}})
    c.merge_ignored_layer_pairs([[c.SENSE_LAYER, k] for k in range(32) if k != c.RUNNER_LAYER])


def main():
    physics()
    run_clips()
    print(c.write_json("prefabs/player.json", player()))
    print(c.write_json("prefabs/bot.json", bot()))


if __name__ == "__main__":
    main()
