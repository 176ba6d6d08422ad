#!/usr/bin/python3
"""Frames of the real editor on a full sheet against an empty one (run by hand).

Each sheet is opened by a fresh build/quorvane process under one Xvfb server with
software OpenGL (scratch HOME), with QUORVANE_STARTUP_TRACE=frames, which prints
every frame's start, the end of its interface work and its end on the monotonic
clock. Once the sheet has settled, the pointer wanders over the canvas (xdotool,
small steps without a button): nothing on the sheet changes, so each frame costs
what drawing the sheet costs, and every frame is drawn and presented. Prints, per
sheet, the median and the 90th percentile of the frames' whole time, of their
interface work, and of the time from one frame's start to the next, and the ratio
of the full sheet's median frame to the empty sheet's.

The sheets are made once (kept in --sheets, default /tmp/qv-sheet-frames): the
empty one, and one of N separate structures (tests/data/smiles_structures.smi,
its first N of 10 to 40 heavy atoms, cycled) placed one by one through the
socket's add_structure in rows, then saved as .qvd by the socket's save.

Usage: sheet_frames_process_bench.py [--structures N] [--seconds S] [--keep PNG] [PROGRAM]
"""
import argparse
import importlib.machinery
import json
import os
import pwd
import re
import shutil
import statistics
import subprocess
import tempfile
import time

from xvfb_display import start_xvfb, stop_xvfb

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.normpath(os.path.join(here, ".."))
parser = argparse.ArgumentParser()
parser.add_argument("program", nargs="?", default=os.path.join(root, "build", "quorvane"))
parser.add_argument("--structures", type=int, default=500)
parser.add_argument("--seconds", type=float, default=6.0)
parser.add_argument("--sheets", default="/tmp/qv-sheet-frames")
parser.add_argument("--shot", default="", help="a screenshot of each sheet as opened: PREFIX-empty.png, PREFIX-N.png")
args = parser.parse_args()
program = os.path.abspath(args.program)
qv_ask = importlib.machinery.SourceFileLoader("qv_ask", os.path.join(root, "scripts", "qv-ask")).load_module()


def stop(proc, timeout=5):
    proc.terminate()
    try:
        proc.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


class Editor:
    """One editor process with a scratch HOME (its settings and its socket)."""

    def __init__(self, display, files):
        self.home = tempfile.mkdtemp(prefix="qv-frames-")
        self.env = dict(os.environ, DISPLAY=display, HOME=self.home,
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                        XDG_STATE_HOME=os.path.join(self.home, ".local/state"), XDG_RUNTIME_DIR=self.home,
                        LIBGL_ALWAYS_SOFTWARE="1", QUORVANE_STARTUP_TRACE="frames")
        self.log = open(os.path.join(self.home, "stderr.txt"), "w+")
        self.proc = subprocess.Popen([program] + files, env=self.env, stdout=subprocess.DEVNULL, stderr=self.log)
        user = re.sub(r"[^A-Za-z0-9_-]", "_", pwd.getpwuid(os.geteuid()).pw_name or "user")
        self.socket = "%s/quorvane-live-%s" % (self.home, user)

    def ask(self, request):
        reply = qv_ask.ask(request, self.socket, timeout=120)
        if not reply.startswith('{"ok":true'):
            raise RuntimeError("%s -> %s" % (str(request)[:200], reply[:300]))
        return reply

    def wait_ready(self, timeout=120):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.proc.poll() is not None:
                raise RuntimeError("the editor ended: %s" % self.stderr()[-2000:])
            try:
                self.ask({"cmd": "status"})
                return
            except (OSError, RuntimeError):
                time.sleep(0.2)
        raise RuntimeError("no reply from the editor")

    def stderr(self):
        self.log.flush()
        with open(self.log.name) as f:
            return f.read()

    def frames(self):
        out = []
        for line in self.stderr().splitlines():
            if line.startswith("[frame] "):
                start, built, end, drawn, vertices = line.split()[1:]
                out.append((float(start), float(built), float(end), drawn == "1", int(vertices)))
        return out

    def close(self):
        stop(self.proc)
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)


def drug_smiles(n):
    from rdkit import Chem
    rows = []
    with open(os.path.join(root, "tests", "data", "smiles_structures.smi")) as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            smiles = line.split("\t")[0].strip()
            m = Chem.MolFromSmiles(smiles)
            if m is not None and 10 <= m.GetNumHeavyAtoms() <= 40 and "." not in smiles:
                rows.append(smiles)
    return [rows[i % len(rows)] for i in range(n)]


def make_sheets(display):
    os.makedirs(args.sheets, exist_ok=True)
    empty = os.path.join(args.sheets, "empty.qvd")
    full = os.path.join(args.sheets, "separate-%d.qvd" % args.structures)
    if os.path.exists(empty) and os.path.exists(full):
        return empty, full
    ed = Editor(display, [])
    try:
        ed.wait_ready()
        # The editor starts with one structure: the empty sheet is saved without it.
        listed = json.loads(ed.ask({"cmd": "list"}))
        ids = [o["id"] for key in ("structures", "objects") for o in listed.get(key, [])]
        if ids:
            ed.ask({"cmd": "delete", "ids": ids})
        ed.ask({"cmd": "command", "name": "save", "path": empty})
        if json.loads(ed.ask({"cmd": "list"})).get("structures"):
            raise RuntimeError("the empty sheet holds a structure")
        t0 = time.monotonic()
        per_row = 25
        for i, smiles in enumerate(drug_smiles(args.structures)):
            ed.ask({"cmd": "add_structure", "smiles": smiles,
                    "at": [20 + 40 * (i % per_row), 20 + 40 * (i // per_row)]})
            if (i + 1) % 100 == 0:
                print("  placed %d structures, %.0f s" % (i + 1, time.monotonic() - t0), flush=True)
        ed.ask({"cmd": "command", "name": "save", "path": full})
    finally:
        ed.close()
    return empty, full


def wander(display, seconds):
    """The pointer in small steps over the middle of the window, no button held."""
    steps = []
    n = int(seconds / 0.004)
    for i in range(n):
        x = 500 + (i % 200) * 2 if (i // 200) % 2 == 0 else 900 - (i % 200) * 2
        steps += ["mousemove", str(x), str(420 + (i % 7)), "sleep", "0.004"]
    subprocess.run(["xdotool"] + steps, env=dict(os.environ, DISPLAY=display), check=True)


def screenshot(display, path, shot):
    """The window as the sheet opens, by the program's own -dev-shot (it ends after it)."""
    ed = Editor(display, ["-dev-shot", shot, path])
    try:
        ed.proc.wait(timeout=120)
    finally:
        ed.close()


def measure(display, path, shot):
    if shot:
        screenshot(display, path, shot)
    ed = Editor(display, [path])
    try:
        ed.wait_ready()
        time.sleep(4)  # start-up, the splash, the first plans
        before = len(ed.frames())
        wander(display, args.seconds)
        frames = [f for f in ed.frames()[before:] if f[3]]
    finally:
        ed.close()
    # The first frames of the wander may still settle the layout: the first second is left out.
    t_first = frames[0][0] if frames else 0
    frames = [f for f in frames if f[0] - t_first >= 1.0]
    if len(frames) < 10:
        raise RuntimeError("only %d frames drawn" % len(frames))
    whole = [(f[2] - f[0]) * 1000 for f in frames]
    work = [(f[1] - f[0]) * 1000 for f in frames]
    gaps = [(b[0] - a[0]) * 1000 for a, b in zip(frames, frames[1:])]
    return {"frames": len(frames), "vertices": statistics.median(f[4] for f in frames), "whole": whole,
            "work": work, "gap": gaps}


def pct(values, q):
    v = sorted(values)
    return v[min(len(v) - 1, int(q * len(v)))]


server, display = start_xvfb(210, 260)
try:
    empty, full = make_sheets(display)
    results = []
    for name, path in (("empty sheet", empty), ("%d structures" % args.structures, full)):
        tag = "empty" if path == empty else str(args.structures)
        results.append((name, measure(display, path, args.shot + "-" + tag + ".png" if args.shot else "")))
finally:
    stop_xvfb(server, display)
print("frames of %s under Xvfb (software OpenGL), pointer wandering over the canvas, ms" % os.path.relpath(program))
for name, r in results:
    print("  %-16s %4d frames, %7d vertices: frame median %6.1f p90 %6.1f | interface work median %6.1f | "
          "start to start median %6.1f" % (name, r["frames"], r["vertices"], statistics.median(r["whole"]),
                                          pct(r["whole"], 0.9), statistics.median(r["work"]),
                                          statistics.median(r["gap"])))
print("  ratio of median frames: %.2f" % (statistics.median(results[1][1]["whole"]) /
                                         statistics.median(results[0][1]["whole"])))
