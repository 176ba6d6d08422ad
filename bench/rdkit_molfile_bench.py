#!/usr/bin/python3
"""Times RDKit and bench_molfile on the same 10,000 SD records (run by hand).

Three sets of 10,000 records: the NCI sample of rdkit-data and the WEHI
screening compounds of rdkit-data's PAINS test data, each written by RDKit (2D
coordinates, repeated to 10,000 records), and PubChem's own SD records of 200
screening compounds (rdkit-data's DbCLI test data, repeated 50 times): explicit
hydrogen atoms in the atom block (twice the atoms to read, rings perceived over
them) and a dozen data fields per record. RDKit's SDMolSupplier reading and
MolToMolBlock writing (of the records it read) are timed, then
build/bench/bench_molfile runs on the same file. Both sides by the same two
clocks, wall time and CPU time of the process (Google Benchmark's real_time and
cpu_time; perf_counter and process_time around RDKit's loop), in three rounds
that alternate the two sides, best of the rounds; records per second and the
ratio ours / RDKit's on each clock.
"""
import csv
import os
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_clock import benchmark_times, best_benchmark_times, best_of, clock_pair, interleaved  # noqa: E402

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
bench = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "bench", "bench_molfile")


def nci_smiles():
    return [line.split()[0] for line in open("/usr/share/RDKit/Data/NCI/first_5K.smi") if line.strip()]


def wehi_smiles():
    with open("/usr/share/RDKit/Data/Pains/test_data/wehi_mols.csv") as f:
        return [row[0] for row in csv.reader(f) if row]


def records_of(smiles):
    mols = []
    for s in smiles:
        m = Chem.MolFromSmiles(s)
        if m is not None:
            AllChem.Compute2DCoords(m)
            mols.append(m)
    return [mols[i % len(mols)] for i in range(10000)]




PUBCHEM = "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf"

for set_name, smiles in (("NCI", nci_smiles()), ("WEHI screening", wehi_smiles()), ("PubChem screening", None)):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "records.sdf")
        if smiles is None:
            text = open(PUBCHEM).read()
            with open(path, "w") as out:
                out.write(text * 50)
            records = [m for m in Chem.SDMolSupplier(path) if m is not None]
        else:
            records = records_of(smiles)
            with open(path, "w") as out:
                for i, m in enumerate(records):
                    m.SetProp("_Name", str(i))
                    out.write(Chem.MolToMolBlock(m) + "$$$$\n")
        env = dict(os.environ, QV_MOLFILE_BENCH_SDF=path)
        peer, mine = interleaved(
            3,
            lambda: {"BM_ReadSdf": clock_pair(lambda: [m for m in Chem.SDMolSupplier(path)]),
                     "BM_WriteSdf": clock_pair(lambda: [Chem.MolToMolBlock(m) for m in records])},
            lambda: benchmark_times(bench, env=env))
        rdkit = {k: best_of([r[k] for r in peer]) for k in peer[0]}
        ours, _ = best_benchmark_times(mine)
    print("%s (%d records)" % (set_name, len(records)))
    for name, label in (("BM_ReadSdf", "read "), ("BM_WriteSdf", "write")):
        key = next(k for k in ours if k.startswith(name))
        (mw, mc), (tw, tc) = ours[key], rdkit[name]
        n = len(records)
        print("  %s  wall: ours %7.0f/s  RDKit %7.0f/s  ratio %.2f   CPU: ours %7.0f/s  RDKit %7.0f/s  ratio %.2f" %
              (label, n / mw, n / tw, tw / mw, n / mc, n / tc, tc / mc))
