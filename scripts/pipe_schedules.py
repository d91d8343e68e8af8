#!/usr/bin/env python3
"""Writes the pipe library files (*.PLB) of library/ from the dimension
tables in scripts/pipe_schedules/ (one CSV per standard: nominal size, short
name, outside diameter in mm, then one column of wall thicknesses in mm per
schedule, blank where the size has none).

    python3 scripts/pipe_schedules.py [OUTPUT_FOLDER]     (default: library)

Each file: line 1 the standard's title; then one pipe per line, sizes in
table order and within a size the schedules in column order: nominal size
(quoted: it holds a blank and a slash), schedule, outside diameter, wall,
absolute roughness and short name.
"""
import csv
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# Commercial steel pipe, new.
ROUGHNESS_MM = "0.045"

STANDARDS = [
    ("asme_b36_10m.csv", "ASME_B36_10M.PLB", "ASME B36.10M welded and seamless steel pipe"),
    ("en_10255.csv", "EN_10255.PLB", "EN 10255 steel tubes, medium and heavy"),
]


def rows(path):
    with open(path, newline="") as f:
        lines = [line for line in f if not line.startswith("#")]
    return list(csv.reader(lines))


def quoted(text):
    return "'" + text.replace("'", "''") + "'"


def write_standard(table, out_path, title):
    header, *sizes = rows(os.path.join(HERE, "pipe_schedules", table))
    schedules = header[3:]
    lines = [title]
    for nominal, short, od, *walls in sizes:
        for sched, wall in zip(schedules, walls):
            if wall.strip():
                lines.append(" ".join([quoted(nominal), sched, od, wall, ROUGHNESS_MM, short]))
    with open(out_path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "library")
    for table, name, title in STANDARDS:
        write_standard(table, os.path.join(out, name), title)


if __name__ == "__main__":
    main()
