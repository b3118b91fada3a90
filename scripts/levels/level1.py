#!/usr/bin/env python3
"""Level 1, "sweepers": writes assets/scenes/1_sweepers.json.

The course runs along +z from the start pad to the finish arch, about 375
units, 24 wide. Sections, each with its own colour:

  start pad        z -20 ..  24   32 spawn points, the camera's hand-over view behind it
  A sweeper field  z  24 ..  84   room for two rotating sweepers (z 42 and 68)
  climb            z  84 .. 100   slope up to the upper deck (y 4)
  B bouncer plaza  z 100 .. 160   room for bouncers (z 115, 135, 150)
  C cylinder run   z 160 .. 220   room for rolling cylinders and their dodge triggers
  descent          z 220 .. 236   slope back down to y 0
  D gap jumps      z 236 .. 286   three gaps: forced jump, two-stage gap jump, last jump
  E speed strip    z 286 .. 326   room for the speed strip and the launch pad
  finish           z 326 .. 360   arch and finish line at z 336, "finishground" past it

Checkpoint zones 1 to 22 are spread over the course (ZONES); the bots' point
groups gr1..gr22 of `targets` sit a little beyond each zone. The obstacles
(obstacles()) stand at the places kept for them: two sweepers that the round
control starts one by one, rows of bouncer posts and side bumpers on the
plaza, shuttling cylinders in the cylinder run just past the bots' dodge
triggers; the camera rig carries the volumes that stop sweepers behind it.

Run: python3 scripts/levels/level1.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import obstacles as ob  # noqa: E402
import skins  # noqa: E402

WIDTH = 24.0
RAIL_H = 1.6
# Sections whose side walls stand higher than the rails: the sweepers throw runners sideways.
WALL_H = {"SweeperField": 5.0}
DECK_Y = 4.0

# (name, z0, z1, y0, y1, floor material, rail material); y0 != y1 makes a slope.
SECTIONS = [
    ("Start", -20, 24, 0, 0, "l1_start_floor", "l1_start_rail"),
    ("SweeperField", 24, 84, 0, 0, "l1_sweep_floor", "l1_sweep_rail"),
    ("Climb", 84, 100, 0, DECK_Y, "l1_climb_floor", "l1_climb_rail"),
    ("BouncerPlaza", 100, 160, DECK_Y, DECK_Y, "l1_bounce_floor", "l1_bounce_rail"),
    ("CylinderRun", 160, 220, DECK_Y, DECK_Y, "l1_cyl_floor", "l1_cyl_rail"),
    ("Descent", 220, 236, DECK_Y, 0, "l1_climb_floor", "l1_climb_rail"),
    ("GapJumps", 236, 286, 0, 0, "l1_gap_floor", "l1_gap_rail"),
    ("SpeedStrip", 286, 326, 0, 0, "l1_speed_floor", "l1_speed_rail"),
    ("Finish", 326, 360, 0, 0, "l1_finish_floor", "l1_finish_rail"),
]

# Gaps of the jump section: (z0, z1, how the bots cross it). The first is
# crossed with the forced jump, the second with the two-stage gap jump (a
# "luckylock" trigger at its edge), the third with the last, long jump; a kill
# zone under the course sends whoever falls back to the last checkpoint. Every
# gap is wider than a runner (2.5 across at scale 1.9), so a short jump falls
# through instead of wedging the runner across it.
GAPS = [(248, 250.5, "jump"), (262, 264.6, "gap"), (276, 278.5, "last")]
# The bots' jump cue at each gap: a slice from a little before the edge to over
# the gap. A bot touches it as it reaches the edge (its navmesh stops it 0.9
# short, its body reaches 1.24 ahead), so it jumps from close to the edge; a forced
# jump made while running at an angle carries only about 5 forward. A deeper
# cue let bots take off early, land short inside it and then wait at the edge
# for a cue that never came again.
JUMP_CUE = (-0.2, 0.8)  # from / to, relative to the gap's near edge

# Where the obstacles stand (z centre of each).
SWEEPER_Z = [42, 68]
# Degrees per second: the two turn opposite ways at different speeds. The arm's tip moves at
# 11 x the turn in radians per second and hurls whoever it catches about that fast.
SWEEPER_TURN = [-70, 60]
BOUNCER_Z = [115, 135, 150]
# Posts of each bouncer row (x); rows alternate so no straight lane runs through the plaza.
BOUNCER_X = [(-6, 0, 6), (-9, -3, 3, 9), (-6, 0, 6)]
SIDE_BUMPER_Z = [125, 143]
CYLINDER_Z = [172, 190, 208]
# Shuttles of each cylinder row: (start x, travel along x, seconds each way).
SHUTTLES = [[(-9, 18, 2.5)], [(-10, 8, 1.6), (10, -8, 1.6)], [(9, -18, 2.0)]]
SPEED_STRIP = (290, 304)
LAUNCH_PAD_Z = 314

FINISH_Z = 336
ZONES = [4 + i * 15.2 for i in range(22)]  # z of checkpoint zones 1..22 (the last one just before the finish)

COLORS = {
    "l1_start_floor": ("#bfe3ff", "#a6d4fb", 7), "l1_start_rail": ("#2f7de1", None, 0),
    "l1_sweep_floor": ("#ffd7a8", "#ffc98a", 3), "l1_sweep_rail": ("#ff7a1a", None, 0),
    "l1_climb_floor": ("#fff1a8", "#ffe67a", 2), "l1_climb_rail": ("#f2b705", None, 0),
    "l1_bounce_floor": ("#b5f2e4", "#9be8d6", 6), "l1_bounce_rail": ("#11a88a", None, 0),
    "l1_cyl_floor": ("#e0c8ff", "#d2b3ff", 4), "l1_cyl_rail": ("#7b2ff7", None, 0),
    "l1_gap_floor": ("#fff6b0", "#ffef85", 7), "l1_gap_rail": ("#e6b800", None, 0),
    "l1_speed_floor": ("#c8f7c5", "#b0f0ab", 3), "l1_speed_rail": ("#22a834", None, 0),
    "l1_finish_floor": ("#ffd1e8", "#ffffff", 7), "l1_finish_rail": ("#e83e8c", None, 0),
    "l1_deck_side": ("#8a94a6", None, 0),
    "l1_arch": ("#ff3d7f", "#ffffff", 2),
    "l1_speed_pad": ("#39e75f", "#b6ffc4", 3),
    "l1_launch_pad": ("#ff9f1c", "#ffe0a3", 2),
    "l1_pointer": ("#ff2d55", None, 0),
    "ui_panel": ("#1b1f3a", None, 0),
}


def floor_height(z):
    """Top of the course at z (the slopes interpolate)."""
    for _, z0, z1, y0, y1, _, _ in SECTIONS:
        if z0 <= z <= z1:
            return y0 + (y1 - y0) * (z - z0) / (z1 - z0)
    return 0.0


def course():
    pieces = []
    for name, z0, z1, y0, y1, floor_mat, rail_mat in SECTIONS:
        if y0 == y1:
            spans = [(z0, z1)]
            if name == "GapJumps":
                spans, cursor = [], z0
                for g0, g1, _ in GAPS:
                    spans.append((cursor, g0))
                    cursor = g1
                spans.append((cursor, z1))
            for i, (a, b) in enumerate(spans):
                piece = "%sFloor%s" % (name, "" if len(spans) == 1 else i + 1)
                pieces.append(c.floor(piece, a, b, WIDTH, y0, floor_mat))
        else:
            pieces.append(c.ramp(name + "Slope", z0, z1, WIDTH, y0, y1, floor_mat))
        # Low rails keep runners on the course; they are not floor.
        top = max(y0, y1)
        for side, x in (("L", -WIDTH / 2 - 0.4), ("R", WIDTH / 2 + 0.4)):
            base = min(y0, y1)
            height = top - base + WALL_H.get(name, RAIL_H) + 0.5
            pieces.append(c.solid_box("%sRail%s" % (name, side), [x, base - 0.5 + height / 2, (z0 + z1) / 2],
                                      [0.8, height, z1 - z0], rail_mat))
        if y0 == y1 and y0 > 0:
            # The deck's pillars down to the ground plane below.
            for side, x in (("L", -WIDTH / 2 + 2), ("R", WIDTH / 2 - 2)):
                for k, pz in enumerate((z0 + 8, z1 - 8)):
                    pieces.append(c.solid_box("%sPillar%s%d" % (name, side, k), [x, (y0 - 1) / 2 - 6, pz],
                                              [1.5, y0 - 1 + 12, 1.5], "l1_deck_side",
                                              collider=False))
    # A wall closes the course behind the finish ground.
    pieces.append(c.solid_box("EndWall", [0, 2.5, 360.5], [WIDTH + 1.6, 6, 1], "l1_finish_rail"))
    # The ground far below the deck and the gaps: scenery, not floor.
    pieces.append(c.solid_box("Backdrop", [0, -12.5, 170], [200, 1, 460], "l1_backdrop", collider=False))
    return c.obj("Course", children=pieces)


def spawn_points():
    pts = []
    for row in range(4):
        for col in range(8):
            x = -9.8 + col * 2.8 + (0.7 if row % 2 else 0)
            z = -13 + row * 3.6
            pts.append(c.point("sp%02d" % len(pts), [x, floor_height(z) + 0.3, z]))
    return c.obj("Spawn Points", children=pts)


def in_gap(z, margin=1.5):
    return any(g0 - margin <= z <= g1 + margin for g0, g1, _ in GAPS)


def group_z(k):
    """Group k sits a little beyond zone k+1, so a bot always crosses the next zone before it arrives."""
    if k >= len(ZONES):
        return FINISH_Z + 12
    z = ZONES[k] + 4
    while in_gap(z):
        z += 1
    return z


def point_groups():
    groups, fields = [], {}
    xs = [-8.4, -4.2, 0.0, 4.2, 8.4]
    for k in range(1, len(ZONES) + 1):
        z = group_z(k)
        pts = [c.point("p%d" % i, [x, floor_height(z), z]) for i, x in enumerate(xs)]
        groups.append(c.obj("gr%d" % k, children=pts))
        fields["gr%d" % k] = ["Targets/gr%d/p%d" % (k, i) for i in range(len(xs))]
    return c.obj("Targets", components=[c.comp("targets", **fields)], children=groups)


SAVE_Z = [24, 100, 160, 238, 253, 266, 286, 326]  # checkpoint triggers at the start of each section
RESPAWN_AHEAD = 2.0  # the respawn spots stand this far past their checkpoint trigger (common.save_pos)


def respawn_zone(z):
    """A copy of the zone a respawn spot lies in, around the spot. A bot put back there has
    lost its target (the respawn empties its list) and may land without a new floor contact
    (its agent holds it on the floor); entering this zone gives it a target again. Bots
    running past only pick again in the zone they are already in."""
    number = sum(1 for zone_z in ZONES if zone_z <= z) or 1
    return c.zone_trigger(number, z, WIDTH, y=floor_height(z), depth=3.0)


def course_logic():
    """Zones, respawns, jump markers and speed zones: what the bots and respawns read."""
    out = []
    # Zone 1 covers the start pad: the bots stand in it from the spawn on and know their first target.
    out.append(c.zone_trigger(1, (-20 + ZONES[0]) / 2, WIDTH, depth=ZONES[0] + 20))
    for k, z in enumerate(ZONES[1:], start=2):
        out.append(c.zone_trigger(k, z, WIDTH, y=floor_height(z)))
    for i, z in enumerate(SAVE_Z):
        out.append(c.save_pos("Checkpoint%d" % (i + 1), z, WIDTH, 1, y=floor_height(z), parent="Course Logic"))
        out.append(respawn_zone(z + RESPAWN_AHEAD))
    # One kill zone far wider than the course catches every drop, also runners a sweeper throws far.
    out.append(c.kill_zone("KillZone", [0, -9, 170], [1200, 4, 1400], 1))
    for i, (g0, g1, kind) in enumerate(GAPS):
        a, b = g0 + JUMP_CUE[0], g0 + JUMP_CUE[1]
        cue, size = [0, 1.5, (a + b) / 2], [WIDTH, 3, b - a]
        if kind == "jump":
            out.append(c.jump_marker("JumpMarker%d" % (i + 1), cue, size))
        elif kind == "gap":
            out.append(c.trigger_box("GapLock%d" % (i + 1), cue, size, tag="luckylock"))
        else:
            out.append(c.jump_marker("LastJump", cue, size, lastjump=True))
    # Random jump spots on flat floor: 2 bots in 5 hop there and lose a little time.
    for i, z in enumerate((60, 130, 296)):
        out.append(c.jump_marker("RandomJump%d" % (i + 1), [0, floor_height(z) + 1.5, z], [WIDTH, 3, 1.5],
                                 mustjump=False))
    out.append(c.trigger_box("ResetLucky", [0, 2, GAPS[-1][1] + 4], [WIDTH, 4, 1.5], tag="resetlucky"))
    for i, cz in enumerate(CYLINDER_Z):
        out.append(c.trigger_box("CylinderSense%d" % (i + 1), [0, DECK_Y + 1.5, cz - 6], [WIDTH, 3, 2],
                                 tag="silindirbot"))
    z0, z1 = SPEED_STRIP
    out.append(c.obj("SpeedStrip", position=[0, 0.03, (z0 + z1) / 2], scale=[WIDTH, 0.06, z1 - z0],
                     tag="speederters", components=[c.renderer("box", "l1_speed_pad", castShadow=False),
                                                    c.comp("BoxCollider", isTrigger=True,
                                                           size=[1, 40, 1], center=[0, 20, 0])]))
    out.append(c.obj("LaunchPad", position=[0, 0.05, LAUNCH_PAD_Z], scale=[8, 0.1, 4], tag="l1jumppad",
                     components=[c.renderer("box", "l1_launch_pad", castShadow=False),
                                 c.comp("BoxCollider", isTrigger=True)]))
    return c.obj("Course Logic", children=out)


def obstacles():
    """The sweepers (listed in the round control's rotatorscript), the bouncer posts, the side
    bumpers and the shuttles; they stand directly under "Obstacles", which sits at the origin."""
    out = [ob.sweeper("Sweeper%d" % (i + 1), [0, 0, z], rotfloat=turn)
           for i, (z, turn) in enumerate(zip(SWEEPER_Z, SWEEPER_TURN))]
    for r, (z, xs) in enumerate(zip(BOUNCER_Z, BOUNCER_X)):
        out += [ob.bouncer("Bouncer%d_%d" % (r + 1, i + 1), [x, DECK_Y, z]) for i, x in enumerate(xs)]
    out += [ob.side_bumpers("SideBumpers%d" % (i + 1), z, DECK_Y) for i, z in enumerate(SIDE_BUMPER_Z)]
    for r, (z, row) in enumerate(zip(CYLINDER_Z, SHUTTLES)):
        out += [ob.shuttle("Cylinder%d_%d" % (r + 1, i + 1), [x, DECK_Y, z], [dx, 0, 0], seconds=t)
                for i, (x, dx, t) in enumerate(row)]
    return c.obj("Obstacles", children=out)


def sweeper_paths():
    return ["Obstacles/Sweeper%d" % (i + 1) for i in range(len(SWEEPER_Z))]


def finish():
    arch = c.obj("Arch", position=[0, 0, FINISH_Z], scale=[WIDTH + 2, 9, 1.2],
                 components=[c.renderer("arch", "l1_arch")])
    line = c.obj("Finish Line", position=[0, 3, FINISH_Z], scale=[WIDTH, 6, 2],
                 components=[c.comp("BoxCollider", isTrigger=True), c.comp("finishcontrol", levelint=1)])
    ground = c.trigger_box("Finish Ground", [0, 2, (FINISH_Z + 4 + 360) / 2], [WIDTH, 4, 360 - FINISH_Z - 4],
                           tag="finishground")
    return [arch, line, ground]


def camera_rig():
    return c.obj("Camera Holder", position=[0, 14, -34], rotation=[30, 0, 0],
                 components=[c.comp("CameraManager", levelint=1, mainmanagerscript="Main Manager",
                                    camdragtransform="Camera Holder/pivot",
                                    camsecondpos="Camera Views/camsecondpos", camthirdpos="Camera Views/camthirdpos",
                                    lerpdivorced=12.0, cameralerpup_float=0.6, maxfloat=1.5,
                                    rotmultiplier=1.0, rotspeed=3.0, rotmax=6.0, rotmin=2.0,
                                    movespeed=3.0, movemax=8.0)],
                 children=[c.obj("pivot"),
                           # The lens looks a little above the rig's aim (the runner's feet) to show the course ahead.
                           c.obj("Main Camera", tag="MainCamera", rotation=[-15, 0, 0],
                                 components=[c.comp("Camera", fieldOfView=60, farClip=600)])]
                 + ob.camera_volumes())


def camera_views():
    return c.obj("Camera Views", children=[c.point("camsecondpos", [0, 18, 330]),
                                           c.point("camthirdpos", [0, 10, -30])])


def canvas():
    count = c.ui("QualifiedCounter", "top", [0, -56], [220, 72],
                 components=[c.image("#1b1f3acc")],
                 children=[c.ui("Count", "center", [0, 0], [220, 72], components=[c.text("0/0", 44)])])
    digits = [("Three", "3", "#ffd23f"), ("Two", "2", "#ff7a1a"), ("One", "1", "#e8333c"), ("Go", "GO!", "#37b24d")]
    countdown = c.ui("Countdown", "center", [0, 60], [400, 200], active=False,
                     components=[c.comp("Animation", clip="startcount")],
                     children=[c.obj(n, scale=0, components=[c.comp("UiRect", anchor="center", offset=[0, 0],
                                                                      size=[400, 200]), c.text(t, 150, col)])
                               for n, t, col in digits])
    banner = c.ui("ResultBanner", "center", [0, 120], [640, 120],
                  components=[c.comp("Animator", controller="result_banner"),
                              c.comp("Animation", clips=["banner_qualified", "banner_eliminated"])],
                  children=[c.obj("Qualified", scale=0, components=[
                                c.comp("UiRect", anchor="center", offset=[0, 0], size=[640, 120]),
                                c.text("QUALIFIED!", 84, "#37b24d")]),
                            c.obj("Eliminated", scale=0, components=[
                                c.comp("UiRect", anchor="center", offset=[0, 0], size=[640, 120]),
                                c.text("ELIMINATED", 84, "#e8333c")])])
    # The stick and the jump button are drawn by the engine over every level with a player.
    return c.obj("Canvas", children=[count, countdown, banner])


def main_manager(rotators=()):
    body, glass, bag = skins.lists()
    started = {"rotatorscript": list(rotators)} if rotators else {}
    return c.obj("Main Manager", components=[c.comp(
        "mainmanager", **started,
        bodymaterials=body, glassmaterials=glass, bagmaterials=bag,
        finishscript="Finish Line", toppanel="Canvas/Countdown",
        startcount_anim="Canvas/Countdown", finishpanel_animator="Canvas/ResultBanner",
        qualifiedcount_text="Canvas/QualifiedCounter/Count", gamemusic_animator="Race Music",
        beginningwaittime=0.5, playerprefab="prefabs/player", botprefab="prefabs/bot",
        camerascript="Camera Holder",
        botposes=["Spawn Points/sp%02d" % i for i in range(32)])])


def countdown_clip():
    """3, 2, 1, GO!: each sign pops in for 0.8 s."""
    tracks = []
    for i, n in enumerate(["Three", "Two", "One", "Go"]):
        t0, t1 = i * 0.8, (i + 1) * 0.8
        tracks.append({"target": n, "property": "scale", "interpolation": "linear",
                       "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": t0, "v": [0, 0, 0]},
                                {"t": round(t0 + 0.01, 3), "v": [1.4, 1.4, 1.4]},
                                {"t": round(t0 + 0.2, 3), "v": [1, 1, 1]},
                                {"t": round(t1 - 0.01, 3), "v": [1, 1, 1]}, {"t": t1, "v": [0, 0, 0]}]})
    return {"name": "startcount", "length": 3.2, "loop": False, "tracks": tracks}


def banner_clip(name, child):
    """The result banner's word pops in and stays."""
    return {"name": name, "length": 0.5, "loop": False, "tracks": [
        {"target": child, "property": "scale",
         "keys": [{"t": 0, "v": [0, 0, 0]}, {"t": 0.3, "v": [1.25, 1.25, 1.25]}, {"t": 0.5, "v": [1, 1, 1]}]}]}


def ui_animations():
    """Clips and animator rules of the race UI, shared by every level scene."""
    c.write_json("clips/startcount.json", countdown_clip())
    c.write_json("clips/banner_qualified.json", banner_clip("banner_qualified", "Qualified"))
    c.write_json("clips/banner_eliminated.json", banner_clip("banner_eliminated", "Eliminated"))
    c.write_json("animators/result_banner.json", {"rules": [
        {"param": "qualified", "value": True, "play": "banner_qualified"},
        {"param": "eliminated", "value": True, "play": "banner_eliminated"}]})
    # The race music starts through a clip event that calls the source's play().
    c.write_json("clips/race_music_start.json", {"name": "race_music_start", "length": 0.1,
                                                 "events": [{"t": 0, "method": "play"}]})
    c.write_json("animators/race_music.json", {"rules": [
        {"param": "gamemusic", "value": True, "play": "race_music_start"}]})


def scene():
    sun = c.obj("Sun", rotation=[50, -30, 0], components=[c.comp("Light", color="#fff4e0", intensity=1.0)])
    music = c.obj("Race Music", components=[c.comp("Animator", controller="race_music"),
                                            c.comp("Animation", clips=["race_music_start"]),
                                            c.comp("AudioSource", clip="music_race", loop=True, volume=0.6)])
    pointer = c.obj("Pointer", components=[c.comp("pointerfollow", levelint=1)],
                    children=[c.obj("Marker", position=[0, 4.9, 0], rotation=[0, 0, 45], scale=[0.5, 0.5, 0.12],
                                    components=[c.renderer("box", "l1_pointer", castShadow=False)])])
    objects = [sun, main_manager(sweeper_paths()), course(), course_logic(), obstacles(), spawn_points(),
               point_groups()] + finish() + [camera_views(), camera_rig(), pointer, canvas(), music]
    return {
        "name": "1_sweepers",
        "_comment": "Generated by scripts/levels/level1.py; edit the script, not this file.",
        "settings": {"navigation": {"agent_radius": 0.9, "agent_height": 4.0, "max_climb": 0.5,
                                    "max_slope_deg": 30.0, "cell_size": 0.3, "cell_height": 0.1}},
        "objects": objects,
    }


def materials():
    out = skins.materials()
    out["_comment_level1"] = "l1_*: level 1 course colours (scripts/levels/level1.py)"
    for name, entry in COLORS.items():
        out[name] = c.colour_material(*entry)
    out["l1_backdrop"] = {"color": "#7fc8a9", "color2": "#6bb895", "pattern": 7}
    return out


def main():
    c.merge_materials(materials())
    c.merge_materials(ob.materials())
    ui_animations()
    print(c.write_scene("1_sweepers.json", scene()))


if __name__ == "__main__":
    main()
