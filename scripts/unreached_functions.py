#!/usr/bin/python3
"""Lists the functions of src/ that no path of the editor reaches.

Usage: unreached_functions.py BUILD [ROOT]   (ROOT defaults to the repository)

BUILD is a build of the editor program (the quorvane target) made without inlining
and with every function in a section of its own, linked with the unused sections
dropped (scripts/test makes one: -O0 -ffunction-sections -fdata-sections and
-Wl,--gc-sections). A function is unreached when an object of a library under
ROOT/src defines it and the linked program does not hold it: its section was
dropped, or no symbol of its object was ever wanted. Constructors, destructors,
lambdas, compiler-made helpers and the templates of the standard library and of
the header libraries (PEGTL, gemmi) are left out:
they follow the functions that use them. Prints "FILE<TAB>FUNCTION" lines sorted by
file, and the count on standard error. A report, not a check: the exit code is 0
whenever the build could be read.
"""

import os
import re
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_layering import library_order  # noqa: E402
from check_symbol_layering import demangle as demangle_all  # noqa: E402
from check_symbol_layering import library_objects as objects_under, nm, object_dir  # noqa: E402

TEXT = set("TtWw")  # code, global or local, strong or weak
LEFT_OUT_PREFIXES = ("std::", "__gnu_cxx::", "decltype", "tao::", "gemmi::", "ImGui::", "void std::", "bool std::", "operator new", "operator delete",
                     "__", "_GLOBAL__", "typeinfo", "vtable", "VTT", "guard variable", "non-virtual thunk",
                     "virtual thunk", "construction vtable", "transaction clone")


def nm_text(path):
    """Mangled names of the code symbols an object or program defines (none when
    nm cannot read it: a report, not a check)."""
    return [symbol for symbol, kind in nm(path, "--defined-only", check=False) if kind in TEXT]


SHORT_TYPES = [
    (re.compile(r"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >"), "std::string"),
    (re.compile(r"std::basic_string_view<char, std::char_traits<char> >"), "std::string_view"),
    (re.compile(r", std::allocator<[^<>]*(?:<[^<>]*(?:<[^<>]*>[^<>]*)*>[^<>]*)*> >"), ">"),
    (re.compile(r", std::(?:less|hash|equal_to)<[^<>]*> >"), ">"),
    (re.compile(r"\[abi:cxx11\]"), ""),
]


def demangle(symbols):
    """Mangled name -> demangled text with the standard library's default
    arguments left out (std::string, std::vector<int>)."""
    names = demangle_all(symbols)
    for mangled, name in names.items():
        for pattern, short in SHORT_TYPES:
            name = pattern.sub(short, name)
        names[mangled] = name
    return names


# The declarator of a return type that points to a function: the "(**" of
# "void (**std::copy<...>(...))()", the "(* const*" of "void (* const*std::__niter_base<...>(...))()".
POINTER_DECLARATOR = re.compile(r"\((?:\s*(?:\*|&|const\b|volatile\b))+\s*")
ANONYMOUS = "(anonymous namespace)"


def qualified_name(name):
    """The function's qualified name: the demangled text before its parameters,
    without a return type (templates print one, a plain text or one that points to
    a function)."""
    depth, start, i = 0, 0, 0
    while i < len(name):
        ch = name[i]
        if ch == "<":
            depth += 1
        elif ch == ">":
            depth -= 1
        elif ch == "(" and depth == 0 and name.startswith(ANONYMOUS, i):
            i += len(ANONYMOUS)
            continue
        elif ch == "(" and depth == 0 and i > 0:
            declarator = POINTER_DECLARATOR.match(name, i)
            if not declarator:
                return name[start:i]
            start = i = declarator.end()
            continue
        elif ch == " " and depth == 0:
            start = i + 1
        i += 1
    return name


def is_special(mangled, name):
    """Constructors, destructors, assignments, lambdas, clones and library code."""
    qualified = qualified_name(name)
    if qualified.startswith(LEFT_OUT_PREFIXES) or name.startswith(LEFT_OUT_PREFIXES):
        return True
    if "{lambda" in name or "::{unnamed" in name or qualified.endswith("::operator=") or "std::forward<" in name:
        return True
    if any(tag in mangled for tag in ("C1E", "C2E", "C3E", "C4E", "D0E", "D1E", "D2E", "D4E")):
        # A constructor or destructor of the class named before it.
        parts = qualified.split("::")
        if len(parts) >= 2 and parts[-1].lstrip("~") == parts[-2].split("<")[0]:
            return True
    return ".cold" in name or ".isra" in name or ".constprop" in name or ".part" in name


def library_objects(build, src):
    """(object path, source path relative to ROOT) of each object of a library under
    src, the libraries in the order of their folders' names (the first object
    defining a symbol names its source)."""
    found = []
    for lib in sorted(library_order(src), key=lambda lib: lib.split("/")):
        for path, rel, generated in objects_under(object_dir(build, lib), os.path.join(src, lib),
                                                    os.path.join(build, "src", lib)):
            if not generated:
                found.append((path, f"src/{lib}/{rel}"))
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(argv[1])
    root = os.path.abspath(argv[2] if len(argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    program = os.path.join(build, "quorvane")
    if not os.path.isfile(program):
        print(f"unreached functions: no program at {program}: build the quorvane target first", file=sys.stderr)
        return 1
    kept = set(nm_text(program))
    objects = library_objects(build, os.path.join(root, "src"))
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        tables = list(pool.map(lambda o: nm_text(o[0]), objects))
    where = {}  # mangled name -> the first source defining it
    for (path, source), names in zip(objects, tables):
        for name in names:
            if name not in kept:
                where.setdefault(name, source)
    names = demangle(sorted(where))
    rows = sorted({(where[m], names.get(m, m)) for m in where if not is_special(m, names.get(m, m))})
    for source, name in rows:
        print(f"{source}\t{name}")
    print(f"unreached functions: {len(rows)} in {len({r[0] for r in rows})} files", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
