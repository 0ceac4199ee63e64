#!/usr/bin/env bash
# Fails on any #include "…" under src/ that points up the layer order of ARCHITECTURE.md (the
# block between the "layers:begin" and "layers:end" marks), and on any sideways include between
# two folders of the same layer, and on a page (a layer between services and the top) that
# includes the controller's header: pages reach the controller through their services. The
# includes it lets through are listed in
# scripts/layer-exceptions.txt; a listed include that is gone (or no longer upward) fails too,
# so the list can only shrink. Prints one line per fault.
#
#   scripts/check-layers.sh [repository root]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"

exec python3 - "$root" <<'PY'
import os, re, sys

root = sys.argv[1]
src = os.path.join(root, "src")
mapFile = os.path.join(root, "ARCHITECTURE.md")
exceptionsFile = os.path.join(root, "scripts", "layer-exceptions.txt")
faults = []

# The layer block: one layer a line, top first, "name: folder folder…".
try:
    text = open(mapFile, encoding="utf-8").read()
except OSError:
    sys.exit("check-layers: ARCHITECTURE.md is missing: it holds the layer order")
block = re.search(r"<!-- layers:begin -->(.*?)<!-- layers:end -->", text, re.S)
if not block:
    sys.exit("check-layers: ARCHITECTURE.md has no layers:begin/layers:end block")
rows = []
for line in block.group(1).splitlines():
    line = line.strip()
    if not line or line.startswith("```"):
        continue
    name, _, folders = line.partition(":")
    rows.append((name.strip(), folders.split()))
rank, layerName = {}, {}
for position, (name, folders) in enumerate(reversed(rows)):
    for folder in folders:
        if folder in rank:
            sys.exit(f"check-layers: ARCHITECTURE.md puts {folder} in two layers")
        rank[folder], layerName[folder] = position, name

folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
for folder in folders:
    if folder not in rank:
        faults.append(f"src/{folder}/ is in no layer of ARCHITECTURE.md: add it to the layer block")

includePattern = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

# The pages reach the controller only through their services (which the shell installs).
controllerHeader = "controller/MainTraitement.h"
servicesRank, topRank = rank.get("services"), max(rank.values(), default=0)
def isPageFolder(folder):
    return servicesRank is not None and folder in rank and servicesRank < rank[folder] < topRank

def topFolder(path):
    relative = os.path.relpath(os.path.realpath(path), os.path.realpath(src))
    return None if relative.startswith("..") else relative.split(os.sep)[0]

found = {}   # "file -> included": the kind of fault
for folder in folders:
    for directory, _, names in os.walk(os.path.join(src, folder)):
        for fileName in sorted(names):
            path = os.path.join(directory, fileName)
            relativeFile = os.path.relpath(path, root)
            try:
                lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
            except OSError:
                continue
            for line in lines:
                m = includePattern.match(line)
                if not m:
                    continue
                included = m.group(1)
                if included == controllerHeader and isPageFolder(folder):
                    faults.append(f"{relativeFile}: includes {included}: a page reaches the controller "
                                  "only through its services")
                    continue
                # Resolved as the compiler does: beside the file first, then from src/.
                target = next((c for c in (os.path.join(directory, included), os.path.join(src, included))
                               if os.path.isfile(c)), None)
                if target is None:
                    continue  # generated at build time (resources, version), outside src/
                to = topFolder(target)
                if to is None or to == folder or folder not in rank or to not in rank:
                    continue
                if rank[to] > rank[folder]:
                    kind = "up"
                elif rank[to] == rank[folder]:
                    kind = "sideways"
                else:
                    continue
                found[f"{relativeFile} -> {included}"] = (kind, folder, to)

listed = []
try:
    for number, line in enumerate(open(exceptionsFile, encoding="utf-8"), 1):
        line = line.split("#", 1)[0].strip()
        if line:
            listed.append((number, re.sub(r"\s*->\s*", " -> ", line)))
except FileNotFoundError:
    pass

seen = set()
for number, entry in listed:
    where = f"scripts/layer-exceptions.txt:{number}"
    if entry in seen:
        faults.append(f"{where}: '{entry}' is listed twice")
    elif entry not in found:
        faults.append(f"{where}: '{entry}' is no longer an upward include: delete the line")
    seen.add(entry)

def named(folder):
    return folder if layerName[folder] == folder else f"{folder} ({layerName[folder]})"

for entry, (kind, fromFolder, toFolder) in sorted(found.items()):
    if entry in seen:
        continue
    file, included = entry.split(" -> ")
    if kind == "up":
        why = f"{named(fromFolder)} may not include {named(toFolder)}, which stands above it"
    else:
        why = f"{fromFolder} and {toFolder} are side by side in the {layerName[fromFolder]} layer and may not include each other"
    faults.append(f"{file}: includes {included}: {why}")

for fault in faults:
    print(f"check-layers: {fault}")
if faults:
    sys.exit(1)
print(f"check-layers: no new upward include ({len(seen)} listed exceptions remain)")
PY
