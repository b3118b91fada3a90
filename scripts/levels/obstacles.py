#!/usr/bin/env python3
"""Obstacles and ball launchers: the templates, and one generator call per placement.

Run once to write the templates under assets/prefabs/obstacles/ and
assets/prefabs/balls/, the bomb's timer controller and the obstacle colours
(merged into the shared assets/materials.json):

    python3 scripts/levels/obstacles.py

A level script places obstacles with one call each; every call returns a scene
object in the format of common.py (a template instance with overrides, or a
plain object), for example:

    import obstacles as ob
    objects += [ob.sweeper("Sweeper1", [0, 0, 42], rotfloat=-90),
                ob.ball_launcher(3, spans=[(96, 170, 3)], width=24)]
    c.merge_materials(ob.materials())   # or run this script once

Tuning values (what the components read, and why these numbers):

| template | value | reason |
|---|---|---|
| sweeper | arm 22 x 1.2 x 1.2 at 1.3 above the floor, `rotfloat` -100 | spans a 24-wide course; low enough that a jump clears it |
| sweeper, bouncer | `Bounce.force` 5000 | with the lift of `playerkick` (8 x 5000) a 60 kg runner flies a few units |
| bouncer | a static post | cut out of the navigation mesh: bots steer round it (a moving post would knock the same bot again and again on its straight line) |
| propeller | `Bounce.force` 3000, turning 90 degrees per second | `pervaneplayerkick` pushes 7 x force |
| side bumper | `jump_bounce.force` 1.2, `stunTime` 0.5 | placed 6 to 9 off the centre line: a push of 7 to 11 units per second |
| pendulum ball | `limit` 60, ball radius 2.2 | swings across a 20-wide lane |
| ball pendulum | the same swing, the ball tagged "jumpball" with no `Bounce` | knocks like a launched ball: the hit runner gets up on the ball's timer wherever it lands |
| bomb | `power` 1200, `radius` 6, `upforce` 1 | an explosion impulse: 20 units per second on a 60 kg runner at the bomb, fading to none at 6 |
| ball | mass 25, `fruitjump.jumpforce` 10000 | each landing restarts an 8 units-per-second hop (about 3.3 high) |
| launcher | `forcefloat` per level (LAUNCH_FORCE) | about 13 to 15 units per second out of a point tilted 30 degrees down the course |
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402

# Launch strength per level: the launch tables multiply it by 1.5, 1 and 1.2.
LAUNCH_FORCE = {3: 12000.0, 4: 17000.0, 8: 14000.0}
BALL_MASS = 25.0
# Launch points lean this many degrees toward -z, so balls come down the course at the runners.
LAUNCH_TILT = 30.0

COLORS = {
    "obst_sweeper": {"color": "#ff4d6d", "color2": "#ffffff", "pattern": 1},
    "obst_hub": {"color": "#3a3f58"},
    "obst_bouncer": {"color": "#ffd23f", "color2": "#ff8c42", "pattern": 1},
    "obst_propeller": {"color": "#3bceac", "color2": "#0ead69", "pattern": 1},
    "obst_bumper": {"color": "#ee4266", "emission": 0.2},
    "obst_pendulum_rod": {"color": "#540d6e"},
    "obst_pendulum_ball": {"color": "#9b5de5", "color2": "#f15bb5", "pattern": 2},
    "obst_candy": {"color": "#ff5d8f", "color2": "#ffffff", "pattern": 1},
    "obst_bomb": {"color": "#22223b"},
    "obst_fuse": {"color": "#ffb703", "emission": 0.8},
    "obst_ball_a": {"color": "#f94144", "color2": "#ffffff", "pattern": 2},
    "obst_ball_b": {"color": "#277da1", "color2": "#90e0ef", "pattern": 2},
    "obst_ball_c": {"color": "#f9c74f", "color2": "#f8961e", "pattern": 2},
    "obst_launcher": {"color": "#4d908e", "color2": "#43aa8b", "pattern": 1},
    "obst_pad": {"color": "#06d6a0", "color2": "#ffffff", "pattern": 1, "emission": 0.3},
}


def materials():
    out = {"_comment_obstacles": "obst_*: obstacle and ball colours (scripts/levels/obstacles.py)"}
    out.update(COLORS)
    return out


# --- templates ---

def kinematic_body():
    return c.comp("Rigidbody", isKinematic=True, useGravity=False)


def part(name, mesh, material, position=None, scale=None, rotation=None, collider=None, **extra):
    comps = [c.renderer(mesh, material)]
    if collider:
        comps.append(collider)
    return c.obj(name, position=position, rotation=rotation, scale=scale, components=comps, **extra)


def sweeper_template():
    # The root looks up (-90 about x), so its forward axis is the world's vertical and the
    # turn of Rotator sweeps the arm over the floor; the arm lies along the root's up axis
    # and is kicked along the root's right axis, across the arm.
    return c.obj("Sweeper", rotation=[-90, 0, 0], components=[
        kinematic_body(), c.comp("Rotator", rotfloat=-100), c.comp("Bounce", force=5000)], children=[
        part("Hub", "cylinder", "obst_hub", position=[0, 0, 0.3], rotation=[90, 0, 0], scale=[2, 1.5, 2],
             collider=c.comp("CylinderCollider")),
        part("Arm", "box", "obst_sweeper", scale=[1.2, 22, 1.2],
             collider=c.comp("BoxCollider")),
    ])


def bouncer_template():
    # A static post (no body): the navigation mesh is cut around it, so bots steer past and
    # only those pushed or thrown into it are kicked. The post itself hears the contact.
    return c.obj("Bouncer", children=[
        c.obj("Post", position=[0, 1.5, 0], scale=[2.4, 1.5, 2.4], components=[
            c.renderer("cylinder", "obst_bouncer"), c.comp("CylinderCollider"), c.comp("Bounce", force=5000)])])


def propeller_template():
    # Turns about the vertical (ObjectRotator about its own y); Bounce in propeller mode.
    return c.obj("Propeller", components=[
        kinematic_body(), c.comp("Bounce", force=3000, bouncepervane=True),
        c.comp("ObjectRotator", speed=[0, 90, 0])], children=[
        part("Hub", "cylinder", "obst_hub", position=[0, 1.5, 0], scale=[1.6, 1.5, 1.6],
             collider=c.comp("CylinderCollider")),
        part("BladeA", "box", "obst_propeller", position=[0, 1.4, 0], scale=[14, 1, 1],
             collider=c.comp("BoxCollider")),
        part("BladeB", "box", "obst_propeller", position=[0, 1.4, 0], scale=[1, 1, 14],
             collider=c.comp("BoxCollider")),
    ])


def side_bumper_template():
    # jump_bounce reads its own local x: place it as a child of a holder on the centre line.
    return c.obj("SideBumper", components=[
        kinematic_body(), c.comp("jump_bounce", force=1.2, stunTime=0.5),
        c.renderer("box", "obst_bumper"), c.comp("BoxCollider")], scale=[1.5, 3, 4])


def pendulum_template():
    # The pivot swings about its forward axis; the ball at the end is the kicking body.
    return c.obj("Pendulum", components=[c.comp("Pendulum", limit=60, randomStart=True)], children=[
        part("Rod", "cylinder", "obst_pendulum_rod", position=[0, -5, 0], scale=[0.5, 5, 0.5]),
        c.obj("Ball", tag="swingball", position=[0, -11, 0], scale=4.4, components=[
            kinematic_body(), c.comp("Bounce", levelint=6, force=5000),
            c.renderer("sphere", "obst_pendulum_ball"), c.comp("SphereCollider")]),
    ])


def candy_bar_template():
    return c.obj("CandyBar", tag="candybar", components=[
        kinematic_body(), c.comp("ObjectRotator", speed=[0, 60, 0]),
        c.renderer("box", "obst_candy"), c.comp("BoxCollider")], scale=[16, 1.2, 1.2])


def bomb_smoke_template():
    return c.obj("BombSmoke", components=[c.comp(
        "ParticleSystem", count=40, lifetime=1.6, startSpeed=7, startSize=0.9, color="#5c5c5c",
        color2="#d9d9d9", gravity=-0.5, spread=180, shape="puff", playOnAwake=True)])


def bomb_template():
    # The timer clip (assets/clips/bombtimer.json) swells the bomb and calls bombfunc at its end;
    # the controller starts it when "bombin" turns true.
    return c.obj("Bomb", components=[
        c.comp("SphereCollider", isTrigger=True, radius=6),
        c.comp("Animator", controller="bomb_timer"), c.comp("Animation", clips=["bombtimer"]),
        c.comp("bomber", power=1200, radius=6, upforce=1, timeranimator=".",
               dumanparticle="prefabs/obstacles/bomb_smoke")], children=[
        part("Body", "sphere", "obst_bomb", position=[0, 1.2, 0], scale=2.4),
        part("Fuse", "cylinder", "obst_fuse", position=[0, 2.7, 0], scale=[0.25, 0.4, 0.25]),
    ])


def ball_template(name, material):
    return c.obj(name, tag="jumpball", scale=2, components=[
        c.comp("Rigidbody", mass=BALL_MASS, angularDrag=0.2, collisionDetectionMode="Continuous"),
        c.comp("SphereCollider"), c.renderer("sphere", material, blobShadow=True),
        c.comp("fruitjump", jumpforce=10000)])


def launch_effect_template():
    return c.obj("LaunchPuff", components=[c.comp(
        "ParticleSystem", count=24, lifetime=0.8, startSpeed=6, startSize=0.5, color="#ffffff",
        color2="#ffe066", gravity=1, spread=40, shape="sparkle", playOnAwake=True)])


TEMPLATES = {
    "prefabs/obstacles/sweeper": sweeper_template,
    "prefabs/obstacles/bouncer": bouncer_template,
    "prefabs/obstacles/propeller": propeller_template,
    "prefabs/obstacles/side_bumper": side_bumper_template,
    "prefabs/obstacles/pendulum_ball": pendulum_template,
    "prefabs/obstacles/candy_bar": candy_bar_template,
    "prefabs/obstacles/bomb": bomb_template,
    "prefabs/obstacles/bomb_smoke": bomb_smoke_template,
    "prefabs/balls/ball_red": lambda: ball_template("BallRed", "obst_ball_a"),
    "prefabs/balls/ball_blue": lambda: ball_template("BallBlue", "obst_ball_b"),
    "prefabs/balls/ball_yellow": lambda: ball_template("BallYellow", "obst_ball_c"),
    "prefabs/balls/launch_effect": launch_effect_template,
}
BALLS = ["prefabs/balls/ball_red", "prefabs/balls/ball_blue", "prefabs/balls/ball_yellow"]


def write_templates():
    for name, build in TEMPLATES.items():
        print(c.write_json(name + ".json", build()))
    print(c.write_json("animators/bomb_timer.json",
                       {"rules": [{"param": "bombin", "value": True, "play": "bombtimer"}]}))


# --- placements: one call each, returning a scene object ---

def instance(template, name, position, rotation=None, **overrides):
    o = {"prefab": template, "name": name, "position": c.r3(position)}
    if rotation is not None:
        o["rotation"] = c.r3(rotation)
    o.update(overrides)
    return o


def sets(*entries):
    """Field overrides of an instance: (child path, "." for the root, component type, fields)."""
    out = []
    for p, t, fields in entries:
        entry = {"type": t}
        if p != ".":
            entry["path"] = p
        entry.update(fields)
        out.append(entry)
    return out


def sweeper(name, pos, rotfloat=-100, force=5000, isrotate=False):
    """A rotating sweeper standing on the floor at `pos`. The round control starts it
    (isrotate); pass isrotate=True for a scene without one."""
    return instance("prefabs/obstacles/sweeper", name, [pos[0], pos[1] + 1.3, pos[2]],
                    set=sets((".", "Rotator", {"rotfloat": rotfloat, "isrotate": isrotate}),
                             (".", "Bounce", {"force": force})))


def bouncer(name, pos, force=5000, level=1, heading=90):
    """A post that kicks along its right axis: heading 90 throws runners back down the course."""
    return instance("prefabs/obstacles/bouncer", name, pos, rotation=[0, heading, 0],
                    set=sets(("Post", "Bounce", {"force": force, "levelint": level})))


def propeller(name, pos, counterclockwise=False, degrees_per_second=90, force=3000, level=1):
    """A spinning cross; the kick direction follows the sense of turning."""
    turn = -degrees_per_second if counterclockwise else degrees_per_second
    return instance("prefabs/obstacles/propeller", name, pos,
                    set=sets((".", "Bounce", {"force": force, "levelint": level,
                                              "pervane_counterclock": counterclockwise}),
                             (".", "ObjectRotator", {"speed": [0, turn, 0]})))


def side_bumpers(name, z, floor_y, offsets=(-8, 8), force=1.2, stun=0.5, centre_x=0.0):
    """Bumpers left and right of the centre line; each pushes toward it."""
    kids = [dict(prefab="prefabs/obstacles/side_bumper", name="%s%d" % (name, i),
                 position=c.r3([x, 1.5, 0]),
                 set=sets((".", "jump_bounce", {"force": force, "stunTime": stun})))
            for i, x in enumerate(offsets)]
    return c.obj(name, position=[centre_x, floor_y, z], children=kids)


def pendulum(name, pos, limit=60, level=6, phase=True):
    """A swinging ball hanging from `pos` (the pivot, about 13 above the floor)."""
    return instance("prefabs/obstacles/pendulum_ball", name, pos,
                    set=sets((".", "Pendulum", {"limit": limit, "randomStart": phase}),
                             ("Ball", "Bounce", {"levelint": level})))


def ball_pendulum(name, pos, limit=60, phase=True, material="obst_pendulum_ball"):
    """A swinging ball that knocks like a launched ball ("jumpball"): whoever it hits is thrown
    back and gets up on the ball's own timer, wherever it lands. For levels whose runners stay
    down after a knocked landing (the swing of `pendulum` is a knock-up there)."""
    return c.obj(name, position=pos, components=[c.comp("Pendulum", limit=limit, randomStart=phase)], children=[
        part("Rod", "cylinder", "obst_pendulum_rod", position=[0, -5, 0], scale=[0.5, 5, 0.5]),
        c.obj("Ball", tag="jumpball", position=[0, -11, 0], scale=4.4, components=[
            kinematic_body(), c.renderer("sphere", material), c.comp("SphereCollider")]),
    ])


def candy_bar(name, pos, degrees_per_second=60, length=16):
    return instance("prefabs/obstacles/candy_bar", name, [pos[0], pos[1] + 1.0, pos[2]],
                    scale=[length, 1.2, 1.2],
                    set=sets((".", "ObjectRotator", {"speed": [0, degrees_per_second, 0]})))


def bomb(name, pos, power=1200, radius=6):
    return instance("prefabs/obstacles/bomb", name, pos,
                    set=sets((".", "SphereCollider", {"radius": radius}),
                             (".", "bomber", {"power": power, "radius": radius})))


def zone(name, tag, z0, z1, width, floor_y, x=0.0, height=4.0):
    """A speed or slime zone ("slowdown", "speeder", "speederters", "speedleft", "inslime", ...)."""
    return c.trigger_box(name, [x, floor_y + height / 2, (z0 + z1) / 2], [width, height, z1 - z0], tag=tag)


def jump_pad(name, pos, size=(6, 0.4, 6)):
    return c.obj(name, position=[pos[0], pos[1] + size[1] / 2, pos[2]], scale=list(size), tag="jumppad",
                 components=[c.comp("BoxCollider", isTrigger=True), c.renderer("box", "obst_pad")])


def shuttle(name, pos, travel, seconds=2.5, radius=1.6, force=5000, material="obst_bouncer"):
    """A standing cylinder that shuttles by `travel` (local offset) and back, kicking whom it
    touches like a sweeper (ObjectMovement + Bounce on a kinematic body)."""
    goal = [pos[0] + travel[0], pos[1] + radius + travel[1], pos[2] + travel[2]]
    return c.obj(name, position=[pos[0], pos[1] + radius, pos[2]], rotation=[0, 90, 0], components=[
        kinematic_body(), c.comp("Bounce", force=force),
        c.comp("ObjectMovement", reachGoalInSeconds=seconds, maxGoal=c.r3(goal)),
        c.renderer("cylinder", material), c.comp("CylinderCollider")], scale=[radius * 2, radius, radius * 2])


def camera_volumes(ahead=70.0, behind=12.0, width=60.0, height=120.0):
    """The two volumes that start and stop sweepers, as children of the camera rig: a
    sweeper starts when "camfront" (ahead of the camera) reaches it and stops when
    "camback" (behind the camera) does. The rig pitches down at the runner, so the
    volumes are tall slabs that cross the course about `ahead` / `behind` away
    whatever the pitch."""
    return [c.trigger_box("CamFront", [0, 0, ahead], [width, height, 4], tag="camfront"),
            c.trigger_box("CamBack", [0, 0, -behind], [width, height, 4], tag="camback")]


def ball_launcher(level, spans, width, points_per_span=3, height=10.0, name="Ball Launcher", force=None):
    """The level's launcher (one per scene). `spans` lists the course stretches the balls
    rain on, each (z_from, z_to, floor_y): launch points stand across the far end (z_to),
    `height` above the floor and leaning down the course, so balls bounce from z_to toward
    z_from; a ball catcher (a `destroyer` volume that runners pass through) stands across
    z_from and another just behind the launch points. The first four points get the launch
    effects. Balls that fall off the sides are left to the level's kill zone."""
    force = LAUNCH_FORCE.get(level, 0.0) if force is None else force
    launch, effects, mouths, catchers = [], [], [], []
    for s, (z_from, z_to, floor_y) in enumerate(spans):
        xs = [-width / 2 + width * (i + 0.5) / points_per_span for i in range(points_per_span)]
        for x in xs:
            k = len(launch)
            launch.append(c.point("p%d" % k, [x, floor_y + height, z_to], rotation=[-LAUNCH_TILT, 0, 0]))
            if k < 4:
                effects.append(c.point("fx%d" % k, [x, floor_y + height, z_to]))
            mouths.append(c.solid_box("Mouth%d" % k, [x, floor_y + height + 1.5, z_to + 1.5], [3, 3, 3],
                                      "obst_launcher", collider=False))
        for tag, z in (("Front", z_from), ("Back", z_to + 4)):
            catchers.append(c.trigger_box("Catcher%s%d" % (tag, s), [0, floor_y + 6, z], [width + 4, 16, 2],
                                          components=[c.comp("destroyer")]))
    fields = {
        "levelint": level, "forcefloat": force,
        "BallPrefab": BALLS, "topparticle": ["prefabs/balls/launch_effect"],
        "BallPoints": ["%s/Points/p%d" % (name, i) for i in range(len(launch))],
    }
    for i in range(len(effects)):
        fields["particle%d" % (i + 1)] = "%s/Effects/fx%d" % (name, i)
    return c.obj(name, components=[c.comp("topmanager", **fields)], children=[
        c.obj("Points", children=launch), c.obj("Effects", children=effects),
        c.obj("Mouths", children=mouths), c.obj("Catchers", children=catchers)])


def main():
    write_templates()
    print(c.merge_materials(materials()))


if __name__ == "__main__":
    main()
