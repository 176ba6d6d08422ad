#!/usr/bin/python3
"""Generates src/geom3d/etkdg_torsion_rows.cpp, the experimental torsion preferences.

Usage: gen_etkdg_torsions.py [LIBRARY] [OUT.cpp]

The published ETKDG torsion-preference sets (the standard set of Riniker and
Landrum 2015 with its later revision, and the macrocycle set of Wang, Witek,
Landrum and Riniker 2020; BSD licence) ship as text inside Debian's librdkit1
package, in its force-field helper library
(/usr/lib/libRDKitForceFieldHelpers.so.1). This script takes only those text
lines out of the file: NUL-terminated strings whose lines have the form
"SMARTS s1 V1 s2 V2 ... s6 V6", with mapped atoms :1 to :4. Nothing else of the
file is looked at.

Each line becomes one row: the SMARTS without its map numbers, the pattern-atom
positions of the mapped atoms, the six signs and constants, acyclic_only set when
a top-level bond of the pattern carries "!@" (that primitive is then dropped, the
row's flag says it instead), and enabled cleared for the rows our SMARTS dialect
cannot express (hybridisation '^' and ring connectivity 'x' primitives). The
standard table holds 375 rows (the library repeats its first line once), the
macrocycle table, whose patterns all ask for a ring of nine or more atoms, 367.
"""

import re
import sys

LINE = re.compile(r"^(\S+)((?: -?1 -?\d+(?:\.\d+)?){6})$")

DISABLED_STANDARD = [169, 171, 173, 175, 177, 179, 228, 229, 357]
DISABLED_MACRO = [597, 598, 725, 735]
ACYCLIC_MACRO = [525, 599, 640, 725]


def strings_with_torsion_lines(data):
    for m in re.finditer(rb"[\x09\x0a\x0d\x20-\x7e]{64,}", data):
        text = m.group(0).decode("ascii")
        rows = [l for l in text.split("\n") if LINE.match(l)]
        if len(rows) > 100:
            yield rows


def bracket_end(s, i):
    """Index just past the bracket atom that starts at s[i] == '['."""
    depth = 0
    while i < len(s):
        c = s[i]
        if c in "[(":
            depth += 1
        elif c in "])":
            depth -= 1
            if depth == 0 and c == "]":
                return i + 1
        i += 1
    raise ValueError("unbalanced bracket in " + s)


ORGANIC = ["Cl", "Br", "B", "C", "N", "O", "P", "S", "F", "I", "b", "c", "n", "o", "p", "s",
           "*", "a", "A"]


def convert(smarts):
    """(text without map numbers and top-level '!@', positions of :1..:4, acyclic)."""
    out, positions, acyclic, atom, i = [], {}, False, 0, 0
    while i < len(smarts):
        c = smarts[i]
        if c == "[":
            j = bracket_end(smarts, i)
            body = smarts[i + 1:j - 1]
            m = re.search(r":(\d)$", body)
            if m:
                positions[int(m.group(1))] = atom
                body = body[: m.start()]
            out.append("[" + body + "]")
            atom += 1
            i = j
            continue
        for sym in ORGANIC:
            if smarts.startswith(sym, i):
                out.append(sym)
                atom += 1
                i += len(sym)
                break
        else:
            if smarts.startswith("!@;", i):
                acyclic = True
                i += 3
            elif smarts.startswith("!@", i):
                acyclic = True
                i += 2
            else:
                out.append(c)
                i += 1
    if sorted(positions) != [1, 2, 3, 4]:
        raise ValueError("mapped atoms 1 to 4 not all found in " + smarts)
    return "".join(out), [positions[k] for k in (1, 2, 3, 4)], acyclic


def row(line):
    m = LINE.match(line)
    nums = m.group(2).split()
    signs = [int(nums[2 * k]) for k in range(6)]
    values = [nums[2 * k + 1] for k in range(6)]
    text, pos, acyclic = convert(m.group(1))
    enabled = not ("^" in text or re.search(r"x\d", text))
    return text, pos, acyclic, enabled, signs, values


def main():
    lib = sys.argv[1] if len(sys.argv) > 1 else "/usr/lib/libRDKitForceFieldHelpers.so.1"
    out_path = sys.argv[2] if len(sys.argv) > 2 else "src/geom3d/etkdg_torsion_rows.cpp"
    data = open(lib, "rb").read()
    standard = macro = None
    for rows in strings_with_torsion_lines(data):
        if all("r{9-}" in r for r in rows):
            macro = rows
        elif any(r.startswith("[*:1][X3,X2:2]=[X3,X2:3][*:4]") for r in rows) and len(rows) > 370:
            if standard is None:
                standard = rows
    if standard is None or macro is None:
        sys.exit("torsion-preference text not found in " + lib)
    dedup = []
    for r in standard:
        if r not in dedup:
            dedup.append(r)
    standard = dedup
    if len(standard) != 375 or len(macro) != 367:
        sys.exit(f"unexpected table sizes {len(standard)} and {len(macro)}")
    table = [row(r) for r in standard] + [row(r) for r in macro]
    # The last standard row applies to ring bonds too; every other standard row only
    # to chain bonds.
    for k in range(374):
        if not table[k][2]:
            sys.exit(f"standard row {k} is not chain-only")
    disabled = [k for k, r in enumerate(table) if not r[3]]
    if disabled != DISABLED_STANDARD + DISABLED_MACRO:
        sys.exit(f"unexpected disabled rows {disabled}")
    acyclic_macro = [k for k in range(375, 742) if table[k][2]]
    if acyclic_macro != ACYCLIC_MACRO:
        sys.exit(f"unexpected chain-only macrocycle rows {acyclic_macro}")

    lines = [
        "// Generated by scripts/gen_etkdg_torsions.py: the ETKDG experimental torsion",
        "// preferences (standard set, then the macrocycle set); see data/README.md.",
        '#include "geom3d/torsion_preferences.h"',
        "",
        "namespace quorvane {",
        "",
        "const TorsionPattern kEtkdgTorsionRows[742] = {",
    ]
    for text, pos, acyclic, enabled, signs, values in table:
        esc = text.replace("\\", "\\\\").replace('"', '\\"')
        lines.append('    {"%s", {%s}, %d, %d, {%s}, {%s}},' % (
            esc, ", ".join(map(str, pos)), 1 if acyclic else 0, 1 if enabled else 0,
            ", ".join(map(str, signs)), ", ".join(v + ("f" if "." in v else ".0f") for v in values)))
    lines += ["};", "", "}  // namespace quorvane", ""]
    with open(out_path, "w", encoding="ascii") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
