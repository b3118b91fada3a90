#!/usr/bin/env python3
"""Runs headless rounds of levels 1, 3 and 4 over several seeds with the player
idle and prints, per level: in how many rounds the quota of bots crossed the
line and the results scene was loaded, the bots' finishing times (median and
spread), how many respawns the kill zones caused, and the peak number of live
balls where the trace shows launches.

    python3 scripts/bot_report.py [--build build-bots] [--seeds 10] [--seconds 180]
                                  [--levels 1 3 4] [--per-seed]

Per level: "quota met" counts rounds where at least the quota crossed and the
results scene took over; "first / quota-th" are the medians over the rounds of
the first bot's time and of the time the quota filled; "spread" is the median
over the rounds of the time from the first bot to the quota-th one (how far
the field strings out).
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
    r = {"times": [], "respawns": 0, "results": False, "quota": None, "rc": proc.returncode, "balls": 0, "peak": 0}
    alive = 0
    if os.path.exists(trace):
        with open(trace) as f:
            for line in f:
                e = json.loads(line)
                ev = e["ev"]
                if ev == "finish" and e.get("tag", "Bot") != "Player":
                    r["times"].append(e["t"])
                elif ev == "bot_respawn":
                    r["respawns"] += 1
                elif ev == "scene" and e.get("index") == 10:
                    r["results"] = True
                elif ev == "text" and e.get("object") == "Count" and r["quota"] is None:
                    r["quota"] = int(e["value"].split("/")[1])
                elif ev == "spawn" and e.get("tag") == "jumpball":
                    r["balls"] += 1
                    alive += 1
                    r["peak"] = max(r["peak"], alive)
                elif ev == "destroy" and e.get("tag") == "jumpball":
                    alive -= 1
    r["met"] = r["results"] and r["quota"] is not None and len(r["times"]) >= r["quota"]
    return r


def fmt(values, pattern="%.1f"):
    return pattern % statistics.median(values) if values else "-"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-bots")
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--seconds", type=float, default=180)
    ap.add_argument("--levels", type=int, nargs="+", default=[1, 3, 4])
    ap.add_argument("--per-seed", action="store_true", help="one line per round as well")
    a = ap.parse_args()
    exe = os.path.join(a.build, "partyrun")
    work = tempfile.mkdtemp(prefix="bot-report-")
    rows = []
    for level in a.levels:
        rounds = []
        for seed in range(1, a.seeds + 1):
            r = one_round(exe, level, seed, a.seconds, work)
            rounds.append(r)
            if a.per_seed:
                t = sorted(r["times"])
                q = r["quota"] or 0
                print("  level %d seed %2d: quota %s, %d across (first %s, quota-th %s), respawns %d, balls %d "
                      "(peak %d)%s%s" % (level, seed, r["quota"], len(t), "%.1f" % t[0] if t else "-",
                                         "%.1f" % t[q - 1] if 0 < q <= len(t) else "-", r["respawns"], r["balls"],
                                         r["peak"], "" if r["met"] else ", QUOTA NOT MET",
                                         ", exit %d" % r["rc"] if r["rc"] else ""))
        firsts, filled, spreads = [], [], []
        for r in rounds:
            t = sorted(r["times"])
            if t:
                firsts.append(t[0])
            if r["met"]:
                filled.append(t[r["quota"] - 1])
                spreads.append(t[r["quota"] - 1] - t[0])
        rows.append((level, len(rounds), sum(r["met"] for r in rounds), statistics.mean(len(r["times"]) for r in rounds),
                     fmt(firsts), fmt(filled), "%s..%s" % (fmt([min(filled)]), fmt([max(filled)])) if filled else "-",
                     fmt(spreads), statistics.mean(r["respawns"] for r in rounds),
                     max(r["peak"] for r in rounds), sum(r["rc"] != 0 for r in rounds)))
    print("level  rounds  quota met  across/round  first s  quota-th s  quota-th min..max  spread s  "
          "respawns/round  peak balls  crashes")
    for row in rows:
        print("%5d  %6d  %9d  %12.1f  %7s  %10s  %17s  %8s  %14.1f  %10d  %7d" % row)


if __name__ == "__main__":
    main()
