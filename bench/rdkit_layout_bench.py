#!/usr/bin/python3
"""2D layout against RDKit's depictors on the same structures (run by hand).

Sets, read from Debian's rdkit-data: drug-sized structures (15 to 35 heavy atoms:
the first 100 of each of the NCI sample, the ChEMBL random sample, the ChEMBL
Free-Wilson series and the PubChem sample) and 36 to 60 heavy atoms (all of those
four sets have), then single large structures made here: chains of 100, 250 and
1000 carbons and peptides of 20 and 40 residues. They go to bench_layout2d's
BM_Layout2d/<set> in QV_LAYOUT_BENCH_SMI, so that both sides lay out the same
structures. RDKit lays them out three ways: its default depictor
(rdDepictor.Compute2DCoords), rdCoordGen.AddCoords at its defaults
(minimizerPrecision 0.01, which is also the precision this program gives the same
library) and rdCoordGen.AddCoords at the library's standard precision 1.0. Both
sides by the same two clocks, wall time and CPU time of the process, in three
rounds that alternate the sides, best of the rounds; milliseconds per structure
and the ratio peer / ours (above 1: ours is faster).
Usage: rdkit_layout_bench.py [PROGRAM]
"""
import csv
import os
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem import rdCoordGen, rdDepictor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_clock import benchmark_times, best_benchmark_times, best_of, clock_pair, interleaved  # noqa: E402

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
bench = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "bench", "bench_layout2d")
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


names = ["15-35 heavy atoms", "36-60 heavy atoms", "chain C100", "chain C250", "chain C1000",
         "peptide 20 residues", "peptide 40 residues"]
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
for k, smiles in enumerate(["C" * 100, "C" * 250, "C" * 1000, peptide(20), peptide(40)]):
    sets[2 + k].append((smiles, Chem.MolFromSmiles(smiles)))

standard = rdCoordGen.CoordGenParams()
standard.minimizerPrecision = standard.sketcherStandardPrecision
peers = [
    ("RDKit default", lambda m: rdDepictor.Compute2DCoords(m)),
    ("CoordGen default", lambda m: rdCoordGen.AddCoords(m)),
    ("CoordGen precision 1", lambda m: rdCoordGen.AddCoords(m, standard)),
]


def peer_step(k, lay_out):
    mols = [Chem.Mol(m) for _, m in sets[k]]
    return lambda: [lay_out(m) for m in mols]


with tempfile.TemporaryDirectory() as tmp:
    path = os.path.join(tmp, "sets.smi")
    with open(path, "w") as out:
        for k, s in enumerate(sets):
            for smiles, _ in s:
                out.write("%d\t%s\n" % (k, smiles))
    env = dict(os.environ, QV_LAYOUT_BENCH_SMI=path)
    steps = [lambda: benchmark_times(bench, ["--benchmark_filter=BM_Layout2d/"], env=env)]
    for _, lay_out in peers:
        steps.append(lambda lay_out=lay_out: [clock_pair(peer_step(k, lay_out)) for k in range(len(sets))])
    results = interleaved(3, *steps)
ours, _ = best_benchmark_times(results[0])
print("ms per structure, CPU (wall); ratio = peer / ours")
print("%-22s %5s  %-18s" % ("set", "n", "ours") + "".join("  %-30s" % p[0] for p in peers))
for k, name in enumerate(names):
    n = len(sets[k])
    if "BM_Layout2d/%d" % k not in ours:  # an older program with fewer sets
        continue
    mw, mc = ours["BM_Layout2d/%d" % k]
    line = "%-22s %5d  %7.2f (%7.2f)  " % (name, n, 1e3 * mc / n, 1e3 * mw / n)
    for p in range(len(peers)):
        wall, cpu = best_of([r[k] for r in results[1 + p]])
        line += "  %7.2f (%7.2f) x%5.2f       " % (1e3 * cpu / n, 1e3 * wall / n, cpu / mc)
    print(line)
