#!/usr/bin/env python3
"""Save-file codec against the reference BinaryFormatter, side by side in one run on one core.

For every save fixture it runs the reference tool's `bench FILE N` and `korvale-save bench FILE N`
one after the other, ROUNDS times, and prints the medians of both and their ratio (the median of
the per-round ratios, with the lowest and highest). The reference is looked for at $NRBF_ORACLE,
then at ../shared/tools/nrbf-oracle/run beside the project; without it the script prints our own
figures and says that the comparison was skipped.

With --gbench it then runs the Google benchmarks (build/release/bin/bench_model_nrbf) on the same
core, handing them the reference's medians of this run, so that each prints vs_reference.

usage: bench/nrbf_vs_reference.py [--rounds R] [--core N] [--tool PATH] [--gbench] [FILE...]
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
LINE = re.compile(r"read_ms ([0-9.]+) write_ms ([0-9.]+)")


def oracle_path():
    env = os.environ.get("NRBF_ORACLE")
    for p in ([Path(env)] if env else []) + [ROOT.parent / "shared/tools/nrbf-oracle/run"]:
        if p.is_file() and os.access(p, os.X_OK):
            return p
    return None


def run(cmd, core):
    if core is not None:
        cmd = ["taskset", "-c", str(core)] + cmd
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=900)
    m = LINE.search(out.stdout)
    if out.returncode != 0 or not m:
        raise RuntimeError(f"{' '.join(cmd)}: {out.stdout.strip()} {out.stderr.strip()}")
    return float(m.group(1)), float(m.group(2))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--core", type=int, default=None, help="run both on this core (taskset)")
    ap.add_argument("--tool", default=str(ROOT / "build/release/bin/korvale-save"))
    ap.add_argument("--gbench", action="store_true", help="then run bench_model_nrbf with the reference figures")
    ap.add_argument("files", nargs="*")
    a = ap.parse_args()
    files = [Path(f).resolve() for f in a.files] or sorted((ROOT / "tests/data/nrbf").glob("*.bytes"))
    oracle = oracle_path()
    if not Path(a.tool).is_file():
        sys.exit(f"{a.tool} is missing: build the Release tools first (build/release)")
    if oracle is None:
        print("reference BinaryFormatter not found (set NRBF_ORACLE): comparison skipped, our figures only")

    ours = {f: [] for f in files}
    ref = {f: [] for f in files}
    for _ in range(a.rounds):
        for f in files:
            big = f.stat().st_size > 100_000
            if oracle is not None:
                ref[f].append(run([str(oracle), "bench", str(f), "20" if big else "300"], a.core))
            ours[f].append(run([a.tool, "bench", str(f), "30" if big else "60"], a.core))

    def ratio(f, k):
        rs = [r[k] / o[k] for r, o in zip(ref[f], ours[f]) if o[k] > 0]
        return f"{statistics.median(rs):7.1f}x ({min(rs):.0f}-{max(rs):.0f})" if rs else ""

    print(f"{'file':24} {'bytes':>7} | {'ref read':>9} {'our read':>9} {'read ratio':>18} | "
          f"{'ref write':>9} {'our write':>9} {'write ratio':>18}   (ms, medians of {a.rounds} rounds)")
    for f in files:
        med = lambda xs, k: statistics.median(x[k] for x in xs) if xs else float("nan")
        print(f"{f.name:24} {f.stat().st_size:7} | {med(ref[f], 0):9.4f} {med(ours[f], 0):9.5f} {ratio(f, 0):>18} | "
              f"{med(ref[f], 1):9.4f} {med(ours[f], 1):9.5f} {ratio(f, 1):>18}")
    print("load:", os.getloadavg())

    if a.gbench:
        bench = ROOT / "build/release/bin/bench_model_nrbf"
        env = dict(os.environ)
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as t:
            for f in files:
                if ref[f]:
                    t.write(f"{f.name} {statistics.median(x[0] for x in ref[f])} {statistics.median(x[1] for x in ref[f])}\n")
            env["KORVALE_NRBF_REFERENCE"] = t.name
        cmd = [str(bench), f"--benchmark_repetitions={max(3, a.rounds)}", "--benchmark_report_aggregates_only=true"]
        if a.core is not None:
            cmd = ["taskset", "-c", str(a.core)] + cmd
        out = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=1800)
        os.unlink(t.name)
        print("\n".join(l for l in out.stdout.splitlines() if "_median" in l or l.startswith("Benchmark")))
        print("load:", os.getloadavg())


if __name__ == "__main__":
    main()
