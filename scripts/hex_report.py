#!/usr/bin/env python3
"""Survival rounds of level 9 over several seeds: runs the measurement program
tests/hex_census of a build (targets hex_census) and sums up its table: how long
the race lasts until the round is decided, how many bots fall out and are left,
and how much faster than real time the level runs. scripts/bot_report.py counts
runners across a finish line, which the survival level does not have.

    python3 scripts/hex_report.py [--build build-h6] [--seeds 10]
"""
import argparse
import os
import statistics
import subprocess


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-h6")
    ap.add_argument("--seeds", type=int, default=10)
    a = ap.parse_args()
    exe = os.path.join(a.build, "tests", "hex_census")
    env = dict(os.environ, PARTYRUN_ASSETS=os.path.abspath("assets"))
    out = subprocess.run([exe, str(a.seeds)], capture_output=True, text=True, env=env, check=True).stdout
    print(out, end="")
    rows = [line.replace("|", " ").split() for line in out.splitlines()[1:] if line.strip()]
    held = [(float(r[2]), int(r[3]), int(r[4]), float(r[6])) for r in rows]
    idle = [(float(r[7]), int(r[8]), int(r[9])) for r in rows]

    def span(values):
        return "median %.1f (%.1f..%.1f)" % (statistics.median(values), min(values), max(values))

    print("\nplayer holds on: race %s s, bots left %s, x real %s" % (
        span([h[0] for h in held]), span([h[2] for h in held]), span([h[3] for h in held])))
    print("player idle:     race %s s, bots out before he fell %s" % (
        span([i[0] for i in idle]), span([i[1] for i in idle])))
    print("results scene reached: %d of %d rounds" % (out.count("yes"), 2 * len(rows)))


if __name__ == "__main__":
    main()
