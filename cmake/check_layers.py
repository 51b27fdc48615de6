#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Fails when a file under src/ includes a header of a layer it may not use.

The table is cmake/layers.txt, the one the build reads: a layer may include its own
headers and those of every layer it reaches through the table."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1])
reach = {}
for line in (root / "cmake/layers.txt").read_text().splitlines():
    m = re.match(r"^([a-z]+):(.*)$", line)
    if not m:
        continue
    layer, deps = m.group(1), m.group(2).split()
    reach[layer] = set(deps).union(*(reach[d] for d in deps))

faults = []
include = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')
for path in sorted((root / "src").rglob("*")):
    if path.suffix not in (".h", ".cpp") or path.parent == root / "src":
        continue
    layer = path.relative_to(root / "src").parts[0]
    if layer not in reach:
        faults.append(f"{path.relative_to(root)}: folder {layer}/ is no layer of cmake/layers.txt")
        continue
    for number, text in enumerate(path.read_text(errors="replace").splitlines(), 1):
        m = include.match(text)
        if m and m.group(1) != layer and m.group(1) not in reach[layer]:
            faults.append(f"{path.relative_to(root)}:{number}: {layer} may not include {m.group(1)}/")

print("\n".join(faults) if faults else f"layering holds in {len(reach)} layers")
sys.exit(1 if faults else 0)
