#!/usr/bin/python3
"""The name filter of scripts/unreached_functions.py: of the functions an object
defines, it keeps ours (one that returns a function too) and leaves out the
copies of standard templates, those whose return type points to a function
("void (**std::copy<...>(...))()") among them, and constructors, also in an
anonymous namespace. The object is compiled from tests/data/unreached_functions.

Usage: unreached_functions_test.py CXX"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import unreached_functions as unreached  # noqa: E402

FIXTURE = os.path.join(ROOT, "tests", "data", "unreached_functions", "fixture.cpp")
KEPT = {"fixture::hook_of", "fixture::copied_count", "fixture::first_slot", "fixture::(anonymous namespace)::count_of"}


def main(argv):
    cxx = argv[1] if len(argv) > 1 else "c++"
    failures = []
    with tempfile.TemporaryDirectory(prefix="qv-unreached-") as scratch:
        obj = os.path.join(scratch, "fixture.o")
        subprocess.run([cxx, "-std=c++20", "-O0", "-ffunction-sections", "-c", FIXTURE, "-o", obj], check=True)
        symbols = unreached.nm_text(obj)
        names = unreached.demangle(symbols)
        kept = {unreached.qualified_name(names[m]) for m in symbols if not unreached.is_special(m, names[m])}
        pointing = [names[m] for m in symbols if names[m].startswith("void (*")]
        if not pointing:
            failures.append("the fixture made no copy whose return type points to a function: it tests nothing")
        if kept != KEPT:
            failures.append("kept " + ", ".join(sorted(kept)) + "; expected " + ", ".join(sorted(KEPT)))
    # Names as the demangler prints them, without an object.
    for name, qualified in [
        ("void (**std::__copy_move_a<false, void (**)(), void (**)()>(void (**)(), void (**)(), void (**)()))()",
         "std::__copy_move_a<false, void (**)(), void (**)()>"),
        ("void (* const*std::__niter_base<void (* const*)()>(void (* const*)()))()", "std::__niter_base<void (* const*)()>"),
        ("void (*fixture::hook_of(int))()", "fixture::hook_of"),
        ("int fixture::(anonymous namespace)::count_of(Table const&)", "fixture::(anonymous namespace)::count_of"),
        ("std::vector<int>::size() const", "std::vector<int>::size"),
    ]:
        if unreached.qualified_name(name) != qualified:
            failures.append(f"qualified name of {name}: {unreached.qualified_name(name)!r}, expected {qualified!r}")
    for failure in failures:
        print("unreached functions filter: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
