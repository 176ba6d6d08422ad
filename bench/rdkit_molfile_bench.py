#!/usr/bin/python3
"""Times RDKit and bench_molfile on the same 10,000 SD records (run by hand).

Writes the records with RDKit (the NCI sample of rdkit-data, 2D coordinates,
repeated to 10,000), times SDMolSupplier reading them and MolToMolBlock writing
them, runs build/bench/bench_molfile on the same file and prints records per
second for both and the ratio (ours / RDKit's).
"""
import json
import os
import subprocess
import sys
import tempfile
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
bench = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "bench", "bench_molfile")

mols = []
for line in open("/usr/share/RDKit/Data/NCI/first_5K.smi"):
    m = Chem.MolFromSmiles(line.split()[0]) if line.strip() else None
    if m is not None:
        AllChem.Compute2DCoords(m)
        mols.append(m)
records = [mols[i % len(mols)] for i in range(10000)]


def best(step, repeats=3):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        step()
        times.append(time.perf_counter() - start)
    return min(times)


with tempfile.TemporaryDirectory() as tmp:
    path = os.path.join(tmp, "records.sdf")
    with open(path, "w") as out:
        for i, m in enumerate(records):
            m.SetProp("_Name", str(i))
            out.write(Chem.MolToMolBlock(m) + "$$$$\n")
    read_s = best(lambda: [m for m in Chem.SDMolSupplier(path)])
    write_s = best(lambda: [Chem.MolToMolBlock(m) for m in records])
    env = dict(os.environ, QV_MOLFILE_BENCH_SDF=path)
    result = json.loads(subprocess.run([bench, "--benchmark_format=json"], env=env, check=True,
                                       capture_output=True, text=True).stdout)

ours = {b["name"].split("/")[0]: b["items_per_second"] for b in result["benchmarks"]}
rdkit = {"BM_ReadSdf": len(records) / read_s, "BM_WriteSdf": len(records) / write_s}
for name, label in (("BM_ReadSdf", "read "), ("BM_WriteSdf", "write")):
    print("%s  ours %9.0f records/s  RDKit %9.0f records/s  ratio %.2f" %
          (label, ours[name], rdkit[name], ours[name] / rdkit[name]))
