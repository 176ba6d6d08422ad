#!/usr/bin/python3
"""Runs scripts/check_layering.py on the fixture tree in tests/data/layering: every
fault of expected.txt is reported, nothing else, with exit code 1; with the faulty
files taken away the same tree passes silently, and fails again with the bridge
listed above gui; the repository's own tree passes too."""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check_layering.py")
FIXTURE = os.path.join(ROOT, "tests", "data", "layering")


def run(tree):
    return subprocess.run([sys.executable, CHECK, tree], capture_output=True, text=True)


def main():
    failures = []
    with open(os.path.join(FIXTURE, "expected.txt")) as f:
        expected = f.read().splitlines()

    result = run(FIXTURE)
    if result.returncode != 1:
        failures.append(f"faulty tree: exit code {result.returncode}, expected 1")
    got = result.stdout.splitlines()
    for line in sorted(set(expected) - set(got)):
        failures.append(f"faulty tree: missed  {line}")
    for line in sorted(set(got) - set(expected)):
        failures.append(f"faulty tree: extra   {line}")

    with tempfile.TemporaryDirectory(prefix="qv-layering-") as scratch:
        tree = os.path.join(scratch, "tree")
        shutil.copytree(FIXTURE, tree)
        for line in expected:
            path = os.path.join(tree, line.split(":", 1)[0])
            if os.path.exists(path):
                os.remove(path)
        result = run(tree)
        if result.returncode != 0 or result.stdout:
            failures.append(f"clean tree: exit code {result.returncode}, output:\n{result.stdout}")

        # The bridge listed above gui would let window code into it: a failure.
        lists = os.path.join(tree, "src", "CMakeLists.txt")
        with open(lists) as f:
            order = f.read()
        with open(lists, "w") as f:
            f.write(order.replace("add_subdirectory(bridge)\n", "").replace(
                "add_subdirectory(gui)\n", "add_subdirectory(gui)\nadd_subdirectory(bridge)\n"))
        result = run(tree)
        if result.returncode != 1 or "src/CMakeLists.txt:10: bridge is listed above gui" not in result.stdout:
            failures.append(f"bridge above gui: exit code {result.returncode}, output:\n{result.stdout}")
        with open(lists, "w") as f:
            f.write(order)

        # Without a library order there is nothing to check against: a failure.
        os.remove(os.path.join(tree, "src", "CMakeLists.txt"))
        if run(tree).returncode != 1:
            failures.append("tree without src/CMakeLists.txt passed")

    result = run(ROOT)
    if result.returncode != 0 or result.stdout:
        failures.append(f"repository tree: exit code {result.returncode}, output:\n{result.stdout}")

    for f in failures:
        print(f)
    print("layering check:", "FAILED" if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
