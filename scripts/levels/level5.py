#!/usr/bin/env python3
"""Level 5, "candy bars": writes assets/scenes/5_candybars.json.

A course along +z, 22 wide, cut by three gaps the runners jump. Sections, each
with its own colour:

  start pad       z -20 ..  20   32 spawn points, zone 1 covers the pad
  A spinner lane  z  20 .. 110   three rotating candy bars, a random hop spot
  gap 1           z 110 .. 113.5 forced jump marker at the ledge
  B slider deck   z 113.5 .. 190 open sides over the kill zone, bars sliding across
  gap 2           z 190 .. 193.5
  C twin spinners z 193.5 .. 265 pairs of short bars turning against each other
  gap 3           z 265 .. 268.5
  D finish run    z 268.5 .. 330 a random hop spot, the arch and line at z 300

Bots (PatrolAgent5, rule D) pick a random point of group k in zone k (1..9).
The bot's jump is an upward shove and a forward one 0.3 s later; with its
`jumpfloat` (runners.py) it flies about 7 units, so a forced marker at the edge
of a 3.5-wide gap (wider than a bot, which would wedge in a narrower one) carries
every grounded bot across. A landing gives the
bot back its agent but no new target, so a zone trigger lies over every gap and
just past every hop spot: a bot crossing it in the air takes the zone's pick up
as it lands. Bots knocked off the deck by a bar respawn at the section's
checkpoint and pick again through their stall watch.

Run: python3 scripts/levels/level5.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import level1  # noqa: E402  (the race UI, the round control and the music are shared)
import level3  # noqa: E402
import obstacles as ob  # noqa: E402


class GapCourse:
    """A flat course along +z: sections between gaps, zones, checkpoints, obstacles."""

    def __init__(self, level, scene_name, sections, gaps, finish_z, end_z, zones, groups, saves, colors,
                 width=22.0, pivot=13.0):
        self.level, self.scene_name = level, scene_name
        self.sections, self.gaps = sections, gaps          # (name, z0, z1, colour key, open sides), (z0, z1)
        self.finish_z, self.end_z = finish_z, end_z
        self.zones, self.groups, self.saves = zones, groups, saves  # zone k: (z, depth); group k: z
        self.colors, self.width, self.pivot = colors, width, pivot
        self.prefix = "l%d_" % level

    def mat(self, key):
        return self.prefix + key

    # --- geometry ---

    def geometry(self):
        pieces = []
        for name, z0, z1, key, open_sides, *narrow in self.sections:
            w = narrow[0] if narrow else self.width
            pieces.append(c.floor(name + "Floor", z0, z1, w, 0.0, self.mat(key)))
            if open_sides:
                continue
            for side, x in (("L", -w / 2 - 0.4), ("R", w / 2 + 0.4)):
                pieces.append(c.solid_box("%sRail%s" % (name, side), [x, 1.05, (z0 + z1) / 2], [0.8, 3.1, z1 - z0],
                                          self.mat("rail")))
        w = self.width
        for i, (g0, g1) in enumerate(self.gaps):
            # The ledges' faces are walls, not floor: a bot brushing one on its way down the gap
            # must not take it for a landing.
            for end, z in (("Near", g0 - 0.04), ("Far", g1 + 0.04)):
                pieces.append(c.solid_box("Gap%d%sFace" % (i + 1, end), [0, -0.52, z], [w, 0.96, 0.18],
                                          self.mat("rail")))
            # Bright lips mark the ledges from afar.
            for end, z in (("Near", g0 - 0.3), ("Far", g1 + 0.3)):
                pieces.append(c.solid_box("Gap%d%sLip" % (i + 1, end), [0, 0.02, z], [w, 0.06, 0.6], self.mat("lip"),
                                          collider=False))
        pieces.append(c.solid_box("EndWall", [0, 2.5, self.end_z + 0.5], [w + 1.6, 6, 1], self.mat("rail")))
        pieces.append(c.solid_box("Backdrop", [0, -12.5, self.end_z / 2], [220, 1, self.end_z + 120],
                                  self.mat("backdrop"), collider=False))
        return c.obj("Course", children=pieces)

    # --- what the bots and respawns read ---

    def zone_objects(self):
        w, out = self.width, []
        for k, (z, depth) in enumerate(self.zones, start=1):
            if k == 1:
                out.append(c.zone_trigger(1, (-20 + z) / 2, w, depth=z + 20))
            else:
                out.append(c.zone_trigger(k, z, w, depth=depth))
        return out

    def logic(self, extra=()):
        w, out = self.width, self.zone_objects()
        for i, z in enumerate(self.saves):
            out.append(c.save_pos("Checkpoint%d" % (i + 1), z, w, self.level, parent="Course Logic"))
        # Deep and wide: a bot thrown far by a knock still falls into it, and no fall is fast
        # enough to cross it within one physics step.
        out.append(c.kill_zone("KillZone", [0, -40, self.end_z / 2], [6000, 60, 6000], self.level))
        out += list(extra)
        return c.obj("Course Logic", children=out)

    def respawn_zones(self, numbers):
        """A second trigger of zone `numbers[i]` around the spots of checkpoint i: a bot put back
        there picks that zone's target again, whatever mode its fall left it in."""
        return [c.trigger_box(str(k), [0, 2.5, z + 2], [self.width, 6, 3], tag="checkcollider")
                for k, z in zip(numbers, self.saves)]

    def point_groups(self):
        """Group k: a z (five points across the course), a list of (x, z) points, or None (unused)."""
        groups, fields = [], {}
        for k, g in enumerate(self.groups, start=1):
            if g is None:
                continue
            spots = [(x, g) for x in (-8.0, -4.0, 0.0, 4.0, 8.0)] if isinstance(g, (int, float)) else g
            pts = [c.point("p%d" % i, [x, 0.0, z]) for i, (x, z) in enumerate(spots)]
            groups.append(c.obj("gr%d" % k, children=pts))
            fields["gr%d" % k] = ["Targets/gr%d/p%d" % (k, i) for i in range(len(spots))]
        return c.obj("Targets", components=[c.comp("targets", **fields)], children=groups)

    def spawn_points(self):
        pts = []
        for row in range(4):
            for col in range(8):
                x = -9.1 + col * 2.6 + (0.65 if row % 2 else 0)
                pts.append(c.point("sp%02d" % len(pts), [x, 0.3, -13 + row * 3.8]))
        return c.obj("Spawn Points", children=pts)

    # The finish and the camera rig are those of the ball levels.
    finish = level3.Course.finish
    camera = level3.Course.camera

    # --- obstacles shared by the candy levels ---

    def spinner(self, name, x, z, degrees_per_second, length=16):
        """A candy bar turning about the vertical on a post."""
        post = c.solid_box(name + "Post", [x, 0.9, z], [0.8, 1.8, 0.8], self.mat("rail"), collider=False)
        return [ob.candy_bar(name, [x, 0.0, z], degrees_per_second=degrees_per_second, length=length), post]

    def slider(self, name, z, travel, seconds, length=9):
        """A candy bar sliding across the course and back (ObjectMovement on a kinematic body)."""
        start = [-travel / 2, 1.0, z]
        return c.obj(name, tag="candybar", position=start, scale=[length, 1.2, 1.2], components=[
            ob.kinematic_body(), c.comp("ObjectMovement", reachGoalInSeconds=seconds, maxGoal=c.r3([travel / 2, 1.0, z])),
            c.renderer("box", "obst_candy"), c.comp("BoxCollider")])

    def pendulum(self, name, z, limit=55):
        """A swinging ball under a gantry that stands just outside the rails."""
        w, out = self.width, [ob.pendulum(name, [0, self.pivot, z], limit=limit, level=self.level)]
        for side, x in (("L", -w / 2 - 1.6), ("R", w / 2 + 1.6)):
            out.append(c.solid_box("%sGantry%s" % (name, side), [x, self.pivot / 2, z], [1.2, self.pivot + 1, 1.2],
                                   self.mat("rail")))
        out.append(c.solid_box(name + "Beam", [0, self.pivot + 0.5, z], [w + 4.4, 1, 1.2], self.mat("rail"),
                               collider=False))
        return out

    def scene(self, obstacles, logic_extra=()):
        objects = [c.sun(), level1.main_manager(), self.geometry(), self.logic(logic_extra), self.spawn_points(),
                   self.point_groups()] + self.finish() + self.camera() + \
                  [c.obj("Obstacles", children=obstacles), c.pointer(self.level, self.mat("pointer")),
                   level1.canvas(), c.race_music()]
        # A thin mesh margin: a bot that lands on a ledge's lip still finds the mesh under it.
        return c.race_scene(self.scene_name, "level%d.py" % self.level, objects, c.navigation(0.6))

    def materials(self):
        return c.colour_materials(self.level, self.colors, self.prefix)

    def write(self, obstacles, logic_extra=()):
        c.merge_materials(self.materials())
        c.merge_materials(ob.materials())
        print(c.write_scene(self.scene_name + ".json", self.scene(obstacles, logic_extra)))


GAPS = [(110, 113.5), (190, 193.5), (265, 268.5)]
HOPS = [65.0, 278.0]   # random hop spots (near edge); a zone lies just past each

RESPAWN_ZONES = [1, 4, 6, 8]  # the zone each checkpoint's spots lie in

LEVEL5 = GapCourse(
    level=5, scene_name="5_candybars",
    sections=[("Start", -20, 20, "start", False), ("SpinnerLane", 20, 110, "lane", False),
              ("SliderDeck", 113.5, 190, "deck", True), ("TwinSpinners", 193.5, 265, "twins", False),
              ("FinishRun", 268.5, 330, "finish", False)],
    gaps=GAPS, finish_z=300, end_z=330,
    # zone k: (z, depth); zones 4, 6 and 8 lie over the gaps, 3 and 9 just past the hop spots
    zones=[(10, 0), (30, 1.5), (HOPS[0] + 4, 1.5), (111.75, 3.5), (150, 1.5), (191.75, 3.5), (230, 1.5),
           (266.75, 3.5), (HOPS[1] + 4, 1.5)],
    # group k lies beyond zone k+1, the last past the finish line
    groups=[36, 78, 124, 156, 204, 240, 279, 290, 314],
    saves=[20, 120.5, 200.5, 275.5],
    colors={"start": ("#ffc9e3", "#ffb3d6", 7), "lane": ("#ffe29a", "#ffd470", 3), "deck": ("#aee6ff", "#8fdcff", 6),
            "twins": ("#d2bfff", "#bfa6ff", 4), "finish": ("#c2f5c2", "#ffffff", 7), "rail": ("#e8508c", None, 0),
            "lip": ("#ffffff", "#ff5d8f", 1), "backdrop": ("#f4b6d2", "#eaa2c4", 7), "arch": ("#ff3d7f", "#ffffff", 2),
            "pointer": ("#ff2d55", None, 0)})


def obstacles():
    L = LEVEL5
    out = []
    for i, (x, z, speed) in enumerate([(0, 40, 60), (-3, 62, -70), (3, 86, 80)]):
        out += L.spinner("Spinner%d" % (i + 1), x, z, speed)
    for i, (z, secs) in enumerate([(128, 2.6), (148, 2.0), (170, 2.3)]):
        out.append(L.slider("Slider%d" % (i + 1), z, travel=12, seconds=secs))
    for i, (z, speed) in enumerate([(212, 90), (240, 110)]):
        out += L.spinner("TwinL%d" % (i + 1), -5.5, z, speed, length=10)
        out += L.spinner("TwinR%d" % (i + 1), 5.5, z, -speed, length=10)
    out += L.spinner("LastSpinner", 0, 288, -60)
    return out


def logic_extra():
    w, out = LEVEL5.width, []
    for i, (g0, _) in enumerate(GAPS):
        # The ledge's marker and a "ground" volume before it share one low top: a bot whose jump
        # fails falls back into them, is given its agent and a new pick by the volume and,
        # grounded again, is told to jump once more by the marker.
        # The volume stops short of the ledge: a bot given its agent there is surely over the mesh.
        out.append(c.trigger_box("LedgeGround%d" % (i + 1), [0, 0.25, g0 - 3.2], [w, 1.5, 3.6], tag="ground"))
        # Shallow: a bot touches it with its front, about 1.4 before its centre reaches it.
        out.append(c.jump_marker("Ledge%d" % (i + 1), [0, 0.25, g0 - 0.3], [w, 1.5, 0.6], level=5))
    out += LEVEL5.respawn_zones(RESPAWN_ZONES)
    for i, z in enumerate(HOPS):
        out.append(c.jump_marker("HopSpot%d" % (i + 1), [0, 1.5, z + 0.75], [w, 3, 1.5], mustjump=False, level=5))
    return out


if __name__ == "__main__":
    LEVEL5.write(obstacles(), logic_extra())
