#!/usr/bin/python3
"""Fused ring parents by name and what their names mean, for the name parser's
tests (RDKit under Debian's python3).

Usage: mancude_parents.py write [RETAINED_TSV] [OUT_TSV]
       mancude_parents.py judge READINGS_TSV

"write" makes tests/data/naming/mancude_parents.tsv: each parent with its ring
skeleton and the number of indicated hydrogens its mancude form needs, in

two kinds of rows:
- the fused parents of data/naming/retained_fused_parents.tsv that are drawn in
  their mancude form: the name without its indicated hydrogen, and the parent as
  drawn there when that is the only listed form of the name;
- ortho-fusion names of two components, written here from each component's own
  numbering and bond letters: the attached component's locants at the two shared
  atoms, cited in the direction of the base component's lettering, and of the
  descriptors that build one ring system the one with the earliest letter, then
  the lowest attached locants.

The needed hydrogens are what a most-double-bonded form leaves: the atoms that can
take a double bond (carbon, and nitrogen with two ring neighbours) less twice the
largest set of disjoint bonds between them.

"judge" reads the parser's readings of those names, one form a line: the form,
"bare" or "indicated", the row's skeleton, needed hydrogens and bare parent, the
parser's numbering (its perhydro reading, the atoms the indicated hydrogen names
carrying atom maps; "-" for a bare name), and the reading (SMILES, the named atoms
mapped the same way, or "!" and the refusal). It prints "ok" or what is wrong, a
line for each:
- a bare name whose parent needs no indicated hydrogen reads to its skeleton with
  every atom that can take a double bond given one; one that needs some is refused,
  or read with exactly that many hydrogen-bearing positions, and, where the table
  gives the parent, as that parent;
- a name with indicated hydrogen reads, with exactly the needed hydrogens and those
  on the named atoms, when the named atoms can carry them and the rest of the
  system then pairs into double bonds; otherwise it is refused.
"""

import os
import sys

from rdkit import Chem

sys.dont_write_bytecode = True  # nothing compiled lands in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_fused_templates import locant_of, numbering_key  # noqa: E402

# Component skeletons; atom-map numbers stand for locants (n, or 100 k + j for k
# with its j-th letter), walking round the periphery in locant order.
MONOCYCLES = {
    "benzene": "[C:1]1[C:2][C:3][C:4][C:5][C:6]1",
    "pyridine": "[N:1]1[C:2][C:3][C:4][C:5][C:6]1",
    "pyrimidine": "[N:1]1[C:2][N:3][C:4][C:5][C:6]1",
    "pyrazine": "[N:1]1[C:2][C:3][N:4][C:5][C:6]1",
    "pyridazine": "[N:1]1[N:2][C:3][C:4][C:5][C:6]1",
    "pyrrole": "[N:1]1[C:2][C:3][C:4][C:5]1",
    "pyrazole": "[N:1]1[N:2][C:3][C:4][C:5]1",
    "imidazole": "[N:1]1[C:2][N:3][C:4][C:5]1",
    "furan": "[O:1]1[C:2][C:3][C:4][C:5]1",
    "thiophene": "[S:1]1[C:2][C:3][C:4][C:5]1",
    "oxazole": "[O:1]1[C:2][N:3][C:4][C:5]1",
    "thiazole": "[S:1]1[C:2][N:3][C:4][C:5]1",
    "cyclopentene": "[C:1]1[C:2][C:3][C:4][C:5]1",
}
BICYCLES = {
    "indene": "[C:1]1[C:2][C:3][C:301]2[C:4][C:5][C:6][C:7][C:701]12",
    "naphthalene": "[C:1]1[C:2][C:3][C:4][C:401]2[C:5][C:6][C:7][C:8][C:801]12",
    "indole": "[N:1]1[C:2][C:3][C:301]2[C:4][C:5][C:6][C:7][C:701]12",
    "quinoline": "[N:1]1[C:2][C:3][C:4][C:401]2[C:5][C:6][C:7][C:8][C:801]12",
}
SKELETONS = dict(MONOCYCLES, **BICYCLES)
# Fusion prefixes; benzo and cyclopenta cite no locants of their own.
PREFIX = {
    "benzene": "benzo", "pyridine": "pyrido", "pyrimidine": "pyrimido", "pyrazine": "pyrazino",
    "pyrrole": "pyrrolo", "pyrazole": "pyrazolo", "imidazole": "imidazo", "furan": "furo",
    "thiophene": "thieno", "oxazole": "oxazolo", "thiazole": "thiazolo", "cyclopentene": "cyclopenta",
    "indene": "indeno", "naphthalene": "naphtho",
}
NO_LOCANTS = {"benzene", "cyclopentene"}
# Attached component -> base components, the base always the senior of the two
# (a nitrogenous ring first, then more rings, the larger ring, more heteroatoms,
# oxygen before sulfur); pairs with a retained name of their own are left out.
PAIRS = {
    "benzene": ["indole", "quinoline"],
    "naphthalene": ["furan", "thiophene"],
    "indene": ["pyrazole", "imidazole", "pyrrole", "pyridine", "pyrimidine", "furan", "thiophene"],
    "cyclopentene": ["pyridine", "pyrimidine", "pyrazine", "pyrazole", "pyrrole", "thiophene", "furan", "indole"],
    "pyrazole": ["pyridine", "pyrimidine", "pyrazine", "pyridazine", "quinoline"],
    "imidazole": ["pyridine", "pyrimidine", "pyrazine", "pyrazole", "quinoline"],
    "pyrrole": ["pyridine", "pyrimidine", "pyrazine", "pyrazole", "imidazole", "pyrrole", "indole"],
    "furan": ["pyridine", "pyrimidine", "pyrazole", "pyrrole", "imidazole", "furan", "indole"],
    "thiophene": ["pyridine", "pyrimidine", "pyrazine", "pyrazole", "pyrrole", "imidazole", "thiophene", "furan",
                  "indole", "quinoline"],
    "pyridine": ["pyrimidine", "pyrazine", "pyridazine", "indole"],
    "pyrimidine": ["pyrimidine", "indole"],
    "oxazole": ["pyridine", "pyrimidine"],
    "thiazole": ["pyridine", "pyrimidine"],
}


class Component:
    def __init__(self, smiles):
        mol = Chem.MolFromSmiles(smiles, sanitize=False)
        self.elements = [a.GetSymbol() for a in mol.GetAtoms()]
        self.numbers = [a.GetAtomMapNum() for a in mol.GetAtoms()]
        self.bonds = {frozenset((b.GetBeginAtomIdx(), b.GetEndAtomIdx())) for b in mol.GetBonds()}
        self.periphery = sorted(range(mol.GetNumAtoms()), key=lambda i: numbering_key(self.numbers[i]))
        degree = {i: sum(1 for b in self.bonds if i in b) for i in range(mol.GetNumAtoms())}
        self.fusion = {i for i in degree if degree[i] >= 3}

    def lettered_bonds(self):
        """(letter index, first atom, second atom) of each peripheral bond in lettering order."""
        p = self.periphery
        return [(k, p[k], p[(k + 1) % len(p)]) for k in range(len(p))]

    def locant(self, i):
        return locant_of(self.numbers[i])


def skeleton_smiles(elements, bonds):
    rw = Chem.RWMol()
    for e in elements:
        rw.AddAtom(Chem.Atom(e))
    for b in bonds:
        i, j = sorted(b)
        rw.AddBond(i, j, Chem.BondType.SINGLE)
    mol = rw.GetMol()
    Chem.SanitizeMol(mol)
    return Chem.MolToSmiles(mol)


def fuse(attached, x, y, base, p, q):
    """The skeleton of the attached component's atoms x, y laid on the base's p, q."""
    elements = list(base.elements)
    index = {x: p, y: q}
    for i, e in enumerate(attached.elements):
        if i not in index:
            index[i] = len(elements)
            elements.append(e)
    bonds = set(base.bonds)
    for b in attached.bonds:
        i, j = tuple(b)
        bonds.add(frozenset((index[i], index[j])))
    return skeleton_smiles(elements, bonds)


def fusion_names(attached_name, base_name):
    attached, base = Component(SKELETONS[attached_name]), Component(SKELETONS[base_name])
    best = {}
    for letter, p, q in base.lettered_bonds():
        if p in base.fusion or q in base.fusion:
            continue
        for _, u, v in attached.lettered_bonds():
            if u in attached.fusion or v in attached.fusion:
                continue
            for x, y in ((u, v), (v, u)):
                if attached.elements[x] != base.elements[p] or attached.elements[y] != base.elements[q]:
                    continue
                if base.elements[p] in ("O", "S") or base.elements[q] in ("O", "S"):
                    continue
                skeleton = fuse(attached, x, y, base, p, q)
                cited = [attached.numbers[x], attached.numbers[y]]
                key = (letter, sorted(numbering_key(n) for n in cited), [numbering_key(n) for n in cited])
                if skeleton not in best or key < best[skeleton][0]:
                    best[skeleton] = (key, x, y, letter)
    out = []
    for skeleton, (key, x, y, letter) in best.items():
        letters = "abcdefghijklmnopqrstuvwxyz"[letter]
        if attached_name in NO_LOCANTS:
            descriptor = "[" + letters + "]"
        else:
            descriptor = "[" + attached.locant(x) + "," + attached.locant(y) + "-" + letters + "]"
        out.append((PREFIX[attached_name] + descriptor + base_name, skeleton))
    return out


def perfect_matching_size(mol, atoms):
    """The largest number of disjoint bonds between the given atoms (small systems: a search)."""
    atoms = sorted(atoms)
    nbrs = {a: [n.GetIdx() for n in mol.GetAtomWithIdx(a).GetNeighbors() if n.GetIdx() in atoms] for a in atoms}
    best = 0

    def search(rest, pairs):
        nonlocal best
        if pairs + len(rest) // 2 <= best:
            return
        if not rest:
            best = max(best, pairs)
            return
        a = rest[0]
        tail = rest[1:]
        for n in nbrs[a]:
            if n in tail:
                search([t for t in tail if t != n], pairs + 1)
        search(tail, pairs)

    search(atoms, 0)
    return best


def needed_hydrogens(skeleton):
    mol = Chem.MolFromSmiles(skeleton)
    pairable = [a.GetIdx() for a in mol.GetAtoms() if pairable_atom(a)]
    return len(pairable) - 2 * perfect_matching_size(mol, pairable)


def between_chalcogens(atom):
    """A carbon whose neighbours are all two-bonded ring chalcogens (C2 of 1,3-dioxine):
    it takes a double bond in no form, so its hydrogen is never in question."""
    n = atom.GetNeighbors()
    return atom.GetSymbol() == "C" and len(n) > 0 and all(
        x.GetSymbol() in ("O", "S", "Se", "Te") and x.GetDegree() == 2 for x in n)


def pairable_atom(atom):
    return (atom.GetSymbol() == "C" or (atom.GetSymbol() == "N" and atom.GetDegree() == 2)) and not between_chalcogens(atom)


def saturated_positions(smiles):
    mol = Chem.MolFromSmiles(smiles)
    Chem.Kekulize(mol, clearAromaticFlags=True)
    count = 0
    for a in mol.GetAtoms():
        if not pairable_atom(a):
            continue
        if all(b.GetBondType() == Chem.BondType.SINGLE for b in a.GetBonds()):
            count += 1
    return count


def plain_skeleton(smiles):
    mol = Chem.MolFromSmiles(smiles)
    rw = Chem.RWMol(mol)
    Chem.Kekulize(rw, clearAromaticFlags=True)
    for b in rw.GetBonds():
        b.SetBondType(Chem.BondType.SINGLE)
    for a in rw.GetAtoms():
        a.SetAtomMapNum(0)
        a.SetNoImplicit(False)
        a.SetNumExplicitHs(0)
        a.SetFormalCharge(0)
    mol = rw.GetMol()
    Chem.SanitizeMol(mol)
    return Chem.MolToSmiles(mol)


def stem_of(name):
    """The name without a leading indicated-hydrogen prefix ("1H-indole" -> "indole")."""
    head, dash, rest = name.partition("-")
    if dash and head.endswith("H") and head[:-1] and (head[0].isdigit()):
        return rest
    return name


def retained_rows(path):
    rows = []
    for line in open(path):
        if line.startswith("#") or not line.strip():
            continue
        f = line.rstrip("\n").split("\t")
        name, flags, smiles = f[0], f[4], f[5]
        mol = Chem.MolFromSmiles(smiles)
        if mol.GetRingInfo().NumRings() < 2 or "saturated" in flags or "cage" in flags:
            continue
        skeleton = plain_skeleton(smiles)
        k = needed_hydrogens(skeleton)
        if saturated_positions(smiles) != k:
            continue  # a partly saturated parent (indane, indoline)
        drawn = Chem.MolFromSmiles(smiles)
        for a in drawn.GetAtoms():
            a.SetAtomMapNum(0)
        rows.append([stem_of(name), skeleton, k, Chem.MolToSmiles(drawn)])
    stems = [r[0] for r in rows]
    for r in rows:
        if stems.count(r[0]) > 1:
            r[3] = "-"  # several listed forms (1H- and 2H-isoindole): the bare name says none
    return rows


def write_table(retained, out):
    rows, seen = [], set()
    for r in retained_rows(retained):
        if r[0] not in seen:
            seen.add(r[0])
            rows.append(r)
    for attached, bases in PAIRS.items():
        for base in bases:
            for name, skeleton in sorted(fusion_names(attached, base)):
                if name not in seen:
                    seen.add(name)
                    rows.append([name, skeleton, needed_hydrogens(skeleton), "-"])
    with open(out, "w") as f:
        f.write("# name\tring skeleton (single bonds)\tindicated hydrogens the mancude parent needs\t"
                "the parent the bare name means, or - (written by scripts/mancude_parents.py)\n")
        for r in rows:
            f.write("\t".join(str(x) for x in r) + "\n")


def pairable(atom):
    return pairable_atom(atom)


def hydrogen_positions(mol):
    """The atoms of a Kekule form that could take a double bond and have none, with hydrogen."""
    mol = Chem.Mol(mol)
    Chem.Kekulize(mol, clearAromaticFlags=True)
    return {a.GetAtomMapNum() or -1 - a.GetIdx() for a in mol.GetAtoms()
            if pairable(a) and a.GetTotalNumHs() > 0
            and all(b.GetBondType() == Chem.BondType.SINGLE for b in a.GetBonds())}


def indicated_hydrogen_fits(numbering, k):
    """Whether hydrogen on the mapped atoms of the numbering leaves the rest to pair fully."""
    named = [a for a in numbering.GetAtoms() if a.GetAtomMapNum()]
    # A hydrogen named on an atom that takes no double bond anyway (2H-1,3-benzodioxole)
    # is redundant, not wrong.
    if not all(pairable(a) or between_chalcogens(a) for a in named):
        return False
    named = [a for a in named if pairable(a)]
    if len(named) != k:
        return False
    rest = [a.GetIdx() for a in numbering.GetAtoms() if pairable(a) and not a.GetAtomMapNum()]
    return len(rest) % 2 == 0 and perfect_matching_size(numbering, rest) * 2 == len(rest)


def same(a, b):
    """One compound: the same skeleton with the same hydrogens on each atom, whichever
    Kekule form (biphenylene's four-membered ring is drawn either way)."""
    def canonical(m):
        rw = Chem.RWMol(m)
        for x in rw.GetAtoms():
            x.SetAtomMapNum(0)
            x.SetNumExplicitHs(x.GetTotalNumHs())
            x.SetNoImplicit(True)
            x.SetIsAromatic(False)
        for bond in rw.GetBonds():
            bond.SetBondType(Chem.BondType.SINGLE)
            bond.SetIsAromatic(False)
        return Chem.MolToSmiles(rw.GetMol())
    return canonical(a) == canonical(b)


def verdict(form, kind, skeleton, k, parent, numbering, reading):
    k = int(k)
    read = not reading.startswith("!")
    mol = Chem.MolFromSmiles(reading) if read else None
    if read and mol is None:
        return "unreadable SMILES " + reading
    if kind == "bare":
        if not read:
            return "refused (%s), though the parent needs no indicated hydrogen" % reading[1:] if k == 0 else "ok"
    else:
        numbered = Chem.MolFromSmiles(numbering)
        if plain_skeleton(numbering) != skeleton:
            return "the parser numbers another skeleton: " + numbering
        fits = indicated_hydrogen_fits(numbered, k)
        if not read:
            return "refused (%s), though the named atoms can carry the hydrogen" % reading[1:] if fits else "ok"
        if not fits:
            return "read as %s, though the named atoms cannot carry the needed hydrogen" % reading
    if plain_skeleton(reading) != skeleton:
        return "read as %s, another skeleton" % reading
    positions = hydrogen_positions(mol)
    if len(positions) != k:
        return "read as %s, with %d hydrogen-bearing positions where the parent has %d" % (reading, len(positions), k)
    named_maps = [a.GetAtomMapNum() for a in numbered.GetAtoms() if a.GetAtomMapNum() and pairable(a)] \
        if kind == "indicated" else []
    if kind == "indicated" and not all(m in positions for m in named_maps):
        return "read as %s, the hydrogen elsewhere than named" % reading
    if kind == "bare" and parent != "-" and not same(mol, Chem.MolFromSmiles(parent)):
        return "read as %s, not as the parent %s" % (reading, parent)
    return "ok"


def judge(path):
    for line in open(path):
        f = line.rstrip("\n").split("\t")
        v = verdict(*f)
        print("ok" if v == "ok" else f[0] + ": " + v)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "judge":
        judge(sys.argv[2])
    else:
        write_table(sys.argv[2] if len(sys.argv) > 2 else "data/naming/retained_fused_parents.tsv",
                    sys.argv[3] if len(sys.argv) > 3 else "tests/data/naming/mancude_parents.tsv")
