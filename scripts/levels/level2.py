#!/usr/bin/env python3
"""Level 2, "lucky doors": writes assets/scenes/2_luckydoors.json.

The course runs along +z, 28 wide, and is crossed by seven walls of doors
(6, 6, 6, 6, 5, 4, 3 doors). In each wall one door, drawn when the level
starts (`luckylevel_manager`), breaks when a runner runs into it: its three
planks are let loose. Every other door is locked ("luckylock") and throws the
runner back. After the last wall a forced jump clears a gap, and the slide
runs down to the finish.

  start pad        z -20 ..  24   32 spawn points, zone 1 covers the pad
  doors A          z  24 ..  92   walls 1 and 2 (z 40, 75)
  doors B          z  92 .. 162   walls 3 and 4 (z 110, 145)
  doors C          z 162 .. 232   walls 5 and 6 (z 180, 215)
  last door        z 232 .. 268   wall 7 (z 250), the lucky jump before the gap
  gap              z 268 .. 273   a kill zone below sends fallers back behind wall 7
  deck             z 273 .. 286   1.5 lower than the take-off
  slide            z 286 .. 302   down to y -4: the "Slide" zone hands the bots gr8
  finish           z 302 .. 340   arch and finish line at z 318

What the bots read (PatrolAgent on level 2):

  targets gr1..gr7   one point per door of wall k, in door order, 3 behind the wall
  targets gr8        points past the finish line (zone 2, and beyond the last wall)
  backscript gr1..7  fall-back points 7 in front of wall k (after a locked door)
  "l1".."l7"         a pass trigger across the course right behind each wall
  zone 1             the start pad: a random door of wall 1
  zone 3             inside wall 1's doorways: only a runner breaking through enters it,
                     and the pass trigger right behind replaces its pick

Doors, why these numbers:

| value | | reason |
|---|---|---|
| door | 3.4 wide, 5.4 high | a runner (capsule 2.3 wide at scale 1.8) fits with room; 5.4 clears the agents' 4.0 |
| blocking collider | kinematic body, 1.2 deep | kept out of the navmesh bake, so paths run through every doorway and the locked ones are found by touch |
| planks | 3 per door, mass 4, 0.35 deep, inside the blocker | a runner knocks a loose one over and steps across it |
| walls | 35 apart | a throw back, the 2-s get-up and a walk to the fall-back point fit before the next wall |
| gap | 5 after a 3-deep jump marker, landing 1.5 lower | the lucky jump (15 up, 4.8 forward) lands about 9.5 beyond its take-off; wider than a runner's 4.3 so a fallen one drops through |

Run: python3 scripts/levels/level2.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import level1  # noqa: E402  (the race UI, the round control, the spawn grid and the camera rig are shared)

LEVEL = 2
WIDTH = 28.0
RAIL_H = 1.6
SLIDE_DROP = 4.0

WALL_Z = [40, 75, 110, 145, 180, 215, 250]
DOORS = [6, 6, 6, 6, 5, 4, 3]
DOOR_W, DOOR_H, WALL_H, WALL_T = 3.4, 5.4, 7.5, 1.2
PLANK_T, PLANK_MASS = 0.35, 4.0
POINT_BEHIND, FALLBACK_AHEAD = 3.0, 7.0
FALLBACK_X = [-10.0, -5.0, 0.0, 5.0, 10.0]

JUMP_Z = (265.0, 268.0)      # the lucky jump marker, at the gap's edge
GAP = (268.0, 273.0)         # wider than a runner is tall: nobody lies wedged across it
DECK_Y = -1.5                # the deck is a little lower: the jump carries further
DECK_END = 286.0
SLIDE_END = DECK_END + 16
FINISH_Z = 318.0
END_Z = 340.0
RANDOM_JUMPS = [128, 198]    # random hop spots (2 bots in 5)

# (name, z0, z1, y0, y1, colour key); y0 != y1 makes a slope.
SECTIONS = [
    ("Start", -20, 24, 0, 0, "start"),
    ("DoorsA", 24, 92, 0, 0, "a"),
    ("DoorsB", 92, 162, 0, 0, "b"),
    ("DoorsC", 162, 232, 0, 0, "c"),
    ("LastDoor", 232, GAP[0], 0, 0, "d"),
    ("Deck", GAP[1], DECK_END, DECK_Y, DECK_Y, "d"),
    ("Slide", DECK_END, SLIDE_END, DECK_Y, -SLIDE_DROP, "slide"),
    ("Finish", SLIDE_END, END_Z, -SLIDE_DROP, -SLIDE_DROP, "finish"),
]

COLORS = {
    "start_floor": ("#c9e6ff", "#b3dbff", 7), "start_rail": ("#2f7de1", None, 0),
    "a_floor": ("#ffe0b8", "#ffd29c", 3), "a_rail": ("#ff7a1a", None, 0),
    "a_wall": ("#ff8c42", "#ffb37a", 1), "a_door": ("#c2410c", "#fb923c", 1),
    "b_floor": ("#bff3e6", "#a5ecd9", 6), "b_rail": ("#0f9e84", None, 0),
    "b_wall": ("#14b8a6", "#5eead4", 1), "b_door": ("#0f766e", "#2dd4bf", 1),
    "c_floor": ("#e4d2ff", "#d6bcff", 4), "c_rail": ("#7b2ff7", None, 0),
    "c_wall": ("#8b5cf6", "#c4b5fd", 1), "c_door": ("#5b21b6", "#a78bfa", 1),
    "d_floor": ("#fff4b0", "#ffec80", 7), "d_rail": ("#e6b800", None, 0),
    "d_wall": ("#f59e0b", "#fcd34d", 1), "d_door": ("#b45309", "#fbbf24", 1),
    "slide_floor": ("#ffd1e8", "#ffb8dc", 2), "slide_rail": ("#e83e8c", None, 0),
    "finish_floor": ("#ffe1ef", "#ffffff", 7), "finish_rail": ("#e83e8c", None, 0),
    "lamp": ("#fff3a3", None, 0),
    "arch": ("#ff3d7f", "#ffffff", 2),
    "pointer": ("#ff2d55", None, 0),
    "backdrop": ("#8fd3c1", "#7cc6b2", 7),
}


def mat(key):
    return "l2_" + key


def section_of(z):
    for s in SECTIONS:
        if s[1] <= z <= s[2]:
            return s
    return SECTIONS[-1]


def floor_height(z):
    _, z0, z1, y0, y1, _ = section_of(z)
    return y0 + (y1 - y0) * (z - z0) / (z1 - z0)


def door_x(wall, d):
    """Centre of door d of a wall: the doors share the width evenly, left to right."""
    n = DOORS[wall]
    return -WIDTH / 2 + WIDTH * (d + 0.5) / n


# --- geometry ---

def course():
    pieces = []
    for name, z0, z1, y0, y1, key in SECTIONS:
        if y0 == y1:
            pieces.append(c.floor(name + "Floor", z0, z1, WIDTH, y0, mat(key + "_floor")))
        else:
            pieces.append(c.ramp(name + "Slope", z0, z1, WIDTH, y0, y1, mat(key + "_floor")))
        base, top = min(y0, y1), max(y0, y1)
        for side, x in (("L", -WIDTH / 2 - 0.4), ("R", WIDTH / 2 + 0.4)):
            height = top - base + RAIL_H + 0.5
            pieces.append(c.solid_box("%sRail%s" % (name, side), [x, base - 0.5 + height / 2, (z0 + z1) / 2],
                                      [0.8, height, z1 - z0], mat(key + "_rail")))
    pieces.append(c.solid_box("EndWall", [0, -SLIDE_DROP + 2.5, END_Z + 0.5], [WIDTH + 1.6, 6, 1],
                              mat("finish_rail")))
    pieces.append(c.solid_box("Backdrop", [0, -16, 160], [220, 1, 480], mat("backdrop"), collider=False))
    return c.obj("Course", children=pieces)


def wall_key(k):
    return section_of(WALL_Z[k])[5]


def wall(k):
    """Wall k+1: solid pieces between the doorways, a lintel, and per door a locked
    blocker ("luckylock", kinematic) with three planks inside it."""
    z, n, key = WALL_Z[k], DOORS[k], wall_key(k)
    parts = []
    edges = [-WIDTH / 2 - 0.8]
    for d in range(n):
        x = door_x(k, d)
        edges += [x - DOOR_W / 2, x + DOOR_W / 2]
    edges.append(WIDTH / 2 + 0.8)
    for i in range(0, len(edges), 2):
        x0, x1 = edges[i], edges[i + 1]
        parts.append(c.solid_box("Post%d" % (i // 2), [(x0 + x1) / 2, DOOR_H / 2, z], [x1 - x0, DOOR_H, WALL_T],
                                 mat(key + "_wall")))
    parts.append(c.solid_box("Lintel", [0, (DOOR_H + WALL_H) / 2, z], [WIDTH + 1.6, WALL_H - DOOR_H, WALL_T],
                             mat(key + "_wall")))
    plank_w = (DOOR_W - 0.2) / 3
    lamps = []
    for d in range(n):
        x = door_x(k, d)
        parts.append(c.obj("Door%d" % d, position=[x, DOOR_H / 2, z], scale=[DOOR_W, DOOR_H, WALL_T],
                           tag="luckylock",
                           components=[c.comp("Rigidbody", isKinematic=True, useGravity=False),
                                       c.comp("BoxCollider")]))
        for j in range(3):
            parts.append(c.obj("Door%dPlank%d" % (d, j), position=[x + (j - 1) * plank_w, (DOOR_H - 0.1) / 2, z],
                               scale=[plank_w - 0.04, DOOR_H - 0.1, PLANK_T],
                               components=[c.comp("Rigidbody", mass=PLANK_MASS, isKinematic=True),
                                           c.comp("BoxCollider"), c.renderer("box", mat(key + "_door"))]))
        lamp_y = WALL_H + 0.9
        lamps.append(c.obj("Lamp%d" % d, position=[x, lamp_y, z], scale=0.9, components=[
            c.renderer("sphere", mat("lamp"), castShadow=False),
            c.comp("GlideController", enabled=False, targetlocation=c.r3([x, lamp_y + 0.8, z]), moveDuration=0.7,
                   moveEase="InOutSine", glideType="MovementTwoWay")]))
    path = "Walls/Wall%d" % (k + 1)
    # The lamps over the doors bob in a ripple along the wall.
    parts.append(c.obj("Lamps", components=[c.comp("doorcontroller",
                                                   glides=["%s/Lamps/Lamp%d" % (path, d) for d in range(n)])],
                       children=lamps))
    return c.obj("Wall%d" % (k + 1), children=parts)


def walls():
    return c.obj("Walls", children=[wall(k) for k in range(len(WALL_Z))])


def lucky_manager():
    fields = {"targetscript": "Targets"}
    for k in range(len(WALL_Z)):
        path = "Walls/Wall%d" % (k + 1)
        fields["colliders%d" % (k + 1)] = ["%s/Door%d" % (path, d) for d in range(DOORS[k])]
        fields["r%d" % (k + 1)] = ["%s/Door%dPlank%d" % (path, d, j) for d in range(DOORS[k]) for j in range(3)]
    return c.obj("Lucky Doors", components=[c.comp("luckylevel_manager", **fields)])


# --- what the bots read ---

def point_groups():
    groups, fields = [], {}
    for k, z in enumerate(WALL_Z):
        pz = z + WALL_T / 2 + POINT_BEHIND
        pts = [c.point("d%d" % d, [door_x(k, d), floor_height(pz), pz]) for d in range(DOORS[k])]
        groups.append(c.obj("gr%d" % (k + 1), children=pts))
        fields["gr%d" % (k + 1)] = ["Targets/gr%d/d%d" % (k + 1, d) for d in range(DOORS[k])]
    beyond = FINISH_Z + 8
    xs = [-9.0, -4.5, 0.0, 4.5, 9.0]
    groups.append(c.obj("gr8", children=[c.point("p%d" % i, [x, floor_height(beyond), beyond])
                                         for i, x in enumerate(xs)]))
    fields["gr8"] = ["Targets/gr8/p%d" % i for i in range(len(xs))]
    return c.obj("Targets", components=[c.comp("targets", **fields)], children=groups)


def fallback_groups():
    groups, fields = [], {}
    for k, z in enumerate(WALL_Z):
        fz = z - WALL_T / 2 - FALLBACK_AHEAD
        groups.append(c.obj("gr%d" % (k + 1), children=[c.point("p%d" % i, [x, floor_height(fz), fz])
                                                        for i, x in enumerate(FALLBACK_X)]))
        fields["gr%d" % (k + 1)] = ["Fallback/gr%d/p%d" % (k + 1, i) for i in range(len(FALLBACK_X))]
    return c.obj("Fallback", components=[c.comp("backscript", **fields)], children=groups)


def course_logic():
    out = [c.zone_trigger(1, 0, WIDTH, depth=40),
           # Inside wall 1's doorways, so only a runner breaking through a door enters it.
           c.zone_trigger(3, WALL_Z[0], WIDTH, depth=WALL_T - 0.4, height=7)]
    for k, z in enumerate(WALL_Z):
        back = z + WALL_T / 2
        out.append(c.trigger_box("Pass%d" % (k + 1), [0, 3, back + 1.3], [WIDTH, 6, 2], tag="l%d" % (k + 1)))
        out.append(c.save_pos("Checkpoint%d" % (k + 1), back + 6, WIDTH, LEVEL, parent="Course Logic"))
    out.append(c.save_pos("Checkpoint8", GAP[1] + 5, WIDTH, LEVEL, y=DECK_Y, parent="Course Logic"))
    out.append(c.jump_marker("LuckyJump", [0, 1.5, sum(JUMP_Z) / 2], [WIDTH, 3, JUMP_Z[1] - JUMP_Z[0]], level=LEVEL))
    for i, z in enumerate(RANDOM_JUMPS):
        out.append(c.jump_marker("RandomJump%d" % (i + 1), [0, 1.5, z], [WIDTH, 3, 1.5], mustjump=False, level=LEVEL))
    slide_z = DECK_END + 3
    out.append(c.trigger_box("SlideZone", [0, floor_height(slide_z) + 2, slide_z], [WIDTH, 6, 3], tag="Slide"))
    out.append(c.trigger_box("ResetLucky", [0, -SLIDE_DROP + 2, SLIDE_END + 2], [WIDTH, 4, 1.5], tag="resetlucky"))
    out.append(c.kill_zone("KillZone", [0, -12, 160], [120, 4, 480], LEVEL))
    return c.obj("Course Logic", children=out)


# --- finish, camera, scene ---

def finish():
    y = -SLIDE_DROP
    arch = c.obj("Arch", position=[0, y, FINISH_Z], scale=[WIDTH + 2, 9, 1.2], components=[c.renderer("arch", mat("arch"))])
    line = c.obj("Finish Line", position=[0, y + 3, FINISH_Z], scale=[WIDTH, 6, 2],
                 components=[c.comp("BoxCollider", isTrigger=True), c.comp("finishcontrol", levelint=LEVEL)])
    ground = c.trigger_box("Finish Ground", [0, y + 2, (FINISH_Z + 4 + END_Z) / 2], [WIDTH, 4, END_Z - FINISH_Z - 4],
                           tag="finishground")
    return [arch, line, ground]


def camera():
    rig = level1.camera_rig()
    rig["components"][0]["levelint"] = LEVEL
    # High enough that the intro flight passes over the walls.
    views = c.obj("Camera Views", children=[c.point("camsecondpos", [0, 16, FINISH_Z - 8]),
                                            c.point("camthirdpos", [0, 10, -30])])
    return [views, rig]


def scene():
    objects = [c.sun(), level1.main_manager(), course(), walls(), lucky_manager(), course_logic(),
               level1.spawn_points(), point_groups(), fallback_groups()] + finish() + camera() + \
              [c.pointer(LEVEL, mat("pointer")), level1.canvas(), c.race_music()]
    return c.race_scene("2_luckydoors", "level2.py", objects, c.navigation(0.9))


def materials():
    return c.colour_materials(LEVEL, COLORS)


def main():
    c.merge_materials(materials())
    print(c.write_scene("2_luckydoors.json", scene()))


if __name__ == "__main__":
    main()
