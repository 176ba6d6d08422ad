"""One clock for both sides of a peer comparison.

Every peer script measures ours and the peer's work with the same clock: whole
processes through `run_process` (wall time and CPU time of the child from
wait4, its peak memory from GNU time), and work inside one process through
`clock_pair` (wall and CPU time of the calling process). A Google Benchmark program is read through
`benchmark_times`, which gives the same two clocks (real_time and cpu_time) per
iteration. Ratios are taken wall against wall and CPU against CPU, never mixed.
"""
import json
import os
import statistics
import subprocess
import tempfile
import time


def run_process(cmd, env=None, stdin=None):
    """Runs cmd to its end; returns (wall s, CPU s, peak resident KiB).

    The peak is the command's own, taken by GNU time, which starts it: Linux
    carries a process's peak across exec, so a child of this Python process
    would report at least Python's own peak (some 25 MiB here) whatever it ran.
    The clocks are this process's wait on time, which waits on the command."""
    with tempfile.NamedTemporaryFile(mode="r") as peak:
        start = time.perf_counter()
        proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak.name] + list(cmd),
                                env=env, stdin=stdin, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        _, status, usage = os.wait4(proc.pid, 0)
        wall = time.perf_counter() - start
        proc.returncode = os.waitstatus_to_exitcode(status)
        err = proc.stderr.read().decode(errors="replace")
        proc.stderr.close()
        if proc.returncode != 0:
            raise RuntimeError("%s failed (%d): %s" % (cmd[0], proc.returncode, err[-400:]))
        return wall, usage.ru_utime + usage.ru_stime, int(peak.read().split()[-1])


def clock_pair(step):
    """Runs step() once in this process; returns (wall s, CPU s)."""
    wall0, cpu0 = time.perf_counter(), time.process_time()
    step()
    return time.perf_counter() - wall0, time.process_time() - cpu0


def best_of(samples):
    """The smallest of each clock over repeated (wall, cpu, ...) samples."""
    return tuple(min(s[i] for s in samples) for i in range(len(samples[0])))


def median_of(samples):
    """The median of each clock over repeated (wall, cpu, ...) samples."""
    return tuple(statistics.median(s[i] for s in samples) for i in range(len(samples[0])))


def benchmark_samples(runs, name):
    """The (wall s, CPU s) per iteration of one benchmark in each of several
    benchmark_times() results (one round each), in round order."""
    return [t[name] for t, _ in runs]


def benchmark_times(program, args=(), env=None):
    """Runs a Google Benchmark program; per benchmark name the best (wall s, CPU s)
    per iteration over its repetitions, and the raw records by name."""
    out = subprocess.run([program, "--benchmark_format=json"] + list(args), env=env,
                         check=True, capture_output=True, text=True).stdout
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    times, records = {}, {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        name = b.get("run_name", b["name"])
        f = scale[b.get("time_unit", "ns")]
        t = (b["real_time"] * f, b["cpu_time"] * f)
        if name not in times or t[1] < times[name][1]:
            times[name] = t
            records[name] = b
    return times, records


def interleaved(rounds, *steps):
    """Runs the steps in turn, round after round (so that a change in the
    machine's load falls on both sides), and returns each step's results in a list."""
    results = [[] for _ in steps]
    for _ in range(rounds):
        for i, step in enumerate(steps):
            results[i].append(step())
    return results


def best_benchmark_times(runs):
    """Merges several benchmark_times() results: per name the run with the least CPU time."""
    times, records = {}, {}
    for t, r in runs:
        for name, v in t.items():
            if name not in times or v[1] < times[name][1]:
                times[name], records[name] = v, r[name]
    return times, records


def spread_line(label, ours, theirs, count=None, unit="structures"):
    """Two ratio_line()s of the same rounds: best and median of each clock."""
    return "%s\n%s" % (ratio_line(label + " best", best_of(ours), best_of(theirs), count, unit),
                       ratio_line(label + " median", median_of(ours), median_of(theirs), count, unit))


def ratio_line(label, ours, theirs, count=None, unit="structures"):
    """'label  ours w s (c s CPU)  peer ...  ratio wall x, CPU x' (peer time / ours)."""
    head = "%-22s" % label
    if count:
        head += " %6d %s" % (count, unit)
    return ("%s  ours %8.3f s wall %8.3f s CPU   peer %8.3f s wall %8.3f s CPU   "
            "ratio %.2fx wall %.2fx CPU" % (head, ours[0], ours[1], theirs[0], theirs[1],
                                          theirs[0] / ours[0], theirs[1] / ours[1]))
