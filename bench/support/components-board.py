#!/usr/bin/env python3
"""Writes the board file of the host-program measurements of large boards: N components over 50
footprints on a 100-column grid (400 mil apart in x, 200 mil in y), each with two rectangular top
pads, a closed four-line outline on the top overlay, a height, designator and comment; a
rectangular board outline around them.

    python3 bench/support/components-board.py N > Components<N>.json

With "distinct" after N every component has a footprint of its own ("FP0" .. "FP<N-1>"), so that
the assembly makes N automatic parts into one folder:

    python3 bench/support/components-board.py N distinct > Distinct<N>.json

By default the designators are "U1" .. "U<N>", a digit longer at each tenfold. With "fixed" every
designator is "U" and five digits, the digits of its index from 0 (as many as N - 1 has) repeated
to fill five: at N = 1000 "U00000", "U12312", "U99999"; at N = 10^4 "U12341". Each position holds
every digit alike when N is a power of ten, so the board's texts (every glyph, hence every stroke)
grow exactly tenfold with N; zeros in front would not do, as a zero is drawn with more lines than
most digits. The board is named "ComponentsFixed<N>"; the two words may go together:

    python3 bench/support/components-board.py N fixed > Fixed<N>.json
"""
import json
import sys


def fixed_designator(index, count):
    digits = "%0*d" % (len(str(max(count - 1, 1))), index)
    return "U" + (digits * 5)[:max(5, len(digits))]


def board(count, distinct=False, fixed=False):
    objects = []
    for i in range(count):
        x, y = (i % 100) * 400 + 200, (i // 100) * 200 + 200
        des = fixed_designator(i, count) if fixed else "U%d" % (i + 1)
        objects.append({
            "kind": "component", "layer": "Top", "pattern": "FP%d" % (i if distinct else i % 50), "x": x, "y": y,
            "height": 50,
            "designator": {"layer": "TopOverlay", "text": des, "x": x - 60, "y": y + 60,
                           "size": 30, "width": 5},
            "comment": {"layer": "TopOverlay", "text": "C%d" % (i % 50), "x": x - 60,
                        "y": y - 80, "size": 30, "width": 5},
            "children": [
                {"kind": "pad", "layer": "Top", "name": "1", "x": x - 40, "y": y, "xSize": 30,
                 "ySize": 40, "shape": "rectangle", "holeSize": 0},
                {"kind": "pad", "layer": "Top", "name": "2", "x": x + 40, "y": y, "xSize": 30,
                 "ySize": 40, "shape": "rectangle", "holeSize": 0},
                {"kind": "track", "layer": "TopOverlay", "x1": x - 70, "y1": y - 35,
                 "x2": x + 70, "y2": y - 35, "width": 5},
                {"kind": "track", "layer": "TopOverlay", "x1": x + 70, "y1": y - 35,
                 "x2": x + 70, "y2": y + 35, "width": 5},
                {"kind": "track", "layer": "TopOverlay", "x1": x + 70, "y1": y + 35,
                 "x2": x - 70, "y2": y + 35, "width": 5},
                {"kind": "track", "layer": "TopOverlay", "x1": x - 70, "y1": y + 35,
                 "x2": x - 70, "y2": y - 35, "width": 5},
            ],
        })
    rows = (count + 99) // 100
    x2, y2 = 100 * 400 + 200, rows * 200 + 400
    return {
        "format": "vedidi-board", "version": 1, "units": "mil",
        "fileName": "C:\\Designs\\%s%s%d.PcbDoc" % (
            "Distinct" if distinct else "Components", "Fixed" if fixed else "", count),
        "outline": {"trackSize": 10, "segments": [
            {"kind": "line", "x": 0, "y": 0}, {"kind": "line", "x": x2, "y": 0},
            {"kind": "line", "x": x2, "y": y2}, {"kind": "line", "x": 0, "y": y2}]},
        "objects": objects,
    }


if __name__ == "__main__":
    words = sys.argv[2:]
    if set(words) - {"distinct", "fixed"}:
        sys.exit(__doc__)
    json.dump(board(int(sys.argv[1]), "distinct" in words, "fixed" in words), sys.stdout)
    sys.stdout.write("\n")
