#!/usr/bin/env python3
"""Writes the board file of the tracks benchmark: N tracks and arcs on the top layer in routes of
eight pieces (a horizontal track, a 45-degree track, a quarter arc in every fourth piece), 50 mil
steps, 10 mil wide, routes 600 mil apart in x and 100 mil in y, 200 routes a row, and a
rectangular board outline 100 mil around them.

    python3 bench/support/tracks-board.py N > Tracks<N>.json
"""
import json
import sys


def board(count):
    step, width = 50, 10
    objects = []
    made = 0
    route = 0
    while made < count:
        x, y = (route % 200) * 600, (route // 200) * 100
        for piece in range(8):
            if made >= count:
                break
            if piece % 4 == 3:
                objects.append({"kind": "arc", "layer": "Top", "cx": x, "cy": y + step,
                                "radius": step, "width": width, "startAngle": 270,
                                "endAngle": 360})
                x, y = x + step, y + step
            elif piece % 2 == 0:
                objects.append({"kind": "track", "layer": "Top", "x1": x, "y1": y,
                                "x2": x + step, "y2": y, "width": width})
                x += step
            else:
                objects.append({"kind": "track", "layer": "Top", "x1": x, "y1": y,
                                "x2": x + step / 2, "y2": y + step / 2, "width": width})
                x, y = x + step / 2, y + step / 2
            made += 1
        route += 1
    xs = [v for o in objects for v in (o.get("x1", o.get("cx")), o.get("x2", o.get("cx")))]
    ys = [v for o in objects for v in (o.get("y1", o.get("cy")), o.get("y2", o.get("cy")))]
    x1, y1 = min(xs) - 100, min(ys) - 100
    x2, y2 = max(xs) + 100, max(ys) + 100
    return {
        "format": "vedidi-board", "version": 1, "units": "mil",
        "fileName": "C:\\Designs\\Tracks%d.PcbDoc" % count,
        "outline": {"trackSize": 10, "segments": [
            {"kind": "line", "x": x1, "y": y1}, {"kind": "line", "x": x2, "y": y1},
            {"kind": "line", "x": x2, "y": y2}, {"kind": "line", "x": x1, "y": y2}]},
        "objects": objects,
    }


if __name__ == "__main__":
    json.dump(board(int(sys.argv[1])), sys.stdout)
    sys.stdout.write("\n")
