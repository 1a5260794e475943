"""Runs benchmark programs and prints one table: processor time, counters and target. With --replay, the figures
of a replay's report join the table, each beside its target.

With --start, the game is started headless from an empty data folder until its main menu shows, three times.

usage: table.py [--replay NAME=KIND:REPORT.json]... [--start GAME] FILTER PROGRAM...
"""
import argparse
import json
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

NANOSECONDS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
NOT_COUNTERS = {"family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
                "iterations", "real_time", "cpu_time"}


def duration(result):
    # The fitted growth of a family of sizes: its coefficient per unit of N, and how well it fits.
    if result.get("aggregate_name") == "BigO":
        return f"{result['cpu_coefficient']:.3g} {result['time_unit']} x {result['big_o']}"
    if result.get("aggregate_name") == "RMS":
        return f"fit within {result['rms']:.1%}"
    nanoseconds = result["cpu_time"] * NANOSECONDS[result["time_unit"]]
    unit = next((name for name in ("s", "ms", "us") if nanoseconds >= NANOSECONDS[name]), "ns")
    return f"{nanoseconds / NANOSECONDS[unit]:.3g} {unit}"


def counters(result):
    return ", ".join(f"{value / 1e6:.0f} MB/s" if name == "bytes_per_second" else f"{name} {value:.3g}"
                     for name, value in result.items() if isinstance(value, float) and name not in NOT_COUNTERS)


# A benchmark's target is the text of its label after "target:", clauses joined by commas, "and" or semicolons:
#   under 2 ms [of processor time]     the row's processor time
#   at most 1.5 times NAME             the row's processor time against another row's, or against a counter in us
#   within 10% of each other           the rows of one family, by processor time
#   p99_ms under 8, draw_calls at most 10, no allocation, at least 500 MB/s   counters
# The table flags every clause that the figures miss, and a row whose target says nothing of processor time.
CLAUSE = re.compile(r"\s*(?:,|;|\band\b)\s*")
UNDER_TIME = re.compile(r"^under ([\d.]+) (ns|us|ms|s)\b(?: .*)?$")
NONE_OF = re.compile(r"^no ([a-z ]+)$")
TIMES = re.compile(r"^at most ([\d.]+) times (?:the )?(\S+)$")
WITHIN = re.compile(r"^within ([\d.]+)% of each other$")
COUNTER_UNDER = re.compile(r"^(\w+) under ([\d.]+)$")
COUNTER_AT_MOST = re.compile(r"^(?:(\w+) at most ([\d.]+)|at most ([\d.]+) (draw calls|layout passes))$")
AT_LEAST_RATE = re.compile(r"^at least ([\d.]+) MB/s$")
# The sizes of a family whose cost does not grow with the size stay within this factor of each other.
CONSTANT_TIME_SPREAD = 1.5


def nanoseconds(result):
    return result["cpu_time"] * NANOSECONDS[result["time_unit"]]


def family(name):
    return name.split("/")[0]


def plain(name):
    """A row's name without what the benchmark library adds to it: its timing and its iteration count."""
    return re.sub(r"/(manual_time|real_time|process_time|iterations:\d+)", "", name)


def judge(result, results):
    """What the row misses of its target, or None when it keeps it."""
    label = result.get("label", "")
    # A row that stopped with an error has no figures to judge, whatever its label says.
    if result.get("error_occurred"):
        return "stopped with an error"
    if result.get("aggregate_name") or "target:" not in label:
        return None if result.get("aggregate_name") else "no target"
    misses = []
    timed = False
    for clause in filter(None, CLAUSE.split(label.split("target:", 1)[1].strip())):
        counters_ = {name: value for name, value in result.items() if isinstance(value, (int, float))}
        if match := UNDER_TIME.match(clause):
            timed = True
            if nanoseconds(result) >= float(match[1]) * NANOSECONDS[match[2]]:
                misses.append(clause)
        elif match := TIMES.match(clause):
            timed = True
            limit, other = float(match[1]), match[2]
            if other in counters_:
                if nanoseconds(result) / NANOSECONDS["us"] > limit * counters_[other]:
                    misses.append(clause)
            else:
                found = next((row for row in results if plain(row["name"]) == other), None)
                if found is None:
                    misses.append(f"{clause} (no such row)")
                elif nanoseconds(result) > limit * nanoseconds(found):
                    misses.append(f"{clause} ({nanoseconds(result) / nanoseconds(found):.2g} times)")
        elif match := WITHIN.match(clause):
            timed = True
            kin = [nanoseconds(row) for row in results
                   if family(row["name"]) == family(result["name"]) and not row.get("aggregate_name")]
            if max(kin) > min(kin) * (1 + float(match[1]) / 100):
                misses.append(f"{clause} ({max(kin) / min(kin) - 1:.0%} apart)")
        elif match := COUNTER_UNDER.match(clause):
            timed = timed or match[1].endswith(("_ms", "_us"))
            if counters_.get(match[1], float("inf")) >= float(match[2]):
                misses.append(clause)
        elif match := COUNTER_AT_MOST.match(clause):
            name = match[1] or match[4].replace(" ", "_")
            limit = float(match[2] or match[3])
            if counters_.get(name, 0 if name == "layout_passes" else float("inf")) > limit:
                misses.append(clause)
        elif clause == "constant time":
            kin = [nanoseconds(row) for row in results
                   if family(row["name"]) == family(result["name"]) and not row.get("aggregate_name")]
            if max(kin) > min(kin) * CONSTANT_TIME_SPREAD:
                misses.append(f"{clause} ({max(kin) / min(kin):.2g} times apart)")
        elif clause in ("no allocation", "no allocations"):
            if counters_.get("allocations", float("inf")) > 0:
                misses.append(clause)
        elif match := NONE_OF.match(clause):
            if counters_.get(match[1].replace(" ", "_"), float("inf")) > 0:
                misses.append(clause)
        elif match := AT_LEAST_RATE.match(clause):
            timed = True  # the library divides by processor time
            if counters_.get("bytes_per_second", 0) < float(match[1]) * 1e6:
                misses.append(clause)
        else:
            misses.append(f"{clause} (not judged)")
    if not timed:
        misses.append("no target in processor time")
    return ", ".join(misses) if misses else None


def verdict(result, results):
    missed = judge(result, results)
    target = result.get("error_message") or result.get("label", "")
    return target + (f"  MISSED: {missed}" if missed else "")


# The statistics of a row that runs more than once: the median stands for the row, and the spread of the runs joins
# its counters as a share of it. A row of which any run failed stands as that failure, not as the median of the rest.
def repeated_as_median(results):
    repeated = [result for result in results if result.get("repetitions", 1) > 1]
    spreads = {result["run_name"]: result["cpu_time"] for result in repeated if result.get("aggregate_name") == "cv"}
    failed = {result["run_name"] for result in repeated if result.get("error_occurred")}
    rows = []
    for result in results:
        name = result.get("run_name", result["name"])
        statistic = result.get("aggregate_name")
        if result.get("repetitions", 1) <= 1:
            rows.append(result)
        elif name in failed:
            if result.get("error_occurred") and not any(row.get("run_name") == name for row in rows):
                rows.append(dict(result, name=re.sub(r"/repeats:\d+$", "", name)))
        elif statistic == "median":
            row = {key: value for key, value in result.items() if key != "aggregate_name"}
            row["name"] = re.sub(r"/repeats:\d+$", "", name)
            row["repeats"] = float(result["repetitions"])
            row["repeats_cv"] = spreads.get(name, 0.0)
            rows.append(row)
    return rows


def run(program, pattern):
    """The rows of one program that the pattern picks. A program with none of them leaves its file empty, or writes
    none: it adds no row."""
    # The figures go to a file of their own: what the game prints as it starts shares the standard output.
    with tempfile.TemporaryDirectory() as folder:
        figures = Path(folder) / "figures.json"
        subprocess.run([program, f"--benchmark_out={figures}", "--benchmark_out_format=json",
                        f"--benchmark_filter={pattern}"], check=True, capture_output=True, text=True)
        text = figures.read_text() if figures.exists() else ""
        return repeated_as_median(json.loads(text).get("benchmarks", [])) if text.strip() else []


# What a replay of the main road must keep within in an optimised build, by how it was drawn: (figure, unit, target,
# whether the target is a floor). "headless" draws nothing, nor builds the lists that it would draw, so the draw calls
# are counted on "nodraw", which opens a window on a device that takes every call and draws nothing, so that the main
# thread's figures hold the submission and the driver's handling of the calls; "software" and "software-low" draw at
# 1280 x 720 on the processor's rasteriser, at the default and the lowest quality; "software-first" is the default
# quality with none of its programs compiled yet, as at a player's first start.
REPLAY_TARGETS = {
    "headless": (
        (("frame_ms", "p50"), "ms", 0.7, False),
        (("frame_ms", "p99"), "ms", 8, False),
        (("peak_rss_mb",), "MB", 300, False),
    ),
    "nodraw": (
        (("main_ms", "p50"), "ms", 1.0, False),
        (("main_ms", "p99"), "ms", 4, False),
        (("device_ms", "p50"), "ms", None, False),
        (("draw_calls",), "", 300, False),
        (("device_work", "draw_calls_p50"), "", None, False),
        (("device_work", "state_changes_p50"), "", None, False),
        (("device_work", "uploads_p50"), "", None, False),
        (("peak_rss_mb",), "MB", 250, False),
    ),
    "software": (
        (("in_game", "fps"), "frames/s", None, True),
        (("peak_rss_mb",), "MB", 250, False),
    ),
    "software-first": (
        (("peak_rss_mb",), "MB", 250, False),
    ),
    "map": (),
    "software-low": (
        (("in_game", "fps"), "frames/s", 30, True),
        (("peak_rss_mb",), "MB", 250, False),
    ),
}
REPLAY_LABELS = {("frame_ms", "p50"): "median frame, the driver's time left out",
                 ("frame_ms", "p99"): "99th percentile frame, the driver's time left out",
                 ("main_ms", "p50"): "median frame of the main thread", ("main_ms", "p99"): "99th percentile frame of the main thread",
                 ("device_ms", "p50"): "median frame's submission and driver, apart",
                 ("in_game", "fps"): "frames a second of wall time while driving",
                 ("draw_calls",): "draw calls, most in a frame", ("peak_rss_mb",): "peak memory",
                 ("device_work", "draw_calls_p50"): "draw calls sent, median frame in play",
                 ("device_work", "state_changes_p50"): "state changes, median frame in play",
                 ("device_work", "uploads_p50"): "uploads, median frame in play"}


# The engine's whole physics step in real play against the solver's own step inside it, both in processor time.
PHYSICS_TARGET_RATIO = 1.3


def replay_rows(name, report, kind):
    figures = json.loads(Path(report).read_text())
    game = figures.get("in_game", {})
    if game.get("wall_s"):
        game["fps"] = game["frames"] / game["wall_s"]
    rows = []
    for path, unit, target, floor in REPLAY_TARGETS[kind]:
        value = figures
        for key in path:
            value = value.get(key, float("nan")) if isinstance(value, dict) else float("nan")
        shown = f"{value:.3g} {unit}".rstrip()
        if target is None:
            limit = "shown beside the others"
        elif floor:
            limit = f"at least {target} {unit}" + ("" if value >= target else "  MISSED")
        else:
            limit = f"at most {target} {unit}".rstrip() + ("" if value <= target else "  MISSED")
        rows.append((f"replay {name}: {REPLAY_LABELS[path]}", shown if unit == "ms" else "",
                     "" if unit == "ms" else shown, limit))
    physics = figures.get("physics", {})
    if kind == "headless" and physics.get("solver_s"):
        ratio = physics["step_s"] / physics["solver_s"]
        rows.append((f"replay {name}: physics steps against the solver's own", f"{physics['step_s']:.3g} s",
                     f"solver {physics['solver_s']:.3g} s, {ratio:.3g} times",
                     f"at most {PHYSICS_TARGET_RATIO} times" + ("" if ratio <= PHYSICS_TARGET_RATIO else "  MISSED")))
    rows += play_rows(name, figures.get("play_to_playable", []))
    rows += map_rows(name, figures.get("map", {}))
    return rows


# Opening the map, panning and zooming it and closing it again: no such frame may take longer than a frame of 30 per
# second, in the main thread's processor time.
MAP_FRAME_TARGET_MS = 33


def map_rows(name, figures):
    if not figures.get("frames"):
        return []
    longest = figures["max_ms"]
    verdict = "" if longest < MAP_FRAME_TARGET_MS else "  MISSED"
    return [(f"replay {name}: longest frame that opens, shows or closes the map", f"{longest:g} ms", "",
             f"under {MAP_FRAME_TARGET_MS} ms{verdict}")]


# From pressing Play to the first frame with control, the longest of the run's ways into a game, on the game's own
# clock: what a player whose frames keep up waits. The loading overlay's fades and its pause are fixed (0.75 s in,
# 1 s, 0.75 s out); the rest is work, and must stay short. The main thread's processor time is shown beside it.
PLAY_FIXED_SECONDS = 0.75 + 1 + 0.75
PLAY_WORK_TARGET_SECONDS = 0.5


def play_rows(name, waits):
    if not waits:
        return []
    longest = max(waits, key=lambda wait: wait["game_s"])
    work = longest["game_s"] - PLAY_FIXED_SECONDS
    verdict = "" if work <= PLAY_WORK_TARGET_SECONDS else "  MISSED"
    return [(f"replay {name}: Play to playable, the longest, apart from the fixed fades", f"{work:.3g} s",
             f"game clock {longest['game_s']:.3g} s, processor {longest['processor_s']:.3g} s, "
             f"frames {longest['frames']}, of {len(waits)} starts",
             f"at most {PLAY_WORK_TARGET_SECONDS} s{verdict}")]


# From the process's start to the first frame with the main menu, headless; the game's exit right after is counted
# too, so the figure is at most what a player waits.
START_TARGET_SECONDS = 1
START_RUNS = 3
MENU_REPLAY = Path(__file__).resolve().parent / "menu_up.replay"


def start_rows(game):
    seconds = []
    for _ in range(START_RUNS):
        with tempfile.TemporaryDirectory() as folder:
            begun = time.perf_counter()
            subprocess.run([game, "--headless", "--size", "1136x640", "--dpi", "326", "--data-dir", folder,
                            "--replay", str(MENU_REPLAY)], check=True, capture_output=True)
            seconds.append(time.perf_counter() - begun)
    verdict = "" if max(seconds) < START_TARGET_SECONDS else "  MISSED"
    return [("game start to main menu, headless", "",
             f"wall clock, longest of {START_RUNS} {max(seconds):.3g} s, shortest {min(seconds):.3g} s",
             f"under {START_TARGET_SECONDS} s{verdict}")]


def main(arguments):
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", action="append", default=[], metavar="NAME=KIND:REPORT.json")
    parser.add_argument("--start", metavar="GAME")
    parser.add_argument("pattern")
    parser.add_argument("programs", nargs="*")
    options = parser.parse_args(arguments)
    results = [result for program in options.programs for result in run(program, options.pattern)]
    rows = [("benchmark", "processor time", "counters", "target")]
    rows += [(result["name"], duration(result), counters(result), verdict(result, results)) for result in results]
    for replay in options.replay:
        name, where = replay.split("=", 1)
        kind, report = where.split(":", 1) if ":" in where else ("headless", where)
        rows += replay_rows(name, report, kind)
    if options.start:
        rows += start_rows(options.start)
    widths = [max(map(len, column)) for column in zip(*rows)]
    for row in rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
    missed = [result["name"] for result in results if judge(result, results)]
    missed += [row[0] for row in rows[1 + len(results):] if "MISSED" in row[3]]
    if missed:
        print(f"\n{len(set(missed))} rows miss their targets")
    return any(result.get("error_occurred") for result in results)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
