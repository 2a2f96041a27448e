#!/usr/bin/env python3
"""Fails when a file under src/ includes a folder above its own layer.

The layers, lowest first; a folder may include its own folder and any folder before it.
The screens come in an order too: a screen may use one listed before it (the editor's planet
picker uses the gallery), never one after it.
"""
import re
import sys
from pathlib import Path

LAYERS = [
    "engine",
    "model",
    "platform",
    "simulation",
    "camera",
    "menu",
    "economy",
    "gallery", "growing", "photo", "editor", "galaxy", "shell",
    "app",
]
RANK = {name: i for i, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/')


def main() -> int:
    root = Path(__file__).resolve().parent.parent / "src"
    faults = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        own = path.relative_to(root).parts[0]
        if own not in RANK:
            faults.append(f"{path.relative_to(root.parent)}: folder '{own}' has no layer")
            continue
        with path.open(encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if target not in RANK:
                    continue  # a library's own folder, e.g. "glm/"
                if RANK[target] > RANK[own]:
                    faults.append(f"{path.relative_to(root.parent)}:{number}: '{own}' includes '{target}', a layer above it")
    for fault in faults:
        print(fault)
    if faults:
        print(f"layer check: {len(faults)} upward include(s); layers from the bottom: {' <- '.join(LAYERS)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
