"""Runs benchmark programs and prints one table: processor time, counters and target.

usage: table.py FILTER PROGRAM...
"""
import json
import subprocess
import sys

NANOSECONDS = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
NOT_COUNTERS = {"family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
                "iterations", "real_time", "cpu_time"}


def duration(result):
    nanoseconds = result["cpu_time"] * NANOSECONDS[result["time_unit"]]
    unit = next((name for name in ("s", "ms", "us") if nanoseconds >= NANOSECONDS[name]), "ns")
    return f"{nanoseconds / NANOSECONDS[unit]:.3g} {unit}"


def counters(result):
    return ", ".join(f"{value / 1e6:.0f} MB/s" if name == "bytes_per_second" else f"{name} {value:.3g}"
                     for name, value in result.items() if isinstance(value, float) and name not in NOT_COUNTERS)


def run(program, pattern):
    output = subprocess.run([program, "--benchmark_format=json", f"--benchmark_filter={pattern}"],
                            check=True, capture_output=True, text=True).stdout
    return json.loads(output)["benchmarks"] if output.strip() else []


def main(pattern, *programs):
    results = [result for program in programs for result in run(program, pattern)]
    rows = [("benchmark", "processor time", "counters", "target")]
    rows += [(result["name"], duration(result), counters(result),
              result.get("error_message") or result.get("label", "").removeprefix("target: ")) for result in results]
    widths = [max(map(len, column)) for column in zip(*rows)]
    for row in rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
    return any(result.get("error_occurred") for result in results)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
