#!/usr/bin/python3
"""2D layout against RDKit's coordgen at the same precision (run by hand).

The sets of bench_layout2d's BM_Layout2d: from the NCI sample of rdkit-data, the
first 40 structures that both sides read with 18 to 22, 45 to 55, and 60 or more
heavy atoms. They go to build/bench/bench_layout2d in QV_LAYOUT_BENCH_SMI, so that
both sides lay out the same structures. RDKit lays them out with
rdCoordGen.AddCoords and minimizerPrecision set to sketcherStandardPrecision
(1.0), the precision this program gives the same library. Both sides by the same
two clocks, wall time and CPU time of the process, in three rounds that alternate
the sides, best of the rounds; structures per second and the ratio ours / RDKit's.
Usage: rdkit_layout_bench.py [PROGRAM]
"""
import os
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem import rdCoordGen

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_clock import benchmark_times, best_benchmark_times, best_of, clock_pair, interleaved  # noqa: E402

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
bench = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "bench", "bench_layout2d")
names = ("18-22 atoms", "45-55 atoms", "60+ atoms")

sets = [[], [], []]
for line in open("/usr/share/RDKit/Data/NCI/first_5K.smi"):
    smiles = line.split()[0] if line.strip() else ""
    m = Chem.MolFromSmiles(smiles) if smiles else None
    if m is None:
        continue
    n = m.GetNumHeavyAtoms()
    k = 0 if 18 <= n <= 22 else 1 if 45 <= n <= 55 else 2 if n >= 60 else -1
    if k >= 0 and len(sets[k]) < 40:
        sets[k].append((smiles, m))

params = rdCoordGen.CoordGenParams()
params.minimizerPrecision = params.sketcherStandardPrecision


def rdkit_step(k):
    mols = [Chem.Mol(m) for _, m in sets[k]]
    return lambda: [rdCoordGen.AddCoords(m, params) for m in mols]


with tempfile.TemporaryDirectory() as tmp:
    path = os.path.join(tmp, "sets.smi")
    with open(path, "w") as out:
        for k, s in enumerate(sets):
            for smiles, _ in s:
                out.write("%d\t%s\n" % (k, smiles))
    env = dict(os.environ, QV_LAYOUT_BENCH_SMI=path)
    peer, mine = interleaved(
        3,
        lambda: [clock_pair(rdkit_step(k)) for k in range(3)],
        lambda: benchmark_times(bench, ["--benchmark_filter=BM_Layout2d/"], env=env))
ours, _ = best_benchmark_times(mine)
for k in range(3):
    wall, cpu = best_of([r[k] for r in peer])
    mw, mc = ours["BM_Layout2d/%d" % k]
    n = len(sets[k])
    print("%-12s %2d structures  wall: ours %7.1f/s  RDKit %7.1f/s  ratio %.2f   CPU: ours %7.1f/s  RDKit %7.1f/s  ratio %.2f"
          % (names[k], n, n / mw, n / wall, wall / mw, n / mc, n / cpu, cpu / mc))
