"""Shared by the bench scripts that start the real program: the machine's load, one run of the
program, and runs that take turns between programs on fresh data folders."""

import os
import shutil
import statistics
import subprocess


def load():
    try:
        with open("/proc/loadavg") as f:
            return " ".join(f.read().split()[:3])
    except OSError:
        return "?"


def run_game(binary, args, taskset, env, log, timeout=120):
    """Runs the program with args (output to log); a failed run ends the script."""
    cmd = [binary] + args
    if taskset:
        cmd = ["taskset", "-c", taskset] + cmd
    with open(log, "ab") as out:
        rc = subprocess.run(cmd, env=env, stdout=out, stderr=subprocess.STDOUT, timeout=timeout).returncode
    if rc != 0:
        raise SystemExit(f"{binary} exited with {rc}; see {log}")


def take_turns(binaries, runs, work, keep, measure):
    """measure(binary, fresh data folder) for each run and program in turn, so that a busy
    machine weighs on each alike. Returns {binary: [what measure gave, one per run]}."""
    results = {b: [] for b in binaries}
    try:
        for run in range(runs):
            for i, b in enumerate(binaries):
                data = os.path.join(work, f"bin{i}-run{run}")
                shutil.rmtree(data, ignore_errors=True)
                results[b].append(measure(b, data))
    finally:
        if not keep:
            shutil.rmtree(work, ignore_errors=True)
    return results


def print_table(label, rows):
    """rows: (program, kind, values in ms)."""
    print(f"{'program':50s} {label:22s} {'median ms':>10s} {'min':>8s} {'max':>8s}")
    for b, kind, v in rows:
        print(f"{b[-50:]:50s} {kind:22s} {statistics.median(v):10.1f} {min(v):8.1f} {max(v):8.1f}")
