#!/usr/bin/env python3
"""Level 4, "ball storm": writes assets/scenes/4_ballstorm.json.

The second ball level: the same pieces as level 3 (scripts/levels/level3.py)
with a longer, twistier layout: two decks with open sides, two slow-down mud
strips and a speed run before the finish. Its launcher (random orientations)
throws from the far end of each deck; two pendulums swing over the speed run's
end, just before the finish. They knock like the balls (obstacles.ball_pendulum):
a level-4 bot that lands while knocked up by a `Bounce` would stay down.

Run: python3 scripts/levels/level4.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from level3 import Course  # noqa: E402

LEVEL4 = Course(
    level=4, scene_name="4_ballstorm",
    sections=[("Start", -20, 20, 0, 0, "start"), ("Mud", 20, 70, 0, 0, "mud_run"), ("RampUp", 70, 86, 0, 3, "ramp"),
              ("DeckA", 86, 140, 3, 3, "deck"), ("RampUp2", 140, 152, 3, 5, "ramp"), ("DeckB", 152, 210, 5, 5, "deck2"),
              ("RampDown", 210, 234, 5, 0, "ramp"), ("SpeedRun", 234, 290, 0, 0, "speedrun"),
              ("Finish", 290, 330, 0, 0, "finish")],
    finish_z=302, end_z=330, zones=[10, 60, 120, 180, 240, 280],
    slow=[(30, 40), (52, 62)], fast=[(246, 270)], jumps=[100, 170, 255], saves=[20, 86, 152, 234],
    open_sides=("DeckA", "DeckB"), launch_spans=[(86, 140, 3), (152, 210, 5)], pendulums=[278, 287],
    # A level-4 bot that lands while knocked up stays down, so its pendulums knock like balls.
    ball_pendulums=True,
    colors={"start": ("#ffe0cc", "#ffd0b3", 7), "mud_run": ("#f0d9b5", "#e6c999", 3), "ramp": ("#ffd166", "#ffc233", 2),
            "deck": ("#ffb3c6", "#ff99b3", 6), "deck2": ("#b3e5ff", "#99dbff", 6), "speedrun": ("#d4f5c9", "#bff0ae", 3),
            "finish": ("#e8d1ff", "#ffffff", 7), "rail": ("#d8473a", None, 0), "backdrop": ("#e0b88c", "#d2a87c", 7),
            "mud": ("#7a4a1b", "#8f5f2c", 4), "speed_pad": ("#39e75f", "#b6ffc4", 3),
            "arch": ("#7b2ff7", "#ffffff", 2), "pointer": ("#ff2d55", None, 0)})

if __name__ == "__main__":
    LEVEL4.write()
