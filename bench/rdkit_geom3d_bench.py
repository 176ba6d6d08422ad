#!/usr/bin/python3
"""3D conformers against RDKit on the same structures (run by hand).

Sets, read from Debian's rdkit-data, each structure with one component that both
toolkits type with MMFF94s: the NCI sample's first 200 with 20 to 40 heavy atoms
(bench_geom3d's own set), 200 more of the NCI sample from its 2,000th line on with
10 to 40 heavy atoms, the ChEMBL random sample and the PubChem sample. The work per
structure, the same on both sides and all of it timed: MMFF94s typing, one ETKDGv3
embedding (seed 42) and an MMFF94s minimisation of at most 200 iterations with
force tolerance 1e-4 and energy tolerance 1e-6 (EmbedMolecule and
MMFFOptimizeMolecule at their defaults; bench_geom3d's BM_EmbedMinimise/1 with the
same limits). One thread on both sides, three rounds that alternate the sides,
best of the rounds, CPU time (the machine is shared). Besides the time: the
structures that embedded, the accepted conformers with heavy atoms three or more
bonds apart closer than 2 A, and the minimisations that converged within the 200
iterations. Convergence: RDKit by its own criteria (MMFFOptimizeMolecule returns
0); ours when the largest force component falls below 1e-4 kcal/mol/A or an
iteration lowers the energy by at most 1e-6 of it.
Usage: rdkit_geom3d_bench.py [PROGRAM]
"""
import csv
import os
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem, rdDistGeom

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_clock import benchmark_times, best_benchmark_times, best_of, clock_pair, interleaved  # noqa: E402

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
bench = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "bench", "bench_geom3d")
data = "/usr/share/RDKit"


def typed(m):
    return AllChem.MMFFGetMoleculeProperties(Chem.AddHs(m), mmffVariant="MMFF94s") is not None


def pick(smiles_list, lo, hi, count):
    out = []
    for s in smiles_list:
        m = Chem.MolFromSmiles(s)
        if m is None or "." in s or not lo <= m.GetNumHeavyAtoms() <= hi or not typed(m):
            continue
        out.append(s)
        if len(out) == count:
            break
    return out


nci = [line.split()[0] for line in open(data + "/Data/NCI/first_5K.smi") if line.strip()]
with open(data + "/Contrib/NIBRSubstructureFilters/examples/chembl24_structs_randomtestSample_100.csv") as f:
    chembl = [row["smiles"] for row in csv.DictReader(f)]
pubchem = [Chem.MolToSmiles(m) for m in Chem.SDMolSupplier(data + "/Projects/DbCLI/testData/pubchem.200.sdf") if m]
sets = [
    ("NCI 20-40 heavy, first 200", pick(nci, 20, 40, 200)),
    ("NCI from line 2000, 10-40", pick(nci[2000:], 10, 40, 200)),
    ("ChEMBL random sample", pick(chembl, 1, 1000, 1000)),
    ("PubChem sample", pick(pubchem, 1, 1000, 1000)),
]


def far_contacts(m, conf):
    """Heavy-atom pairs three or more bonds apart closer than 2 A."""
    d = Chem.GetDistanceMatrix(m)
    heavy = [a.GetIdx() for a in m.GetAtoms() if a.GetAtomicNum() > 1]
    n = 0
    for i in heavy:
        for j in heavy:
            if i < j and d[i][j] >= 3 and (conf.GetAtomPosition(i) - conf.GetAtomPosition(j)).Length() < 2.0:
                n += 1
    return n


def rdkit_run(smiles):
    tally = {"embedded": 0, "contacts": 0, "converged": 0}

    def step():
        tally.update(embedded=0, contacts=0, converged=0)
        for s in smiles:
            m = Chem.AddHs(Chem.MolFromSmiles(s))
            p = rdDistGeom.ETKDGv3()
            p.randomSeed = 42
            if rdDistGeom.EmbedMolecule(m, p) != 0:
                continue
            tally["embedded"] += 1
            tally["contacts"] += far_contacts(m, m.GetConformer()) > 0
            tally["converged"] += AllChem.MMFFOptimizeMolecule(m, mmffVariant="MMFF94s", maxIters=200) == 0
    return step, tally


with tempfile.TemporaryDirectory() as tmp:
    rows = []
    for name, smiles in sets:
        path = os.path.join(tmp, "set.smi")
        with open(path, "w") as f:
            f.write("\n".join(smiles) + "\n")
        env = dict(os.environ, QV_GEOM3D_BENCH_SMILES=path)
        step, tally = rdkit_run(smiles)
        peer, mine = interleaved(
            3, lambda: clock_pair(step),
            lambda: benchmark_times(bench, ["--benchmark_filter=BM_EmbedMinimise/1/"], env=env))
        times, records = best_benchmark_times(mine)
        key = next(k for k in times if k.startswith("BM_EmbedMinimise/1/"))
        rows.append((name, len(smiles), times[key], records[key], best_of(peer), dict(tally)))

print("per set: structures embedded, conformers with far heavy atoms under 2 A, minimisations converged in 200 "
      "iterations (ours: by forces + by energy change), CPU ms per structure (ratio RDKit / ours)")
for name, n, (mw, mc), rec, (pw, pc), t in rows:
    ours = [str(int(rec[k])) if k in rec else "-" for k in ("embedded", "close_contacts", "converged_force",
                                                           "converged_energy")]  # "-": an older program
    print("%-28s %4d  embedded ours %3s RDKit %3d  contacts ours %2s RDKit %2d  converged ours %3s+%3s RDKit %3d  "
          "ms ours %6.2f RDKit %6.2f  x%.2f"
          % (name, n, ours[0], t["embedded"], ours[1], t["contacts"], ours[2], ours[3], t["converged"],
             1e3 * mc / n, 1e3 * pc / n, pc / mc))
