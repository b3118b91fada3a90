#!/usr/bin/env python3
"""Level 8, "jump pads": writes assets/scenes/8_jumppads.json and the pad's clip.

A course along +z, 24 wide, every floor carrying a "ground" trigger (the level-8
bots come back into agent mode when they enter one). Sections:

  start pad     z -20 ..  20   32 spawn points, zone 1 covers the pad
  A candy run   z  20 ..  70   spinning candy bars
  B pad field   z  70 .. 130   two rows of jump pads across the course; a candy bar
                               waits a little past where each launch comes down
  C ball alley  z 130 .. 200   the ball launcher at the far end throws balls back
                               down the alley; its propeller turns above the mouths
  D pistons     z 200 .. 250   a "ziprandom" line, then rows of pistons ("pistonground")
  finish        z 250 .. 290   the "particleopen" line (end panel, fireworks, the
                               launcher stops), arch and finish line at z 264

A pad launch (PatrolAgent8.ultrazip) flies about 11 units and 9 high, turning the
bot left for 0.5 s and back; it picks a fresh target where it lands. From the
"ziprandom" line on a bot hops at every "ground" or "pistonground" trigger it
enters, so it hops over the pistons to the finish. Zone k (1..12) picks a random
point of group k; zone 7 looks for the nearest point first.

Run: python3 scripts/levels/level8.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import obstacles as ob  # noqa: E402
from zip_course import ZipCourse  # noqa: E402

PAD_ROWS = [78, 108]
PAD_X = [-9, -3, 3, 9]
# (x, z, degrees per second, length): short bars off the centre line leave a lane on one
# side; two more stand just past where the pad launches come down.
CANDY = [(-5, 36, 40, 11), (5, 52, -40, 11), (0, 64, 35, 9), (-5, 97, 45, 11), (5, 124, -45, 11)]
BALL_SPAN = (135, 195)
PROPELLER_Z = BALL_SPAN[1] + 4
ZIP_LINE_Z = 204
PISTON_ROWS = [(214, 1.0), (224, 1.3), (234, 0.9), (244, 1.2)]  # z, seconds each way
PISTON_X = [-8, 0, 8]
PARTICLE_OPEN_Z = 254

COURSE = ZipCourse(
    level=8, scene_name="8_jumppads",
    sections=[("Start", -20, 20, 0, 0, "start", ("sense",)), ("CandyRun", 20, 70, 0, 0, "candy", ("sense",)),
              ("PadField", 70, 130, 0, 0, "pads", ("sense",)), ("BallAlley", 130, 200, 0, 0, "balls", ("sense",)),
              ("Pistons", 200, 250, 0, 0, "pistons", ("sense", "high")),
              ("Finish", 250, 290, 0, 0, "finish", ("sense", "high"))],
    finish_z=264, end_z=290,
    zones=[10, 26, 45, 66, 86, 104, 126, 150, 175, 206, 230, 252],
    groups={1: 30, 2: 50, 3: 70, 4: 92, 5: 114, 6: 130, 7: 155, 8: 180, 9: 210, 10: 236, 11: 257, 12: 276},
    saves=[20, 70, 130, 200, 250],
    colors={"start": ("#a8dcff", "#94d1ff", 7), "candy": ("#ffb3d1", "#ff9fc4", 3), "pads": ("#b5f5a0", "#9eee86", 6),
            "balls": ("#ffd28a", "#ffc46b", 4), "pistons": ("#c6b3ff", "#b59dff", 6), "finish": ("#ffb8d9", "#ffffff", 7),
            "rail": ("#ef476f", None, 0), "backdrop": ("#a8d8ea", "#94cce0", 7), "piston": ("#7209b7", "#b5179e", 1),
            "fan": ("#06d6a0", "#ffffff", 1), "zipline": ("#ffd166", "#ff9f1c", 3), "endline": ("#f15bb5", "#fee440", 3),
            "arch": ("#3a86ff", "#ffffff", 2), "pointer": ("#ff2d55", None, 0)})

PAD_CLIP = "l8_pad_bounce"


def pad_clip():
    """The pad springs up when it throws a runner."""
    flat, up = [6, 0.4, 6], [6, 1.2, 6]
    return {"name": PAD_CLIP, "length": 0.4, "loop": False, "tracks": [
        {"property": "scale", "keys": [{"t": 0, "v": up}, {"t": 0.15, "v": up}, {"t": 0.4, "v": flat}]}]}


def strip(name, z, tag, key, depth=2.0):
    """A line across the course: a painted strip on the floor and the trigger above it."""
    w = COURSE.width
    return c.obj(name, position=[0, 0.03, z], scale=[w, 0.06, depth], tag=tag,
                 components=[c.renderer("box", COURSE.mat(key), castShadow=False),
                             c.comp("BoxCollider", isTrigger=True, size=[1, 60, 1], center=[0, 30, 0])])


def pads():
    out = []
    for r, z in enumerate(PAD_ROWS):
        for i, x in enumerate(PAD_X):
            pad = ob.jump_pad("Pad%d_%d" % (r + 1, i + 1), [x, 0, z])
            pad["components"].append(c.comp("Animation", clips=[PAD_CLIP]))
            out.append(pad)
    return out


def piston(name, x, z, seconds):
    """A block rising from the floor and sinking back; runners on its top are on "pistonground"."""
    down, up = -0.7, 0.6  # centre heights: top flush with the floor, then 1.4 above it
    top = c.trigger_box("Top", [0, 0.75, 0], [1, 0.6, 1], tag="pistonground")
    return c.obj(name, position=[x, down, z], scale=[6, 1.6, 5], components=[
        ob.kinematic_body(), c.comp("ObjectMovement", reachGoalInSeconds=seconds, maxGoal=[x, up, z]),
        c.renderer("box", COURSE.mat("piston")), c.comp("BoxCollider")], children=[top])


def launcher():
    """The level's ball launcher with its propeller turning above the mouths."""
    z0, z1 = BALL_SPAN
    lau = ob.ball_launcher(8, spans=[(z0, z1, 0)], width=COURSE.width)
    lau["components"][0].update(pervane="Ball Launcher/Propeller", pervanerot=3.0)
    blades = [c.obj("Blade%d" % i, rotation=[0, 0, 45 * i], scale=[1.4, 12, 0.5],
                    components=[c.renderer("box", COURSE.mat("fan"))]) for i in range(4)]
    lau["children"].append(c.obj("Propeller", position=[0, 16, PROPELLER_Z], children=blades + [
        c.obj("Hub", rotation=[90, 0, 0], scale=[2.4, 0.6, 2.4], components=[c.renderer("cylinder", "obst_hub")])]))
    return lau


def end_line():
    """The "particleopen" line, the end panel it shows and the fireworks it starts."""
    line = strip("ParticleOpen", PARTICLE_OPEN_Z, "particleopen", "endline")
    fireworks = c.obj("Finish Fireworks", children=[
        c.obj(side, position=[x, 1, COURSE.finish_z], components=[c.comp(
            "ParticleSystem", count=80, lifetime=2.2, startSpeed=9, startSize=0.35, color="#fee440",
            color2="#f15bb5", gravity=3, spread=30, shape="sparkle", playOnAwake=False)])
        for side, x in (("Left", -11), ("Right", 11))])
    panel = c.ui("EndPanel", "top", [0, -160], [560, 90], active=False, components=[c.image("#1b1f3acc")],
                 children=[c.ui("Text", "center", [0, 0], [560, 90], components=[c.text("NO MORE BALLS!", 56, "#fee440")])])
    return line, fireworks, panel


def obstacles():
    out = [ob.candy_bar("Candy%d" % (i + 1), [x, 0, z], degrees_per_second=s, length=l)
           for i, (x, z, s, l) in enumerate(CANDY)]
    out += pads()
    out.append(strip("ZipLine", ZIP_LINE_Z, "ziprandom", "zipline"))
    out += [piston("Piston%d_%d" % (r + 1, i + 1), x, z, t)
            for r, (z, t) in enumerate(PISTON_ROWS) for i, x in enumerate(PISTON_X)]
    return c.obj("Obstacles", children=out)


def scene():
    line, fireworks, panel = end_line()
    manager = {"sonpanel": "Canvas/EndPanel", "particle1": "Finish Fireworks/Left",
               "particle2": "Finish Fireworks/Right", "top8script": "Ball Launcher"}
    extra = [COURSE.logic(extra=[line]), obstacles(), launcher(), fireworks]
    return COURSE.scene(extra, manager_fields=manager, canvas_children=[panel])


def main():
    c.merge_materials(COURSE.materials())
    c.merge_materials(ob.materials())
    c.write_json("clips/%s.json" % PAD_CLIP, pad_clip())
    print(c.write_scene("8_jumppads.json", scene()))


if __name__ == "__main__":
    main()
