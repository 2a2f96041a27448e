#!/usr/bin/env python3
"""The frame that loads the hub after the start-up screen, and the start-up screen's own frames.

Each run starts the game on a fresh data folder and lets the start-up screen lead to the hub
("MainScene"); --frame-times gives every frame's time. The hub-loading figure of a run is the
longest of its first --hub-frames MainScene frames (the one that builds the hub and the first
ones that draw it); the start-up figures are its longest frame from the second on (the first
counts the program's whole start) and from the third on (the second shows the first picture). For scale, the median of the hub frames after those is
printed too: on a loaded machine every frame is slow, the loading one should be no slower than
its neighbours. With several programs the runs take turns, so that a busy
machine weighs on each alike:

    python3 bench/hub_load_frame.py --bin build/release/bin/korvale --bin /tmp/old/korvale --runs 10

The window is SDL's offscreen one, so the driver is the real one (llvmpipe without a GPU).
"""

import argparse
import os
import statistics
import sys
import tempfile

from gamerun import load, print_table, run_game, take_turns

STARTUP = "Startup"
HUB = "MainScene"


def read_frames(path):
    """(index, screen, ms) for every well-formed line of a --frame-times file."""
    frames = []
    with open(path) as f:
        for line in f:
            parts = line.split()
            if len(parts) < 3:
                continue
            try:
                frames.append((int(parts[0]), parts[1], float(parts[2])))
            except ValueError:
                continue
    return frames


def figures(frames, hub_frames):
    """(longest of the first hub_frames hub frames, longest start-up frame from the second on,
    the same from the third on, median of the later hub frames), or None without enough hub
    frames."""
    hub = [ms for _, screen, ms in frames if screen == HUB]
    if len(hub) <= hub_frames:
        return None

    def worst_startup(first):
        startup = [ms for i, screen, ms in frames if screen == STARTUP and i >= first]
        return max(startup) if startup else float("nan")

    return max(hub[:hub_frames]), worst_startup(1), worst_startup(2), statistics.median(hub[hub_frames:])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", action="append", help="a korvale program (repeat to compare)")
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--hub-frames", type=int, default=5, help="hub frames looked at (from the one that builds it)")
    ap.add_argument("--frames", type=int, default=340, help="frames a run lasts; the hub loads after about 317")
    ap.add_argument("--taskset", default="", help="CPUs for taskset -c, e.g. 0,1")
    ap.add_argument("--keep", help="keep the data folders and logs here")
    args = ap.parse_args()
    binaries = args.bin or [os.path.join(os.path.dirname(__file__), "..", "build", "release", "bin", "korvale")]
    if not 1 <= args.runs <= 1000:
        ap.error("--runs must be between 1 and 1000")
    if not 1 <= args.hub_frames <= 100:
        ap.error("--hub-frames must be between 1 and 100")
    if not 2 <= args.frames <= 100000:
        ap.error("--frames must be between 2 and 100000")
    for b in binaries:
        if not os.access(b, os.X_OK):
            ap.error(f"not a program: {b}")

    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    work = args.keep or tempfile.mkdtemp(prefix="korvale-hub-load-")
    os.makedirs(work, exist_ok=True)
    log = os.path.join(work, "runs.log")
    print(f"load before: {load()}  runs: {args.runs}  hub frames: {args.hub_frames}  taskset: {args.taskset or '-'}")

    def measure(b, data):
        times = data + "-frames.txt"
        run_game(b, ["--data-dir", data, "--frames", str(args.frames), "--frame-times", times], args.taskset, env, log,
                 timeout=300)
        got = figures(read_frames(times), args.hub_frames)
        if got is None:
            raise SystemExit(f"{b}: no more than {args.hub_frames} {HUB} frames in {args.frames}; raise --frames")
        return got

    results = take_turns(binaries, args.runs, work, args.keep, measure)

    print(f"load after: {load()}")
    kinds = ("hub loading (max)", "start-up worst 1..", "start-up worst 2..", "later hub (median)")
    print_table("frame", [(b, kind, [r[k] for r in results[b]]) for b in binaries for k, kind in enumerate(kinds)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
