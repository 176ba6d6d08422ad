#!/usr/bin/python3
"""Times RDKit and bench_geom3d on the same structures (run by hand).

The structures: the first 200 of the NCI sample of Debian's rdkit-data with one
component and 20 to 40 heavy atoms that both toolkits type with MMFF94s. The work,
as in bench_geom3d: one ETKDGv3 embedding and an MMFF94s minimisation of at most
200 iterations per conformer; on one thread (EmbedMolecule and
MMFFOptimizeMolecule) and with eight conformers per structure on eight threads
(EmbedMultipleConfs and MMFFOptimizeMoleculeConfs). Runs build/bench/bench_geom3d
(or the program given as the first argument) on the same list in the same run and
prints conformers per second for both and the ratio (ours / RDKit's).
"""
import json
import os
import subprocess
import sys
import tempfile
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem, rdDistGeom

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
bench = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "bench", "bench_geom3d")

chosen = []
for line in open("/usr/share/RDKit/Data/NCI/first_5K.smi"):
    smi = line.split()[0]
    m = Chem.MolFromSmiles(smi)
    if m is None or "." in smi or not 20 <= m.GetNumHeavyAtoms() <= 40:
        continue
    if AllChem.MMFFGetMoleculeProperties(Chem.AddHs(m), mmffVariant="MMFF94s") is None:
        continue
    chosen.append(smi)
    if len(chosen) == 200:
        break
mols = [Chem.AddHs(Chem.MolFromSmiles(s)) for s in chosen]


def one_thread():
    n = 0
    for m in mols:
        p = rdDistGeom.ETKDGv3()
        p.randomSeed = 42
        if rdDistGeom.EmbedMolecule(m, p) == 0:
            AllChem.MMFFOptimizeMolecule(m, mmffVariant="MMFF94s", maxIters=200)
            n += 1
    return n


def eight_threads():
    n = 0
    for m in mols:
        p = rdDistGeom.ETKDGv3()
        p.randomSeed = 42
        p.numThreads = 8
        ids = rdDistGeom.EmbedMultipleConfs(m, 8, p)
        if len(ids):
            AllChem.MMFFOptimizeMoleculeConfs(m, numThreads=8, mmffVariant="MMFF94s", maxIters=200)
        n += len(ids)
    return n


def rate(step):
    start = time.perf_counter()
    n = step()
    return n / (time.perf_counter() - start)


rdkit = {1: rate(one_thread), 8: rate(eight_threads)}
with tempfile.NamedTemporaryFile("w", suffix=".smi", delete=False) as f:
    f.write("\n".join(chosen) + "\n")
env = dict(os.environ, QV_GEOM3D_BENCH_SMILES=f.name)
result = json.loads(subprocess.run([bench, "--benchmark_format=json"], check=True, capture_output=True,
                                   text=True, env=env).stdout)
os.unlink(f.name)
print(f"{len(chosen)} structures; conformers per second")
for b in result["benchmarks"]:
    threads = int(b["name"].split("/")[1].split("/")[0])
    ours = b["items_per_second"]
    print(f"{threads} thread(s): ours {ours:8.1f}  RDKit {rdkit[threads]:8.1f}  ratio {ours / rdkit[threads]:.2f}")
