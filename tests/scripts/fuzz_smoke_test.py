#!/usr/bin/python3
"""Runs fuzz/smoke.sh on a stand-in fuzzer: the run count is the corpus plus the
budget with the fixed seed, a target that does not fuzz past its corpus or that
fails makes the run fail, and a failure says how to run it again."""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SMOKE = os.path.join(ROOT, "fuzz", "smoke.sh")

# Prints libFuzzer's INITED and DONE lines as MODE asks, and its arguments to ARGS.
FAKE = """#!/bin/sh
printf '%s\\n' "$@" > "$ARGS"
for a in "$@"; do case "$a" in -artifact_prefix=*) p=${a#-artifact_prefix=};; esac; done
echo "#3	INITED cov: 1"
case "$MODE" in
  fuzz) echo "#103	DONE   cov: 2";;
  idle) echo "#3	DONE   cov: 1";;
  crash) echo "==1==ERROR: deadly signal"; echo x > "${p}crash-1234"; exit 77;;
esac
"""


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="qv-smoke-") as scratch:
        fake = os.path.join(scratch, "fuzz_fake")
        with open(fake, "w") as f:
            f.write(FAKE)
        os.chmod(fake, 0o755)
        corpus = os.path.join(scratch, "corpus")
        os.mkdir(corpus)
        for name in ("a", "b", "c"):
            with open(os.path.join(corpus, name), "w") as f:
                f.write(name)
        args = os.path.join(scratch, "args")
        work = os.path.join(scratch, "work")

        def run(mode):
            env = dict(os.environ, MODE=mode, ARGS=args)
            return subprocess.run(["sh", SMOKE, fake, work, "100", "7", "64", corpus],
                                  capture_output=True, text=True, env=env)

        result = run("fuzz")
        if result.returncode != 0:
            failures.append(f"a fuzzing target failed the run:\n{result.stdout}")
        if "INITED at #3, DONE at #103" not in result.stdout:
            failures.append(f"no INITED and DONE counts in:\n{result.stdout}")
        with open(args) as f:
            passed = f.read().split("\n")
        for want in ("-seed=7", "-runs=103", "-max_len=64", "-reload=0", corpus):
            if want not in passed:
                failures.append(f"argument {want} not passed (got {passed})")

        result = run("idle")
        if result.returncode == 0 or "did not fuzz past its corpus" not in result.stdout:
            failures.append(f"a target that did not fuzz passed:\n{result.stdout}")

        result = run("crash")
        if result.returncode == 0:
            failures.append("a failing target passed")
        if "the same run again: sh " not in result.stdout or "crash-1234" not in result.stdout:
            failures.append(f"a failure does not say how to run it again:\n{result.stdout}")
        # The next run starts from an empty work folder.
        run("fuzz")
        if os.path.exists(os.path.join(work, "crash-1234")):
            failures.append("the work folder was not emptied")

    for f in failures:
        print(f)
    print("fuzz smoke:", "FAILED" if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
