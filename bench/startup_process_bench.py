#!/usr/bin/python3
"""Start-up of a fresh editor process to its first presented frame (run by hand).

Each run execs build/quorvane (exec, dynamic linking and all) with a scratch HOME
under one Xvfb server with software OpenGL, and reads the monotonic times the
program prints with QUORVANE_STARTUP_TRACE set: the script's clock before the
exec and the program's at each step are the same clock (CLOCK_MONOTONIC). The
process is killed once its first frame is presented. Prints the best and the
median of --runs runs for every step, in milliseconds after the exec. The Xvfb
server is ended with SIGTERM, so that its lock file and socket go with it.

The floor on the machine is measured in the same run, its runs alternating with
the editor's: build/bench/startup_floor starts SDL2's video, opens a window of
the same size with the same OpenGL context, clears it and presents one frame.
Usage: startup_process_bench.py [--runs N] [PROGRAM [FLOOR_PROGRAM]]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

from xvfb_display import start_xvfb, stop_xvfb

here = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("program", nargs="?", default=os.path.join(here, "..", "build", "quorvane"))
parser.add_argument("floor", nargs="?", default=os.path.join(here, "..", "build", "bench", "startup_floor"))
parser.add_argument("--runs", type=int, default=15)
args = parser.parse_args()
programs = [os.path.abspath(p) for p in (args.program, args.floor) if os.path.exists(p)]


def one_run(display, program):
    home = tempfile.mkdtemp(prefix="qv-startup-")
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_RUNTIME_DIR=home,
               LIBGL_ALWAYS_SOFTWARE="1", QUORVANE_STARTUP_TRACE="exit")
    start = time.monotonic()
    proc = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    steps = {}
    try:
        for line in proc.stderr:
            if line.startswith("[startup] "):
                _, step, when = line.split()
                steps[step] = (float(when) - start) * 1000
    finally:
        proc.wait()
        shutil.rmtree(home, ignore_errors=True)
    if "first_frame" not in steps:
        raise RuntimeError("no first frame: %s" % steps)
    return steps


server, display = start_xvfb(140, 200)
try:
    for program in programs:
        one_run(display, program)  # the first exec warms the page cache
    runs = {program: [] for program in programs}
    for _ in range(args.runs):
        for program in programs:
            runs[program].append(one_run(display, program))
finally:
    stop_xvfb(server, display)
for program in programs:
    print("start-up of %s, %d fresh processes, ms after exec" % (os.path.relpath(program), args.runs))
    for step in runs[program][0]:
        values = [r[step] for r in runs[program]]
        print("  %-12s best %7.1f   median %7.1f" % (step, min(values), statistics.median(values)))
