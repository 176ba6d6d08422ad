#!/usr/bin/python3
"""Checks the include graph of src/ against the library order.

Usage: check_layering.py [ROOT]   (ROOT defaults to the repository; ROOT/src is read)

The libraries are the folders named by add_subdirectory in src/CMakeLists.txt,
bottom to top; a folder with a CMakeLists.txt of its own that its library's
CMakeLists.txt adds (platform/ui) is a library placed right after it, and any other
subfolder (gui/canvas) belongs to its library. Files directly in src/ are the
program, on top. A file fails when it includes
  - a header of a library above its own,
  - Dear ImGui (or a header of platform's user-interface half that exposes it) from
    a library below gui, other than that half and the shell (app) under the windows,
  - an operating-system header outside src/platform/,
  - within gui (workspace), a header of a subfolder above its own in GUI_FLOORS
    (WORKSPACE_FLOORS), or of the files directly in src/gui/ (src/workspace/),
    which sit on top of every subfolder; a subfolder missing from its list fails
    too, so the order stays written down,
  - within a naming engine, a header of a stage after its own in NAMING_STAGES; a
    file directly in the engine's folder or in a stage folder not listed fails too,
  - <regex> outside src/naming/, or a header of src/naming/ that hands <regex> on
    (itself or through the naming headers it includes) included from outside it,
  - a header named by a macro (#include HEADER): the check cannot tell which it is.
A library of BELOW_WINDOWS listed above gui in src/CMakeLists.txt fails there, so
that the rules above keep every gui header and Dear ImGui out of it.
Each failure is printed as "FILE:LINE: message"; the exit code is 1 when there is one.
"""

import os
import re
import sys

UI_HALF = "platform/ui"  # the one library below the shell that may use Dear ImGui
SHELL = "app"  # fonts, textures, dialogs and Preferences: drawn with Dear ImGui below gui
WINDOWS = "gui"  # from here up every library may use Dear ImGui
# The subfolders of gui, bottom to top: the canvas (painting, picking and the
# widgets it shares) knows no tool, command or sheet-object code; the files
# directly in src/gui/ (the canvas window, the inspector) sit on top of them all.
GUI_FLOORS = ["canvas", "objects", "clipboard", "menus", "commands", "tools"]
# The subfolders of workspace, bottom to top: the editor's records (state), the
# sheets and their lifecycle, the headless commands, the file types, the clipboard;
# the files directly in src/workspace/ (the headless command table) sit on top.
WORKSPACE = "workspace"
WORKSPACE_FLOORS = ["state", "sheets", "commands", "files", "clipboard"]
# Libraries whose subfolders keep an order of their own, and the name of that order.
FLOORS = {WINDOWS: (GUI_FLOORS, "GUI_FLOORS", "the windows"),
          WORKSPACE: (WORKSPACE_FLOORS, "WORKSPACE_FLOORS", "the command table")}
# Libraries that run no window code: the assistant bridge runs the commands of
# workspace/headless_commands.h, so it sits below gui and includes none of it.
BELOW_WINDOWS = ["bridge"]
# The stage folders of each naming engine, first to last: a stage may include its
# own headers, those of earlier stages and base, never a later stage's (and
# check_symbol_layering.py keeps its objects from calling one). The per-name
# pipeline of n2s runs every stage, so it is the last; oc's namers below the
# component namer reach it through the table of base/recursive_naming.h, so there
# are no exceptions.
NAMING_STAGES = {
    "naming/n2s": ["base", "parse", "components", "rings", "processing", "assembly", "stereo", "pipeline"],
    "naming/oc": ["base", "retained", "ring_systems", "numbering", "groups", "ions", "components",
                  "adapter"],
}
NAMING = "naming"  # the only folder whose files may use <regex>
REGEX_HEADER = "regex"

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx")

OS_HEADERS = {
    "unistd.h", "fcntl.h", "dirent.h", "pwd.h", "grp.h", "signal.h", "csignal", "dlfcn.h",
    "poll.h", "spawn.h", "termios.h", "pthread.h", "sched.h", "semaphore.h", "syslog.h",
    "utime.h", "utmp.h", "glob.h", "wordexp.h", "libgen.h", "ftw.h", "fts.h", "link.h",
    "execinfo.h", "mntent.h", "netdb.h", "ifaddrs.h", "langinfo.h", "shadow.h", "elf.h",
    "windows.h", "winsock2.h", "ws2tcpip.h", "io.h", "direct.h", "process.h", "shlobj.h",
    "shellapi.h", "objbase.h", "ole2.h", "tchar.h",
}
OS_HEADER_PATTERNS = [
    re.compile(p) for p in (
        r"sys/.*", r"linux/.*", r"asm/.*", r"netinet/.*", r"arpa/.*", r"net/.*",
        r"SDL.*", r"SDL2/.*", r"GL/.*", r"GLES\d*/.*", r"EGL/.*", r"GLFW/.*", r"glad/.*",
        r"epoxy/.*", r"X11/.*", r"wayland-.*", r"xcb/.*",
    )
]
IMGUI_PATTERNS = [
    re.compile(p) for p in (
        r"imgui\.h", r"imgui_internal\.h", r"imconfig\.h", r"imstb_.*\.h",
        r"imgui_impl_.*\.h", r"backends/.*", r"imgui/.*",
    )
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
MACRO_INCLUDE = re.compile(r"^\s*#\s*include\s+([A-Za-z_]\w*)")
ADD_SUBDIRECTORY = re.compile(r"^\s*add_subdirectory\s*\(\s*([A-Za-z0-9_./-]+)")


def library_order(src):
    """The library folders (relative to src, '/'-separated), bottom to top."""
    order = []

    def visit(folder):
        path = os.path.join(src, folder, "CMakeLists.txt")
        if not os.path.isfile(path):
            return
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = ADD_SUBDIRECTORY.match(line.split("#", 1)[0])
                if not m:
                    continue
                sub = os.path.normpath(os.path.join(folder, m.group(1))).replace(os.sep, "/")
                if sub.startswith("..") or sub in order:
                    continue
                if os.path.isfile(os.path.join(src, sub, "CMakeLists.txt")):
                    order.append(sub)
                    visit(sub)

    visit("")
    return order


def library_of(rel_path, order):
    """The library a src-relative path belongs to: the longest library folder that
    holds it; None for files of the program (directly in src/ or in no listed folder)."""
    best = None
    for lib in order:
        if rel_path.startswith(lib + "/") and (best is None or len(lib) > len(best)):
            best = lib
    return best


def floor_of(rel_path):
    """(rank, name) of a src-relative path within a library of FLOORS: its subfolder's
    place in that library's floors, the number of floors for a file directly in the
    library's folder (it sits on top of every subfolder); None outside those libraries."""
    parts = rel_path.split("/")
    if parts[0] not in FLOORS:
        return None
    floors, _, top_name = FLOORS[parts[0]]
    if len(parts) == 2:
        return len(floors), top_name
    return (floors.index(parts[1]) if parts[1] in floors else -1), parts[1]


def naming_stage(rel_path):
    """(engine, rank, stage) of a src-relative path inside a naming engine, with rank
    -1 for a file outside its listed stage folders; None outside the engines."""
    for engine, stages in NAMING_STAGES.items():
        if rel_path.startswith(engine + "/"):
            parts = rel_path[len(engine) + 1:].split("/")
            stage = parts[0] if len(parts) > 1 else ""
            return engine, (stages.index(stage) if stage in stages else -1), stage
    return None


def in_naming(rel_path):
    return rel_path.startswith(NAMING + "/")


def matches(name, patterns):
    return any(p.fullmatch(name) for p in patterns)


def code_lines(path):
    """(line number, text) of each line with its comments taken out."""
    in_comment = False
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            text = ""
            i = 0
            while i < len(line):
                if in_comment:
                    end = line.find("*/", i)
                    if end < 0:
                        i = len(line)
                    else:
                        in_comment = False
                        i = end + 2
                    continue
                if line.startswith("/*", i):
                    in_comment = True
                    i += 2
                elif line.startswith("//", i):
                    break
                else:
                    text += line[i]
                    i += 1
            yield number, text


ENVIRONMENT_READ = re.compile(r"\b(secure_getenv|getenv|environ)\b")


def environment_reads(path):
    """Line numbers where code outside comments reads the environment."""
    return [number for number, text in code_lines(path) if ENVIRONMENT_READ.search(text)]


def includes_of(path):
    """(line number, bracket, name) of each #include outside comments and #if 0 blocks;
    the bracket is empty for a header named by a macro."""
    out = []
    if0_depth = 0
    for number, text in code_lines(path):
        directive = text.strip()
        if if0_depth:
            if re.match(r"#\s*if", directive):
                if0_depth += 1
            elif re.match(r"#\s*endif", directive):
                if0_depth -= 1
            elif if0_depth == 1 and re.match(r"#\s*(else|elif)", directive):
                if0_depth = 0
            continue
        if re.match(r"#\s*if\s+0\b", directive):
            if0_depth = 1
            continue
        m = INCLUDE.match(text)
        if m:
            out.append((number, m.group(1), m.group(2).strip()))
        elif MACRO_INCLUDE.match(text):
            out.append((number, "", MACRO_INCLUDE.match(text).group(1)))
    return out


def main(argv):
    root = os.path.abspath(argv[1] if len(argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    src = os.path.join(root, "src")
    if not os.path.isfile(os.path.join(src, "CMakeLists.txt")):
        print(f"{os.path.join(src, 'CMakeLists.txt')}:1: missing: no library order to check against")
        return 1
    order = library_order(src)
    rank = {lib: i for i, lib in enumerate(order)}
    top = len(order)
    windows_rank = rank.get(WINDOWS, top)

    files = []
    for folder, dirs, names in os.walk(src):
        dirs.sort()
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                files.append(os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/"))

    def may_use_imgui(lib):
        if lib is None:
            return True
        return lib == UI_HALF or lib == SHELL or rank[lib] >= windows_rank

    # Headers of the user-interface half that hand Dear ImGui on to their includers.
    imgui_headers = set()
    for rel in files:
        if library_of(rel, order) == UI_HALF and rel.endswith((".h", ".hpp")):
            if any(matches(name, IMGUI_PATTERNS) for _, _, name in includes_of(os.path.join(src, rel))):
                imgui_headers.add(rel)

    # Headers of naming that hand <regex> on: including it, or including one that does.
    def resolve(rel, bracket, name):
        if bracket == '"':
            beside = os.path.normpath(os.path.join(os.path.dirname(rel), name)).replace(os.sep, "/")
            if not beside.startswith("..") and os.path.isfile(os.path.join(src, beside)):
                return beside
        candidate = os.path.normpath(name).replace(os.sep, "/")
        if not candidate.startswith("..") and os.path.isfile(os.path.join(src, candidate)):
            return candidate
        return None

    naming_headers = [rel for rel in files if in_naming(rel) and rel.endswith((".h", ".hpp"))]
    header_includes = {rel: includes_of(os.path.join(src, rel)) for rel in naming_headers}
    regex_headers = {rel for rel in naming_headers
                     if any(b == "<" and n == REGEX_HEADER for _, b, n in header_includes[rel])}
    grown = True
    while grown:
        grown = False
        for rel in naming_headers:
            if rel not in regex_headers and any(resolve(rel, b, n) in regex_headers
                                                for _, b, n in header_includes[rel]):
                regex_headers.add(rel)
                grown = True

    violations = []
    for lib in BELOW_WINDOWS:
        if lib in rank and WINDOWS in rank and rank[lib] > windows_rank:
            line = 1
            with open(os.path.join(src, "CMakeLists.txt"), encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = ADD_SUBDIRECTORY.match(text.split("#", 1)[0])
                    if m and m.group(1) == lib:
                        line = number
            violations.append(("src/CMakeLists.txt", line,
                               f"{lib} is listed above {WINDOWS}: it runs no window code and must sit below it"))
    for rel in files:
        stage = naming_stage(rel)
        if stage is not None and stage[1] < 0:
            message = (f"{stage[0]} stage folder {stage[2]} is not in NAMING_STAGES" if stage[2] else
                       f"{stage[0]} holds files only in its stage folders (NAMING_STAGES)")
            violations.append(("src/" + rel, 1, message))
    for rel in files:
        floor = floor_of(rel)
        if floor is not None and floor[0] < 0 and rel.endswith(SOURCE_SUFFIXES):
            library = rel.split("/")[0]
            violations.append(("src/" + rel, 1,
                               f"{library} subfolder {floor[1]} is not in {FLOORS[library][1]}"))
    for rel in files:
        lib = library_of(rel, order)
        own_rank = top if lib is None else rank[lib]
        shown = "src/" + rel
        in_platform = rel.startswith("platform/")
        if not in_platform:
            for number in environment_reads(os.path.join(src, rel)):
                violations.append((shown, number, "reads the environment outside src/platform/ "
                                                  "(its switches are platform::switch_value)"))
        for number, bracket, name in includes_of(os.path.join(src, rel)):
            if not bracket:
                violations.append((shown, number, f"includes a header named by the macro {name}; name the header"))
                continue
            if matches(name, IMGUI_PATTERNS):
                if not may_use_imgui(lib):
                    violations.append((shown, number,
                                       f"{lib} includes Dear ImGui ({name}); below {WINDOWS} only "
                                       f"{UI_HALF} and {SHELL} may"))
                continue
            if bracket == "<" and name == REGEX_HEADER:
                if not in_naming(rel):
                    violations.append((shown, number, f"<regex> outside src/{NAMING}/"))
                continue
            if name in OS_HEADERS or matches(name, OS_HEADER_PATTERNS):
                if not in_platform:
                    violations.append((shown, number, f"OS header <{name}> outside src/platform/"))
                continue
            if lib is None:
                continue  # the program may include every library
            # A header of ours: beside the including file, or under src/.
            target = None
            if bracket == '"':
                beside = os.path.normpath(os.path.join(os.path.dirname(rel), name)).replace(os.sep, "/")
                if not beside.startswith("..") and os.path.isfile(os.path.join(src, beside)):
                    target = beside
            if target is None:
                candidate = os.path.normpath(name).replace(os.sep, "/")
                if not candidate.startswith("..") and (
                        library_of(candidate, order) is not None and
                        (bracket == '"' or os.path.isfile(os.path.join(src, candidate)))):
                    target = candidate
            if target is None:
                continue
            if target in regex_headers and not in_naming(rel):
                violations.append((shown, number, f"{lib} includes <regex> through {name}"))
            target_lib = library_of(target, order)
            if target_lib is None:
                violations.append((shown, number, f"{lib} includes {name} of the program"))
                continue
            if rank[target_lib] > own_rank:
                violations.append((shown, number,
                                   f"{lib} includes {name} of {target_lib}, a library above it"))
            elif lib in FLOORS and target_lib == lib:
                own_floor, target_floor = floor_of(rel), floor_of(target)
                if own_floor[0] >= 0 and target_floor[0] > own_floor[0]:
                    violations.append((shown, number,
                                       f"{lib}/{own_floor[1]} includes {name} of {target_floor[1]}, "
                                       f"above it in {FLOORS[lib][1]}"))
            elif lib in NAMING_STAGES and target_lib == lib:
                own_stage, target_stage = naming_stage(rel), naming_stage(target)
                if own_stage[1] >= 0 and target_stage[1] > own_stage[1]:
                    violations.append((shown, number,
                                       f"{own_stage[0]}/{own_stage[2]} includes {name} of "
                                       f"{target_stage[2]}, a later stage in NAMING_STAGES"))
            elif target in imgui_headers and not may_use_imgui(lib):
                violations.append((shown, number,
                                   f"{lib} includes Dear ImGui through {name}; below {WINDOWS} "
                                   f"only {UI_HALF} and {SHELL} may"))

    violations.sort()
    for shown, number, message in violations:
        print(f"{shown}:{number}: {message}")
    if violations:
        print(f"layering: {len(violations)} violation(s) in {len({v[0] for v in violations})} "
              f"of {len(files)} files", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
