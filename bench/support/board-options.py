#!/usr/bin/env python3
"""Sets the feature options of a settings file written by vantori-boardgen, for the host-program
measurements of one board with different options: each option named on the command line is set on
(1), every other feature option ("Do..." and "MultiLayerMode") off (0); "all" sets every one on.

    python3 bench/support/board-options.py registry.json DoOverlays DoOverlayText > silk.json
    python3 bench/support/board-options.py registry.json all > every.json
    python3 bench/support/board-options.py registry.json > plain.json
"""
import json
import sys


def set_options(node, on):
    if isinstance(node, dict):
        name = node.get("name")
        if isinstance(name, str) and "data" in node and (
                name.startswith("Do") or name == "MultiLayerMode"):
            node["data"] = 1 if ("all" in on or name in on) else 0
        for value in node.values():
            set_options(value, on)
    elif isinstance(node, list):
        for value in node:
            set_options(value, on)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        registry = json.load(f)
    set_options(registry, set(sys.argv[2:]))
    json.dump(registry, sys.stdout, indent=2)
    sys.stdout.write("\n")
