#!/usr/bin/env python3
"""Runs headless rounds of levels 1, 3 and 4 over several seeds with the player
idle and prints, per level, the bots' finishing times (median and spread), how
many bots crossed, how many respawns the kill zones caused, and whether the
results scene was loaded.

    python3 scripts/bot_report.py [--build build-bots] [--seeds 10] [--seconds 180]
"""
import argparse
import json
import os
import statistics
import subprocess
import tempfile


def one_round(exe, level, seed, seconds, work):
    trace = os.path.join(work, "l%d_s%d.jsonl" % (level, seed))
    data = os.path.join(work, "data_%d_%d" % (level, seed))
    proc = subprocess.run([exe, "run", "--scene", str(level), "--seconds", str(seconds), "--seed", str(seed),
                           "--trace", trace, "--data-dir", data], capture_output=True, text=True)
    times, respawns, results = [], 0, False
    if os.path.exists(trace):
        with open(trace) as f:
            for line in f:
                e = json.loads(line)
                if e["ev"] == "finish" and e.get("tag", "Bot") != "Player":
                    times.append(e["t"])
                elif e["ev"] == "bot_respawn":
                    respawns += 1
                elif e["ev"] == "scene" and e.get("index") == 10:
                    results = True
    return times, respawns, results, proc.returncode


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-bots")
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--seconds", type=float, default=180)
    a = ap.parse_args()
    exe = os.path.join(a.build, "partyrun")
    work = tempfile.mkdtemp(prefix="bot-report-")
    print("level  rounds  finishers/round  median s  spread s (min..max of medians)  respawns/round  results  crashes")
    for level in (1, 3, 4):
        medians, counts, resp, res, crashes = [], [], [], 0, 0
        for seed in range(1, a.seeds + 1):
            t, r, ok, rc = one_round(exe, level, seed, a.seconds, work)
            counts.append(len(t))
            resp.append(r)
            res += ok
            crashes += rc != 0
            if t:
                medians.append(statistics.median(t))
        med = "%.1f" % statistics.median(medians) if medians else "-"
        spread = "%.1f..%.1f" % (min(medians), max(medians)) if medians else "-"
        print("%5d  %6d  %15.1f  %8s  %30s  %14.1f  %7d  %7d" % (level, a.seeds, statistics.mean(counts), med, spread,
                                                                statistics.mean(resp), res, crashes))


if __name__ == "__main__":
    main()
