#!/usr/bin/python3
"""KORVA with Orca and the keyboard only, as a blind user meets it; judged by what Orca says.

Started by orca_stage.sh inside a D-Bus session of its own, with a display. Starts the
accessibility bus, a window manager and Orca (its speech written into its debug file), then KORVA,
and walks: the welcome window, open a file by keyboard (Ctrl+O, the path, Return), browse the main
grid with the arrow keys, open scenario 2's input window with Enter and Tab through it, Run All,
ask the analysis window's two questions and hear the answers, change a marketing plan and hear its
new line, and read a previewed report page. Each step checks what Orca said after its keys; every
step's speech is printed, so a run reads as the transcript of the session.
"""

import argparse
import os
import re
import subprocess
import sys
import time

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?=\s?\[?\{'established'|\s*\n\d\d:\d\d:\d\d|\s*$)",
                    re.S)


from korva_walk import PROGRAM_ENVIRONMENT, WalkFailed, end_processes, start_desktop, wait_for


class Orca:
    """What Orca has said, read from its debug file."""

    def __init__(self, debug_file):
        self.path = debug_file
        self.mark = 0

    def _text(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def utterances(self, since=0):
        return [" ".join(m.group(1).split()) for m in SPEECH.finditer(self._text()[since:])]

    def idle(self, still=0.5, timeout=20.0):
        """Waits until Orca has written nothing for `still` seconds: keys pressed while it works
        through a flood of events reach the program late, or not in order."""
        end = time.monotonic() + timeout
        size, since = -1, time.monotonic()
        while time.monotonic() < end:
            now = os.path.getsize(self.path) if os.path.exists(self.path) else 0
            if now != size:
                size, since = now, time.monotonic()
            elif time.monotonic() - since >= still:
                return
            time.sleep(0.05)

    def after(self, action, quiet=1.0, timeout=15.0, until=None):
        """Runs `action` once Orca is idle and gives what Orca said after it: every utterance
        until it has been silent for `quiet` seconds (or `until` matched one of them)."""
        self.idle()
        start = len(self._text())
        action()
        end = time.monotonic() + timeout
        said, last_change = [], time.monotonic()
        while time.monotonic() < end:
            now = self.utterances(start)
            if len(now) != len(said):
                said, last_change = now, time.monotonic()
                if until is not None and any(until(u) for u in said):
                    time.sleep(quiet / 2)
                    return self.utterances(start)
            elif said and time.monotonic() - last_change >= quiet:
                break
            time.sleep(0.05)
        return said


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "80", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


def active_window():
    out = subprocess.run(["xdotool", "getactivewindow", "getwindowname"], capture_output=True,
                         text=True)
    return out.stdout.strip() if out.returncode == 0 else ""


class Walk:
    def __init__(self, orca, args):
        self.orca = orca
        self.args = args
        self.failures = []

    def step(self, what, action, expect, quiet=1.0, until=None, timeout=15.0):
        said = self.orca.after(action, quiet=quiet, until=until, timeout=timeout)
        print(f"orca: {what}", flush=True)
        for utterance in said:
            print(f"orca:     \"{utterance}\"", flush=True)
        for description, test in expect:
            if not test(said):
                self.failures.append(f"{what}: {description}")
                print(f"orca:   FAILED: {description}", flush=True)
        return said

    @staticmethod
    def says(*parts):
        """Some utterance holds every one of `parts`."""
        return lambda said: any(all(p in u for p in parts) for u in said)

    @staticmethod
    def never(*parts):
        return lambda said: not any(all(p in u for p in parts) for u in said)

    @staticmethod
    def once(part):
        """Exactly one utterance holds `part`: a table's row or column is named once."""
        return lambda said: sum(part in u for u in said) == 1

    def run(self):
        says, never, once = self.says, self.never, self.once
        self.step("the welcome window; Return on Start", lambda: key("Return"),
                  [("the main window is announced", says("KORVA (Version 2.11"))], quiet=1.5)

        self.step("Ctrl+O", lambda: key("ctrl+o"),
                  [("the Open dialog is announced", says("Open"))])
        self.step(f"the path typed, Return", lambda: (type_text(self.args.file), key("Return")),
                  [("the opened file's window is announced", says("scenarios.krv")),
                   ("a control of the main window has the focus", says("push button"))],
                  quiet=1.5)
        check_active = active_window()
        if "scenarios.krv" not in check_active:
            self.failures.append(f"after Open the active window is '{check_active}'")

        self.step("Tab to the grid", lambda: key("Tab", "Tab", "Tab", "Tab", "Tab", "Tab"),
                  [("arriving on the grid reads its row", says("Description")),
                   ("and scenario 1's description", says("Scenario 1"))])
        self.step("Right arrow", lambda: key("Right"),
                  [("the cell is read with its column", says("Scenario 2")),
                   ("the column is named once", once("Scenario 2")),
                   ("no window opens", never("input dialog"))])
        self.step("Down arrow", lambda: key("Down"),
                  [("the row is read", says("In Date")),
                   ("the row is named once", once("In Date")),
                   ("its values", says("5/22/2006")),
                   ("no window opens", never("input dialog"))])
        self.step("the menu key: the grid's menu", lambda: key("Menu"),
                  [("the menu is read", says("Copy from Scenario #"))])
        self.step("Right arrow: the scenarios to copy from", lambda: key("Right"),
                  [("the item says what it copies", says("Copy from Scenario 1"))])
        self.step("Escape twice closes the menu", lambda: key("Escape", "Escape"),
                  [("back on the grid", says("In Date"))])
        self.step("Return opens scenario 2", lambda: key("Return"),
                  [("the input window names its scenario", says("Scenario 2 input"))],
                  quiet=1.5)
        self.step("Shift+Tab to the scenario's number", lambda: key("shift+Tab"),
                  [("the number is a Tab stop", says("Scenario #"))])
        said = []
        for _ in range(14):
            said += self.step("Tab", lambda: key("Tab"), [("something is read", bool)],
                              quiet=0.6)
        self.expect("Tab reaches the end dates", says("End Date Background")(said))
        self.step("Escape closes the input window", lambda: key("Escape"),
                  [("the main window's grid is back", says("In Date"))])

        self.until_heard("Shift+Tab to Run All", "shift+Tab", "Run All push button")
        self.step("Space runs all", lambda: key("space"),
                  [("the runs are spoken", says("scenarios simulated")),
                   ("the warnings are read", says("Warning"))],
                  quiet=2.0, timeout=60)
        self.step("Return on OK: the analysis window", lambda: key("Return"),
                  [("the analysis window comes", says("Scenario Analysis"))], quiet=1.5)
        # The analysis table's questions: Shift+Tab from the buttons back into the table, to
        # row 15's number.
        self.until_heard("Shift+Tab to the table", "shift+Tab", "Scenario analysis table")
        # A burst of keys: Orca speaks some of the rows it passes, so what it says is judged
        # on the last, single step.
        self.step("Up to the first row, Home, Down to row 14",
                  lambda: key(*(["Up"] * 16 + ["Home"] + ["Down"] * 14)),
                  [("the rows are read", bool)], quiet=1.0)
        self.step("Down to row 15",
                  lambda: key("Down"),
                  [("the question's row is read", says("The chance of ROE below")),
                   ("a cell reads its value, not its scenario and row again",
                    never("Scenario 2, "))], quiet=1.0)
        self.step("180 typed, Return", lambda: (type_text("180"), key("Return")),
                  [("the answer is spoken",
                    says("The chance of ROE below 180 % is: Scenario 1, ", "%; Scenario 2, "))],
                  quiet=1.2)
        self.step("Right arrow", lambda: key("Right"),
                  [("the next scenario's answer is read", says("Scenario 2", "%")),
                   ("the column is named once", once("Scenario 2"))])
        self.step("Up, Up, Home: row 13's number", lambda: key("Up", "Up", "Home"),
                  [("the question is read", says("There is a"))])
        self.step("25 typed, Return", lambda: (type_text("25"), key("Return")),
                  [("the answer is spoken",
                    says("There is a 25 % chance of ROE below: Scenario 1, ", "%"))], quiet=1.2)
        self.until_heard("Tab to the chart", "Tab", "chart")
        said = self.orca.utterances(self.chart_mark)
        self.expect("the chart's description is read on Tab",
                    says("mean ROE", "10% chance of an ROE below")(said))

        # A plan changed in the Marketing Plans window: its new line is heard.
        self.step("Alt+P: Marketing Plans", lambda: key("alt+p"),
                  [("the window is announced", says("Marketing Plans")),
                   ("the first plan's share has the focus",
                    says("Scenario 1 Futures hedge share covered"))], quiet=1.5)
        self.step("80 typed, Return", lambda: (key("ctrl+a"), type_text("80"), key("Return")),
                  [("the new line is spoken", says("Futures hedge: Mean profit ($/head) $"))],
                  quiet=1.2)
        self.step("Escape closes Marketing Plans", lambda: key("Escape"),
                  [("back in the analysis window", lambda s: bool(s))])

        # A previewed report page is read.
        self.until_heard("Tab to the print button", "Tab", "Print Scenario Analysis")
        self.step("Space: the report's preview", lambda: key("space"),
                  [("the preview is announced", says("Print Preview"))], quiet=2.0, timeout=30)
        self.until_heard("Tab to the page", "Tab", "Page 1 of")
        said = self.orca.utterances(self.chart_mark)
        self.expect("the page's first line is read", says("Scenario Analysis")(said))
        self.step("Down: the page's next line", lambda: key("Down"),
                  [("its next line is read", says("Scenario # 1 Scenario # 2")),
                   ("and only that line", never("Date In"))])
        self.step("Down again: the line after", lambda: key("Down"),
                  [("the line after is read", says("Scenario 1 Scenario 2"))])
        return self.failures

    def until_heard(self, what, keyname, heard, limit=10):
        """Presses `keyname` until Orca says `heard` (at most `limit` times)."""
        self.chart_mark = len(self.orca._text())
        for n in range(limit):
            said = self.orca.after(lambda: key(keyname), quiet=0.8)
            print(f"orca: {what} ({n + 1})", flush=True)
            for utterance in said:
                print(f"orca:     \"{utterance[:300]}\"", flush=True)
            if any(heard in u for u in said):
                return said
        self.expect(f"{what}: '{heard}' never heard", False)
        return []

    def expect(self, what, ok):
        if not ok:
            self.failures.append(what)
            print(f"orca:   FAILED: {what}", flush=True)


class TabDelays:
    """How long Orca takes to speak after a Tab, per window: the time from the key to the first
    thing Orca says, both on the wall clock (Orca stamps its debug lines with it)."""

    STAMP = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: ", re.M)

    def __init__(self, orca):
        self.orca = orca

    def delay_after(self, keyname):
        start = len(self.orca._text())
        now = time.time()
        sent = time.localtime(now)
        key(keyname)
        end = time.monotonic() + 5
        while time.monotonic() < end:
            m = self.STAMP.search(self.orca._text()[start:])
            if m:
                spoken = int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3))
                pressed = sent.tm_hour * 3600 + sent.tm_min * 60 + sent.tm_sec + now % 1
                time.sleep(0.6)  # the rest of what it says
                return spoken - pressed
            time.sleep(0.01)
        return None

    def window(self, name, tabs=12):
        delays = sorted(d for d in (self.delay_after("Tab") for _ in range(tabs)) if d is not None)
        median = delays[len(delays) // 2] if delays else float("nan")
        print(f"orca-delay: {name}: median {median:.3f} s after Tab "
              f"(min {delays[0]:.3f}, max {delays[-1]:.3f}, {len(delays)} Tabs)", flush=True)

    def run(self):
        time.sleep(1.0)
        key("Return")  # the welcome window's Start
        time.sleep(1.5)
        self.window("main window")
        key("Escape")
        key("alt+a")
        time.sleep(6)
        key("Return")  # the runs' message
        time.sleep(2)
        self.window("analysis window")
        key("alt+p")
        time.sleep(3)
        self.window("Marketing Plans window")
        key("Escape")
        time.sleep(1)
        key("Escape")
        time.sleep(1.5)
        # The input window from the grid: Tab to it, Enter.
        for _ in range(12):
            if any("Scenarios" in u for u in self.orca.after(lambda: key("Tab"), quiet=0.5)):
                break
        key("Return")
        time.sleep(2)
        self.window("input window")
        return []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korva", required=True)
    parser.add_argument("--file", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--measure-tab-delay", action="store_true",
                        help="measure Orca's delay after Tab in each window instead of the walk")
    args = parser.parse_args()

    log = open(os.path.join(args.work, "services.log"), "w")
    debug = os.path.join(args.work, "orca.debug")
    processes = []
    try:
        processes += start_desktop(log)
        orca_env = dict(os.environ, PYTHONPATH=os.path.join(args.work, "pyhook"))
        processes.append(subprocess.Popen(["orca", f"--debug-file={debug}"], env=orca_env,
                                          stdout=log, stderr=log))
        orca = Orca(debug)
        wait_for("Orca to start", lambda: "Screen reader on." in orca.utterances(), 60)
        korva = subprocess.Popen([args.korva] + ([args.file] if args.measure_tab_delay else []),
                                 env=PROGRAM_ENVIRONMENT, stdout=open(
            os.path.join(args.work, "korva.log"), "w"), stderr=subprocess.STDOUT)
        processes.append(korva)
        wait_for("the welcome window to be read",
                 lambda: any("Start push button" in u for u in orca.utterances()), 60)
        time.sleep(0.5)
        failures = (TabDelays(orca) if args.measure_tab_delay else Walk(orca, args)).run()
        if failures:
            for failure in failures:
                print(f"orca: FAILED: {failure}", file=sys.stderr, flush=True)
            return 1
        print("orca: every step was spoken as expected", flush=True)
        return 0
    except WalkFailed as failure:
        print(f"orca: FAILED: {failure}", file=sys.stderr, flush=True)
        return 1
    finally:
        end_processes(processes)


if __name__ == "__main__":
    sys.exit(main())
