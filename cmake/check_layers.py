#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Fails when a file under src/ includes a header of a layer it may not use, or of a
room of its own layer it may not use.

The table is cmake/layers.txt, the one the build reads: a layer may include its own
headers and those of every layer it reaches through the table. A layer whose folder
is split into rooms (lines "layer/room: rooms") keeps every file in a room, and a
room includes only its own room and the rooms it reaches."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1])
reach = {}
rooms = {}  # layer -> room -> the rooms it reaches
for line in (root / "cmake/layers.txt").read_text().splitlines():
    m = re.match(r"^([a-z]+)(?:/([a-z]+))?:(.*)$", line)
    if not m:
        continue
    layer, room, deps = m.group(1), m.group(2), m.group(3).split()
    if room is None:
        reach[layer] = set(deps).union(*(reach[d] for d in deps))
    else:
        known = rooms.setdefault(layer, {})
        missing = [d for d in deps if d not in known]
        if missing:
            sys.exit(f"cmake/layers.txt: {layer}/{room} uses {', '.join(missing)} before it is listed")
        known[room] = set(deps).union(*(known[d] for d in deps))

faults = []
include = re.compile(r'^\s*#\s*include\s+"([^"/]+)/(?:([^"/]+)/)?')
for path in sorted((root / "src").rglob("*")):
    if path.suffix not in (".h", ".cpp") or path.parent == root / "src":
        continue
    parts = path.relative_to(root / "src").parts
    layer = parts[0]
    if layer not in reach:
        faults.append(f"{path.relative_to(root)}: folder {layer}/ is no layer of cmake/layers.txt")
        continue
    room = None
    if layer in rooms:
        room = parts[1] if len(parts) > 2 else None
        if room not in rooms[layer]:
            faults.append(f"{path.relative_to(root)}: {layer}/ keeps its files in the rooms of cmake/layers.txt")
            continue
    for number, text in enumerate(path.read_text(errors="replace").splitlines(), 1):
        m = include.match(text)
        if not m:
            continue
        target, target_room = m.group(1), m.group(2)
        if target != layer and target not in reach[layer]:
            faults.append(f"{path.relative_to(root)}:{number}: {layer} may not include {target}/")
        elif target == layer and room is not None and target_room != room and target_room not in rooms[layer][room]:
            faults.append(f"{path.relative_to(root)}:{number}: {layer}/{room} may not include {layer}/{target_room}/")

print("\n".join(faults) if faults else f"layering holds in {len(reach)} layers and {sum(map(len, rooms.values()))} rooms")
sys.exit(1 if faults else 0)
