#!/usr/bin/env python3
"""Adds localisation entries to the shipped tables, safely when several people run it at once.

usage: scripts/lang-add.py "English text" "Traditional Chinese" "Simplified Chinese" [...more triples]
Existing keys are replaced; key order is kept and new keys go at the end.
"""
import fcntl, json, os, sys

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "lang")
args = sys.argv[1:]
if not args or len(args) % 3:
    sys.exit(__doc__)
with open(os.path.join(here, ".lock"), "w") as lock:
    fcntl.flock(lock, fcntl.LOCK_EX)
    for column, name in ((1, "Chinese-T.json"), (2, "Chinese-S.json")):
        path = os.path.join(here, name)
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
        for i in range(0, len(args), 3):
            table[args[i]] = args[i + column]
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(table, f, ensure_ascii=False, indent=2)
            f.write("\n")
        os.replace(tmp, path)
