#!/usr/bin/python3
"""3D conformers against RDKit on the same structures (run by hand).

Sets, read from Debian's rdkit-data, each structure with one component that both
toolkits type with MMFF94s: the NCI sample's first 200 with 20 to 40 heavy atoms
(bench_geom3d's own set), 200 more of the NCI sample from its 2,000th line on with
10 to 40 heavy atoms, the ChEMBL random sample and the PubChem sample. The work per
structure, the same on both sides and all of it timed: MMFF94s typing, one ETKDGv3
embedding (seed 42) of the molecule with its hydrogens and an MMFF94s minimisation
of at most 200 iterations with force tolerance 1e-4 (RDKit: AddHs, EmbedMolecule,
MMFFGetMoleculeForceField and Minimize(maxIts=200); ours: bench_geom3d's
BM_EmbedMinimise/1, which embeds the hydrogen-expanded MMFF94s molecule). Neither side stops
on the energy change: RDKit's energyTol changes nothing here (0 to 1e-2 give the
same results on these sets). One thread on both sides, --rounds rounds that
alternate the sides, best and median of the rounds on both clocks (wall and CPU).

Besides the time: the structures that embedded, the accepted conformers with heavy
atoms three or more bonds apart closer than 2 A, the minimisations each side
reports converged (RDKit: Minimize returns 0; ours: the largest force component
fell below 1e-4 kcal/mol/A), and the criterion both sides are held to: the
largest absolute force component at the returned coordinates below 0.01
kcal/mol/A, each side's forces from its own MMFF94s (the two agree to 1e-3 on the
NCI sample, tests/geom3d/mmff_oracle_test.cpp), with the median of that force.
A second row per set compares the minimisers alone: both sides type and minimise
RDKit's embedded conformers (hydrogens included, read from one SD file; ours
through bench_geom3d's BM_MinimiseGiven), with the same limits.
Usage: rdkit_geom3d_bench.py [--rounds N] [PROGRAM]
"""
import argparse
import csv
import os
import statistics
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem, rdDistGeom

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_clock import benchmark_samples, benchmark_times, best_of, clock_pair, interleaved, median_of  # noqa: E402

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("program", nargs="?", default=os.path.join(here, "..", "build", "bench", "bench_geom3d"))
parser.add_argument("--rounds", type=int, default=3)
args = parser.parse_args()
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
    tally = {}

    def step():
        tally.update(embedded=0, contacts=0, converged=0, forces=[])
        for s in smiles:
            m = Chem.AddHs(Chem.MolFromSmiles(s))
            p = rdDistGeom.ETKDGv3()
            p.randomSeed = 42
            if rdDistGeom.EmbedMolecule(m, p) != 0:
                continue
            tally["embedded"] += 1
            tally["contacts"] += far_contacts(m, m.GetConformer()) > 0
            ff = AllChem.MMFFGetMoleculeForceField(m, AllChem.MMFFGetMoleculeProperties(m, mmffVariant="MMFF94s"))
            tally["converged"] += ff.Minimize(maxIts=200) == 0
            tally["forces"].append(max(abs(g) for g in ff.CalcGrad()))
    return step, tally


def rdkit_minimise(path):
    """The minimisations alone, of the conformers in the SD file."""
    mols = [m for m in Chem.SDMolSupplier(path, removeHs=False)]
    tally = {}

    def step():
        tally.update(converged=0, forces=[])
        for m0 in mols:
            m = Chem.Mol(m0)
            ff = AllChem.MMFFGetMoleculeForceField(m, AllChem.MMFFGetMoleculeProperties(m, mmffVariant="MMFF94s"))
            tally["converged"] += ff.Minimize(maxIts=200) == 0
            tally["forces"].append(max(abs(g) for g in ff.CalcGrad()))
    return step, tally


def write_conformers(smiles, path):
    """RDKit's embedded conformers (seed 42, hydrogens included) as an SD file."""
    w = Chem.SDWriter(path)
    for s in smiles:
        m = Chem.AddHs(Chem.MolFromSmiles(s))
        p = rdDistGeom.ETKDGv3()
        p.randomSeed = 42
        if rdDistGeom.EmbedMolecule(m, p) == 0:
            w.write(m)
    w.close()


def compare(program, bench, env, step):
    peer, mine = interleaved(args.rounds, lambda: clock_pair(step),
                             lambda: benchmark_times(program, ["--benchmark_filter=" + bench], env=env))
    key = next(k for k in mine[0][0] if k.startswith(bench))
    return benchmark_samples(mine, key), mine[-1][1][key], peer


print("load average %.2f %.2f %.2f" % os.getloadavg())
with tempfile.TemporaryDirectory() as tmp:
    rows = []
    for name, smiles in sets:
        path, sdf = os.path.join(tmp, "set.smi"), os.path.join(tmp, "set.sdf")
        with open(path, "w") as f:
            f.write("\n".join(smiles) + "\n")
        write_conformers(smiles, sdf)
        env = dict(os.environ, QV_GEOM3D_BENCH_SMILES=path, QV_GEOM3D_BENCH_SDF=sdf)
        step, tally = rdkit_run(smiles)
        ours, rec, peer = compare(args.program, "BM_EmbedMinimise/1/", env, step)
        rows.append((name, len(smiles), ours, rec, peer, dict(tally)))
        step, tally = rdkit_minimise(sdf)
        ours, rec, peer = compare(args.program, "BM_MinimiseGiven", env, step)
        rows.append(("  same conformers", len(tally["forces"]), ours, rec, peer, dict(tally)))

print("per set: structures embedded, conformers with far heavy atoms under 2 A, minimisations converged by each "
      "side's own test, largest force component below 0.01 kcal/mol/A after at most 200 iterations (both sides) "
      "and its median; CPU ms per structure, best / median of %d rounds (ratio RDKit / ours). Each set's second "
      "row: both sides minimise RDKit's embedded conformers (typing and minimisation timed)" % args.rounds)
for name, n, ours, rec, peer, t in rows:
    forces = sorted(t["forces"])
    ob, om, pb, pm = best_of(ours), median_of(ours), best_of(peer), median_of(peer)
    got = {k: ("%.4f" if k == "median_force" else "%d") % rec[k] if k in rec else "-"  # "-": not counted
           for k in ("embedded", "close_contacts", "converged", "below_0.01", "median_force")}
    peer_count = {k: "%d" % t[k] if k in t else "-" for k in ("embedded", "contacts")}
    print("%-28s %4d  embedded ours %3s RDKit %3s  contacts ours %2s RDKit %2s  converged ours %3s RDKit %3d  "
          "below 0.01 ours %3s RDKit %3d  median force ours %s RDKit %.4f"
          % (name, n, got["embedded"], peer_count["embedded"], got["close_contacts"], peer_count["contacts"],
             got["converged"], t["converged"], got["below_0.01"], sum(f < 0.01 for f in forces), got["median_force"],
             statistics.median_high(forces)))
    print("%-28s       CPU ms ours %6.2f / %6.2f RDKit %6.2f / %6.2f  x%.2f / x%.2f   wall ms ours %6.2f / %6.2f "
          "RDKit %6.2f / %6.2f  x%.2f / x%.2f"
          % ("", 1e3 * ob[1] / n, 1e3 * om[1] / n, 1e3 * pb[1] / n, 1e3 * pm[1] / n, pb[1] / ob[1], pm[1] / om[1],
             1e3 * ob[0] / n, 1e3 * om[0] / n, 1e3 * pb[0] / n, 1e3 * pm[0] / n, pb[0] / ob[0], pm[0] / om[0]))
print("load average %.2f %.2f %.2f" % os.getloadavg())
