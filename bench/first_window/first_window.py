#!/usr/bin/python3
"""Time from a program's start to its first top-level window on the X display, whole process.

    first_window.py RUNS PROGRAM_A [ARGS] -- PROGRAM_B [ARGS]

Runs A and B in turn, RUNS times each (after one unpaired warm-up each), on $DISPLAY: each run
starts the program, waits for the first window of the program to be mapped (the window manager
shows it), notes the time and ends the program. Prints the medians and the median of the pairs'
ratios A/B.
"""
import os
import signal
import statistics
import subprocess
import sys
import time

from Xlib import X, display


def first_map(command):
    screen = display.Display()
    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    screen.sync()
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = None
    try:
        while elapsed is None:
            event = screen.next_event()
            if event.type == X.MapNotify and not event.override:
                elapsed = time.perf_counter() - start
    finally:
        child.send_signal(signal.SIGTERM)
        child.wait()
        screen.close()
    return elapsed


def main():
    runs = int(sys.argv[1])
    split = sys.argv.index("--")
    a, b = sys.argv[2:split], sys.argv[split + 1:]
    first_map(a), first_map(b)
    pairs = [(first_map(a), first_map(b)) for _ in range(runs)]
    ta = statistics.median(p[0] for p in pairs)
    tb = statistics.median(p[1] for p in pairs)
    ratio = statistics.median(p[0] / p[1] for p in pairs)
    print(f"{runs} alternating runs, medians: {os.path.basename(a[0])} {ta * 1000:.1f} ms, "
          f"{os.path.basename(b[0])} {tb * 1000:.1f} ms, ratio {ratio:.2f}")


if __name__ == "__main__":
    main()
