#!/usr/bin/env python3
"""Level 6, "swinging balls": writes assets/scenes/6_swingballs.json.

The second candy course (built from level5.py's GapCourse), 22 wide:

  start pad        z -20 ..  20    32 spawn points, zone 1 covers the pad
  A pendulum alley z  20 .. 100    three swinging balls, a conveyor before the first gap
  gap 1            z 100 .. 103.5  "zipsa": a normal jump, or one to the right half the time
  B slime field    z 103.5 .. 180  a slime pit with a candy bar, an optional hop ("ziplasinmi"),
                                   a low-mass stretch
  gap 2            z 180 .. 183.5  "ziprandom": normal 3 times in 5, right or left once in 5 each
  C bridge         z 183.5 .. 250  a narrow bridge with open sides where bots turn kinematic
                                   ("iskinopen" / "iskinclose"), a bar sliding across it
  gap 3            z 250 .. 253.5  "zipso": a normal jump, or one to the left half the time
  D final swing    z 253.5 .. 345  a kinematic stretch ("iskin") with a candy bar, a short
                                   "makeiskinematic" / "makedefoultrb" pair, two swinging balls,
                                   the arch and line at z 320

Bots are PatrolAgent6. Zone 1 picks gr1, zone 2 the nearest point of gr2, zones 3
to 8 their own group, zone 9 gr8 and zones 10 and 11 gr2 again: gr2 therefore
lies past the finish line (from zone 2 a bot heads for the end and the next
zone re-targets it) and gr8 beyond zone 10. A jump is a velocity along the course
(0.85 up, 0.3 forward x `jumpfloat`, runners.py): about 8 units, taken as the
bot touches the 1-deep jump trigger before a 3.5-wide gap. Landings: "ground" volumes cover the
floors and give a bot its agent back; the strip just past gaps 1 and 3 and past
the hop is an "indi_ground" landing zone (no "ground" volume there) that re-targets
the bot to the nearest point of gr11, which therefore has points past each of them;
past gap 2 and around every checkpoint's spots lies an "indi_ground2" zone
(nearest point of gr2), and so are low strips over all the floors, where a
knocked bot touching down picks again. Kinematic bots feel no bar or ball: the
kinematic zones hold no jump trigger.

Run: python3 scripts/levels/level6.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import obstacles as ob  # noqa: E402
from level5 import GapCourse  # noqa: E402

GAPS = [(100, 103.5), (180, 183.5), (250, 253.5)]
JUMPS = ["zipsa", "ziprandom", "zipso"]          # the trigger before each gap
LANDINGS = ["indi_ground", "indi_ground2", "indi_ground"]   # the strip past each gap
LANDING_DEPTH = 6.0
# Landing zones start this far past a ledge: one entered by a bot still over the gap would stop
# it in the air (a landing zone zeroes the velocity) and drop it in.
LANDING_SETBACK = 1.5
HOP = 144.0                                      # "ziplasinmi" (near edge); an indi_ground strip after it
BRIDGE = (195, 235, 10.0)                        # z0, z1, width
SLIME = (118, 136)
LOW_MASS = (156, 170)
CONVEYOR = (84, 98)
ISKIN = (266, 278)
MAKE_KINEMATIC, MAKE_DEFAULT = 281.0, 287.0
FINISH_Z, END_Z = 320, 345

LEVEL6 = GapCourse(
    level=6, scene_name="6_swingballs",
    sections=[("Start", -20, 20, "start", False), ("PendulumAlley", 20, 100, "alley", False),
              ("SlimeField", 103.5, 180, "slime_field", False), ("BridgeIn", 183.5, BRIDGE[0], "bridge_end", False),
              ("Bridge", BRIDGE[0], BRIDGE[1], "bridge", True, BRIDGE[2]),
              ("BridgeOut", BRIDGE[1], 250, "bridge_end", False), ("FinalSwing", 253.5, END_Z, "finish", False)],
    gaps=GAPS, finish_z=FINISH_Z, end_z=END_Z,
    # zones 4, 7 and 9 lie over the gaps, 6 past the hop's landing strip
    zones=[(10, 0), (30, 1.5), (80, 1.5), (101.75, 3.5), (114, 1.5), (HOP + 11, 1.5), (181.75, 3.5), (215, 1.5),
           (251.75, 3.5), (289, 1.5), (309, 1.5)],
    groups=[36, FINISH_Z + 12, 107, 122, HOP + 16,
            191, [(-2.4, 224), (2.4, 224)], 292, None, None,
            # gr11: past landing 1, past the hop, past landing 3 (the nearest one wins)
            [(x, z) for z in (120, HOP + 15, 291) for x in (-7.0, 0.0, 7.0)]],
    saves=[20, 111, 191, 261],
    colors={"start": ("#c2e9ff", "#a8dfff", 7), "alley": ("#ffdca6", "#ffcc80", 3),
            "slime_field": ("#e6ffd1", "#d4f7b8", 6), "bridge_end": ("#ffd6e0", "#ffc2d1", 4),
            "bridge": ("#fff2b3", "#ffe680", 2), "finish": ("#e3dbff", "#ffffff", 7), "rail": ("#7b2ff7", None, 0),
            "lip": ("#ffffff", "#9b5de5", 1), "backdrop": ("#a8d8ea", "#94cadf", 7), "arch": ("#9b5de5", "#ffffff", 2),
            "pointer": ("#ff2d55", None, 0), "slime": ("#6a994e", "#a7c957", 4), "lowmass": ("#c77dff", "#e0aaff", 6),
            "conveyor": ("#ffb703", "#fb8500", 1), "kinematic": ("#8ecae6", "#219ebc", 3)})


def strip(name, tag, z0, z1, key, width=None, components=(), trigger=True):
    """A coloured patch on the floor, with a tall trigger that is the zone (slime, conveyor) or none."""
    w = width or LEVEL6.width
    comps = [c.renderer("box", LEVEL6.mat(key), castShadow=False)]
    if trigger:
        comps.append(c.comp("BoxCollider", isTrigger=True, size=[1, 60, 1], center=[0, 25, 0]))
    return c.obj(name, position=[0, 0.03, (z0 + z1) / 2], scale=[w, 0.06, z1 - z0], tag=tag,
                 components=comps + list(components))


def low_volume(name, tag, z0, z1, width=None, top=1.5):
    """A trigger from just under the floor to `top` above it: entered only by a runner on or near it."""
    w = width or LEVEL6.width
    return c.trigger_box(name, [0, (top - 0.5) / 2, (z0 + z1) / 2], [w, top + 0.5, z1 - z0], tag=tag)


def floor_spans():
    """The floors along z, 1.4 off each ledge: a bot given its agent there is surely over the mesh."""
    return [(-20, GAPS[0][0] - 1.4), (GAPS[0][1] + 1.4, GAPS[1][0] - 1.4), (GAPS[1][1] + 1.4, GAPS[2][0] - 1.4),
            (GAPS[2][1] + 1.4, END_Z)]


def ground_volumes():
    """ "ground" over the floors, except the hop's landing strip; it keeps 1.4 off each ledge so a
    bot given its agent there is surely over the mesh. A landing zone is higher: a bot coming
    down enters it first, while still airborne."""
    spans = [(-20, GAPS[0][0] - 1.4), (GAPS[0][1] + 1.4, HOP + 1.5),
             (HOP + 1.5 + 9, GAPS[1][0] - 1.4), (GAPS[1][1] + 1.4, GAPS[2][0] - 1.4),
             (GAPS[2][1] + 1.4, END_Z)]
    out = []
    for i, (z0, z1) in enumerate(spans):
        # Over the bridge the volume is the bridge's width: a bot falling past its side leaves it.
        if z0 < BRIDGE[0] < z1:
            out += [low_volume("Ground%da" % (i + 1), "ground", z0, BRIDGE[0]),
                    low_volume("Ground%db" % (i + 1), "ground", BRIDGE[0], BRIDGE[1], width=BRIDGE[2]),
                    low_volume("Ground%dc" % (i + 1), "ground", BRIDGE[1], z1)]
        else:
            out.append(low_volume("Ground%d" % (i + 1), "ground", z0, z1))
    return out


def logic_extra():
    out = ground_volumes()
    for i, ((g0, g1), jump, landing) in enumerate(zip(GAPS, JUMPS, LANDINGS)):
        out.append(low_volume("Jump%d" % (i + 1), jump, g0 - 1, g0))
        out.append(low_volume("Landing%d" % (i + 1), landing, g1 + LANDING_SETBACK, g1 + LANDING_SETBACK + LANDING_DEPTH,
                              top=2.0))
    out.append(low_volume("Hop", "ziplasinmi", HOP, HOP + 1.5))
    out.append(low_volume("HopLanding", "indi_ground", HOP + 1.5, HOP + 10.5, top=2.0))
    # A bot put back at a checkpoint comes down in a landing zone that gives it a target.
    for i, z in enumerate(LEVEL6.saves):
        out.append(c.trigger_box("RespawnLanding%d" % (i + 1), [0, 2.5, z + 2], [LEVEL6.width, 6, 3],
                                 tag="indi_ground2"))
    out.append(strip("Slime", "inslime", *SLIME, "slime"))
    # Low volumes: a kinematic body stays where it is, so only a runner on the floor may turn kinematic.
    out.append(strip("LowMass", None, *LOW_MASS, "lowmass", trigger=False))
    out.append(low_volume("LowMassZone", "inlowmass", *LOW_MASS))
    out.append(strip("Conveyor", "speederters", *CONVEYOR, "conveyor",
                     components=[c.comp("texture_offset", ScrollX=0.0, ScrollY=-1.2)]))
    out.append(low_volume("BridgeKinematicOn", "iskinopen", BRIDGE[0] - 3, BRIDGE[0] - 1))
    out.append(low_volume("BridgeKinematicOff", "iskinclose", BRIDGE[1] + 1, BRIDGE[1] + 3))
    out.append(strip("KinematicStretch", None, *ISKIN, "kinematic", trigger=False))
    out.append(low_volume("KinematicZone", "iskin", *ISKIN))
    # A knocked bot touching down anywhere picks again (the nearest point of gr2, then its next zone).
    for i, (z0, z1) in enumerate(floor_spans()):
        out.append(low_volume("TouchDown%d" % (i + 1), "indi_ground2", z0, z1, top=1.0))
    out.append(low_volume("MakeKinematic", "makeiskinematic", MAKE_KINEMATIC, MAKE_KINEMATIC + 1))
    out.append(low_volume("MakeDefault", "makedefoultrb", MAKE_DEFAULT, MAKE_DEFAULT + 1))
    return out


def obstacles():
    L, out = LEVEL6, []
    for i, z in enumerate((38, 56, 74)):
        out += L.pendulum("Pendulum%d" % (i + 1), z)
    out += L.spinner("SlimeSpinner", 0, 128, 70)
    out.append(L.slider("BridgeSlider", 215, travel=8, seconds=2.2, length=5))
    out += L.spinner("KinematicSpinner", 0, 272, -80, length=14)
    for i, z in enumerate((292, 304)):
        out += L.pendulum("FinalPendulum%d" % (i + 1), z, limit=60)
    return out


if __name__ == "__main__":
    LEVEL6.write(obstacles(), logic_extra())
