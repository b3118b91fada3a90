#!/usr/bin/env python3
"""Level 7, "bomb field": writes assets/scenes/7_bombfield.json.

A course along +z, 24 wide. Sections, each with its own colour:

  start pad     z -20 ..  20   32 spawn points, zone 1 covers the pad
  A candy run   z  20 ..  90   spinning candy bars
  B zip field   z  90 .. 176   rows of hexagonal pads on ice, bombs, high rails
  gate          z 176 .. 186   the cheese gate: bots run on their own again
  ramp up       z 186 .. 198
  C candy deck  z 198 .. 240   open sides over the kill zone, two candy bars
  ramp down     z 240 .. 252
  finish        z 252 .. 290   arch and finish line at z 264

The zip field: entering its "ziprandom" zone makes every bot jump once. Each pad
carries a "ground" trigger; a zipper bot (3 in 5) jumps again at each pad it lands
on, any other bot is pushed forward by physics at 6 units per second until it
bumps into the low pad edge ("hexetraf") between two rows, which makes it jump
too. The field's floor is ice, so a bot thrown by a bomb slides on into the next
pad instead of lying still once it got up. The bots stay in body mode across the
field: the "cheese" volume of the gate puts them back into agent mode, and one
lies over the respawn spots of every checkpoint outside the field for the same
reason (a respawned level-7 bot starts in body mode).

Tuning: a zip jump (1.1 up, then 0.7 forward x the template's jumpfloat 10, with
the full extra gravity of this copy) flies about 7.7 units and 3 high, so pad
rows stand 6 apart and a zipper lands in the next row or the one after; the
edges are 0.35 high, low enough to walk over. Candy bars are short and slow
(11 long, 40 to 45 degrees a second), off the centre line, so a knocked bot gets
past before the bar comes round again. Bombs: power 1200, radius 5.

Bots (PatrolAgent7) use the zone table of level 6: zone k picks a random point
of group k, zone 2 the nearest point of group 2, zone 9 group 8 and zones 10 and
11 group 2 again. Group 2 therefore stands past the finish line (zone 2 only
passes through it), and group 8 beyond zone 10.

Run: python3 scripts/levels/level7.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import obstacles as ob  # noqa: E402
from zip_course import ZipCourse  # noqa: E402

FIELD = (90, 176)
PAD_ROWS = [94 + 6 * i for i in range(14)]   # z of each row of pads
PAD_X = [-9, -3, 3, 9]
PAD_SIZE = 5.8
BOMBS = [(-6, 112), (6, 128), (-4, 146), (5, 162)]
BOMB_RADIUS = 5
# (x, floor y, z, degrees per second, length): short bars off the centre line, so that one
# side of each leaves a lane, turning slowly enough that a bot knocked down gets through
# before the bar comes round again.
CANDY = [
    (-5, 0, 40, 40, 11), (5, 0, 56, -40, 11), (-5, 0, 72, 45, 11),
    (5, 3, 210, 40, 11), (-5, 3, 226, -40, 11)]
CHEESE_DEPTH = 10
SAVES = [20, 92, 134, 178, 198, 240]
FIELD_SAVES = (92, 134)

COURSE = ZipCourse(
    level=7, scene_name="7_bombfield",
    sections=[("Start", -20, 20, 0, 0, "start", ()), ("CandyRun", 20, 90, 0, 0, "candy", ()),
              ("ZipField", 90, 176, 0, 0, "field", ("ice", "high")), ("Gate", 176, 186, 0, 0, "gate", ()),
              ("RampUp", 186, 198, 0, 3, "ramp", ()), ("Deck", 198, 240, 3, 3, "deck", ("open",)),
              ("RampDown", 240, 252, 3, 0, "ramp", ()), ("Finish", 252, 290, 0, 0, "finish", ())],
    finish_z=264, end_z=290,
    zones=[10, 26, 45, 70, 96, 125, 155, 190, 210, 232, 250],
    groups={1: 32, 2: 276, 3: 75, 4: 101, 5: 130, 6: 160, 7: 194, 8: 237},
    saves=SAVES,
    colors={"start": ("#fff0c2", "#ffe49a", 7), "candy": ("#ffc2da", "#ffadd0", 3), "field": ("#9ccfff", "#86c2f7", 6),
            "gate": ("#fff3b0", "#ffe680", 2), "ramp": ("#ffe0b3", "#ffd08a", 2), "deck": ("#c3adff", "#b197fc", 4),
            "finish": ("#ffd1e8", "#ffffff", 7), "rail": ("#2a9d8f", None, 0), "backdrop": ("#9bd4c0", "#86c8b1", 7),
            "pad": ("#0096c7", "#48cae4", 1), "edge": ("#3a0ca3", None, 0), "cheese": ("#ffc300", "#ffdd55", 2),
            "arch": ("#f72585", "#ffffff", 2), "pointer": ("#ff2d55", None, 0)})


def zip_field():
    """The field's zone, its pads with their "ground" triggers and the edges between rows."""
    z0, z1 = FIELD
    w = COURSE.width
    out = [c.trigger_box("ZipZone", [0, 3.5, (z0 + z1) / 2 + 0.5], [w, 8, z1 - z0 - 1], tag="ziprandom")]
    for r, z in enumerate(PAD_ROWS):
        for i, x in enumerate(PAD_X):
            out.append(c.obj("Pad%d_%d" % (r + 1, i + 1), position=[x, 0.06, z], scale=[PAD_SIZE, 0.12, PAD_SIZE],
                             components=[c.renderer("hexagon", COURSE.mat("pad"), castShadow=False)]))
            out.append(c.trigger_box("PadSense%d_%d" % (r + 1, i + 1), [x, 0.4, z], [6, 1.4, 5], tag="ground"))
        if r + 1 < len(PAD_ROWS):
            out.append(c.solid_box("Edge%d" % (r + 1), [0, 0.175, z + 3], [w, 0.35, 0.5], COURSE.mat("edge"),
                                   tag="hexetraf"))
    return c.obj("Zip Field", children=out)


def cheese(name, z):
    """A "cheese" volume across the course (bots back into agent mode) and its cheese blocks."""
    w, y = COURSE.width, COURSE.height(z)
    # Low and deep: a bot hopping out of the field meets it on the way down, close enough to
    # the floor for its agent to find the navigation mesh, and cannot hop across it.
    kids = [c.trigger_box("Volume", [0, 0.45, 0], [w, 1.5, CHEESE_DEPTH], tag="cheese")]
    for side, x in (("L", -w / 2 - 2.6), ("R", w / 2 + 2.6)):
        kids.append(c.obj("Block" + side, position=[x, 1.2, 0], rotation=[0, 90 if x < 0 else -90, 0],
                          scale=[5, 2.4, 3.6], components=[c.renderer("ramp", COURSE.mat("cheese"))]))
    return c.obj(name, position=[0, y, z + CHEESE_DEPTH / 2 - 1], children=kids)


def obstacles():
    out = [ob.candy_bar("Candy%d" % (i + 1), [x, y, z], degrees_per_second=s, length=l)
           for i, (x, y, z, s, l) in enumerate(CANDY)]
    out += [ob.bomb("Bomb%d" % (i + 1), [x, 0, z], radius=BOMB_RADIUS) for i, (x, z) in enumerate(BOMBS)]
    return c.obj("Obstacles", children=out)


def scene():
    cheeses = [cheese("CheeseGate", FIELD[1])] + \
        [cheese("Cheese%d" % (i + 1), z) for i, z in enumerate(SAVES) if z not in FIELD_SAVES and z != FIELD[1] + 2]
    extra = [COURSE.logic(extra=cheeses), zip_field(), obstacles()]
    return COURSE.scene(extra)


def main():
    c.merge_materials(COURSE.materials())
    c.merge_materials(ob.materials())
    print(c.write_scene("7_bombfield.json", scene()))


if __name__ == "__main__":
    main()
