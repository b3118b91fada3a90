#!/usr/bin/env python3
"""Runs headless rounds of the lucky-door level (build index 2) over several seeds with
the player idle and prints, per wall, how long the bots take for it and how often they
bounce off its locked doors, then per round who first made each wall's door known, how
many bots finished and whether the results scene was loaded.

A bot's time for wall k runs from its pass of wall k-1 (wall 1: from the release, when
the race music starts) to its pass of wall k. Bounces are the "door_bounce" events, told
apart per bot by their "id".

    python3 scripts/door_report.py [--build build-h5] [--seeds 10] [--seconds 180]
    python3 scripts/door_report.py --trace t1.jsonl t2.jsonl   # traces already recorded
"""
import argparse
import collections
import json
import os
import statistics
import subprocess
import tempfile

WALLS = 7


def record(exe, seed, seconds, work):
    trace = os.path.join(work, "l2_s%d.jsonl" % seed)
    data = os.path.join(work, "data_%d" % seed)
    proc = subprocess.run([exe, "run", "--scene", "2", "--seconds", str(seconds), "--seed", str(seed),
                           "--trace", trace, "--data-dir", data], capture_output=True, text=True)
    return trace, proc.returncode


def read_round(path):
    """Per-wall times and bounces of one round, the first runner per wall, the finishers."""
    release, last = None, {}
    times = collections.defaultdict(list)     # wall -> seconds per bot
    bounces = collections.Counter()           # wall -> bounces
    bounced = collections.defaultdict(set)    # wall -> ids of bots that bounced there
    known, finishers, results = {}, 0, False
    first_finish, quota_filled = None, None
    with open(path) as f:
        for line in f:
            e = json.loads(line)
            ev = e["ev"]
            if ev == "anim" and e.get("param") == "gamemusic" and release is None:
                release = e["t"]
            elif ev == "door_pass":
                start = last.get(e["id"], release)
                if start is not None:
                    times[e["wall"]].append(e["t"] - start)
                last[e["id"]] = e["t"]
            elif ev == "door_bounce":
                bounces[e["wall"]] += 1
                bounced[e["wall"]].add(e["id"])
            elif ev == "door_known":
                known[e["wall"]] = (e["t"], e.get("tag", ""))
            elif ev == "finish" and e.get("tag", "Bot") != "Player":
                finishers += 1
                first_finish = e["t"] if first_finish is None else first_finish
                if e.get("open"):
                    quota_filled = e["t"]
            elif ev == "scene" and e.get("index") == 10:
                results = True
    passes = {k: len(times[k]) for k in range(1, WALLS + 1)}
    return times, bounces, bounced, passes, known, finishers, results, first_finish, quota_filled


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-h5")
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--seconds", type=float, default=180)
    ap.add_argument("--trace", nargs="*", help="read these traces instead of running rounds")
    a = ap.parse_args()
    paths, crashes = [], 0
    if a.trace:
        paths = a.trace
    else:
        work = tempfile.mkdtemp(prefix="door-report-")
        for seed in range(1, a.seeds + 1):
            p, rc = record(os.path.join(a.build, "partyrun"), seed, a.seconds, work)
            crashes += rc != 0
            paths.append(p)
    rounds = [read_round(p) for p in paths if os.path.exists(p)]

    print("wall  doors-passed/round  median s  p90 s  bounces/round  bounces/pass  bots bounced/round")
    for k in range(1, WALLS + 1):
        all_times = [t for r in rounds for t in r[0][k]]
        n = len(rounds)
        passed = sum(r[3][k] for r in rounds)
        bounces = sum(r[1][k] for r in rounds)
        bots = sum(len(r[2][k]) for r in rounds)
        med = "%.1f" % statistics.median(all_times) if all_times else "-"
        p90 = "%.1f" % sorted(all_times)[int(0.9 * (len(all_times) - 1))] if all_times else "-"
        per_pass = "%.2f" % (bounces / passed) if passed else "-"
        print("%4d  %18.1f  %8s  %5s  %13.1f  %12s  %18.1f" % (k, passed / n, med, p90, bounces / n, per_pass, bots / n))
    print()
    print("round  finishers  first s  quota s  results  first known (s) per wall 1..7")
    for i, r in enumerate(rounds):
        known = r[4]
        firsts = " ".join("%5.1f" % known[k][0] if k in known else "    -" for k in range(1, WALLS + 1))
        fmt = lambda v: "%7.1f" % v if v is not None else "      -"
        print("%5d  %9d  %s  %s  %7s  %s" % (i + 1, r[5], fmt(r[7]), fmt(r[8]), "yes" if r[6] else "no", firsts))
    if crashes:
        print("crashed rounds:", crashes)


if __name__ == "__main__":
    main()
