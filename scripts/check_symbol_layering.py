#!/usr/bin/python3
"""Checks the built objects of every library against the library order.

Usage: check_symbol_layering.py [BUILD [ROOT]]   (BUILD defaults to ROOT/build, ROOT to
the repository; ROOT/src holds the sources)

The include check (check_layering.py) keeps a library from including a higher one's
headers; this one keeps it from calling a higher one at all, which a declaration in a
lower header (a member of a record defined further up) would let through. The same
holds inside a library with an order of its own: the floors of gui and workspace
(GUI_FLOORS, WORKSPACE_FLOORS) and the stages of the naming engines (NAMING_STAGES).

The libraries and their order are read from ROOT/src/CMakeLists.txt as check_layering.py
reads them. The objects of library L are read from BUILD/src/L/CMakeFiles/qv_L.dir
(L's '/' as '_'), those of the program's own files (src/main.cpp) from
BUILD/src/CMakeFiles/*.dir, which sit above every library. An object whose source is
neither in ROOT/src nor generated into BUILD/src (left behind by a moved file) is
skipped. A generated object (a baked table) belongs to its library but to none of its
floors: it is checked and counted against other libraries only. An object fails for
each symbol it uses that only objects above it define (code, data, a vtable or a
template instance; where several objects hold weak copies, the lowest one counts). A
library with sources but no objects fails: build it first.
Each failure is printed as "SOURCE: message"; the exit code is 1 when there is one.
"""

import glob
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layering import FLOORS, NAMING_STAGES, floor_of, library_order, naming_stage  # noqa: E402

COMPILED = (".c", ".cc", ".cpp", ".cxx")  # sources that make objects
DEFINED = set("TDBRVW")  # code, data, read-only data, weak code and objects (vtables, instances)
# The global operator new and delete: the C++ run time defines them for every library,
# and layout2d's allocation budget replaces them for the whole process.
RUNTIME_REPLACED = ("_Znw", "_Zna", "_Zdl", "_Zda")
PROGRAM = "program's own files"


def nm(path, *flags, check=True):
    """(symbol, type) of each line of nm's portable output for the object; with
    check=False a failing nm gives what it printed (nothing, mostly) instead of
    raising."""
    out = subprocess.run(["nm", "-P", *flags, path], capture_output=True, text=True, check=check).stdout
    rows = []
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 2:
            rows.append((fields[0], fields[1]))
    return rows


def demangle(symbols):
    if not symbols:
        return {}
    out = subprocess.run(["c++filt"], input="\n".join(symbols) + "\n", capture_output=True, text=True).stdout
    return dict(zip(symbols, out.splitlines()))


def object_dir(build, lib):
    return os.path.join(build, "src", lib, "CMakeFiles", "qv_" + lib.replace("/", "_") + ".dir")


def library_objects(folder, source_dir, generated_dir):
    """(object path, source path relative to source_dir, generated) of each object
    under folder whose source is in source_dir or generated into generated_dir."""
    found = []
    for walk_dir, dirs, names in os.walk(folder):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith(".o"):
                continue
            path = os.path.join(walk_dir, name)
            rel = os.path.relpath(path, folder).replace(os.sep, "/")[:-2]
            if os.path.isfile(os.path.join(source_dir, rel)):
                found.append((path, rel, False))
            elif os.path.isfile(os.path.join(generated_dir, rel)):
                found.append((path, rel, True))
    return found


def has_sources(folder, nested):
    """True when folder holds a source file outside the nested libraries' folders."""
    for walk_dir, dirs, names in os.walk(folder):
        dirs[:] = [d for d in dirs if os.path.join(walk_dir, d) not in nested]
        if any(name.endswith(COMPILED) for name in names):
            return True
    return False


def floor_rank(lib, rel, generated):
    """(rank, name, order name) of a library's source within its own order: its floor
    or stage, rank -1 where the library has no order of its own, the file sits in no
    listed floor, or the object is generated."""
    path = lib + "/" + rel
    if generated:
        return -1, "", ""
    floor = floor_of(path)
    if floor is not None:
        return floor[0], floor[1], FLOORS[lib][1]
    stage = naming_stage(path)
    if stage is not None:
        return stage[1], stage[2], "NAMING_STAGES"
    return -1, "", ""


def check(build, root):
    """(source, message) of each higher symbol an object uses, and of each library
    without objects."""
    src = os.path.join(root, "src")
    order = library_order(src)
    units = []  # (library, library rank, object path, shown source, floor rank, floor, order name)
    failures = []
    nested_of = {lib: {os.path.join(src, other) for other in order if other.startswith(lib + "/")}
                 for lib in order}
    for rank, lib in enumerate(order):
        found = library_objects(object_dir(build, lib), os.path.join(src, lib), os.path.join(build, "src", lib))
        if not found and has_sources(os.path.join(src, lib), nested_of[lib]):
            failures.append((f"src/{lib}", f"no objects under {object_dir(build, lib)}: "
                                           f"build qv_{lib.replace('/', '_')} first"))
        for path, rel, generated in found:
            units.append((lib, rank, path, f"src/{lib}/{rel}", *floor_rank(lib, rel, generated)))
    for folder in sorted(glob.glob(os.path.join(build, "src", "CMakeFiles", "*.dir"))):
        for path, rel, generated in library_objects(folder, src, os.path.join(build, "src")):
            units.append((PROGRAM, len(order), path, f"src/{rel}", -1, "", ""))

    def symbols(unit):
        return nm(unit[2], "--defined-only"), nm(unit[2], "--undefined-only")

    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        tables = list(pool.map(symbols, units))
    defined = {}  # symbol -> the lowest unit defining it
    used = []
    for unit, (own, wanted) in zip(units, tables):
        for symbol, kind in own:
            if kind in DEFINED:
                low = defined.get(symbol)
                if low is None or (unit[1], unit[4]) < (low[1], low[4]):
                    defined[symbol] = unit
        used.append((unit, [symbol for symbol, kind in wanted if kind == "U"]))

    found = []
    for unit, symbols in used:
        lib, rank, _, shown, floor, floor_name, order_name = unit
        for symbol in symbols:
            low = defined.get(symbol)
            if low is None or symbol.startswith(RUNTIME_REPLACED):
                continue
            if low[1] > rank:
                found.append((shown, symbol, f"{lib} uses {{}} of {low[0]} ({low[3]}), "
                                             f"a library above it in src/CMakeLists.txt"))
            elif low[1] == rank and floor >= 0 and low[4] > floor:
                later = "a later stage" if order_name == "NAMING_STAGES" else "a higher floor"
                found.append((shown, symbol, f"{lib}/{floor_name} uses {{}} of {low[5]} ({low[3]}), "
                                             f"{later} in {order_name}"))
    names = demangle(sorted({symbol for _, symbol, _ in found}))
    failures += [(shown, message.format(names.get(symbol, symbol))) for shown, symbol, message in found]
    return failures


def main(argv):
    root = os.path.abspath(argv[2] if len(argv) > 2 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    build = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(root, "build"))
    violations = sorted(set(check(build, root)))
    for source, message in violations:
        print(f"{source}: {message}")
    if violations:
        print(f"symbol layering: {len(violations)} violation(s) in {len({v[0] for v in violations})} objects",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
