#!/usr/bin/python3
"""Times RDKit and bench_smiles on the same SMILES texts (run by hand).

Two sets: the test corpus (tests/data/smiles_corpus.smi) and the 5,000 structures
of the NCI sample of Debian's rdkit-data. Steps, as in bench_smiles: read, canonical
write, read plus write, and the round trip write(read(write(read(s)))). Runs
build/bench/bench_smiles (or the program given as the first argument) in the same
run and prints structures per second for both and the ratio (ours / RDKit's).
"""
import json
import os
import subprocess
import sys
import time

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
bench = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "build", "bench", "bench_smiles")
sets = {
    "corpus": os.path.join(here, "..", "tests", "data", "smiles_corpus.smi"),
    "nci": "/usr/share/RDKit/Data/NCI/first_5K.smi",
}


def texts_of(path):
    return [line.split("\t")[0].rstrip("\r\n") for line in open(path)
            if line.strip() and not line.startswith("#")]


def rate(count, step, repeats=5):
    best = None
    for _ in range(repeats):
        start = time.perf_counter()
        step()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return count / best


def rdkit_rates(texts):
    mols = [m for m in (Chem.MolFromSmiles(s) for s in texts) if m is not None]
    # The steps after reading run on the texts RDKit reads (a few NCI texts it refuses).
    readable = [s for s in texts if Chem.MolFromSmiles(s) is not None]
    return {
        "BM_Parse": rate(len(texts), lambda: [Chem.MolFromSmiles(s) for s in texts]),
        "BM_CanonicalWrite": rate(len(mols), lambda: [Chem.MolToSmiles(m) for m in mols]),
        "BM_ReadWrite": rate(len(readable), lambda: [Chem.MolToSmiles(Chem.MolFromSmiles(s))
                                                     for s in readable]),
        "BM_RoundTrip": rate(len(readable), lambda: [
            Chem.MolToSmiles(Chem.MolFromSmiles(Chem.MolToSmiles(Chem.MolFromSmiles(s))))
            for s in readable]),
    }


rdkit = {name: rdkit_rates(texts_of(path)) for name, path in sets.items()}
# Both sides report their best of five runs.
result = json.loads(subprocess.run([bench, "--benchmark_format=json", "--benchmark_repetitions=5"],
                                   check=True, capture_output=True, text=True).stdout)
ours = {}
for b in result["benchmarks"]:
    if b.get("run_type") == "aggregate":
        continue
    name = b.get("run_name", b["name"])
    if name not in ours or b.get("items_per_second", 0) > ours[name].get("items_per_second", 0):
        ours[name] = b

labels = (("BM_Parse", "read"), ("BM_CanonicalWrite", "canonical write"),
          ("BM_ReadWrite", "read + write"), ("BM_RoundTrip", "round trip"))
for set_name in sets:
    print("%s (%d structures)" % (set_name, len(texts_of(sets[set_name]))))
    for step, label in labels:
        mine = ours.get("%s/%s" % (step, set_name))
        if mine is None:
            continue
        theirs = rdkit[set_name][step]
        print("  %-16s ours %9.0f/s  RDKit %9.0f/s  ratio %.2f" %
              (label, mine["items_per_second"], theirs, mine["items_per_second"] / theirs))
memory = ours.get("BM_NciMemoryPerStructure/iterations:1")
if memory is not None:
    print("memory per read NCI structure: ours %.0f bytes" % memory["bytes_per_structure"])
