"""The course frame the zip levels (7 and 8) share: floors and rails along +z,
spawn points, zone triggers, checkpoints, the kill zone, point groups, the
finish, the camera rig and the race UI. level7.py and level8.py describe their
sections and place their obstacles on top.

A section is (name, z0, z1, y0, y1, colour key, options); y0 != y1 makes a
slope. Options: "open" leaves the rails off (falls go to the kill zone), "ice"
gives the floor the ice surface (bodies keep sliding), "sense" lays a "ground"
trigger over the floor (the level-8 bots come back into agent mode, and hop once
they zip, when they enter one), "high" raises the rails.
"""
import common as c
import level1  # the race UI, the round control and the music are shared
import level3  # the ball levels' course frame: spawn points, finish, camera rig, colours

RAIL_LOW, RAIL_HIGH = 2.1, 4.0
SENSE_HEIGHT = 1.4  # a runner standing on the floor has its feet inside, a hop leaves it


class ZipCourse(level3.Course):
    """Takes the spawn points, the finish, the camera rig and the colour list of the ball
    levels' course; lays its own floors, zones and groups."""

    # Not the ball course's own set-up: its speed strips and launch spans do not apply here.
    def __init__(self, level, scene_name, sections, finish_z, end_z, zones, groups, saves, colors,  # noqa: super
                 width=24.0):
        self.level, self.scene_name, self.sections = level, scene_name, sections
        self.finish_z, self.end_z = finish_z, end_z
        self.zones, self.groups, self.saves = zones, groups, saves  # zone k at zones[k-1]; group k: z
        self.colors, self.width = colors, width
        self.prefix = "l%d_" % level

    def mat(self, key):
        return self.prefix + key

    def height(self, z):
        for _, z0, z1, y0, y1, _, _ in self.sections:
            if z0 <= z <= z1:
                return y0 + (y1 - y0) * (z - z0) / (z1 - z0)
        return 0.0

    # --- geometry ---

    def geometry(self):
        w, pieces = self.width, []
        for name, z0, z1, y0, y1, key, opts in self.sections:
            if y0 == y1:
                piece = c.floor(name + "Floor", z0, z1, w, y0, self.mat(key))
                if "ice" in opts:
                    piece["components"][1]["material"] = "ice"
                pieces.append(piece)
                if "sense" in opts:
                    pieces.append(c.trigger_box(name + "Sense", [0, y0 + SENSE_HEIGHT / 2 - 0.3, (z0 + z1) / 2],
                                                [w, SENSE_HEIGHT, z1 - z0], tag="ground"))
            else:
                pieces.append(c.ramp(name + "Slope", z0, z1, w, y0, y1, self.mat(key)))
            if "open" in opts:
                continue
            base, top = min(y0, y1), max(y0, y1)
            hgt = top - base + (RAIL_HIGH if "high" in opts else RAIL_LOW)
            for side, x in (("L", -w / 2 - 0.4), ("R", w / 2 + 0.4)):
                pieces.append(c.solid_box("%sRail%s" % (name, side), [x, base - 0.5 + hgt / 2, (z0 + z1) / 2],
                                          [0.8, hgt, z1 - z0], self.mat("rail")))
        pieces.append(c.solid_box("EndWall", [0, 2.5, self.end_z + 0.5], [w + 1.6, 6, 1], self.mat("rail")))
        pieces.append(c.solid_box("Backdrop", [0, -12.5, self.end_z / 2], [240, 1, self.end_z + 140],
                                  self.mat("backdrop"), collider=False))
        return c.obj("Course", children=pieces)

    def logic(self, extra=()):
        """Zones (zone 1 covers the start pad), checkpoints, the kill zone under everything."""
        w, out = self.width, []
        out.append(c.zone_trigger(1, (-20 + self.zones[0]) / 2, w, depth=self.zones[0] + 20))
        for k, z in enumerate(self.zones[1:], start=2):
            out.append(c.zone_trigger(k, z, w, y=self.height(z)))
        for i, z in enumerate(self.saves):
            out.append(c.save_pos("Checkpoint%d" % (i + 1), z, w, self.level, y=self.height(z), parent="Course Logic"))
        out += self.kill_shell()
        return c.obj("Course Logic", children=out + list(extra))

    def kill_shell(self):
        """Kill zones below the course and all round it, hundreds of units thick: a runner a knock
        throws off at any speed lands in one within a physics step and goes back to its checkpoint."""
        mid, big, thick = self.end_z / 2, 2400.0, 900.0
        boxes = [("KillZone", [0, -7 - thick / 2, mid], [big, thick, big]),
                 ("KillZoneTop", [0, 80 + thick / 2, mid], [big, thick, big]),
                 ("KillZoneLeft", [-60 - thick / 2, 0, mid], [thick, big, big]),
                 ("KillZoneRight", [60 + thick / 2, 0, mid], [thick, big, big]),
                 ("KillZoneBack", [0, 0, -80 - thick / 2], [big, big, thick]),
                 ("KillZoneFront", [0, 0, self.end_z + 60 + thick / 2], [big, big, thick])]
        return [c.kill_zone(name, centre, size, self.level) for name, centre, size in boxes]

    def point_groups(self):
        groups, fields = [], {}
        xs = [-8.4, -4.2, 0.0, 4.2, 8.4]
        for k in sorted(self.groups):
            z = self.groups[k]
            pts = [c.point("p%d" % i, [x, self.height(z), z]) for i, x in enumerate(xs)]
            groups.append(c.obj("gr%d" % k, children=pts))
            fields["gr%d" % k] = ["Targets/gr%d/p%d" % (k, i) for i in range(len(xs))]
        return c.obj("Targets", components=[c.comp("targets", **fields)], children=groups)

    def scene(self, extra, manager_fields=None, canvas_children=()):
        """The whole scene: the frame above plus the level's own objects (`extra`)."""
        manager = level1.main_manager()
        manager["components"][0].update(manager_fields or {})
        canvas = level1.canvas()
        canvas["children"] += list(canvas_children)
        objects = [c.sun(), manager, self.geometry(), self.spawn_points(), self.point_groups()] + list(extra) + \
            self.finish() + self.camera() + [c.pointer(self.level, self.mat("pointer")), canvas, c.race_music()]
        return c.race_scene(self.scene_name, "level%d.py" % self.level, objects, c.navigation(0.9))
