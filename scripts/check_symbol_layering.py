#!/usr/bin/python3
"""Checks the built objects of each naming engine against its stage order.

Usage: check_symbol_layering.py [BUILD [ROOT]]   (BUILD defaults to ROOT/build, ROOT to
the repository; ROOT/src holds the sources)

The include check (check_layering.py) keeps a stage from including a later stage's
headers; this one keeps it from calling a later stage at all, which a declaration
in an earlier header (a member of a base record defined further up) would let
through. The objects of engine E are read from
BUILD/src/E/CMakeFiles/qv_E.dir/<stage>/*.o (E's '/' as '_'), the stages in the order
NAMING_STAGES of check_layering.py gives; an object whose source is gone from
ROOT/src (left behind by a moved file) is skipped. An object fails for each symbol it uses
that only an object of a later stage of the same engine defines (code, data, a
vtable or a template instance; where several objects hold weak copies, the
earliest stage's counts). An object outside the listed stage folders (a
generated table) is neither checked nor counted. An engine without objects fails:
build it first.
Each failure is printed as "SOURCE: message"; the exit code is 1 when there is one.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layering import NAMING_STAGES  # noqa: E402  (one list of the stage order)

DEFINED = set("TDBRVW")  # code, data, read-only data, weak code and objects (vtables, instances)


def nm(path, *flags):
    """(symbol, type) of each line of nm's portable output for the object."""
    out = subprocess.run(["nm", "-P", *flags, path], capture_output=True, text=True, check=True).stdout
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


def stage_objects(object_dir, source_dir, stages):
    """(stage, object path relative to object_dir) of each object in a listed stage
    whose source is in source_dir."""
    found = []
    for stage in stages:
        folder = os.path.join(object_dir, stage)
        if not os.path.isdir(folder):
            continue
        for walk_dir, dirs, names in os.walk(folder):
            dirs.sort()
            for name in sorted(names):
                if name.endswith(".o"):
                    rel = os.path.relpath(os.path.join(walk_dir, name), object_dir).replace(os.sep, "/")
                    if os.path.isfile(os.path.join(source_dir, rel[:-2])):
                        found.append((stage, rel))
    return found


def check_engine(build, src, engine, stages):
    """(source, message) of each later-stage symbol an object of the engine uses, or
    one failure when the engine has no objects."""
    object_dir = os.path.join(build, "src", engine, "CMakeFiles", "qv_" + engine.replace("/", "_") + ".dir")
    objects = stage_objects(object_dir, os.path.join(src, engine), stages)
    if not objects:
        return [(f"src/{engine}", f"no objects under {object_dir}: build qv_{engine.replace('/', '_')} first")]
    rank = {stage: i for i, stage in enumerate(stages)}
    defined = {}  # symbol -> (stage, object) of its earliest definition
    used = []
    for stage, rel in objects:
        path = os.path.join(object_dir, rel)
        for symbol, kind in nm(path, "--defined-only"):
            if kind in DEFINED:
                defined.setdefault(symbol, (stage, rel))
        used.append((stage, rel, [symbol for symbol, kind in nm(path, "--undefined-only") if kind == "U"]))

    def source(rel):
        return f"src/{engine}/{rel[:-2] if rel.endswith('.o') else rel}"

    found = []
    for stage, rel, symbols in used:
        for symbol in symbols:
            if symbol in defined and rank[defined[symbol][0]] > rank[stage]:
                found.append((source(rel), symbol, defined[symbol]))
    names = demangle(sorted({symbol for _, symbol, _ in found}))
    return [(src, f"{engine}/{stage_of(src, engine)} uses {names.get(symbol, symbol)} of {where[0]} "
                  f"({source(where[1])}), a later stage in NAMING_STAGES")
            for src, symbol, where in found]


def stage_of(source, engine):
    return source[len("src/" + engine) + 1:].split("/", 1)[0]


def main(argv):
    root = os.path.abspath(argv[2] if len(argv) > 2 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    build = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(root, "build"))
    violations = []
    for engine, stages in NAMING_STAGES.items():
        violations += check_engine(build, os.path.join(root, "src"), engine, stages)
    violations = sorted(set(violations))
    for source, message in violations:
        print(f"{source}: {message}")
    if violations:
        print(f"symbol layering: {len(violations)} violation(s) in {len({v[0] for v in violations})} objects",
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
