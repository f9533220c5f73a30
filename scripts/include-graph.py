#!/usr/bin/env python3
"""The include graph between the source folders, checked against their build order.

Reads every `#include "folder/..."` in the tracked sources of the folders named in ORDER,
prints the folder graph (with how many includes make each edge) and exits 1 when
  - a folder includes a folder above it (each such include is named);
  - folders include each other in a cycle (each cycle is named);
  - a listed folder includes a folder ORDER does not name.
Folders not in ORDER (tests, bench, fuzz, tools, ...) may include anything and are not read.

    scripts/include-graph.py            # the working tree's tracked files
    scripts/include-graph.py --root DIR # another checkout
    scripts/include-graph.py --quiet    # only what fails (./test runs it so)
"""

import argparse
import collections
import pathlib
import re
import subprocess
import sys

# Lowest first: a folder may include itself and the folders before it, never one after it.
ORDER = [
    "engine",  # the 2-D engine layer: knows no game and no product name
    "ccgamelibs",  # the maker's library, on the engine only
    "widgets",  # widgets the game's folders share: the message box, the sound switches
    "shell",  # scene ids, the scene switcher, the bridge wrappers, the scene classes
    "progression",  # the player record, economy, achievements, hunting tasks
    "field",  # the hunt: the game scene, birds, weapons, shots, effects
    "hud",  # the layers over the hunt and its overlays
    "menus",  # the screens outside the hunt and the side panels
    "platform",  # the desktop side of the bridge, the bot, the run options
    "app",  # the program's entry points
]

# Files that wire the game's folders together from above: the start-up installs every call-back
# and factory that lets a lower folder reach a higher one. Counted as a folder of their own,
# directly below platform (CMake builds it as the library "startup").
START_UP = {"shell/AppDelegate.cpp"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z0-9_]+)/([^"]+)"')


def folder_of(path):
    """The node a tracked file belongs to: its top folder, or the start-up."""
    if path in START_UP:
        return "start-up"
    return path.split("/", 1)[0]


def ranks():
    order = ORDER[:-2] + ["start-up"] + ORDER[-2:]
    return {name: i for i, name in enumerate(order)}, order


def tracked_sources(root):
    listing = subprocess.run(
        ["git", "-C", str(root), "ls-files", "-z", "--"] + ORDER,
        check=True,
        capture_output=True,
    ).stdout.decode()
    return sorted(p for p in listing.split("\0") if p.endswith(SOURCE_SUFFIXES))


def read_includes(root, files):
    """(file, included path) for every quoted include naming a top folder of the tree."""
    found = []
    for path in files:
        text = (root / path).read_text(encoding="utf-8", errors="replace")
        for line in text.splitlines():
            match = INCLUDE.match(line)
            if match and (root / match.group(1)).is_dir():
                found.append((path, match.group(1) + "/" + match.group(2)))
    return found


def find_cycles(graph):
    """Strongly connected components with more than one folder (Tarjan)."""
    index, low, stack, on_stack, components = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in sorted(graph.get(node, ())):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                components.append(sorted(component))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return components


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=pathlib.Path(__file__).resolve().parent.parent, type=pathlib.Path)
    parser.add_argument("--quiet", action="store_true", help="print only what fails")
    args = parser.parse_args()
    root = args.root.resolve()

    rank, order = ranks()
    includes = read_includes(root, tracked_sources(root))
    problems = []
    edges = collections.Counter()
    graph = collections.defaultdict(set)
    for path, target in includes:
        source, destination = folder_of(path), target.split("/", 1)[0]
        if source == destination:
            continue
        edges[(source, destination)] += 1
        graph[source].add(destination)
        if destination not in rank:
            problems.append(f"{path}: includes {target}, a folder the order does not name")
            continue
        if rank[destination] > rank[source]:
            problems.append(f"{path}: includes {target}: {destination} is above {source}")

    say = (lambda *_: None) if args.quiet else print
    say("order (lowest first): " + " < ".join(order))
    say("folder graph (includes per edge):")
    for source in order:
        targets = sorted((d for s, d in edges if s == source), key=lambda d: rank.get(d, len(rank)))
        if targets:
            say(f"  {source} -> " + ", ".join(f"{d} ({edges[(source, d)]})" for d in targets))
    for component in find_cycles(graph):
        problems.append("folders in a cycle: " + ", ".join(component))

    if problems:
        print("FAILED:", file=sys.stderr)
        for problem in problems:
            print("  " + problem, file=sys.stderr)
        return 1
    say("ok: every include goes down the order; no folders form a cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
