#!/usr/bin/python3
"""Times RDKit on the SMILES corpus for comparison with bench_smiles (run by hand).

Same three steps as bench_smiles: parse, canonical write, and the round trip
write(read(write(read(s)))). Prints structures per second for each.
"""
import os
import time

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data",
                    "smiles_corpus.smi")
texts = [line.split("\t")[0] for line in open(path) if line.strip()]


def rate(step, repeats=5):
    best = None
    for _ in range(repeats):
        start = time.perf_counter()
        step()
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return len(texts) / best


mols = [Chem.MolFromSmiles(s) for s in texts]
print("structures", len(texts))
print("parse           %10.0f structures/s" % rate(lambda: [Chem.MolFromSmiles(s) for s in texts]))
print("canonical write %10.0f structures/s" % rate(lambda: [Chem.MolToSmiles(m) for m in mols]))
print("round trip      %10.0f structures/s" % rate(lambda: [
    Chem.MolToSmiles(Chem.MolFromSmiles(Chem.MolToSmiles(Chem.MolFromSmiles(s)))) for s in texts]))
