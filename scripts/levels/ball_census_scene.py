#!/usr/bin/env python3
"""A course section with one level's ball launcher, for the ball census
(tests/obstacles/ball_census.cpp): a 24-wide floor with rails from z -20 to 200,
the launcher over z 100..160 as obstacles.ball_launcher places it, and a catch
volume under the course standing in for the kill zones.

    python3 scripts/levels/ball_census_scene.py 3 /tmp/census3.json
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import common as c  # noqa: E402
import obstacles as ob  # noqa: E402


def scene(level):
    width = 24.0
    objects = [
        c.floor("Floor", -20, 200, width, 0, "obst_hub"),
        c.solid_box("RailL", [-width / 2 - 0.4, 1, 90], [0.8, 3, 220], "obst_hub"),
        c.solid_box("RailR", [width / 2 + 0.4, 1, 90], [0.8, 3, 220], "obst_hub"),
        c.trigger_box("Below", [0, -15, 90], [200, 4, 400], components=[c.comp("destroyer")]),
        ob.ball_launcher(level, spans=[(100, 160, 0)], width=width, points_per_span=4),
    ]
    return {"name": "census", "objects": objects}


if __name__ == "__main__":
    level, out = int(sys.argv[1]), sys.argv[2]
    with open(out, "w") as f:
        json.dump(scene(level), f, indent=1)
    print(out)
