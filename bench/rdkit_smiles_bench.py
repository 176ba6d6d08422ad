#!/usr/bin/python3
"""Times RDKit and bench_smiles on the same SMILES texts (run by hand).

Sets: the test corpus (tests/data/smiles_corpus.smi) and, read from Debian's
rdkit-data where they lie, the NCI sample (5,000 structures), the PubChem
examples of the NIBR substructure filters (five per filter), the ChEMBL random
sample of the same package, the ChEMBL Free-Wilson series, and symmetric stress
shapes made here (stars of like arms, dendrimers, symmetric macrocycles and
cages, long rings and chains). Each set is written to a temporary file that
bench_smiles reads (QV_SMILES_BENCH_FILE) and smiles_times reads per structure.

Set totals: the steps of bench_smiles (read, canonical write, read plus write,
the round trip write(read(write(read(s))))) against the same loops over RDKit's
MolFromSmiles and MolToSmiles. Per structure: read plus canonical write of each
text, timed alone (smiles_times; perf_counter around RDKit's two calls), the
better of two runs in a row on each side, the worst ratios listed. Both sides are timed by the same clocks (wall time, and for
the totals also the process's CPU time: Google Benchmark's real_time and
cpu_time; perf_counter and process_time), in five rounds that alternate the two
sides; best and median of the rounds. Ratios are structures per second, ours /
RDKit's; per structure, RDKit's time / ours.

Usage: rdkit_smiles_bench.py [--sets a,b] [--rounds 5] [--worst 8]
                             [--bench build/bench/bench_smiles]
                             [--times build/bench/smiles_times]
"""
import argparse
import csv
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
        "c12c3c4c5c1c6c7c8c2c9c%10c3c%11c%12c4c%13c%14c5c%15c6c%16c7c%17c%18c8c9c%19c%20c%10"
        "c%11c%21c%22c%12c%13c%23c%24c%14c%15c%25c%16c%26c%17c%27c%18c%19c%28c%20c%21c%29c%22"
        "c%23c%24c%30c%25c%26c%27c%28c%29%30",
    ]
    return out


SETS = {
    "corpus": lambda: first_fields(os.path.join(here, "..", "tests", "data", "smiles_corpus.smi")),
    "nci": lambda: first_fields(RDKIT_DATA + "/Data/NCI/first_5K.smi"),
    "nibr": nibr_examples,
    "chembl": chembl_sample,
    "freewilson": lambda: first_fields(FREE_WILSON),
    "stress": stress_shapes,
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


# Each side reads and writes a text this many times in a row per round and keeps
# its best time (the first of them finds caches cold on both sides alike).
REPEATS = 2


def rdkit_per_structure(texts):
    """One round: per text the wall time of reading it and writing it canonically."""
    out = []
    for s in texts:
        best = None
        for _ in range(REPEATS):
            t0 = time.perf_counter()
            m = Chem.MolFromSmiles(s)
            if m is not None:
                Chem.MolToSmiles(m)
            t = time.perf_counter() - t0
            best = t if best is None else min(best, t)
        out.append(best)
    return out


def ours_per_structure(program, path):
    """One round of smiles_times: per text its wall time, None where it does not read."""
    lines = subprocess.run([program, path, str(REPEATS)], check=True, capture_output=True,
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


def report_structures(texts, peer, mine, worst):
    """Per structure: best of the rounds on each side; the set's sum and its worst ratios."""
    rows = []
    for i, s in enumerate(texts):
        ours = [r[i] for r in mine if r[i] is not None]
        theirs = [r[i] for r in peer]
        if not ours:
            continue
        rows.append((min(theirs) / min(ours), min(ours), min(theirs), i, s))
    total_ours = sum(r[1] for r in rows)
    total_theirs = sum(r[2] for r in rows)
    slower = [r for r in rows if r[0] < 1]
    print("  per structure (read + write, best of %d): sum ours %.4f s  RDKit %.4f s  ratio %.2f;"
          " %d of %d slower than RDKit" % (len(peer), total_ours, total_theirs,
                                         total_theirs / total_ours, len(slower), len(rows)))
    for ratio, ours, theirs, i, s in sorted(rows)[:worst]:
        print("    ratio %5.2f  ours %8.3f ms  RDKit %8.3f ms  #%d %s"
              % (ratio, ours * 1e3, theirs * 1e3, i, s if len(s) <= 70 else s[:67] + "..."))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sets", default=",".join(SETS))
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--worst", type=int, default=8)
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
            report_structures(texts, peer, mine, args.worst)
    print("load average %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
