#!/usr/bin/python3
"""Regenerates cip_corpus.txt from cip_structures.smi and the stereo lines of
smiles_structures.smi.

Run by hand with the system Python and its RDKit package, which serves only as an
independent CIP labeller whose answers become the expected labels. For every
structure it writes the text as given and one random atom order. Each line is
"SMILES<TAB>labels<TAB>mirror labels", the last being the labels of the mirror
image (every @ and @@ exchanged in the same text): "aN=X" for the atom at SMILES atom position N with descriptor
X (R, S, r, s), "bN-M=X" for the double bond between positions N < M (E, Z;
the oracle's lower-case forms for double bonds decided between enantiomorphic
ligands are written in upper case, as this program reports them), sorted; an
empty label field means no descriptor at all.
"""
import os
import random

from rdkit import Chem, RDLogger
from rdkit.Chem import rdCIPLabeler

RDLogger.DisableLog("rdApp.*")
here = os.path.dirname(os.path.abspath(__file__))
random.seed(20240612)


def rows(name, stereo_only):
    with open(os.path.join(here, name)) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            smi = line.rstrip("\n").split("\t")[0]
            if stereo_only and not any(c in smi for c in "@/\\"):
                continue
            yield smi


def labels(smi):
    params = Chem.SmilesParserParams()
    params.removeHs = False
    mol = Chem.MolFromSmiles(smi, params)
    rdCIPLabeler.AssignCIPLabels(mol)
    out = []
    for a in mol.GetAtoms():
        if a.HasProp("_CIPCode"):
            out.append("a%d=%s" % (a.GetIdx(), a.GetProp("_CIPCode")))
    for b in mol.GetBonds():
        if b.HasProp("_CIPCode"):
            i, j = sorted((b.GetBeginAtomIdx(), b.GetEndAtomIdx()))
            out.append("b%d-%d=%s" % (i, j, b.GetProp("_CIPCode").upper()))
    return " ".join(sorted(out))


def mirrored(smi):
    return smi.replace("@@", "\0").replace("@", "@@").replace("\0", "@")


lines = []
structures = list(rows("smiles_structures.smi", True)) + list(rows("cip_structures.smi", False))
for smi in structures:
    mol = Chem.MolFromSmiles(smi)
    reference = Chem.MolToSmiles(mol)
    texts = [smi]
    for _ in range(5):
        t = Chem.MolToSmiles(mol, doRandom=True)
        back = Chem.MolFromSmiles(t)
        if back is not None and Chem.MolToSmiles(back) == reference and t != smi:
            texts.append(t)
            break
    for t in texts:
        lines.append("%s\t%s\t%s\n" % (t, labels(t), labels(mirrored(t))))
with open(os.path.join(here, "cip_corpus.txt"), "w") as f:
    f.writelines(lines)
