#!/usr/bin/env python3
"""Level 9, "hex floor": writes assets/scenes/9_hexfloor.json and the tile template.

A survival level: FLOORS floors of hexagonal tiles stacked FLOOR_GAP apart.
A tile a runner steps on shakes and vanishes; runners drop through the holes to
the floor below, and whoever falls through the last floor lands in the fall-out
zone (the finish line with `levelint` 9) and is out. The round ends by itself
when the runners left come down to the quota.

  floor k (k = 0 at the top)  top face at y = -k * FLOOR_GAP, tiles within
                              RINGS tile steps of the centre, colour set k + 1
  rim                         a wall round each floor standing on the outer
                              tiles' corners (not floor: layer 0)
  edge markers                layer-11 volumes along the rim, so the bots'
                              probes see the edge as a hole
  fall-out zone               FALL_DEPTH below the last floor; a catch floor
                              under it holds what falls after the round closed
  spawn points                one per tile of the inner rings, facing outward

The tile template (assets/prefabs/hex_tile.json): the root holds `hexcontroller`
and the fall animation; "Body" is the solid floor (layer 17, "ground"), "Mesh"
the drawn tile, "Trigger" the "triggerhex" trigger (off until the round control
opens it), "Hole15" and "Hole11" the hole markers (off until the fall's first
event). The fall clip (assets/clips/hex_fall.json) shakes the drawn tile, calls
`hexfirst` at HOLE_AT and `hexyoket` at GONE_AT; the solid floor never moves,
so a runner never meets a step.

Tuning values and why (the bot's own values are in scripts/levels/runners.py):

| value | | reason |
|---|---|---|
| tile corner radius R | 5.5 | a bot (5 u/s) crosses a tile in about 1.9 s. Bots never stop, so a floor lasts about (tiles x R) / runners: big tiles give long floors for few objects |
| HOLE_AT / GONE_AT | 1.4 / 2.3 s | a bot running straight is far enough in when its own tile shows as a hole that its probes look past it, and off it before it vanishes; a runner standing still falls |
| RINGS, FLOORS | 4, 8 | 61 tiles a floor, 488 in all: floors last about 3 s each under 31 runners, the quota comes after about 30 s of race; more tiles cost running time |
| FLOOR_GAP | 9 | a drop of 9 takes about a second; the camera keeps the player in view |
| RIM_H | 2.6 | above the top of a dead jump (about 1.7), so no bot jumps off the floor |
| GUARD_GAP | 0.3 | an undrawn wall goes on above the rim to this far under the floor above: no room to stand on top |
| solid / drawn tile | 2R + 0.04 / 2R - 0.08 | neighbouring floors overlap (no edge to bump on); the gap is only drawn |
| markers | 0.1 to 0.45 below the top | the probes' rays (2.05 long from 1.5 above the feet) end 0.5 below the top |
| navigation cells | 1.0 x 0.3 | nobody here walks the navigation mesh: a coarse bake is quick |

Run: python3 scripts/levels/level9.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import level1  # noqa: E402  (the race UI, the round control and the music are shared)

LEVEL = 9
SCENE = "9_hexfloor"
R = 5.5             # tile corner radius
GAP = 0.08          # between neighbouring tiles
T = 0.6             # tile thickness
RINGS = 4
FLOORS = 8
FLOOR_GAP = 9.0
FALL_DEPTH = 10.0
HOLE_AT, GONE_AT = 1.4, 2.3
STAND_SHARE = 0.03  # tiles that never show as holes: the bots run into them
HOLE_A, HOLE_B = 11, 15
RIM_H = 2.6
GUARD_GAP = 0.3

COLOR_SETS = {  # one colour set per floor, top to bottom
    1: ["#ff8fab", "#ffb3c6", "#ff6f91"],
    2: ["#8fd3ff", "#b3e3ff", "#6fc3f7"],
    3: ["#a8e6a1", "#c6f0c0", "#86d97d"],
    4: ["#ffd166", "#ffe29a", "#ffc233"],
}
OTHER_MATERIALS = {
    "l9_rim": {"color": "#3a3f58"},
    "l9_abyss": {"color": "#2b2d42", "color2": "#34374f", "pattern": 7},
    "l9_pointer": {"color": "#ff2d55"},
}


def tile_material(k, i):
    return "l9_hex%d_%d" % (k, i)


def axial_tiles(rings):
    """Centres of flat-top tiles within `rings` steps of the centre, nearest first."""
    step = math.sqrt(3) * R
    out = []
    for q in range(-rings, rings + 1):
        for r in range(max(-rings, -q - rings), min(rings, -q + rings) + 1):
            x = 1.5 * R * q
            z = step * (r + q / 2)
            out.append((x, z))
    out.sort(key=lambda p: (round(p[0] ** 2 + p[1] ** 2, 3), p[0], p[1]))
    return out


def floor_y(k):
    return -k * FLOOR_GAP


# --- the tile template and its fall ---

def tile_template():
    # The solid floors of neighbouring tiles overlap a little so a runner never meets the
    # side of the next one; the gap between tiles is only drawn.
    solid, shown = 2 * R + 0.04, 2 * R - GAP
    hole = [shown * 0.82, 0.35, shown * 0.82]
    kats = {"kat%d" % k: [tile_material(k, i) for i in range(len(cols))] for k, cols in COLOR_SETS.items()}
    return c.obj("HexTile", components=[
        c.comp("hexcontroller", hexanim=".", colcollider="Trigger", hexcollider="Body", holcol1="Hole15",
               holcol2="Hole11", hexmesh="Mesh", katint=1, **kats),
        c.comp("Animation", clip="hex_fall")], children=[
        c.obj("Body", position=[0, -T / 2, 0], scale=[solid, T, solid], tag="ground", layer=c.FLOOR_LAYER,
              components=[c.comp("MeshCollider", shape="hexagon")]),
        c.obj("Mesh", position=[0, -T / 2, 0], scale=[shown, T, shown],
              components=[c.renderer("hexagon", tile_material(1, 0))]),
        c.obj("Trigger", position=[0, 0.15, 0], scale=[shown * 0.94, 0.5, shown * 0.94], tag="triggerhex",
              components=[c.comp("MeshCollider", shape="hexagon", isTrigger=True, enabled=False)]),
        c.obj("Hole15", position=[0, -0.27, 0], scale=hole, layer=HOLE_B,
              components=[c.comp("BoxCollider", isTrigger=True, enabled=False)]),
        c.obj("Hole11", position=[0, -0.27, 0], scale=hole, layer=HOLE_A,
              components=[c.comp("BoxCollider", isTrigger=True, enabled=False)]),
    ])


def fall_clip():
    """The drawn tile shakes and sinks a little; the solid floor stays put until it goes."""
    rest = [0, -T / 2, 0]
    end = GONE_AT + 0.4
    return {"name": "hex_fall", "length": end, "loop": False, "tracks": [
        {"target": "Mesh", "property": "euler", "keys": [
            {"t": 0, "v": [0, 0, 0]}, {"t": 0.08, "v": [3, 0, -2]}, {"t": 0.16, "v": [-3, 0, 2]},
            {"t": 0.24, "v": [2, 0, -2]}, {"t": 0.32, "v": [-2, 0, 2]}, {"t": 0.4, "v": [0, 0, 0]},
            {"t": GONE_AT - 0.3, "v": [2, 0, -2]}, {"t": GONE_AT - 0.15, "v": [-2, 0, 2]}, {"t": GONE_AT, "v": [0, 0, 0]}]},
        {"target": "Mesh", "property": "position", "keys": [
            {"t": 0, "v": rest}, {"t": GONE_AT, "v": [0, rest[1] - 0.15, 0]}, {"t": end, "v": rest}]}],
        "events": [{"t": HOLE_AT, "method": "hexfirst"}, {"t": GONE_AT, "method": "hexyoket"}]}


# --- the scene ---

def floors(rng):
    out, refs = [], []
    centres = axial_tiles(RINGS)
    for k in range(FLOORS):
        y = floor_y(k)
        tiles = []
        for i, (x, z) in enumerate(centres):
            name = "t%03d" % i
            t = {"prefab": "prefabs/hex_tile", "name": name, "position": c.r3([x, y, z])}
            fields = {}
            if k + 1 != 1:
                fields["katint"] = k + 1
            if rng.random() < STAND_SHARE:
                fields["isstand"] = True
            if fields:
                t["set"] = [dict(type="hexcontroller", **fields)]
            tiles.append(t)
            refs.append("Floors/Floor%d/%s" % (k + 1, name))
        out.append(c.obj("Floor%d" % (k + 1), children=tiles + rim_and_edges(y)))
    return c.obj("Floors", children=out), refs


def rim_and_edges(y):
    """A wall round the floor and the edge markers the bots' probes see as holes. The wall
    stands on the outer tiles' corners, so no runner reaches the notches between them."""
    apothem = 1.5 * RINGS * R            # through the outer tiles' centres, across the sides
    wall_in = apothem + 0.5 * R - 0.05    # the notches between the outer tiles
    thick = 0.8
    pieces = []
    for s in range(6):
        a = math.radians(s * 60)            # side normals at 0, 60, ... degrees from +x toward +z
        nx, nz = math.cos(a), math.sin(a)
        yaw = 90 - s * 60                    # the wall's local x runs along the side
        d = wall_in + thick / 2
        length = 2 * (wall_in + thick) / math.sqrt(3)
        pieces.append(c.solid_box("Rim%d" % s, [nx * d, y + RIM_H / 2 - 0.3, nz * d], [length, RIM_H + 0.6, thick],
                                  "l9_rim", rotation=[0, yaw, 0]))
        # Undrawn, up to just under the floor above: a runner knocked or climbing onto the
        # wall's top would stand there for good, never falling, and the round never ends.
        guard_top = FLOOR_GAP - T - GUARD_GAP
        pieces.append(c.obj("RimGuard%d" % s, position=[nx * d, y + (RIM_H + guard_top) / 2, nz * d],
                            rotation=[0, yaw, 0], scale=[length, guard_top - RIM_H, thick],
                            components=[c.comp("BoxCollider")]))
        m0, m1 = apothem + 0.1 * R, wall_in + thick + 2.0
        dm = (m0 + m1) / 2
        pieces.append(c.obj("Edge%d" % s, position=[nx * dm, y - 0.27, nz * dm], rotation=[0, yaw, 0],
                            scale=[2 * m1 / math.sqrt(3), 0.35, m1 - m0], layer=HOLE_A,
                            components=[c.comp("BoxCollider", isTrigger=True)]))
    return pieces


def fall_out():
    y = floor_y(FLOORS - 1) - FALL_DEPTH
    line = c.obj("Finish Line", position=[0, y, 0], scale=[140, 4, 140],
                 components=[c.comp("BoxCollider", isTrigger=True),
                             c.comp("finishcontrol", levelint=LEVEL, finishcollider="Finish Line")])
    catch = c.solid_box("Catch Floor", [0, y - 8, 0], [160, 1, 160], "l9_abyss")
    return [line, catch]


def spawn_points():
    """One runner per tile on the inner rings, each facing away from the centre, so the
    field spreads out over fresh tiles instead of running into each other's holes."""
    pts = []
    for x, z in axial_tiles(3)[1:33]:
        yaw = math.degrees(math.atan2(x, z))
        pts.append(c.point("sp%02d" % len(pts), [x, 0.3, z], rotation=[0, round(yaw, 1), 0]))
    return c.obj("Spawn Points", children=pts)


def camera_rig():
    """The race camera of the other levels, told which level it is in."""
    rig = level1.camera_rig()
    rig["components"][0]["levelint"] = LEVEL
    return rig


def camera_views():
    return c.obj("Camera Views", children=[c.point("camsecondpos", [0, 20, 22]),
                                           c.point("camthirdpos", [0, 10, -30])])


def scene():
    rng = random.Random(9)
    floor_objects, tile_refs = floors(rng)
    manager = level1.main_manager()
    manager["components"][0]["hexscripts"] = tile_refs
    objects = [c.sun((55, -30, 0)), manager, floor_objects] + fall_out() + \
        [spawn_points(), camera_views(), camera_rig(), c.pointer(LEVEL, "l9_pointer"), level1.canvas(), c.race_music()]
    # No bot of this level walks the navigation mesh: a coarse one is enough for whoever asks.
    return c.race_scene(SCENE, "level9.py", objects,
                        c.navigation(1.0, cell_size=1.0, cell_height=0.3, max_slope_deg=None))


def materials():
    out = {"_comment_level9": "l9_*: level 9 tile colour sets and scenery (scripts/levels/level9.py)"}
    for k, cols in COLOR_SETS.items():
        for i, col in enumerate(cols):
            out[tile_material(k, i)] = {"color": col}
    out.update(OTHER_MATERIALS)
    return out


def main():
    c.merge_materials(materials())
    # Hole markers are for the probes' rays only: runners never meet them.
    c.merge_ignored_layer_pairs([[a, b] for a in (HOLE_A, HOLE_B) for b in (c.RUNNER_LAYER, c.BOT_LAYER)])
    c.write_json("clips/hex_fall.json", fall_clip())
    print(c.write_json("prefabs/hex_tile.json", tile_template()))
    print(c.write_scene(SCENE + ".json", scene()))


if __name__ == "__main__":
    main()
