#!/usr/bin/python3
"""CDXML read + write, whole process, against Open Babel's obabel (run by hand).

The input is the 5,000 structures of the NCI sample of Debian's rdkit-data,
written as one CDXML document by obabel (--gen2d), and the same document as this
program writes it. Each side reads a file and writes it again as CDXML:
build/bench/cdxml_convert IN OUT and obabel IN -ocdxml -O OUT. Both are timed as
whole processes by the same clocks (wall time and the child's CPU time), the
runs interleaved, best of --repeats; the peak resident memory is the child's.
Usage: cdxml_peer_bench.py [--repeats N] [CONVERTER]
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_clock import run_process, spread_line  # noqa: E402

here = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("converter", nargs="?",
                    default=os.path.join(here, "..", "build", "bench", "cdxml_convert"))
parser.add_argument("--repeats", type=int, default=5)
args = parser.parse_args()
print("load average %.2f %.2f %.2f" % os.getloadavg())
nci = "/usr/share/RDKit/Data/NCI/first_5K.smi"

with tempfile.TemporaryDirectory() as tmp:
    peer_in = os.path.join(tmp, "nci_obabel.cdxml")
    subprocess.run(["obabel", nci, "-ocdxml", "-O", peer_in, "--gen2d"], check=True,
                   capture_output=True)
    ours_in = os.path.join(tmp, "nci_ours.cdxml")
    run_process([args.converter, peer_in, ours_in])
    count = open(peer_in).read().count("<fragment")
    for label, path in (("obabel-written", peer_in), ("written by us", ours_in)):
        ours, theirs = [], []
        for _ in range(args.repeats):
            ours.append(run_process([args.converter, path, os.path.join(tmp, "out_ours.cdxml")]))
            theirs.append(run_process(["obabel", path, "-ocdxml", "-O",
                                       os.path.join(tmp, "out_peer.cdxml")]))
        print(spread_line("read+write " + label, [o[:2] for o in ours], [t[:2] for t in theirs], count))
        print("%-22s  peak memory ours %7.1f MiB   peer %7.1f MiB"
              % ("", max(o[2] for o in ours) / 1024, max(t[2] for t in theirs) / 1024))
