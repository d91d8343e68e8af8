#!/usr/bin/env python3
"""Lists every use by a library of a symbol defined in a library above it in
the layer order; exit status 1 when there is one.
  check_layers.py BUILD_DIR"""
import collections, os, subprocess, sys
order = ["platform", "graphics", "model", "solver", "dialogs", "results", "editor"]
build = sys.argv[1] if len(sys.argv) > 1 else "build"
defined, undef = {}, {}
for f in order:
    lib = f"{build}/{f}/libvelmor_{f}.a"
    if not os.path.exists(lib):
        sys.exit(f"check_layers: no {lib}")
    out = subprocess.run(["nm", "-C", "--defined-only", "-g", lib], capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[1] in "TDBRVWu":
            defined.setdefault(parts[2], f)
    out = subprocess.run(["nm", "-C", "-A", "-u", lib], capture_output=True, text=True).stdout
    for line in out.splitlines():
        obj, _, rest = line.partition(": ")
        sym = rest.split(None, 1)[-1].strip()
        objname = obj.split(":")[-1] if ":" in obj else obj
        undef.setdefault(f, []).append((objname.rsplit(":",1)[-1], sym))
bad = collections.defaultdict(set)
for f, uses in undef.items():
    for obj, sym in uses:
        d = defined.get(sym)
        if d and order.index(d) > order.index(f):
            bad[(f, d)].add((obj, sym))
n = 0
for (f, d), s in sorted(bad.items()):
    print(f"== {f} -> {d}: {len(s)}")
    for obj, sym in sorted(s):
        print(f"   {obj}: {sym}")
    n += len(s)
print("uses of a library above:", n)
sys.exit(1 if n else 0)
