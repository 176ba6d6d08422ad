#!/usr/bin/python3
"""Runs scripts/check_symbol_layering.py on objects compiled from the fixture tree in
tests/data/symbol_layering (libraries, floors of gui, naming stages and the program's
own file): every fault of expected.txt is reported, nothing else, with exit code 1,
and an object whose source is gone is skipped; without the faulty objects the build
passes silently; a build without the libraries' objects fails for each; and the
repository's own build passes.

Usage: check_symbol_layering_test.py CXX [BUILD]   (BUILD: the repository's build)"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check_symbol_layering.py")
FIXTURE = os.path.join(ROOT, "tests", "data", "symbol_layering")
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from check_layering import library_of, library_order  # noqa: E402

ORDER = library_order(os.path.join(FIXTURE, "src"))


def object_path(build, lib, rel):
    """Where CMake puts the object of src/LIB/REL (of src/REL for the program)."""
    if lib is None:
        return os.path.join(build, "src", "CMakeFiles", "quorvane.dir", rel + ".o")
    return os.path.join(build, "src", lib, "CMakeFiles", "qv_" + lib.replace("/", "_") + ".dir", rel + ".o")


def compile_tree(cxx, build):
    """Compiles every fixture source where CMake puts its object; returns the
    (source, object) pairs."""
    built = []
    top = os.path.join(FIXTURE, "src")
    for folder, dirs, names in os.walk(top):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith(".cpp"):
                continue
            source = os.path.join(folder, name)
            rel = os.path.relpath(source, top).replace(os.sep, "/")
            lib = library_of(rel, ORDER)
            obj = object_path(build, lib, rel if lib is None else rel[len(lib) + 1:])
            os.makedirs(os.path.dirname(obj), exist_ok=True)
            subprocess.run([cxx, "-std=c++20", "-O0", "-I", top, "-c", source, "-o", obj], check=True)
            built.append(("src/" + rel, obj))
    return built


def run(build, root=FIXTURE):
    return subprocess.run([sys.executable, CHECK, build, root], capture_output=True, text=True)


def main(argv):
    cxx = argv[1] if len(argv) > 1 else "c++"
    repository_build = argv[2] if len(argv) > 2 else None
    failures = []
    with open(os.path.join(FIXTURE, "expected.txt")) as f:
        expected = f.read().splitlines()
    with tempfile.TemporaryDirectory(prefix="qv-symbols-") as build:
        built = compile_tree(cxx, build)
        # A moved file leaves its object behind: it is not the stage's any more.
        stale = object_path(build, "naming/n2s", "parse/moved_away.cpp")
        os.link(dict(built)["src/naming/n2s/parse/calls_late.cpp"], stale)

        result = run(build)
        if result.returncode != 1:
            failures.append(f"faulty build: exit code {result.returncode}, expected 1")
        got = result.stdout.splitlines()
        for line in sorted(set(expected) - set(got)):
            failures.append(f"faulty build: missed  {line}")
        for line in sorted(set(got) - set(expected)):
            failures.append(f"faulty build: extra   {line}")

        faulty = {line.split(":", 1)[0] for line in expected}
        for source, obj in built:
            if source in faulty:
                os.remove(obj)
        result = run(build)
        if result.returncode != 0 or result.stdout:
            failures.append(f"clean build: exit code {result.returncode}, output:\n{result.stdout}")

    with tempfile.TemporaryDirectory(prefix="qv-symbols-") as empty:
        result = run(empty)
        if result.returncode != 1 or result.stdout.count("no objects under") != len(ORDER):
            failures.append(f"build without objects: exit code {result.returncode}, output:\n{result.stdout}")

    if repository_build:
        result = run(repository_build, ROOT)
        if result.returncode != 0 or result.stdout:
            failures.append(f"repository build: exit code {result.returncode}, output:\n{result.stdout}")

    for f in failures:
        print(f)
    print("symbol layering check:", "FAILED" if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
