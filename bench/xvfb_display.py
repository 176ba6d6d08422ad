"""An Xvfb display of its own for a peer script: the first free one of a range,
ended with SIGTERM (on which the server removes its lock file and socket); one that
does not end within 5 s is killed, and what it left is removed here, only while the
lock file still names this server."""

import os
import subprocess
import time


def stop_xvfb(server, display):
    server.terminate()
    try:
        server.wait(timeout=5)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()
    number = display.lstrip(":")
    lock, sock = "/tmp/.X%s-lock" % number, "/tmp/.X11-unix/X%s" % number
    try:
        with open(lock) as f:
            ours = f.read().strip() == str(server.pid)
    except OSError:
        ours = False
    if ours:
        for path in (lock, sock):
            try:
                os.remove(path)
            except OSError:
                pass


def start_xvfb(first, last):
    """(server, ":N") on the first free display from first up to last (excluded)."""
    for display in range(first, last):
        if os.path.exists("/tmp/.X11-unix/X%d" % display) or os.path.exists("/tmp/.X%d-lock" % display):
            continue
        server = subprocess.Popen(["Xvfb", ":%d" % display, "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % display):
                return server, ":%d" % display
            if server.poll() is not None:
                break
            time.sleep(0.05)
        stop_xvfb(server, ":%d" % display)
    raise RuntimeError("no free display for Xvfb")
