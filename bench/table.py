"""Runs benchmark programs and prints one table: processor time, counters and target. With --replay, the figures
of a replay's report join the table, each beside its target.

With --start, the game is started headless from an empty data folder until its main menu shows, three times.

usage: table.py [--replay NAME=REPORT.json]... [--start GAME] FILTER PROGRAM...
"""
import argparse
import json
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


def run(program, pattern):
    # The figures go to a file of their own: what the game prints as it starts shares the standard output.
    with tempfile.TemporaryDirectory() as folder:
        figures = Path(folder) / "figures.json"
        subprocess.run([program, f"--benchmark_out={figures}", "--benchmark_out_format=json",
                        f"--benchmark_filter={pattern}"], check=True, capture_output=True, text=True)
        return json.loads(figures.read_text()).get("benchmarks", []) if figures.exists() else []


# What a replay of the main road must keep within, headless in an optimised build: (figure, unit, target).
REPLAY_TARGETS = (
    (("frame_ms", "p50"), "ms", 2),
    (("frame_ms", "p99"), "ms", 8),
    (("draw_calls",), "", 300),
    (("peak_rss_mb",), "MB", 300),
)
REPLAY_LABELS = {"p50": "median frame", "p99": "99th percentile frame", "draw_calls": "draw calls, most in a frame",
                 "peak_rss_mb": "peak memory"}


def replay_rows(name, report):
    figures = json.loads(Path(report).read_text())
    rows = []
    for path, unit, target in REPLAY_TARGETS:
        value = figures
        for key in path:
            value = value[key]
        shown = f"{value:g} {unit}".rstrip()
        limit = f"at most {target}" if path == ("draw_calls",) else f"under {target} {unit}"
        verdict = "" if value < target or (path == ("draw_calls",) and value == target) else ", missed"
        rows.append((f"replay {name}: {REPLAY_LABELS[path[-1]]}", shown if unit == "ms" else "",
                     "" if unit == "ms" else shown, limit + verdict))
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
    verdict = "" if longest < MAP_FRAME_TARGET_MS else ", missed"
    return [(f"replay {name}: longest frame that opens, shows or closes the map", f"{longest:g} ms", "",
             f"under {MAP_FRAME_TARGET_MS} ms{verdict}")]


# From pressing Play to the first frame with control, the longest of the run's ways into a game: on the game's own
# clock, which is what a player whose frames keep up waits (the loading overlay's fades and pauses included), and
# in the main thread's processor time, which is the work that those frames took.
PLAY_TARGET_SECONDS = 2


def play_rows(name, waits):
    if not waits:
        return []
    longest = max(waits, key=lambda wait: wait["game_s"])
    misses = [label for key, label in (("processor_s", "in processor time"), ("game_s", "on the game's clock"))
              if longest[key] >= PLAY_TARGET_SECONDS]
    verdict = f", missed {' and '.join(misses)}" if misses else ""
    return [(f"replay {name}: Play to playable, the longest", f"{longest['processor_s']:.3g} s",
             f"game clock {longest['game_s']:.3g} s, frames {longest['frames']}, of {len(waits)} starts",
             f"under {PLAY_TARGET_SECONDS} s{verdict}")]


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
    verdict = "" if max(seconds) < START_TARGET_SECONDS else ", missed"
    return [("game start to main menu, headless", "",
             f"wall clock, longest of {START_RUNS} {max(seconds):.3g} s, shortest {min(seconds):.3g} s",
             f"under {START_TARGET_SECONDS} s{verdict}")]


def main(arguments):
    parser = argparse.ArgumentParser()
    parser.add_argument("--replay", action="append", default=[], metavar="NAME=REPORT.json")
    parser.add_argument("--start", metavar="GAME")
    parser.add_argument("pattern")
    parser.add_argument("programs", nargs="*")
    options = parser.parse_args(arguments)
    results = [result for program in options.programs for result in run(program, options.pattern)]
    rows = [("benchmark", "processor time", "counters", "target")]
    rows += [(result["name"], duration(result), counters(result),
              result.get("error_message") or result.get("label", "").removeprefix("target: ")) for result in results]
    for replay in options.replay:
        name, report = replay.split("=", 1)
        rows += replay_rows(name, report)
    if options.start:
        rows += start_rows(options.start)
    widths = [max(map(len, column)) for column in zip(*rows)]
    for row in rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
    return any(result.get("error_occurred") for result in results)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
