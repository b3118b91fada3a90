#!/usr/bin/env python3
"""Level 3, "ball rain": writes assets/scenes/3_ballrain.json.

A ball-launcher course along +z, 24 wide. The launcher (`topmanager`, see
obstacles.ball_launcher) throws balls tagged "jumpball" from the far end of
the deck and of the speed run back down the course (`launch_spans`); catchers
at both ends of each span and the kill zone below remove them. Two pendulum
balls swing across the run-in under their gantries.

  start pad      z -20 ..  20   32 spawn points, zone 1 covers the pad
  A run-in       z  20 ..  80   slow-down mud strip
  B ramp up      z  80 ..  96   to the upper deck (y 3)
  C deck         z  96 .. 170   open sides: a kill zone below catches falls
  D ramp down    z 170 .. 186
  E speed run    z 186 .. 250   speed strip
  finish         z 250 .. 290   arch and finish line at z 262

Bots (PatrolAgent, rule D) pick a random point of group k in zone k (1..6);
random jump spots make 2 bots in 5 hop. level4.py builds its course from the
same pieces with its own layout and colours.

Run: python3 scripts/levels/level3.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import level1  # noqa: E402  (the race UI, the round control and the music are shared)
import obstacles as ob  # noqa: E402


# The pendulums' pivot above the floor: the ball (11 below it, radius 2.2) skims the floor.
PIVOT_H = 13.0


class Course:
    """One ball-level layout: sections, zones, speed zones, colours."""

    def __init__(self, level, scene_name, sections, finish_z, end_z, zones, slow, fast, jumps, saves,
                 colors, width=24.0, open_sides=(), launch_spans=(), pendulums=(), ball_pendulums=False):
        self.level, self.scene_name, self.sections = level, scene_name, sections
        self.finish_z, self.end_z, self.zones = finish_z, end_z, zones
        self.slow, self.fast, self.jumps, self.saves = slow, fast, jumps, saves
        self.colors, self.width, self.open_sides = colors, width, open_sides
        self.launch_spans, self.pendulum_z = launch_spans, pendulums
        # Pendulums that knock like launched balls (see obstacles.ball_pendulum) instead of knocking up.
        self.ball_pendulums = ball_pendulums
        self.prefix = "l%d_" % level

    def height(self, z):
        for _, z0, z1, y0, y1, _ in self.sections:
            if z0 <= z <= z1:
                return y0 + (y1 - y0) * (z - z0) / (z1 - z0)
        return 0.0

    def geometry(self):
        w, pieces = self.width, []
        for name, z0, z1, y0, y1, key in self.sections:
            mat = self.prefix + key
            if y0 == y1:
                pieces.append(c.floor(name + "Floor", z0, z1, w, y0, mat))
            else:
                pieces.append(c.ramp(name + "Slope", z0, z1, w, y0, y1, mat))
            if name in self.open_sides:
                continue
            base, top = min(y0, y1), max(y0, y1)
            for side, x in (("L", -w / 2 - 0.4), ("R", w / 2 + 0.4)):
                hgt = top - base + 2.1
                pieces.append(c.solid_box("%sRail%s" % (name, side), [x, base - 0.5 + hgt / 2, (z0 + z1) / 2],
                                          [0.8, hgt, z1 - z0], self.prefix + "rail"))
        pieces.append(c.solid_box("EndWall", [0, 2.5, self.end_z + 0.5], [w + 1.6, 6, 1], self.prefix + "rail"))
        pieces.append(c.solid_box("Backdrop", [0, -12.5, self.end_z / 2], [220, 1, self.end_z + 120],
                                  self.prefix + "backdrop", collider=False))
        return c.obj("Course", children=pieces)

    def logic(self):
        w, out = self.width, []
        out.append(c.zone_trigger(1, (-20 + self.zones[0]) / 2, w, depth=self.zones[0] + 20))
        for k, z in enumerate(self.zones[1:], start=2):
            out.append(c.zone_trigger(k, z, w, y=self.height(z)))
        for i, z in enumerate(self.saves):
            out.append(c.save_pos("Checkpoint%d" % (i + 1), z, w, self.level, y=self.height(z), parent="Course Logic"))
        out.append(c.kill_zone("KillZone", [0, -9, self.end_z / 2], [160, 4, self.end_z + 80], self.level))
        for i, (z0, z1) in enumerate(self.slow):
            out.append(self.strip("SlowDown%d" % (i + 1), z0, z1, "slowdown", "mud"))
        for i, (z0, z1) in enumerate(self.fast):
            out.append(self.strip("Speeder%d" % (i + 1), z0, z1, "speeder", "speed_pad"))
        for i, z in enumerate(self.jumps):
            out.append(c.jump_marker("RandomJump%d" % (i + 1), [0, self.height(z) + 1.5, z], [w, 3, 1.5],
                                     mustjump=False, level=self.level))
        return c.obj("Course Logic", children=out)

    def strip(self, name, z0, z1, tag, key):
        y = self.height((z0 + z1) / 2)
        return c.obj(name, position=[0, y + 0.03, (z0 + z1) / 2], scale=[self.width, 0.06, z1 - z0], tag=tag,
                     components=[c.renderer("box", self.prefix + key, castShadow=False),
                                 c.comp("BoxCollider", isTrigger=True, size=[1, 40, 1], center=[0, 20, 0])])

    def group_z(self, k):
        """Group k sits beyond zone k+1; the last one past the finish line."""
        return self.zones[k] + 5 if k < len(self.zones) else self.finish_z + 10

    def point_groups(self):
        groups, fields = [], {}
        xs = [-8.4, -4.2, 0.0, 4.2, 8.4]
        for k in range(1, len(self.zones) + 1):
            z = self.group_z(k)
            pts = [c.point("p%d" % i, [x, self.height(z), z]) for i, x in enumerate(xs)]
            groups.append(c.obj("gr%d" % k, children=pts))
            fields["gr%d" % k] = ["Targets/gr%d/p%d" % (k, i) for i in range(len(xs))]
        return c.obj("Targets", components=[c.comp("targets", **fields)], children=groups)

    def spawn_points(self):
        pts = []
        for row in range(4):
            for col in range(8):
                x = -9.8 + col * 2.8 + (0.7 if row % 2 else 0)
                z = -13 + row * 3.6
                pts.append(c.point("sp%02d" % len(pts), [x, 0.3, z]))
        return c.obj("Spawn Points", children=pts)

    def finish(self):
        w, fz = self.width, self.finish_z
        arch = c.obj("Arch", position=[0, 0, fz], scale=[w + 2, 9, 1.2], components=[c.renderer("arch", self.prefix + "arch")])
        line = c.obj("Finish Line", position=[0, 3, fz], scale=[w, 6, 2],
                     components=[c.comp("BoxCollider", isTrigger=True), c.comp("finishcontrol", levelint=self.level)])
        ground = c.trigger_box("Finish Ground", [0, 2, (fz + 4 + self.end_z) / 2], [w, 4, self.end_z - fz - 4],
                               tag="finishground")
        return [arch, line, ground]

    def camera(self):
        rig = c.obj("Camera Holder", position=[0, 14, -34], rotation=[30, 0, 0],
                    components=[c.comp("CameraManager", levelint=self.level, mainmanagerscript="Main Manager",
                                       camdragtransform="Camera Holder/pivot",
                                       camsecondpos="Camera Views/camsecondpos", camthirdpos="Camera Views/camthirdpos",
                                       lerpdivorced=12.0, cameralerpup_float=0.6, maxfloat=1.5,
                                       rotmultiplier=1.0, rotspeed=3.0, rotmax=6.0, rotmin=2.0,
                                       movespeed=3.0, movemax=8.0)],
                    children=[c.obj("pivot"),
                              c.obj("Main Camera", tag="MainCamera", rotation=[-15, 0, 0],
                                    components=[c.comp("Camera", fieldOfView=60, farClip=600)])])
        views = c.obj("Camera Views", children=[c.point("camsecondpos", [0, 18, self.finish_z - 6]),
                                                c.point("camthirdpos", [0, 10, -30])])
        return [views, rig]

    def launcher(self):
        return ob.ball_launcher(self.level, spans=self.launch_spans, width=self.width)

    def obstacles(self):
        """Pendulum balls hanging from gantries that stand just outside the rails."""
        out, w = [], self.width
        for i, z in enumerate(self.pendulum_z):
            y = self.height(z)
            pivot = [0, y + PIVOT_H, z]
            if self.ball_pendulums:
                out.append(ob.ball_pendulum("Pendulum%d" % (i + 1), pivot, limit=55))
            else:
                out.append(ob.pendulum("Pendulum%d" % (i + 1), pivot, limit=55, level=self.level))
            for side, x in (("L", -w / 2 - 1.6), ("R", w / 2 + 1.6)):
                out.append(c.solid_box("Gantry%d%s" % (i + 1, side), [x, y + PIVOT_H / 2, z], [1.2, PIVOT_H + 1, 1.2],
                                       self.prefix + "rail"))
            out.append(c.solid_box("Gantry%dBeam" % (i + 1), [0, y + PIVOT_H + 0.5, z], [w + 4.4, 1, 1.2],
                                   self.prefix + "rail", collider=False))
        return c.obj("Obstacles", children=out)

    def scene(self):
        sun = c.obj("Sun", rotation=[50, -30, 0], components=[c.comp("Light", color="#fff4e0", intensity=1.0)])
        music = c.obj("Race Music", components=[c.comp("Animator", controller="race_music"),
                                                c.comp("Animation", clips=["race_music_start"]),
                                                c.comp("AudioSource", clip="music_race", loop=True, volume=0.6)])
        pointer = c.obj("Pointer", components=[c.comp("pointerfollow", levelint=self.level)],
                        children=[c.obj("Marker", position=[0, 4.9, 0], rotation=[0, 0, 45], scale=[0.5, 0.5, 0.12],
                                        components=[c.renderer("box", self.prefix + "pointer", castShadow=False)])])
        objects = [sun, level1.main_manager(), self.geometry(), self.logic(), self.spawn_points(),
                   self.point_groups()] + self.finish() + self.camera() + \
                  [self.launcher(), self.obstacles(), pointer, level1.canvas(), music]
        return {"name": self.scene_name,
                "_comment": "Generated by scripts/levels/level%d.py; edit the script, not this file." % self.level,
                "settings": {"navigation": {"agent_radius": 0.9, "agent_height": 4.0, "max_climb": 0.5,
                                            "max_slope_deg": 30.0, "cell_size": 0.3, "cell_height": 0.1}},
                "objects": objects}

    def materials(self):
        out = {"_comment_level%d" % self.level: "%s*: level %d course colours (scripts/levels/level%d.py)"
               % (self.prefix, self.level, self.level)}
        for key, (col, col2, pattern) in self.colors.items():
            m = {"color": col}
            if col2:
                m["color2"] = col2
            if pattern:
                m["pattern"] = pattern
            out[self.prefix + key] = m
        return out

    def write(self):
        c.merge_materials(self.materials())
        c.merge_materials(ob.materials())
        print(c.write_scene(self.scene_name + ".json", self.scene()))


LEVEL3 = Course(
    level=3, scene_name="3_ballrain",
    sections=[("Start", -20, 20, 0, 0, "start"), ("RunIn", 20, 80, 0, 0, "runin"), ("RampUp", 80, 96, 0, 3, "ramp"),
              ("Deck", 96, 170, 3, 3, "deck"), ("RampDown", 170, 186, 3, 0, "ramp"),
              ("SpeedRun", 186, 250, 0, 0, "speedrun"), ("Finish", 250, 290, 0, 0, "finish")],
    finish_z=262, end_z=290, zones=[10, 60, 110, 150, 200, 240],
    slow=[(40, 52)], fast=[(200, 226)], jumps=[30, 130, 215], saves=[20, 96, 186],
    open_sides=("Deck",), launch_spans=[(96, 170, 3), (186, 226, 0)], pendulums=[64, 74],
    colors={"start": ("#d6ecff", "#c2e0ff", 7), "runin": ("#ffe3c2", "#ffd6a6", 3), "ramp": ("#fff3b0", "#ffe680", 2),
            "deck": ("#d8c8ff", "#c7b2ff", 6), "speedrun": ("#c9f5d0", "#b2eebc", 3),
            "finish": ("#ffd1e8", "#ffffff", 7), "rail": ("#3a6fd8", None, 0), "backdrop": ("#8ccfe0", "#7cc0d2", 7),
            "mud": ("#8a5a2b", "#a0703c", 4), "speed_pad": ("#39e75f", "#b6ffc4", 3),
            "arch": ("#ff3d7f", "#ffffff", 2), "pointer": ("#ff2d55", None, 0)})


if __name__ == "__main__":
    LEVEL3.write()
