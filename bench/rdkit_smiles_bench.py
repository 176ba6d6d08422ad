#!/usr/bin/python3
"""Times RDKit and bench_smiles on the same SMILES texts (run by hand).

Sets: the test corpus (tests/data/smiles_corpus.smi) and, read from Debian's
rdkit-data where they lie, the NCI sample (5,000 structures), the PubChem
examples of the NIBR substructure filters (five per filter), the ChEMBL random
sample of the same package, the ChEMBL Free-Wilson series, and sets made here:
symmetric stress shapes (stars of like arms, dendrimers, symmetric macrocycles
and cages, long rings and chains), symmetric cages and graphene flakes (C60 in
three forms, dodecahedrane, cubane, a C22 cage, flakes of 24 to 294 atoms; the
set of bench_smiles' BM_SymmetricReadWrite) and large structures of many
independent symmetries (poly(p-phenylene), a peptide and phenyl-capped
dendrimers of 760 to 3,070 atoms; the smaller of BM_LargeRead's). Each set is
written to a temporary file that bench_smiles reads (QV_SMILES_BENCH_FILE) and
smiles_times reads per structure; the folder goes when the set is done.

Set totals: the steps of bench_smiles (read, canonical write, read plus write,
the round trip write(read(write(read(s))))) against the same loops over RDKit's
MolFromSmiles and MolToSmiles. Per structure: read plus canonical write of each
text, once per round on each side (smiles_times in one process over the set;
perf_counter around RDKit's two calls in one loop over the set), the worst
ratios listed. Both sides are timed by the same clocks (wall time, and for the
totals also the process's CPU time: Google Benchmark's real_time and cpu_time;
perf_counter and process_time), in rounds that alternate the two sides; best
and median of the rounds. Ratios are structures per second, ours / RDKit's; per
structure, RDKit's time / ours.

Usage: rdkit_smiles_bench.py [--sets a,b] [--rounds 5] [--worst 8] [--all]
                             [--bench build/bench/bench_smiles]
                             [--times build/bench/smiles_times]
(--all lists every structure of a set, not only the worst.)
"""
import argparse
import csv
import math
import os
import statistics
import subprocess
import sys
import tempfile
import time

from rdkit import Chem, RDLogger

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_clock import benchmark_times, clock_pair, interleaved  # noqa: E402

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
RDKIT_DATA = "/usr/share/RDKit"
NIBR = RDKIT_DATA + "/Contrib/NIBRSubstructureFilters/SubstructureFilter_HitTriaging_wPubChemExamples.csv"
CHEMBL = RDKIT_DATA + "/Contrib/NIBRSubstructureFilters/examples/chembl24_structs_randomtestSample_100.csv"
FREE_WILSON = RDKIT_DATA + "/Contrib/FreeWilson/data/CHEMBL2321810.smi"


def first_fields(path):
    return [line.split()[0] for line in open(path) if line.strip() and not line.startswith("#")]


def nibr_examples():
    out = []
    with open(NIBR) as f:
        for row in csv.DictReader(f):
            out.extend(row[k] for k in ("EX1", "EX2", "EX3", "EX4", "EX5") if row.get(k))
    return out


def chembl_sample():
    with open(CHEMBL) as f:
        return [row["smiles"] for row in csv.DictReader(f)]


def stress_shapes():
    """Symmetric shapes: every atom of a class has many images, and the drawn
    Kekule forms of like rings have to be weighed against each other."""
    def star(core, arms, arm):
        return core + "(%s)" % arm * (arms - 1) + arm

    def dendron(gen, unit):
        return unit if gen == 0 else "CC(%s)%s" % (dendron(gen - 1, unit), dendron(gen - 1, unit))

    def pamam(gen):
        return "CCN" if gen == 0 else "CCC(=O)NCCN(%s)%s" % (pamam(gen - 1), pamam(gen - 1))

    out = []
    for arm in ("CCCC", "c1ccccc1", "C#CC(O)(c1ccccc1)c1ccccc1", "OCC(O)CO", "CC(C)(C)C"):
        out += [star("C", 4, arm), star("[Si]", 4, arm)]
    for arm in ("C#CC(O)(C1=CC=CC=C1)C1=CC=CC=C1", "C1=CC=CC=C1", "OCC1=CC=CC=C1", "C#CC1=CC=CC=C1"):
        out.append("C%%99(%s)=C(%s)C(%s)=C(%s)C(%s)=C%%99%s" % ((arm,) * 6))
    for gen in (2, 3, 4, 5):
        out.append("N(%s)(%s)%s" % ((dendron(gen, "C"),) * 3))
        out.append("N(%s)(%s)%s" % ((dendron(gen, "C1=CC=CC=C1"),) * 3))
    for gen in (1, 2, 3):
        out.append("N(%s)(%s)CCN(%s)%s" % ((pamam(gen),) * 4))
    for n in (6, 12, 24, 60, 100, 300, 1000):
        out.append("C1" + "C" * (n - 1) + "1")
    for n in (4, 6, 8, 10):
        out.append("C1" + "COCCOC" * (n - 1) + "COCCO1")
        out.append("C1" + "C(=O)NCC(=O)NC" * (n - 1) + "C(=O)NCC(=O)N1")
        out.append("c1cc2ccc1" + "CCc1ccc(cc1)" * (n - 1) + "CC2")
    out += [
        "C1=CC2=CC3=CC=C(N3)C=C4C=CC(=N4)C=C5C=CC(N5)=CC1=N2",
        "C1=CC2=CC=C1C1=CC=C(C=C1)C1=CC=C(C=C1)C1=CC=C2C=C1",
        "C" * 1000,
        "C12C3C4C1C5C2C3C45",
        "C1C2CC3CC1CC(C2)C3",
        # C60
        "c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%10c5c"
        "5c1c1c6c6c%11c2c2c7c3c3c8c4c4c9c5c1c1c6c2c3c41",
    ]
    return out


def graphene_flake(radius):
    """Hexagons within `radius` steps of the central one, fused; their corners
    are the atoms, found again by position."""
    mol = Chem.RWMol()
    atom_at, bonds = {}, set()
    for q in range(-radius, radius + 1):
        for r in range(-radius, radius + 1):
            if abs(q + r) > radius:
                continue
            cx, cy = math.sqrt(3) * (q + r / 2), 1.5 * r
            corner = []
            for k in range(6):
                a = math.pi / 6 + k * math.pi / 3
                key = (round((cx + math.cos(a)) * 1000), round((cy + math.sin(a)) * 1000))
                if key not in atom_at:
                    atom = Chem.Atom(6)
                    atom.SetIsAromatic(True)
                    atom_at[key] = mol.AddAtom(atom)
                corner.append(atom_at[key])
            for k in range(6):
                bonds.add(tuple(sorted((corner[k], corner[(k + 1) % 6]))))
    for a, b in sorted(bonds):
        mol.AddBond(a, b, Chem.BondType.AROMATIC)
    return Chem.MolToSmiles(mol)


C60 = (
    "c12c3c4c5c1c1c6c7c2c2c8c3c3c9c4c4c%10c5c5c1c1c6c6c%11c7c2c2c7c8c3c3c8c9c4c4c9c%10c5c"
    "5c1c1c6c6c%11c2c2c7c3c3c8c4c4c9c5c1c1c6c2c3c41")


def symmetric_shapes():
    """Cages and flakes whose every atom has many images (bench_smiles'
    BM_SymmetricReadWrite): C60 aromatic, with a drawn Kekule form and
    saturated, dodecahedrane, cubane, a C22 cage of pentagons and one square,
    and hexagonal flakes of fused benzene rings of radius 1 to 6."""
    return [
        C60,
        "C12=C3C4=C5C6=C1C1=C7C8=C2C2=C3C3=C9C%10=C2C2=C8C8=C7C7=C%11C1=C6C1=C6C%11=C%11C7=C7"
        "C8=C8C2=C%10C2=C%10C8=C7C7=C%11C8=C%11C%12=C%13C%14=C(C4=C3C3=C%14C%12=C(C2=C93)C%10"
        "=C%117)C5=C1C%13=C68",
        C60.replace("c", "C"),
        "C12C3C4C5C1C1C6C2C2C3C3C4C4C5C1C1C6C2C3C41",
        "C12C3C4C1C5C2C3C45",
        "C12C3C4C5C1C6C7C8C2C9C3C%10C4C%11C5C6C%12C7C8C9C%10C%11%12",
    ] + [graphene_flake(r) for r in range(1, 7)]


def large_shapes():
    """Structures of many independent symmetries (the smaller of bench_smiles'
    BM_LargeRead): poly(p-phenylene) of 170 and 250 rings, a peptide of eight
    repeating residues of 125 and 400 residues, phenyl-capped dendrimers of five
    to seven generations (760 to 3,070 atoms). RDKit's read grows too fast for
    the larger ones (poly(p-phenylene) of 3,000 atoms 9.5 s, of 10,000 atoms not
    within minutes)."""
    def chain(rings):
        return "c1ccc(cc1)" + "-c1ccc(cc1)" * (rings - 2) + "-c1ccccc1"

    residues = ["NC(C)C(=O)", "NC(CO)C(=O)", "NC(C(C)C)C(=O)", "NC(CC(C)C)C(=O)",
                "NC(Cc1ccccc1)C(=O)", "NC(CCCCN)C(=O)", "NC(CC(=O)O)C(=O)", "NCC(=O)"]

    def peptide(n):
        return "".join(residues[i % 8] for i in range(n)) + "O"

    def dendrimer(gen):
        d = "c1ccccc1"
        for _ in range(gen):
            d = "CC(%s)%s" % (d, d)
        return "N(%s)(%s)%s" % (d, d, d)

    return ([chain(n) for n in (170, 250)] + [peptide(n) for n in (125, 400)] +
            [dendrimer(g) for g in (5, 6, 7)])


SETS = {
    "corpus": lambda: first_fields(os.path.join(here, "..", "tests", "data", "smiles_corpus.smi")),
    "nci": lambda: first_fields(RDKIT_DATA + "/Data/NCI/first_5K.smi"),
    "nibr": nibr_examples,
    "chembl": chembl_sample,
    "freewilson": lambda: first_fields(FREE_WILSON),
    "stress": stress_shapes,
    "symmetric": symmetric_shapes,
    "large": large_shapes,
}
STEPS = (("BM_Parse", "read"), ("BM_CanonicalWrite", "canonical write"),
         ("BM_ReadWrite", "read + write"), ("BM_RoundTrip", "round trip"))


def rdkit_steps(texts):
    """One round of RDKit's loops: per step (count, (wall s, CPU s))."""
    mols = [m for m in (Chem.MolFromSmiles(s) for s in texts) if m is not None]
    # The steps after reading run on the texts RDKit reads.
    readable = [s for s in texts if Chem.MolFromSmiles(s) is not None]
    return {
        "BM_Parse": (len(texts), clock_pair(lambda: [Chem.MolFromSmiles(s) for s in texts])),
        "BM_CanonicalWrite": (len(mols), clock_pair(lambda: [Chem.MolToSmiles(m) for m in mols])),
        "BM_ReadWrite": (len(readable), clock_pair(lambda: [Chem.MolToSmiles(Chem.MolFromSmiles(s))
                                                            for s in readable])),
        "BM_RoundTrip": (len(readable), clock_pair(lambda: [
            Chem.MolToSmiles(Chem.MolFromSmiles(Chem.MolToSmiles(Chem.MolFromSmiles(s))))
            for s in readable])),
    }


def rdkit_per_structure(texts):
    """One round: per text the wall time of reading it and writing it canonically."""
    out = []
    for s in texts:
        t0 = time.perf_counter()
        m = Chem.MolFromSmiles(s)
        if m is not None:
            Chem.MolToSmiles(m)
        out.append(time.perf_counter() - t0)
    return out


def ours_per_structure(program, path):
    """One round of smiles_times (one run per text): per text its wall time,
    None where it does not read."""
    lines = subprocess.run([program, path, "1"], check=True, capture_output=True,
                           text=True).stdout.splitlines()
    return [None if line.split("\t")[0] == "-" else float(line.split("\t")[0]) for line in lines]


def spread(rates):
    """Best (the highest rate) and median of the rounds."""
    return max(rates), statistics.median(rates)


def report_totals(name, texts, peer, mine):
    print("%s (%d structures), structures per second, best / median of %d rounds"
          % (name, len(texts), len(peer)))
    for step, label in STEPS:
        key = step + "/file"
        runs = [times[key] for times, _ in mine if key in times]
        if not runs:
            continue
        items = mine[0][1][key]["items_per_second"] * mine[0][0][key][1]  # structures per run
        count = peer[0][step][0]
        line = "  %-16s" % label
        for clock, title in ((0, "wall"), (1, "CPU")):
            ours = spread([items / r[clock] for r in runs])
            theirs = spread([count / r[step][1][clock] for r in peer])
            line += "  %s: ours %8.0f / %8.0f  RDKit %8.0f / %8.0f  ratio %.2f / %.2f" % (
                title, ours[0], ours[1], theirs[0], theirs[1], ours[0] / theirs[0], ours[1] / theirs[1])
        print(line)


def report_structures(texts, peer, mine, worst, every):
    """Per structure: best and median of the rounds on each side; the set's sums
    and its worst ratios (by the best times), or every structure."""
    rows = []
    for i, s in enumerate(texts):
        ours = [r[i] for r in mine if r[i] is not None]
        theirs = [r[i] for r in peer]
        if not ours:
            continue
        ob, om, tb, tm = min(ours), statistics.median(ours), min(theirs), statistics.median(theirs)
        rows.append((tb / ob, ob, om, tb, tm, i, s))
    sums = [sum(r[k] for r in rows) for k in (1, 2, 3, 4)]
    slower = [r for r in rows if r[0] < 1]
    print("  per structure (read + write), best / median of %d rounds: sum ours %.4f / %.4f s"
          "  RDKit %.4f / %.4f s  ratio %.2f / %.2f; %d of %d slower than RDKit"
          % (len(peer), sums[0], sums[1], sums[2], sums[3], sums[2] / sums[0], sums[3] / sums[1],
             len(slower), len(rows)))
    for ratio, ob, om, tb, tm, i, s in (rows if every else sorted(rows)[:worst]):
        print("    ratio %5.2f / %5.2f  ours %8.3f / %8.3f ms  RDKit %8.3f / %8.3f ms  #%d %s"
              % (ratio, tm / om, ob * 1e3, om * 1e3, tb * 1e3, tm * 1e3, i,
                 s if len(s) <= 60 else s[:57] + "..."))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sets", default=",".join(SETS))
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--worst", type=int, default=8)
    ap.add_argument("--all", action="store_true")
    ap.add_argument("--bench", default=os.path.join(here, "..", "build", "bench", "bench_smiles"))
    ap.add_argument("--times", default=os.path.join(here, "..", "build", "bench", "smiles_times"))
    args = ap.parse_args()
    print("load average %.2f %.2f %.2f" % os.getloadavg())
    for name in args.sets.split(","):
        texts = SETS[name]()
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, name + ".smi")
            with open(path, "w") as out:
                out.write("\n".join(texts) + "\n")
            env = dict(os.environ, QV_SMILES_BENCH_FILE=path)
            peer, mine = interleaved(args.rounds, lambda: rdkit_steps(texts),
                                     lambda: benchmark_times(args.bench, ["--benchmark_filter=/file$"], env=env))
            report_totals(name, texts, peer, mine)
            peer, mine = interleaved(args.rounds, lambda: rdkit_per_structure(texts),
                                     lambda: ours_per_structure(args.times, path))
            report_structures(texts, peer, mine, args.worst, args.all)
    print("load average %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
