#!/usr/bin/env python3
"""Writes the board files of the host-program measurements of board features: N board cut-outs
("cutouts": 20 mil squares named "CutOut_<i>", 100 a row, 60 mil apart) or N keep-out regions
("keepouts": 20 mil squares on the top layer, laid out alike), inside a rectangular board outline
100 mil around them.

    python3 bench/support/features-board.py cutouts N > CutOuts<N>.json
    python3 bench/support/features-board.py keepouts N > Keepouts<N>.json
"""
import json
import sys


def square(x, y, side):
    return [[x, y], [x + side, y], [x + side, y + side], [x, y + side]]


def board(kind, count):
    objects = []
    for i in range(count):
        x, y = (i % 100) * 60 + 100, (i // 100) * 60 + 100
        if kind == "cutouts":
            objects.append({"kind": "region", "layer": "MultiLayer", "regionKind": "boardCutout",
                            "name": "CutOut_%d" % (i + 1), "points": square(x, y, 20)})
        else:
            objects.append({"kind": "region", "layer": "Top", "keepout": True,
                            "regionKind": "copper", "points": square(x, y, 20)})
    rows = (count + 99) // 100
    x2, y2 = 100 * 60 + 140, rows * 60 + 140
    name = "CutOuts" if kind == "cutouts" else "Keepouts"
    return {
        "format": "vedidi-board", "version": 1, "units": "mil",
        "fileName": "C:\\Designs\\%s%d.PcbDoc" % (name, count),
        "outline": {"trackSize": 10, "segments": [
            {"kind": "line", "x": 0, "y": 0}, {"kind": "line", "x": x2, "y": 0},
            {"kind": "line", "x": x2, "y": y2}, {"kind": "line", "x": 0, "y": y2}]},
        "objects": objects,
    }


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("cutouts", "keepouts"):
        sys.exit(__doc__)
    json.dump(board(sys.argv[1], int(sys.argv[2])), sys.stdout)
    sys.stdout.write("\n")
