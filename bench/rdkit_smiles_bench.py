#!/usr/bin/python3
"""Times RDKit and bench_smiles on the same SMILES texts (run by hand).

Two sets: the test corpus (tests/data/smiles_corpus.smi) and the 5,000 structures
of the NCI sample of Debian's rdkit-data. Steps, as in bench_smiles: read, canonical
write, read plus write, and the round trip write(read(write(read(s)))). Runs
build/bench/bench_smiles (or the program given as the first argument) in the same
run. Both sides are timed by the same two clocks, wall time and the process's CPU
time (Google Benchmark's real_time and cpu_time per iteration; perf_counter and
process_time around RDKit's loop), in three rounds that alternate the two sides,
best of the rounds; the ratios are ours against RDKit's on each clock
(structures per second, ours / RDKit's).
"""
import os
import sys

from rdkit import Chem, RDLogger

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_clock import benchmark_times, best_benchmark_times, best_of, clock_pair, interleaved  # noqa: E402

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


def timed(step):
    return clock_pair(step)


def rdkit_times(texts):
    mols = [m for m in (Chem.MolFromSmiles(s) for s in texts) if m is not None]
    # The steps after reading run on the texts RDKit reads (a few NCI texts it refuses).
    readable = [s for s in texts if Chem.MolFromSmiles(s) is not None]
    return {
        "BM_Parse": (len(texts), timed(lambda: [Chem.MolFromSmiles(s) for s in texts])),
        "BM_CanonicalWrite": (len(mols), timed(lambda: [Chem.MolToSmiles(m) for m in mols])),
        "BM_ReadWrite": (len(readable), timed(lambda: [Chem.MolToSmiles(Chem.MolFromSmiles(s))
                                                       for s in readable])),
        "BM_RoundTrip": (len(readable), timed(lambda: [
            Chem.MolToSmiles(Chem.MolFromSmiles(Chem.MolToSmiles(Chem.MolFromSmiles(s))))
            for s in readable])),
    }


peer, mine = interleaved(3, lambda: {name: rdkit_times(texts_of(path)) for name, path in sets.items()},
                         lambda: benchmark_times(bench))
rdkit = {name: {step: (peer[0][name][step][0], best_of([r[name][step][1] for r in peer]))
                for step in peer[0][name]} for name in sets}
ours, records = best_benchmark_times(mine)

labels = (("BM_Parse", "read"), ("BM_CanonicalWrite", "canonical write"),
          ("BM_ReadWrite", "read + write"), ("BM_RoundTrip", "round trip"))
for set_name in sets:
    print("%s (%d structures), structures per second" % (set_name, len(texts_of(sets[set_name]))))
    for step, label in labels:
        key = "%s/%s" % (step, set_name)
        if key not in ours:
            continue
        items = records[key].get("items_per_second", 0) * ours[key][1]  # structures per iteration
        count, (wall, cpu) = rdkit[set_name][step]
        mine_wall, mine_cpu = items / ours[key][0], items / ours[key][1]
        print("  %-16s wall: ours %9.0f  RDKit %9.0f  ratio %.2f   CPU: ours %9.0f  RDKit %9.0f  ratio %.2f" %
              (label, mine_wall, count / wall, mine_wall / (count / wall),
               mine_cpu, count / cpu, mine_cpu / (count / cpu)))
memory = records.get("BM_NciMemoryPerStructure/iterations:1")
if memory is not None:
    print("memory per read NCI structure: ours %.0f bytes" % memory["bytes_per_structure"])
