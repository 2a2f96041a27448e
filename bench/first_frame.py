#!/usr/bin/env python3
"""Time from the program's start to the end of its first frame, median over N runs.

Each run starts the game twice on a fresh data folder: "cold" is the first start (an empty
folder), "warm" the second (whatever the first one left there). With several programs the runs
take turns, so that a busy machine weighs on each alike:

    python3 bench/first_frame.py --bin build/release/bin/korvale --bin /tmp/old/korvale --runs 10
    python3 bench/first_frame.py --bin build/release/bin/korvale --taskset 0,1

The figure is the first line of --frame-times (drawing finished, glFinish). The window is SDL's
offscreen one, so the driver is the real one (llvmpipe without a GPU). The driver keeps its own
shader cache outside the data folder (Mesa: ~/.cache/mesa_shader_cache); --no-driver-cache turns
it off for every start.
"""

import argparse
import os
import sys
import tempfile

from gamerun import load, print_table, run_game, take_turns


def first_frame_ms(binary, data_dir, screen, taskset, env, log):
    times = data_dir + "-frames.txt"
    run_game(binary, ["--data-dir", data_dir, "--screen", screen, "--frames", "1", "--frame-times", times], taskset, env, log)
    with open(times) as f:
        line = f.readline().split()
    if len(line) < 3 or line[1] != screen:
        raise SystemExit(f"{binary}: no first frame of {screen} in {times}: {line}")
    return float(line[2])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", action="append", help="a korvale program (repeat to compare)")
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--screen", default="MainScene")
    ap.add_argument("--taskset", default="", help="CPUs for taskset -c, e.g. 0,1")
    ap.add_argument("--no-driver-cache", action="store_true", help="MESA_SHADER_CACHE_DISABLE=true")
    ap.add_argument("--keep", help="keep the data folders and logs here")
    args = ap.parse_args()
    binaries = args.bin or [os.path.join(os.path.dirname(__file__), "..", "build", "release", "bin", "korvale")]
    if args.runs < 1 or args.runs > 1000:
        ap.error("--runs must be between 1 and 1000")
    for b in binaries:
        if not os.access(b, os.X_OK):
            ap.error(f"not a program: {b}")

    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    if args.no_driver_cache:
        env["MESA_SHADER_CACHE_DISABLE"] = "true"
    work = args.keep or tempfile.mkdtemp(prefix="korvale-first-frame-")
    os.makedirs(work, exist_ok=True)
    log = os.path.join(work, "runs.log")
    print(f"load before: {load()}  runs: {args.runs}  screen: {args.screen}  taskset: {args.taskset or '-'}"
          f"  driver cache: {'off' if args.no_driver_cache else 'on'}")

    def cold_and_warm(b, data):
        return [first_frame_ms(b, data, args.screen, args.taskset, env, log) for _ in range(2)]

    results = take_turns(binaries, args.runs, work, args.keep, cold_and_warm)

    print(f"load after: {load()}")
    print_table("start", [(b, kind, [r[k] for r in results[b]]) for b in binaries for k, kind in enumerate(("cold", "warm"))])
    return 0


if __name__ == "__main__":
    sys.exit(main())
