#!/usr/bin/python3
"""Regenerates smiles_corpus.smi from smiles_structures.smi.

Run by hand with the system Python and its RDKit package, which serves only as an
independent writer of alternative texts: for every structure it writes the text as
given, several random atom orders, a Kekule form and, for every tenth structure, a
form with explicit hydrogen atoms (only where every hydrogen sits on an element
that the reader folds hydrogens into). Each line is "SMILES<TAB>structure number"; all
lines with one number describe one structure.
"""
import os
import random

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")
FOLDING_ELEMENTS = {"B", "C", "N", "O", "F", "Si", "P", "S", "Cl", "As", "Se", "Br", "I"}
here = os.path.dirname(os.path.abspath(__file__))
random.seed(20240611)
lines = []
with open(os.path.join(here, "smiles_structures.smi")) as f:
    rows = [l.rstrip("\n").split("\t")[0] for l in f if l.strip() and not l.startswith("#")]
for number, smi in enumerate(rows):
    mol = Chem.MolFromSmiles(smi)
    texts = [smi]
    for _ in range(4):
        texts.append(Chem.MolToSmiles(mol, doRandom=True))
    kek = Chem.Mol(mol)
    Chem.Kekulize(kek, clearAromaticFlags=True)
    texts.append(Chem.MolToSmiles(kek, doRandom=True, kekuleSmiles=True))
    foldable = all(a.GetSymbol() in FOLDING_ELEMENTS for a in mol.GetAtoms())
    if number % 10 == 0 and foldable:
        texts.append(Chem.MolToSmiles(Chem.AddHs(mol), doRandom=True))
    reference = Chem.MolToSmiles(mol)
    for t in texts:
        back = Chem.MolFromSmiles(t)
        if back is not None and Chem.MolToSmiles(back) == reference:
            lines.append(f"{t}\t{number}\n")
with open(os.path.join(here, "smiles_corpus.smi"), "w") as f:
    f.writelines(lines)
print(len(lines), "lines")
