#!/usr/bin/python3
"""2D layout against RDKit's depictors on the same structures (run by hand).

Sets, read from Debian's rdkit-data: drug-sized structures (15 to 35 heavy atoms:
the first 100 of each of the NCI sample, the ChEMBL random sample, the ChEMBL
Free-Wilson series and the PubChem sample) and 36 to 60 heavy atoms (all of those
four sets have), then single large structures made here: chains of 100, 250 and
1000 carbons, peptides of 20 and 40 residues, and chains of 41 cyclohexane rings
and of 40 and 50 benzene rings (poly(p-phenylene)). They go to bench_layout2d's
BM_Layout2d/<set> in QV_LAYOUT_BENCH_SMI, so that both sides lay out the same
structures. RDKit lays them out three ways: its default depictor
(rdDepictor.Compute2DCoords), rdCoordGen.AddCoords at its defaults
(minimizerPrecision 0.01, which is also the precision this program gives the same
library) and rdCoordGen.AddCoords at the library's standard precision 1.0.

Both sides do the same work in the same way: a pass lays out every structure of a
set once from a fresh copy of its parsed structure (the copy inside the clock on
both sides), and passes repeat until they have taken half a second of CPU time
(Google Benchmark's rule for our side), giving the time of one pass. The rounds
alternate the sides (ours, then each peer, then ours again), so that a change in
the machine's load falls on all of them; each side's best and median round are
reported, milliseconds per structure by CPU time (wall time in brackets), and the
ratios peer / ours of the medians (above 1: ours is faster). Temporary files go
in a folder removed at the end. RDKit's CoordGen is not given the ring chains: the
library under it takes gigabytes on them (past 4 GB on each before it gives up).
Usage: rdkit_layout_bench.py [PROGRAM] [--rounds N]
"""
import argparse
import csv
import os
import statistics
import sys
import tempfile
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import rdCoordGen, rdDepictor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_clock import benchmark_times, interleaved  # noqa: E402

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("program", nargs="?", default=os.path.join(here, "..", "build", "bench", "bench_layout2d"))
parser.add_argument("--rounds", type=int, default=5)
parser.add_argument("--min-time", type=float, default=0.5, help="CPU seconds of passes per round and set")
args = parser.parse_args()
data = "/usr/share/RDKit"


def smiles_file(path):
    return [line.split()[0] for line in open(path) if line.strip()]


def csv_column(path, column):
    with open(path) as f:
        return [row[column] for row in csv.DictReader(f)]


sources = [
    smiles_file(data + "/Data/NCI/first_5K.smi"),
    csv_column(data + "/Contrib/NIBRSubstructureFilters/examples/chembl24_structs_randomtestSample_100.csv", "smiles"),
    smiles_file(data + "/Contrib/FreeWilson/data/CHEMBL2321810.smi"),
    [Chem.MolToSmiles(m) for m in Chem.SDMolSupplier(data + "/Projects/DbCLI/testData/pubchem.200.sdf") if m],
]


def peptide(residues):
    side = ["C", "CO", "C(C)C", "CC(C)C", "Cc1ccccc1", "CCCCN", "CC(=O)O", ""]
    return "".join("NC(%s)C(=O)" % side[i % 8] if side[i % 8] else "NCC(=O)" for i in range(residues)) + "O"


def para_chain(atom, rings):
    """rings six-rings of atom ("C" or "c") in a chain, each bonded to the next at its 1 and 4 positions."""
    ring = "{0}1{0}{0}{0}({0}{0}1)".format(atom)
    return "-".join([ring] * (rings - 1) + ["{0}1{0}{0}{0}{0}{0}1".format(atom)])


names = ["15-35 heavy atoms", "36-60 heavy atoms", "chain C100", "chain C250", "chain C1000",
         "peptide 20 residues", "peptide 40 residues", "cyclohexane chain 41", "p-phenylene 40",
         "p-phenylene 50"]
large = ["C" * 100, "C" * 250, "C" * 1000, peptide(20), peptide(40),
         para_chain("C", 41), para_chain("c", 40), para_chain("c", 50)]
sets = [[] for _ in names]
for source in sources:
    taken = 0
    for smiles in source:
        m = Chem.MolFromSmiles(smiles)
        if m is None:
            continue
        n = m.GetNumHeavyAtoms()
        if 15 <= n <= 35 and taken < 100:
            sets[0].append((smiles, m))
            taken += 1
        elif 36 <= n <= 60:
            sets[1].append((smiles, m))
for k, smiles in enumerate(large):
    sets[2 + k].append((smiles, Chem.MolFromSmiles(smiles)))

standard = rdCoordGen.CoordGenParams()
standard.minimizerPrecision = standard.sketcherStandardPrecision
ring_chains = {names.index("cyclohexane chain 41"), names.index("p-phenylene 40"), names.index("p-phenylene 50")}
# (name, layout, the sets it is given)
peers = [
    ("RDKit default", lambda m: rdDepictor.Compute2DCoords(m), set(range(len(sets)))),
    ("CoordGen default", lambda m: rdCoordGen.AddCoords(m), set(range(len(sets))) - ring_chains),
    ("CoordGen precision 1", lambda m: rdCoordGen.AddCoords(m, standard), set(range(len(sets))) - ring_chains),
]


def peer_pass_time(k, lay_out):
    """(wall s, CPU s) of one pass over set k, from passes repeated for min_time CPU seconds."""
    mols = [m for _, m in sets[k]]
    passes = 0
    wall0, cpu0 = time.perf_counter(), time.process_time()
    while True:
        for m in mols:
            lay_out(Chem.Mol(m))
        passes += 1
        cpu = time.process_time() - cpu0
        if cpu >= args.min_time:
            return (time.perf_counter() - wall0) / passes, cpu / passes


def best_and_median(rounds):
    """Per clock (wall, CPU): the best (least) and the median round."""
    return [(min(r[i] for r in rounds), statistics.median(r[i] for r in rounds)) for i in (0, 1)]


with tempfile.TemporaryDirectory() as tmp:
    path = os.path.join(tmp, "sets.smi")
    with open(path, "w") as out:
        for k, s in enumerate(sets):
            for smiles, _ in s:
                out.write("%d\t%s\n" % (k, smiles))
    env = dict(os.environ, QV_LAYOUT_BENCH_SMI=path)
    ours_step = lambda: benchmark_times(args.program, ["--benchmark_filter=BM_Layout2d/",  # noqa: E731
                                                       "--benchmark_min_time=%g" % args.min_time], env=env)[0]
    steps = [ours_step]
    for _, lay_out, given in peers:
        steps.append(lambda lay_out=lay_out, given=given:
                     [peer_pass_time(k, lay_out) if k in given else None for k in range(len(sets))])
    results = interleaved(args.rounds, *steps)

print("ms per structure, CPU (wall), best / median of %d interleaved rounds; ratio = peer / ours of the medians"
      % args.rounds)
print("%-22s %4s  %-29s" % ("set", "n", "ours") + "".join("  %-37s" % p[0] for p in peers))
for k, name in enumerate(names):
    key = "BM_Layout2d/%d" % k
    if any(key not in r for r in results[0]):  # an older program with fewer sets
        continue
    n = len(sets[k])
    (ours_wall, ours_cpu) = best_and_median([r[key] for r in results[0]])
    line = "%-22s %4d  %8.2f / %8.2f (%8.2f)" % (name, n, 1e3 * ours_cpu[0] / n, 1e3 * ours_cpu[1] / n,
                                                 1e3 * ours_wall[1] / n)
    for p in range(len(peers)):
        if k not in peers[p][2]:
            line += "  %-37s" % "   (not given)"
            continue
        wall, cpu = best_and_median([r[k] for r in results[1 + p]])
        line += "  %8.2f / %8.2f (%8.2f) x%6.2f" % (1e3 * cpu[0] / n, 1e3 * cpu[1] / n, 1e3 * wall[1] / n,
                                                     cpu[1] / ours_cpu[1])
    print(line)
