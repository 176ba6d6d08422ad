#!/usr/bin/python3
"""Times RDKit and bench_molfile on the same SD records (run by hand).

Sets, read from Debian's rdkit-data where they lie: 10,000 records each of the
NCI sample and of the WEHI screening compounds of the PAINS test data, written
by RDKit (2D coordinates, repeated to 10,000 records); PubChem's own SD records
of 200 screening compounds (the DbCLI test data, repeated 50 times): explicit
hydrogen atoms in the atom block (twice the atoms to read, rings perceived over
them) and a dozen data fields per record; and two sets of 3D records as
written by other programs, whose stereo is read from the coordinates: the EGFR
ligands of the PBF test data (365 records with hydrogens, repeated 27 times)
and the benzodiazepine receptor ligands of the DbCLI test data (163 records,
repeated 61 times). The records are written to a temporary file (the data stay
where rdkit-data keeps them), and both sides read its text from memory: bench_molfile
loads the file once and parses the text in every round, RDKit's SDMolSupplier
parses the same text handed over with SetData (reading the file each round would
charge RDKit alone for it).

RDKit's reading and MolToMolBlock writing (of the records it read) are timed,
then build/bench/bench_molfile runs on the same file. Both
sides by the same two clocks, wall time and CPU time of the process (Google
Benchmark's real_time and cpu_time; perf_counter and process_time around
RDKit's loop), in five rounds that alternate the two sides; records per
second, best and median of the rounds, and the ratio ours / RDKit's on each
clock.

Usage: rdkit_molfile_bench.py [--sets a,b] [--rounds 5] [--bench build/bench/bench_molfile]
"""
import argparse
import csv
import os
import statistics
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_clock import benchmark_times, clock_pair, interleaved  # noqa: E402

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
RDKIT_DATA = "/usr/share/RDKit"
RECORDS = 10000


def nci_smiles():
    return [line.split()[0] for line in open(RDKIT_DATA + "/Data/NCI/first_5K.smi") if line.strip()]


def wehi_smiles():
    with open(RDKIT_DATA + "/Data/Pains/test_data/wehi_mols.csv") as f:
        return [row[0] for row in csv.reader(f) if row]


def laid_out(smiles):
    """The structures RDKit reads, with its 2D coordinates, repeated to RECORDS."""
    mols = []
    for s in smiles:
        m = Chem.MolFromSmiles(s)
        if m is not None:
            AllChem.Compute2DCoords(m)
            mols.append(m)
    return [mols[i % len(mols)] for i in range(RECORDS)]


def repeated_file(path):
    """The SD text of a file repeated to about RECORDS records."""
    text = open(path).read()
    count = text.count("$$$$")
    return text * max(1, round(RECORDS / count))


SETS = {
    "NCI": lambda: laid_out(nci_smiles()),
    "WEHI screening": lambda: laid_out(wehi_smiles()),
    "PubChem screening": lambda: repeated_file(RDKIT_DATA + "/Projects/DbCLI/testData/pubchem.200.sdf"),
    "EGFR 3D": lambda: repeated_file(RDKIT_DATA + "/Contrib/PBF/testData/egfr.sdf"),
    "BZR 3D": lambda: repeated_file(RDKIT_DATA + "/Projects/DbCLI/testData/bzr.sdf"),
}


def from_text(text):
    """RDKit's SD reader over text in memory."""
    supplier = Chem.SDMolSupplier()
    supplier.SetData(text)
    return supplier


def spread(rates):
    """Best (the highest rate) and median of the rounds."""
    return max(rates), statistics.median(rates)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sets", default=",".join(SETS))
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--bench", default=os.path.join(here, "..", "build", "bench", "bench_molfile"))
    args = ap.parse_args()
    print("load average %.2f %.2f %.2f" % os.getloadavg())
    for set_name in args.sets.split(","):
        made = SETS[set_name]()
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "records.sdf")
            with open(path, "w") as out:
                if isinstance(made, str):
                    out.write(made)
                else:
                    for i, m in enumerate(made):
                        m.SetProp("_Name", str(i))
                        out.write(Chem.MolToMolBlock(m) + "$$$$\n")
            text = open(path).read()
            records = [m for m in from_text(text) if m is not None]
            count = text.count("$$$$")
            env = dict(os.environ, QV_MOLFILE_BENCH_SDF=path)
            peer, mine = interleaved(
                args.rounds,
                lambda: {"BM_ReadSdf": clock_pair(lambda: [m for m in from_text(text)]),
                         "BM_WriteSdf": clock_pair(lambda: [Chem.MolToMolBlock(m) for m in records])},
                lambda: benchmark_times(args.bench, env=env)[0])
        print("%s (%d records), records per second, best / median of %d rounds"
              % (set_name, count, args.rounds))
        for name, label, n in (("BM_ReadSdf", "read ", count), ("BM_WriteSdf", "write", len(records))):
            key = next(k for k in mine[0] if k.startswith(name))
            line = "  %s" % label
            for clock, title in ((0, "wall"), (1, "CPU")):
                ours = spread([n / r[key][clock] for r in mine])
                theirs = spread([n / r[name][clock] for r in peer])
                line += "  %s: ours %7.0f / %7.0f  RDKit %7.0f / %7.0f  ratio %.2f / %.2f" % (
                    title, ours[0], ours[1], theirs[0], theirs[1], ours[0] / theirs[0], ours[1] / theirs[1])
            print(line)
    print("load average %.2f %.2f %.2f" % os.getloadavg())


if __name__ == "__main__":
    main()
