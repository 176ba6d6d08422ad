#!/usr/bin/python3
"""SVG of structures against RDKit's MolDraw2DSVG (run by hand).

The first 2,000 structures of the NCI sample of rdkit-data, each with 2D
coordinates made beforehand (untimed; each side its own layout), drawn as a
300 x 300 SVG: RDKit's MolDraw2DSVG without FreeType (DrawMolecule,
FinishDrawing, GetDrawingText), and bench_depict's BM_NciSvg (preparation, scene
and SVG text from a fresh copy of each graph). Both sides by the same two clocks,
wall time and CPU time of the process, in --rounds rounds that alternate the
sides; structures per second, best and median of the rounds, and the ratio ours /
RDKit's.
Usage: rdkit_svg_bench.py [--rounds N] [PROGRAM]
"""
import argparse
import os
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem
from rdkit.Chem.Draw import rdMolDraw2D

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_clock import benchmark_samples, benchmark_times, best_of, clock_pair, interleaved, median_of  # noqa: E402

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("program", nargs="?", default=os.path.join(here, "..", "build", "bench", "bench_depict"))
parser.add_argument("--rounds", type=int, default=3)
args = parser.parse_args()

mols = []
for line in open("/usr/share/RDKit/Data/NCI/first_5K.smi"):
    m = Chem.MolFromSmiles(line.split()[0]) if line.strip() else None
    if m is not None:
        AllChem.Compute2DCoords(m)
        mols.append(m)
    if len(mols) == 2000:
        break


def draw_all():
    for m in mols:
        d = rdMolDraw2D.MolDraw2DSVG(300, 300, -1, -1, True)
        d.DrawMolecule(m)
        d.FinishDrawing()
        d.GetDrawingText()


print("load average %.2f %.2f %.2f" % os.getloadavg())
peer, mine = interleaved(args.rounds, lambda: clock_pair(draw_all),
                         lambda: benchmark_times(args.program, ["--benchmark_filter=BM_NciSvg"]))
record = mine[-1][1]["BM_NciSvg"]
n_ours = record["items_per_second"] * record["cpu_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[
    record.get("time_unit", "ns")]
ours = benchmark_samples(mine, "BM_NciSvg")
n = len(mols)
for label, pick in (("best", best_of), ("median", median_of)):
    (mw, mc), (wall, cpu) = pick(ours), pick(peer)
    print("SVG 300 x 300, %-6s of %d rounds  wall: ours %7.0f/s  RDKit %7.0f/s  ratio %.2f   "
          "CPU: ours %7.0f/s  RDKit %7.0f/s  ratio %.2f"
          % (label, args.rounds, n_ours / mw, n / wall, (n_ours / mw) / (n / wall), n_ours / mc, n / cpu,
             (n_ours / mc) / (n / cpu)))
print("load average %.2f %.2f %.2f" % os.getloadavg())
