#!/usr/bin/env python3
"""One table from the JSON outputs (--benchmark_format=json) of the benchmark programs.

    bench_table.py OUT.json... [--process-round SIM_SECONDS CPU_SECONDS WALL_SECONDS]
                               [--peak-memory KILOBYTES TOURNAMENTS]

Rows: one per benchmark and argument. "ours" is our layer's time per iteration; "raw" is the
same work on the library driven directly, from the program's ours_ms / raw_ms counters or,
failing those, from a benchmark of the same program whose name has "Raw" in it and the same
argument. "growth 31->310" sits on the 310 row of a family that also ran at 31.
Medians are used where a program ran repetitions. The "goal" column checks the targets:
a whole level frame within 1.5x of raw physics + navigation, its 31->310 growth no worse than
the raw libraries', every scene loaded and baked in under 100 ms, a headless round at 30x real
time or better, a headless tournament's peak memory under 100 MB.
"""
import argparse
import json
import re
import sys

UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
NOISE = re.compile(r"/(iterations:\d+|manual_time|real_time|min_time:[\d.]+s?|repeats:\d+)")
# Counters that describe the work rather than time it: shown as notes.
NOTE_COUNTERS = ("objects", "polygons", "boxes", "max_drift_m", "reports/step", "pairs/step", "mean_z",
                 "agents", "bodies", "steps/frame", "draw_calls", "mesh_draws", "mesh_batches", "render_cpu_ms",
                 "round_s")
FRAME_RATIO_GOAL = 1.5
LOAD_GOAL_MS = 100
REAL_TIME_GOAL = 30
MEMORY_GOAL_MB = 100


def verdict(ok, text):
    return ("met: " if ok else "MISSED: ") + text


def load_runs(path):
    """The program's name and its runs: one per benchmark, the median when there were repetitions."""
    with open(path) as f:
        doc = json.load(f)
    program = doc.get("context", {}).get("executable", path).rsplit("/", 1)[-1]
    runs = {}
    for b in doc.get("benchmarks", []):
        if b.get("error_occurred"):
            runs[NOISE.sub("", b["run_name"])] = {"error": b.get("error_message", "error")}
            continue
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = NOISE.sub("", b.get("run_name", b["name"]))
        if b.get("run_type") == "iteration" and b.get("repetitions", 1) > 1:
            continue  # the median aggregate stands for them
        manual = "/manual_time" in b["name"]
        scale = UNIT_MS[b.get("time_unit", "ns")]
        runs[name] = dict(b, ms=(b["real_time"] if manual else b["cpu_time"]) * scale)
    return program, runs


def split(name):
    family, _, arg = name.partition("/")
    return family, arg


def fmt_ms(ms):
    if ms is None:
        return ""
    if ms >= 100:
        return f"{ms:.0f} ms"
    if ms >= 1:
        return f"{ms:.2f} ms"
    return f"{ms * 1e3:.1f} us"


def notes_of(run):
    parts = []
    for key in NOTE_COUNTERS:
        if key in run:
            v = run[key]
            whole = float(v).is_integer() or abs(v) >= 100
            parts.append(f"{key} {round(v)}" if whole else f"{key} {v:.3g}")
    if "load_ms" in run and "bake_ms" in run:
        parts.insert(0, f"load {fmt_ms(run['load_ms'])} + bake {fmt_ms(run['bake_ms'])}")
    if "sim_s_per_cpu_s" in run:
        parts.insert(0, f"{run['sim_s_per_cpu_s']:.1f} simulated s per CPU s")
    return ", ".join(parts)


def rows_of(program, runs):
    rows = []
    raw_families = {split(n)[0] for n in runs if "Raw" in split(n)[0]}
    for name, run in runs.items():
        family, arg = split(name)
        if family in raw_families:
            continue
        work = f"{program}: {name.removeprefix('BM_')}"
        if "error" in run:
            rows.append({"work": work, "notes": "failed: " + run["error"], "family": (program, family), "arg": arg})
            continue
        if "sim_s_per_cpu_s" in run:
            ours = run["cpu_s"] * 1e3
        else:
            ours = run.get("ours_ms", run["ms"])
        raw = run.get("raw_ms")
        if raw is None:
            for rf in raw_families:
                if (rf + "/" + arg) in runs and "ms" in runs[rf + "/" + arg]:
                    raw = runs[rf + "/" + arg]["ms"]
        row = {"work": work, "ours": ours, "raw": raw, "notes": notes_of(run), "family": (program, family), "arg": arg}
        if "load_ms" in run and "bake_ms" in run:
            row["load_total_ms"] = run["load_ms"] + run["bake_ms"]
        if "sim_s_per_cpu_s" in run:
            row["speed"] = run["sim_s_per_cpu_s"]
        rows.append(row)
    # Random interleaving shuffles the output: families in first-seen order, numeric arguments ascending.
    first_seen = {}
    for r in rows:
        first_seen.setdefault(r["family"], len(first_seen))
    order = {id(r): i for i, r in enumerate(rows)}
    arg_key = lambda r: int(r["arg"]) if r["arg"].isdigit() else 10**9 + order[id(r)]
    rows.sort(key=lambda r: (first_seen[r["family"]], arg_key(r)))
    by_key = {(r["family"], r["arg"]): r for r in rows}
    for r in rows:
        if r["arg"] != "310" or "ours" not in r:
            continue
        small = by_key.get((r["family"], "31"))
        if not small or not small.get("ours"):
            continue
        growth = f"ours {r['ours'] / small['ours']:.1f}x"
        if r.get("raw") and small.get("raw"):
            growth += f", raw {r['raw'] / small['raw']:.1f}x"
        r["growth"] = growth
        if r["family"][1] == "BM_LevelFrame" and r.get("raw") and small.get("raw"):
            ours_growth, raw_growth = r["ours"] / small["ours"], r["raw"] / small["raw"]
            r["goal"] = verdict(ours_growth <= raw_growth, f"growth {ours_growth:.1f}x <= raw {raw_growth:.1f}x")
            # The growth factor also reflects each side's fixed cost at 31; the cost of one more
            # runner compares the part that scales.
            extra = int(r["arg"]) - int(small["arg"]) if str(r["arg"]).isdigit() else 0
            if extra > 0:
                each = lambda big, little: (big - little) / extra * 1e3
                r["notes"] = (r.get("notes", "") + f", each extra runner ours {each(r['ours'], small['ours']):.1f} us"
                              f" vs raw {each(r['raw'], small['raw']):.1f} us").lstrip(", ")
    for r in rows:
        if "goal" in r or "ours" not in r:
            continue
        if r["family"][1] == "BM_LevelFrame" and r.get("raw"):
            ratio = r["ours"] / r["raw"]
            r["goal"] = verdict(ratio <= FRAME_RATIO_GOAL, f"{ratio:.2f}x <= {FRAME_RATIO_GOAL}x raw")
        elif "load_total_ms" in r:
            r["goal"] = verdict(r["load_total_ms"] < LOAD_GOAL_MS, f"load + bake < {LOAD_GOAL_MS} ms")
        elif "speed" in r:
            r["goal"] = verdict(r["speed"] >= REAL_TIME_GOAL, f">= {REAL_TIME_GOAL}x real time")
    return rows


def print_table(rows):
    header = ["work", "ours", "raw", "ratio", "growth 31->310", "goal", "notes"]
    table = []
    for r in rows:
        ours, raw = r.get("ours"), r.get("raw")
        ratio = f"{ours / raw:.2f}" if ours and raw else ""
        table.append([r["work"], fmt_ms(ours), fmt_ms(raw), ratio, r.get("growth", ""), r.get("goal", ""),
                      r.get("notes", "")])
    widths = [max(len(str(x)) for x in col) for col in zip(header, *table)]
    line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for t in table:
        print(line(t))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("outputs", nargs="+")
    p.add_argument("--process-round", nargs=3, type=float, metavar=("SIM_S", "CPU_S", "WALL_S"),
                   help="a whole `partyrun run` process timed from outside")
    p.add_argument("--peak-memory", nargs=2, type=float, metavar=("KILOBYTES", "TOURNAMENTS"),
                   help="the peak resident set of a headless `partyrun autoplay`")
    a = p.parse_args()
    rows = []
    for path in a.outputs:
        try:
            rows += rows_of(*load_runs(path))
        except (OSError, ValueError, KeyError) as e:
            rows.append({"work": path, "notes": f"unreadable output: {e}"})
    if a.process_round:
        sim, cpu, wall = a.process_round
        rows.append({"work": f"partyrun run --scene 1 --seconds {sim:g} (whole process)", "ours": cpu * 1e3,
                     "notes": f"{sim / cpu:.1f} simulated s per CPU s, wall {wall:.2f} s",
                     "goal": verdict(sim / cpu >= REAL_TIME_GOAL, f">= {REAL_TIME_GOAL}x real time")})
    if a.peak_memory:
        kb, tournaments = a.peak_memory
        mb = kb / 1024
        rows.append({"work": f"partyrun autoplay --tournaments {tournaments:g} (peak memory)",
                     "notes": f"peak resident set {mb:.1f} MB",
                     "goal": verdict(mb < MEMORY_GOAL_MB, f"< {MEMORY_GOAL_MB} MB")})
    print_table(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
