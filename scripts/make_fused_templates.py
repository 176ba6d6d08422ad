#!/usr/bin/python3
"""Writes data/naming/retained_fused_graph_templates.json from the authored parents.

Usage: make_fused_templates.py [TSV] [JSON]   (RDKit under Debian's python3)

Each row of data/naming/retained_fused_parents.tsv holds one retained parent:
name, priority, attached prefix ("-" for none), aliases (";"-separated, "-"),
flags ("-" or ";"-separated: "saturated", "implied_stereo", "cage",
"indicated_hydrogen_name=TEXT", "saturation_named" for a name that fixes its saturated
positions, such as indane, "ih=LOCANTS" for the default indicated hydrogen), and one SMILES of the parent (its mancude form,
indicated hydrogen as written) whose atom-map numbers stand for the locants: n is
the locant "n", and 100 k + j the locant k followed by the j-th letter (401 is
"4a", 1002 is "10b"). Atoms, bonds, rings, fusion, peripheral and interior atoms,
the indicated hydrogen and the count of double bonds of the mancude form all come
from the graph. Every row is checked on the way: a map number on every atom, no
locant twice, and, for ortho-fused parents, the peripheral atoms in locant order
walking round the ring system bond by bond.
"""

import collections
import json
import re
import sys

from rdkit import Chem

OD = collections.OrderedDict


def locant_of(number):
    if number < 100:
        return str(number)
    return str(number // 100) + "abcdefghijklmnopqrstuvwxyz"[number % 100 - 1]


def numbering_key(number):
    return (number // 100, number % 100) if number >= 100 else (number, 0)


def parse_flags(text):
    flags = {}
    if text != "-":
        for f in text.split(";"):
            k, _, v = f.partition("=")
            flags[k] = v if v else True
    return flags


def template_of(name, smiles, flags):
    mol = Chem.MolFromSmiles(smiles)
    if mol is None:
        sys.exit("%s: SMILES does not parse" % name)
    numbers = [a.GetAtomMapNum() for a in mol.GetAtoms()]
    if 0 in numbers or len(set(numbers)) != len(numbers):
        sys.exit("%s: every atom needs its own map number" % name)
    loc = {a.GetIdx(): locant_of(a.GetAtomMapNum()) for a in mol.GetAtoms()}
    order = sorted(range(mol.GetNumAtoms()), key=lambda i: numbering_key(numbers[i]))
    rank = {i: r for r, i in enumerate(order)}
    ri = mol.GetRingInfo()
    rings = [sorted(r, key=lambda i: rank[i]) for r in ri.AtomRings()]
    rings.sort(key=lambda r: [rank[i] for i in r])
    bond_rings = collections.Counter()
    for br in ri.BondRings():
        for b in br:
            bond_rings[b] += 1
    ring_degree = {i: sum(1 for n in mol.GetAtomWithIdx(i).GetNeighbors()) for i in range(mol.GetNumAtoms())}
    fusion = [i for i in order if ring_degree[i] >= 3]
    cage = "cage" in flags
    interior = [] if cage else [i for i in order
                                if all(bond_rings[b.GetIdx()] >= 2 for b in mol.GetAtomWithIdx(i).GetBonds())
                                and mol.GetAtomWithIdx(i).GetDegree() >= 3]
    peripheral = [i for i in order if i not in interior]
    saturated_parent = "saturated" in flags
    kek = Chem.Mol(mol)
    Chem.Kekulize(kek, clearAromaticFlags=True)
    doubles = sum(1 for b in kek.GetBonds() if b.GetBondType() == Chem.BondType.DOUBLE)
    atoms = []
    indicated = []
    for i in order:
        a = mol.GetAtomWithIdx(i)
        ka = kek.GetAtomWithIdx(i)
        if not saturated_parent and not any(b.GetBondType() == Chem.BondType.DOUBLE for b in ka.GetBonds()):
            if a.GetSymbol() == "C" or (a.GetSymbol() in ("N", "P", "As", "B") and ka.GetTotalNumHs() > 0):
                indicated.append(loc[i])
    default_h = indicated if re.match(r"^\d+[a-z]?H-", name) or "saturation_named" in flags else []
    if "ih" in flags:
        default_h = flags["ih"].split(",")
    for i in order:
        a = mol.GetAtomWithIdx(i)
        ka = kek.GetAtomWithIdx(i)
        rec = OD([("locant", loc[i])])
        if i in fusion and not cage:
            rec["fusion"] = True
        # An atom is "aromatic" when it carries a ring double bond in the named
        # parent; the positions of the default indicated hydrogen are saturated.
        has_double = any(b.GetBondType() == Chem.BondType.DOUBLE for b in ka.GetBonds())
        if saturated_parent:
            rec["aromatic"] = False
            rec["saturated"] = True
        else:
            rec["aromatic"] = has_double
            if loc[i] in default_h:
                rec["saturated"] = True
        if a.GetSymbol() != "C":
            rec["symbol"] = a.GetSymbol()
        atoms.append(rec)
    bonds = []
    for b in sorted(mol.GetBonds(), key=lambda b: sorted([rank[b.GetBeginAtomIdx()], rank[b.GetEndAtomIdx()]])):
        x, y = sorted([b.GetBeginAtomIdx(), b.GetEndAtomIdx()], key=lambda i: rank[i])
        rec = OD([("locants", [loc[x], loc[y]])])
        if bond_rings[b.GetIdx()] >= 2 and not cage:
            rec["bond_class"] = "fusion"
        bonds.append(rec)
    if not cage:
        check_numbering(name, mol, loc, rank, bond_rings, peripheral, "retained_order" in flags)
    for h in re.findall(r"(\d+[a-z]?)H(?=[,-])", name.split("-")[0] + "-") if re.match(r"^\d+[a-z]?H", name) else []:
        if h not in indicated:
            sys.exit("%s: the indicated hydrogen %s is no saturated atom" % (name, h))
    t = OD([("atoms", atoms), ("bonds", bonds), ("locants", [loc[i] for i in order]),
            ("rings", [[loc[i] for i in r] for r in rings]),
            ("fusion_atoms", [] if cage else [loc[i] for i in fusion]),
            ("peripheral_atoms", [loc[i] for i in peripheral]),
            ("interior_atoms", [loc[i] for i in interior]),
            ("default_indicated_h", default_h),
            ("mancude_double_bonds", None if saturated_parent else doubles),
            ("enabled", True), ("derivative_production_enabled", True)])
    if "implied_stereo" in flags:
        t["implied_stereo"] = True
    return t, default_h


def check_numbering(name, mol, loc, rank, bond_rings, peripheral, retained_order):
    """The bonds of one ring only must form one cycle through the peripheral atoms,
    in locant order unless the parent keeps a retained numbering (anthracene); the
    heteroatoms must stand at the locants the name gives them."""
    per = set(peripheral)
    cycle = collections.defaultdict(list)
    for b in mol.GetBonds():
        if bond_rings[b.GetIdx()] == 1:
            cycle[b.GetBeginAtomIdx()].append(b.GetEndAtomIdx())
            cycle[b.GetEndAtomIdx()].append(b.GetBeginAtomIdx())
    if set(cycle) != per or any(len(v) != 2 for v in cycle.values()):
        sys.exit("%s: the peripheral atoms do not form one cycle" % name)
    if not retained_order:
        walk = sorted(peripheral, key=lambda i: rank[i])
        for k in range(len(walk)):
            a, b = walk[k], walk[(k + 1) % len(walk)]
            if b not in cycle[a]:
                sys.exit("%s: locants %s and %s are not neighbours on the periphery" % (name, loc[a], loc[b]))
    m = re.match(r"^(?:\d+[a-z]?H,?)*-?(\d+(?:,\d+)*)-", name)
    if m and name != "1,2,3,4-tetrahydronaphthalene":
        stated = m.group(1).split(",")
        hetero = [loc[a.GetIdx()] for a in mol.GetAtoms() if a.GetSymbol() != "C"]
        if sorted(stated, key=int) != sorted(hetero, key=lambda t: int(re.match(r"\d+", t).group())):
            sys.exit("%s: heteroatoms at %s, the name says %s" % (name, ",".join(hetero), ",".join(stated)))


def takes_indicated_hydrogen(name, smiles, flags):
    """The mancude parent keeps a saturated position that is no chalcogen and no
    three-connected heteroatom, and its name does not fix it by saturation."""
    if "saturated" in flags or "saturation_named" in flags or "ih" in flags:
        return False
    kek = Chem.MolFromSmiles(smiles)
    Chem.Kekulize(kek, clearAromaticFlags=True)
    for a in kek.GetAtoms():
        if any(b.GetBondType() == Chem.BondType.DOUBLE for b in a.GetBonds()):
            continue
        if a.GetSymbol() in ("O", "S", "Se", "Te"):
            continue
        if a.GetSymbol() != "C" and a.GetDegree() == 3 and a.GetTotalNumHs() == 0:
            continue
        return True
    return False


def derivative_stem(name):
    return name[:-1] if name.endswith("e") else name


def base_templates():
    def skeleton(locants, bond_pairs, fusion_bonds, extra):
        o = OD([("locants", locants),
                ("bonds", [OD([("locants", list(p))] + ([("bond_class", "fusion")] if p in fusion_bonds else []))
                           for p in bond_pairs])])
        o.update(extra)
        return o
    def cycle(ls):
        return [(ls[k], ls[(k + 1) % len(ls)]) for k in range(len(ls))]
    naph = ["1", "2", "3", "4", "4a", "5", "6", "7", "8", "8a"]
    n_b = [("1", "2"), ("2", "3"), ("3", "4"), ("4", "4a"), ("4a", "5"), ("5", "6"), ("6", "7"), ("7", "8"),
           ("8", "8a"), ("1", "8a"), ("4a", "8a")]
    out = OD()
    out["naphthalenoid_10"] = skeleton(naph, n_b, [("4a", "8a")], OD([
        ("fusion_atoms", ["4a", "8a"]), ("peripheral_atoms", naph),
        ("rings", [["1", "2", "3", "4", "4a", "8a"], ["4a", "5", "6", "7", "8", "8a"]])]))
    lin = ["1", "2", "3", "4", "4a", "10", "10a", "5", "6", "7", "8", "8a", "9", "9a"]
    lin_order = ["1", "2", "3", "4", "4a", "5", "6", "7", "8", "8a", "9", "9a", "10", "10a"]
    lb = [("1", "2"), ("2", "3"), ("3", "4"), ("4", "4a"), ("4a", "10"), ("10", "10a"), ("10a", "5"), ("5", "6"),
          ("6", "7"), ("7", "8"), ("8", "8a"), ("8a", "9"), ("9", "9a"), ("1", "9a"), ("4a", "9a"), ("8a", "10a")]
    out["linear_tricyclic_14"] = skeleton(lin_order, lb, [("4a", "9a"), ("8a", "10a")], OD([
        ("fusion_atoms", ["4a", "8a", "9a", "10a"]), ("peripheral_atoms", lin_order), ("mancude_double_bonds", 7)]))
    ph = ["1", "2", "3", "4", "4a", "4b", "5", "6", "7", "8", "8a", "9", "10", "10a"]
    pb = cycle(ph) + [("4a", "10a"), ("4b", "8a")]
    out["phenanthrenoid_14"] = skeleton(ph, pb, [("4a", "10a"), ("4b", "8a")], OD([
        ("fusion_atoms", ["4a", "4b", "8a", "10a"]), ("peripheral_atoms", ph), ("mancude_double_bonds", 7)]))
    out["acridinoid_14"] = skeleton(lin_order, lb, [("4a", "9a"), ("8a", "10a")], OD([
        ("fusion_atoms", ["4a", "8a", "9a", "10a"]), ("peripheral_atoms", lin_order), ("mancude_double_bonds", 7)]))
    cz = ["1", "2", "3", "4", "4a", "4b", "5", "6", "7", "8", "8a", "9", "9a"]
    cb = cycle(cz) + [("4a", "9a"), ("4b", "8a")]
    out["carbazoloid_13"] = skeleton(cz, cb, [("4a", "9a"), ("4b", "8a")], OD([
        ("fusion_atoms", ["4a", "4b", "8a", "9a"]), ("peripheral_atoms", cz), ("mancude_double_bonds", 6)]))
    pu = ["1", "2", "3", "4", "5", "6", "7", "8", "9"]
    pub = [("1", "2"), ("2", "3"), ("3", "4"), ("4", "5"), ("5", "6"), ("1", "6"), ("5", "7"), ("7", "8"),
           ("8", "9"), ("4", "9")]
    out["purinoid_9"] = skeleton(pu, pub, [("4", "5")], OD([
        ("fusion_atoms", ["4", "5"]), ("peripheral_atoms", pu), ("mancude_double_bonds", 4)]))
    ind = ["1", "2", "3", "3a", "4", "5", "6", "7", "7a"]
    ib = cycle(ind) + [("3a", "7a")]
    out["indazoloid_9"] = skeleton(ind, ib, [("3a", "7a")], OD([
        ("fusion_atoms", ["3a", "7a"]), ("peripheral_atoms", ind), ("mancude_double_bonds", 4)]))
    return out


def main():
    tsv = sys.argv[1] if len(sys.argv) > 1 else "data/naming/retained_fused_parents.tsv"
    out_path = sys.argv[2] if len(sys.argv) > 2 else "data/naming/retained_fused_graph_templates.json"
    parents = []
    seen = set()
    bare_names = set()
    with open(tsv) as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, priority, prefix, aliases, flags, smiles = line.rstrip("\n").split("\t")
            if name in seen:
                sys.exit("%s: listed twice" % name)
            seen.add(name)
            fl = parse_flags(flags)
            template, default_h = template_of(name, smiles, fl)
            row = OD([("name", name), ("pin", True), ("priority", int(priority)),
                      ("aliases", [] if aliases == "-" else aliases.split(";")),
                      ("attached_prefix", None if prefix == "-" else prefix),
                      ("derivative_stem", derivative_stem(name))])
            if "indicated_hydrogen_name" in fl:
                row["indicated_hydrogen_name"] = fl["indicated_hydrogen_name"]
            elif takes_indicated_hydrogen(name, smiles, fl):
                # The name without its indicated-hydrogen token, under which the
                # parent is also written ("indole" for 1H-indole); the first parent
                # of the document that has it keeps it (1H-indole, not 3H-indole).
                bare = re.sub(r"^\d+[a-z]?H-", "", name)
                if bare not in bare_names:
                    bare_names.add(bare)
                    row["indicated_hydrogen_name"] = bare
            if default_h:
                row["default_indicated_h"] = default_h
            row["template"] = template
            parents.append(row)
    doc = OD([("bluebook_rule", "P-25.1, P-25.2: retained names of fused ring parents with their numbering"),
              ("base_templates", base_templates()),
              ("pending_parents", [OD([("name", "pleiadene"), ("pin", False), ("priority", 100),
                                       ("attached_prefix", "pleiadeno")])]),
              ("parents", parents)])
    with open(out_path, "w") as f:
        f.write(json.dumps(doc, indent=2, ensure_ascii=True) + "\n")
    print("%d parents" % len(parents))


if __name__ == "__main__":
    main()
