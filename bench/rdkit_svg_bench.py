#!/usr/bin/python3
"""SVG of structures against RDKit's MolDraw2DSVG (run by hand).

The first 2,000 structures of the NCI sample of rdkit-data, each with 2D
coordinates made beforehand (untimed; each side its own layout), drawn as a
300 x 300 SVG: RDKit's MolDraw2DSVG without FreeType (DrawMolecule,
FinishDrawing, GetDrawingText), and bench_depict's BM_NciSvg (preparation, scene
and SVG text from a fresh copy of each graph). Both sides by the same two clocks,
wall time and CPU time of the process, in three rounds that alternate the sides,
best of the rounds; structures per second and the ratio ours / RDKit's.
Usage: rdkit_svg_bench.py [PROGRAM]
"""
import os
import sys

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem
from rdkit.Chem.Draw import rdMolDraw2D

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_clock import benchmark_times, best_benchmark_times, best_of, clock_pair, interleaved  # noqa: E402

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
bench = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "bench", "bench_depict")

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


peer, mine = interleaved(3, lambda: clock_pair(draw_all),
                         lambda: benchmark_times(bench, ["--benchmark_filter=BM_NciSvg"]))
wall, cpu = best_of(peer)
ours, records = best_benchmark_times(mine)
mw, mc = ours["BM_NciSvg"]
n_ours = records["BM_NciSvg"]["items_per_second"] * mc
n = len(mols)
print("SVG 300 x 300  wall: ours %7.0f/s  RDKit %7.0f/s  ratio %.2f   CPU: ours %7.0f/s  RDKit %7.0f/s  ratio %.2f"
      % (n_ours / mw, n / wall, (n_ours / mw) / (n / wall), n_ours / mc, n / cpu, (n_ours / mc) / (n / cpu)))
