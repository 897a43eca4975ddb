#!/usr/bin/python3
"""KORVA as a screen reader user meets it: one start of the real program, driven only through the
accessibility bus (controls found by role and name, pressed by their actions, text set and read
through their text interfaces, keys sent through the bus's keyboard), every step checked by what
the bus reads back.

The walk: open the example file given on the command line, read the main, welcome, ration, input,
simulation options, analysis and Risk Drivers windows and fail on any control the keyboard
reaches that has no name, Run All, ask the analysis table's two questions and check the answers
against the chart's description, print each report (input summary, ration summary, scenario
analysis, risk drivers) from its preview: Save PDF, and through the print dialog to the private
spooler's queue, whose page must carry the same words at the same places, on the paper and within
the margins the dialog showed; then Save As a new file, open it again, and close the program.

Then the journey of the user's work (Journey): everything the file and the settings keep is typed
in, saved, checked in the file with korva-cli, changed and left with Alt+F4 (the save question
must come), found again after a new start on the file, and not found after opening another file.

Started by accessibility_stage.sh inside a D-Bus session of its own, with a display and, when
printing is checked, a CUPS server (CUPS_SERVER) with the queue --queue writing into --printed.
"""

import argparse
import glob
import html
import json
import os
import shutil
import re
import subprocess
import sys
import time

# Roles whose items are read as part of their list, table or menu, not as controls of their own.
ITEM_ROLES = {"table cell", "table column header", "table row header", "list item", "menu item"}

KEY_TAB, KEY_RETURN, KEY_ESCAPE = 0xFF09, 0xFF0D, 0xFF1B
KEY_HOME, KEY_UP, KEY_DOWN, KEY_F4 = 0xFF50, 0xFF52, 0xFF54, 0xFFC1
ALT_MASK = 1 << 3  # Mod1

# Points per unit of the print dialog's page setup.
UNITS = {"Millimeters (mm)": 72.0 / 25.4, "Inches (in)": 72.0, "Points (pt)": 1.0}
TOLERANCE = 0.72  # 0.01 inch, in points


class WalkFailed(Exception):
    pass


def step(text):
    print(f"e2e: {text}", flush=True)


def check(condition, what):
    if not condition:
        raise WalkFailed(what)


def wait_for(what, probe, timeout=30.0):
    """Asks `probe` until it gives something; objects come and go while windows change."""
    end = time.monotonic() + timeout
    while True:
        try:
            found = probe()
            if found:
                return found
        except Exception:  # a window closing under the question
            pass
        if time.monotonic() > end:
            raise WalkFailed(f"gave up waiting for {what}")
        time.sleep(0.1)


class Bus:
    """The program as the accessibility bus shows it."""

    def __init__(self, pyatspi, pid=None):
        from gi.repository import GLib

        self.at = pyatspi
        self.pid = pid
        self.desktop = pyatspi.Registry.getDesktop(0)
        self.app = wait_for("KORVA on the accessibility bus", self.find_app)
        # What has the keyboard focus, as a screen reader learns it: from the bus's focus events
        # (an editor inside a table is reached no other way).
        self.focus_events = []
        self.glib = GLib.MainContext.default()
        pyatspi.Registry.registerEventListener(self.focus_events.append,
                                               "object:state-changed:focused")

    def focused(self):
        """The last control that told the bus it took the focus."""
        while self.glib.iteration(False):
            pass
        for event in reversed(self.focus_events):
            if event.detail1 == 1:
                return event.source
        return None

    def find_app(self):
        for i in range(self.desktop.childCount):
            child = self.desktop.getChildAtIndex(i)
            if child is not None and child.name == "KORVA" and (
                    self.pid is None or child.get_process_id() == self.pid):
                return child
        return None

    def showing(self, acc):
        return acc.getState().contains(self.at.STATE_SHOWING)

    def windows(self):
        found = []
        for i in range(self.app.childCount):
            w = self.app.getChildAtIndex(i)
            if w is not None and self.showing(w):
                found.append(w)
        return found

    def window(self, what, match, timeout=30.0, role="dialog"):
        def probe():
            for w in self.windows():
                if w.getRoleName() == role and match(w.name):
                    return w
            return None

        return wait_for(f"the window {what}", probe, timeout)

    def gone(self, what, window, timeout=30.0):
        wait_for(f"{what} to close", lambda: not self.showing(window), timeout)

    def walk(self, acc, into_items=False):
        yield acc
        if acc.getRoleName() in ("table", "list") and not into_items:
            return
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is not None:
                yield from self.walk(child, into_items)

    def find(self, root, role, name=None, test=None, timeout=10.0):
        def probe():
            for acc in self.walk(root):
                if acc.getRoleName() != role or not self.showing(acc):
                    continue
                if name is not None and acc.name != name:
                    continue
                if test is not None and not test(acc):
                    continue
                return acc
            return None

        return wait_for(f"{role} '{name or ''}' in '{root.name.strip()}'", probe, timeout)

    def press(self, acc):
        actions = acc.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        check("Press" in names, f"'{acc.name}' cannot be pressed ({names})")
        actions.doAction(names.index("Press"))

    def tick(self, box):
        """Ticks a check box by its own action, as a screen reader's user does with Space."""
        if box.getState().contains(self.at.STATE_CHECKED):
            return
        actions = box.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        name = next((n for n in ("Toggle", "Press", "Click") if n in names), None)
        check(name is not None, f"'{box.name}' cannot be ticked ({names})")
        actions.doAction(names.index(name))
        wait_for(f"'{box.name}' ticked", lambda: box.getState().contains(self.at.STATE_CHECKED))

    def focus(self, acc):
        actions = acc.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        check("SetFocus" in names, f"'{acc.name}' cannot take the focus ({names})")
        actions.doAction(names.index("SetFocus"))
        wait_for(f"the focus on '{acc.name}'",
                 lambda: acc.getState().contains(self.at.STATE_FOCUSED))

    def key(self, keysym, times=1):
        for _ in range(times):
            self.at.Registry.generateKeyboardEvent(keysym, None, self.at.KEY_SYM)
            time.sleep(0.05)

    def type(self, text):
        for c in text:
            self.key(ord(c))

    def alt_key(self, keysym):
        self.at.Registry.generateKeyboardEvent(ALT_MASK, None, self.at.KEY_LOCKMODIFIERS)
        try:
            self.key(keysym)
        finally:
            self.at.Registry.generateKeyboardEvent(ALT_MASK, None, self.at.KEY_UNLOCKMODIFIERS)

    def set_text(self, acc, text):
        acc.queryEditableText().setTextContents(text)
        wait_for(f"'{text}' in '{acc.name}'", lambda: self.text(acc) == text)

    def text(self, acc):
        t = acc.queryText()
        return t.getText(0, t.characterCount)

    def labels(self, acc):
        """The names of the labels `acc` is labelled by."""
        names = []
        for relation in acc.getRelationSet():
            if relation.getRelationType() == self.at.RELATION_LABELLED_BY:
                names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
        return names

    def spoken_name(self, acc):
        """What a screen reader calls a control. This desktop's combo box is named after its value
        and read by the labels it is labelled by."""
        if acc.getRoleName() != "combo box":
            return acc.name
        return " ".join(self.labels(acc))

    def unnamed_controls(self, window):
        """Every control of `window` the keyboard can reach that a screen reader cannot name."""
        unnamed, count = [], 0
        for acc in self.walk(window):
            state = acc.getState()
            role = acc.getRoleName()
            if role in ITEM_ROLES or not state.contains(self.at.STATE_FOCUSABLE):
                continue
            if not state.contains(self.at.STATE_SHOWING):
                continue
            count += 1
            name = " ".join(self.spoken_name(acc).split())
            if not name:
                parent = acc.parent
                where = parent.name if parent is not None and parent.name else ""
                unnamed.append(f"{role} in '{where.strip() or window.name.strip()}'")
        return count, unnamed

    def table_cell(self, table, row, column):
        """A cell as a screen reader says it on arriving there: its column header, its row
        header and its own name (which holds only the value), each if there is one."""
        cells = table.queryTable()
        heard = []
        for header in (cells.getColumnHeader(column), cells.getRowHeader(row)):
            name = header.name.strip() if header is not None else ""
            if name:
                heard.append(name)
        heard.append(self.cell_name(table, row, column))
        return ", ".join(heard)

    def cell_name(self, table, row, column):
        return table.queryTable().getAccessibleAt(row, column).name


def check_names(bus, window, what, at_least):
    count, unnamed = bus.unnamed_controls(window)
    check(count >= at_least, f"{what}: only {count} controls read, {at_least} expected")
    check(not unnamed, f"{what}: controls without a name: " + "; ".join(unnamed))
    step(f"{what}: {count} controls, each with a name")


# ---- PDF pages as pdftotext reads them --------------------------------------------------------


def pdf_words(path):
    """Per page: (width, height, [(text, xMin, yMin, xMax, yMax)]) in points."""
    out = subprocess.run(["pdftotext", "-bbox", path, "-"], check=True, capture_output=True,
                         text=True).stdout
    pages = []
    for page in re.finditer(r'<page width="([\d.]+)" height="([\d.]+)">(.*?)</page>', out, re.S):
        words = [(html.unescape(m.group(5)), float(m.group(1)), float(m.group(2)),
                  float(m.group(3)), float(m.group(4)))
                 for m in re.finditer(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" '
                                      r'yMax="([\d.]+)">(.*?)</word>', page.group(3))]
        pages.append((float(page.group(1)), float(page.group(2)), words))
    return pages


def same_place(saved, printed):
    """Every side of the two boxes within 0.01 inch."""
    return all(abs(a - b) <= TOLERANCE for a, b in zip(saved[1:], printed[1:]))


def compare_pages(saved, printed, dialog, pages, report):
    """The spooler's page against the PDF saved from the same preview: the same words at the same
    places (from the paper's top left corner; the dialog may offer other paper than the preview
    shows, which the user may keep), on the paper, within the margins and as many pages as the
    print dialog said, every side of every word's box within 0.01 inch.

    pdftotext draws a box from the ascent and descent a file states for the word's font. The
    spooler's page comes out of Ghostscript (cups-pdf writes it with it), which restates them for
    every font it embeds; the saved PDF is read after the same Ghostscript has written it anew, so
    that both boxes are measured with the same metrics. Ghostscript moves no word."""
    measured = saved[:-len(".pdf")] + "-measured.pdf"
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                    f"-sOutputFile={measured}", saved], check=True)
    a, b = pdf_words(measured), pdf_words(printed)
    check(len(a) == pages, f"{report}: the saved PDF has {len(a)} pages, the preview {pages}")
    check(len(b) == pages, f"{report}: the spooler printed {len(b)} pages, the dialog said {pages}")
    points = dialog["points"]
    width, height = dialog["width"] * points, dialog["height"] * points
    for number, ((_, _, saved_words), (bw, bh, printed_words)) in enumerate(zip(a, b), 1):
        check(abs(min(bw, bh) - min(width, height)) < 1 and
              abs(max(bw, bh) - max(width, height)) < 1,
              f"{report} page {number}: printed on {bw:.1f} x {bh:.1f} pt, the dialog said "
              f"{dialog['paper']} ({width:.1f} x {height:.1f} pt)")
        if (bw < bh) != (width < height):
            # A landscape page comes out on the sheet turned a quarter left: its left edge at the
            # sheet's foot. Its words are read back into the page as the dialog shows it.
            printed_words = [(t, width - y1, x0, width - y0, x1)
                             for t, x0, y0, x1, y1 in printed_words]
            bw, bh = bh, bw
        check(len(saved_words) > 10, f"{report} page {number}: hardly any text")
        check(len(saved_words) == len(printed_words),
              f"{report} page {number}: {len(saved_words)} words saved, "
              f"{len(printed_words)} printed")
        left, right = dialog["left"] * points, bw - dialog["right"] * points
        top, bottom = dialog["top"] * points, bh - dialog["bottom"] * points
        unused = list(printed_words)
        for word in saved_words:
            text, x0, y0, x1, y1 = word
            match = next((w for w in unused if w[0] == text and same_place(word, w)), None)
            check(match is not None, f"{report} page {number}: '{text}' at ({x0:.2f}, {y0:.2f})-"
                  f"({x1:.2f}, {y1:.2f}) pt is not at that place on the printed page")
            unused.remove(match)
            check(left - TOLERANCE <= match[1] and match[3] <= right + TOLERANCE
                  and top - TOLERANCE <= match[2] and match[4] <= bottom + TOLERANCE,
                  f"{report} page {number}: '{text}' lies in the margins the dialog showed")
    step(f"{report}: {pages} page(s) on {dialog['paper']}, the printed words at the saved places")


# ---- The walk ---------------------------------------------------------------------------------


def open_input_window(bus, main, grid):
    """The input window opened from the grid by the keyboard: Tab from the last button, Enter.
    Gives the window and the scenario's number it shows."""
    bus.focus(bus.find(main, "push button", "User Guide"))
    bus.key(KEY_TAB)
    wait_for("the grid to have the focus", lambda: grid.getState().contains(bus.at.STATE_FOCUSED))
    bus.key(KEY_RETURN)
    # The windows worked in for long are plain windows (frames) to a screen reader.
    window = bus.window("input", lambda name: name.startswith("Scenario ")
                        and name.endswith(" input"), role="frame")
    number = wait_for("the scenario's number",
                      lambda: bus.text(bus.find(window, "text", "Scenario #")))
    return window, number


def run_all(bus, main):
    """Presses Run All; the runs' warnings come in one message (answered OK), then the analysis
    window, which is given."""
    bus.press(bus.find(main, "push button", "Run All"))

    def message_or_analysis():
        for w in bus.windows():
            if w.getRoleName() == "alert" or w.name.endswith("- Scenario Analysis"):
                return w
        return None

    shown = wait_for("the runs to end", message_or_analysis, timeout=120)
    if shown.getRoleName() == "alert":
        step(f"the runs' message: {bus.find(shown, 'label').name}")
        bus.press(bus.find(shown, "push button", "OK"))
    return bus.window("analysis", lambda name: name.endswith("- Scenario Analysis"), role="frame")



class Walk:
    def __init__(self, bus, args):
        self.bus = bus
        self.args = args

    def main_window(self):
        return self.bus.window("main", lambda name: ".krv" in name, role="filler")

    def save_file_dialog(self, title, path):
        bus = self.bus
        dialog = bus.window(title, lambda name: name == title)
        entry = bus.find(dialog, "text", test=lambda acc: acc.name.startswith("File name"))
        bus.set_text(entry, path)
        bus.press(bus.find(dialog, "push button", "Save" if title != "Open" else "Open"))
        bus.gone(title, dialog)

    def print_from_preview(self, report):
        """Saves the preview's pages as PDF, prints them through the print dialog, closes it."""
        bus = self.bus
        preview = bus.window("Print Preview", lambda name: name == "Print Preview")
        last = bus.find(preview, "push button", test=lambda acc: acc.description.startswith(
            "last page"))
        pages = int(re.search(r"\((\d+)\)", last.description).group(1))
        saved = os.path.join(self.args.work, f"{report}.pdf")
        bus.press(bus.find(preview, "push button", "Save PDF"))
        self.save_file_dialog("Save PDF", saved)
        wait_for(f"{saved} written", lambda: os.path.getsize(saved) > 1000)
        if self.args.queue:
            self.print_to_queue(preview, report, saved, pages)
        bus.press(bus.find(preview, "push button", "Close"))
        bus.gone("the preview", preview)

    def print_to_queue(self, preview, report, saved, pages):
        bus = self.bus
        before = set(glob.glob(os.path.join(self.args.printed, "*.pdf")))
        bus.press(bus.find(preview, "push button", "Print"))
        dialog = bus.window("Print", lambda name: name == "Print")
        printer = bus.find(dialog, "combo box")
        check(printer.name == self.args.queue,
              f"the print dialog chose '{printer.name}', not the queue '{self.args.queue}'")
        spins = [acc for acc in bus.walk(dialog) if acc.getRoleName() == "spin button"
                 and acc.name == "Print range"]
        check(len(spins) == 2 and int(spins[1].queryValue().maximumValue) == pages,
              f"the print dialog's page range does not end at page {pages}")
        # What the dialog says of the paper and the margins, from its printer properties.
        bus.press(bus.find(dialog, "push button", "Properties"))
        props = bus.window("Printer Properties", lambda name: name == "Printer Properties")
        unit = bus.find(props, "combo box", test=lambda acc: acc.name in UNITS).name
        said = {"paper": bus.find(props, "combo box", test=lambda acc: "Page size:" in
                                  bus.labels(acc)).name, "points": UNITS[unit]}
        for key, name in (("width", "Width:"), ("height", "Height:"), ("top", "top margin"),
                          ("left", "left margin"), ("right", "right margin"),
                          ("bottom", "bottom margin")):
            said[key] = bus.find(props, "spin button", name).queryValue().currentValue
        bus.press(bus.find(props, "push button", "Cancel"))
        bus.gone("the printer properties", props)
        bus.press(bus.find(dialog, "push button", "Print"))
        bus.gone("the print dialog", dialog)
        printed = wait_for(f"the spooler's page of {report}", lambda: [
            f for f in set(glob.glob(os.path.join(self.args.printed, "*.pdf"))) - before
            if self.job_done()], timeout=60)
        compare_pages(saved, printed[0], said, pages, report)

    def job_done(self):
        jobs = subprocess.run(["lpstat", "-o", self.args.queue], capture_output=True, text=True)
        return jobs.returncode == 0 and not jobs.stdout.strip()

    def run(self):
        bus = self.bus
        step("started; the welcome window")
        welcome = bus.window("welcome", lambda name: name.startswith("Main "))
        check_names(bus, welcome, "welcome window", 4)
        bus.press(bus.find(welcome, "push button", "Start"))
        bus.gone("the welcome window", welcome)

        main = self.main_window()
        check(os.path.basename(self.args.file) in main.name,
              f"the main window does not show the file it opened: '{main.name}'")
        grid = bus.find(main, "table", "Scenarios")
        description = bus.table_cell(grid, 1, 2)
        check(description.startswith("Scenario 1, Description, ") and
              not description.endswith(", blank"),
              f"scenario 1 of the opened file reads '{description}'")
        step(f"opened {os.path.basename(self.args.file)}: '{description}'")
        check_names(bus, main, "main window", 10)

        input_window, number = open_input_window(bus, main, grid)
        weight = bus.text(bus.find(input_window, "text", "Purchase Weight (lb)"))
        in_grid = bus.table_cell(grid, 3, int(number) + 1)
        check(in_grid == f"Scenario {number}, Purchase Weight (lb), {weight or 'blank'}",
              f"the input window shows scenario {number} weighing '{weight}', the grid "
              f"'{in_grid}'")
        step(f"the input window of scenario {number}: Purchase Weight (lb) {weight}")
        check_names(bus, input_window, "input window", 60)
        bus.press(bus.find(input_window, "push button", "Close"))
        bus.gone("the input window", input_window)

        bus.press(bus.find(main, "push button", "Input Summary"))
        self.print_from_preview("input-summary")

        bus.press(bus.find(main, "push button", "Ration Table"))
        rations = bus.window("ration table", lambda name: name.strip().startswith("KORVA (Version")
                             and name.strip().endswith(")"))
        check_names(bus, rations, "ration window", 90)
        bus.press(bus.find(rations, "push button", "Ration Summary"))
        self.print_from_preview("ration-summary")
        bus.press(bus.find(rations, "push button", "Close"))
        bus.gone("the ration window", rations)

        bus.press(bus.find(main, "push button", "Simulation Options"))
        options = bus.window("simulation options", lambda name: name == "Simulation Options")
        check_names(bus, options, "simulation options", 4)
        bus.press(bus.find(options, "push button", "Cancel"))
        bus.gone("the simulation options", options)

        self.analysis(main)
        self.save_and_reopen(main, grid)

        step("closing the program")
        bus.focus(bus.find(main, "push button", "Ration Table"))
        bus.alt_key(KEY_F4)

    def analysis(self, main):
        bus = self.bus
        analysis = run_all(bus, main)
        check_names(bus, analysis, "analysis window", 8)
        table = bus.find(analysis, "table", "Scenario analysis table")
        chart = bus.find(analysis, "chart")
        described = chart.description
        tenth = re.findall(r"Scenario (\d): mean ROE [^;]*; 10% chance of an ROE below ([-\d,.]+%)"
                           r", 90% chance below ([-\d,.]+%)", described)
        check(len(tenth) >= 2, f"the chart's description names no scenarios: '{described}'")
        step(f"the chart reads: {described[:120]}...")
        for scenario, at10, _ in tenth:
            cell = bus.table_cell(table, 13, int(scenario))
            check(cell.endswith(", " + at10),
                  f"row 13 reads '{cell}', the chart's 10 % point is {at10}")

        # The questions, typed where a keyboard user types them: Tab from the last button into the
        # table, up to its first row, to the number of row 13.
        bus.focus(bus.find(analysis, "push button", "User Guide"))
        bus.key(KEY_TAB)
        wait_for("the table to have the focus",
                 lambda: table.getState().contains(bus.at.STATE_FOCUSED))
        bus.key(KEY_UP, 16)
        bus.key(KEY_HOME)
        bus.key(KEY_DOWN, 13)
        self.ask(analysis, table, 13, "90", "Chance in percent: There is a 90 % chance of ROE below")
        for scenario, _, at90 in tenth:
            cell = bus.table_cell(table, 13, int(scenario))
            check(cell == f"Scenario {scenario}, There is a 90 % chance of ROE below, {at90}",
                  f"asked at 90 %, row 13 reads '{cell}'; the chart says {at90}")
        step(f"row 13 at 90 %: {bus.table_cell(table, 13, 1)}")
        # The chance of an ROE below scenario 1's 10 % point is 10 %.
        level = tenth[0][1].rstrip("%").replace(",", "")
        # The answer became the current cell; Home goes back to the questions' column.
        bus.key(KEY_HOME)
        bus.key(KEY_DOWN, 2)
        self.ask(analysis, table, 15, level, f"ROE level in percent: The chance of ROE below "
                 f"{level} % is")
        cell = bus.table_cell(table, 15, int(tenth[0][0]))
        chance = float(cell.rsplit(", ", 1)[1].rstrip("%"))
        check(abs(chance - 10.0) <= 0.05, f"the chance below {level} % reads '{cell}'")
        step(f"row 15 at {level} %: {cell}")

        bus.press(bus.find(analysis, "push button", "Print Scenario Analysis"))
        self.print_from_preview("scenario-analysis")

        bus.press(bus.find(analysis, "push button", "Risk Drivers"))
        drivers = bus.window("Risk Drivers", lambda name: name.endswith("- Risk Drivers"),
                             role="frame")
        answer = bus.find(drivers, "label", test=lambda acc: acc.name.startswith("Seed "))
        wait_for("the affordable prices", lambda: not any(
            acc.name.startswith("Finding the affordable") for acc in bus.walk(drivers)), 120)
        check_names(bus, drivers, "Risk Drivers window", 12)
        tornado = bus.find(drivers, "chart")
        check(tornado.description.startswith("What drives the ROE of scenario"),
              f"the tornado chart reads '{tornado.description}'")
        prices = bus.find(drivers, "table", test=lambda acc: acc.name.endswith("price table"))
        first = bus.cell_name(prices, 0, 0)
        check(f"{first}: mean ROE" in tornado.description,
              f"the tornado's description does not name '{first}' of its table")
        step(f"Risk Drivers: {answer.name}; {tornado.description[:100]}...")
        bus.press(bus.find(drivers, "push button", "Print Risk Drivers"))
        self.print_from_preview("risk-drivers")
        bus.press(bus.find(drivers, "push button", "Close"))
        bus.gone("the Risk Drivers window", drivers)
        bus.press(bus.find(analysis, "push button", "Close"))
        bus.gone("the analysis window", analysis)

    def ask(self, analysis, table, row, number, name):
        """Types `number` where the question of `row` is current; what the screen reader hears of
        the editor must say what the number asks."""
        bus = self.bus
        bus.type(number)
        editor = wait_for("the question's editor", lambda: (lambda acc: acc if acc is not None and
                          acc.getRoleName() == "text" else None)(bus.focused()))
        question = name.split(":")[0]
        check(editor.name.startswith(question + ": "),
              f"the editor of row {row} reads '{editor.name}', not '{question}: ...'")
        wait_for(f"'{number}' typed into '{editor.name}'", lambda: bus.text(editor) == number)
        bus.key(KEY_RETURN)
        wait_for(f"row {row} to ask '{name}'", lambda: bus.cell_name(table, row, 0) == name)

    def save_and_reopen(self, main, grid):
        bus = self.bus
        shown = [bus.table_cell(grid, row, 3) for row in range(1, 12)]
        copy = os.path.join(self.args.work, "saved-as.krv")
        bus.press(bus.find(main, "push button", "Save"))
        self.save_file_dialog("Save As", copy)
        wait_for("the main window to show the saved file", lambda: "saved-as.krv" in main.name)
        check(os.path.getsize(copy) > 0, "Save As wrote nothing")
        step(f"saved as {os.path.basename(copy)}")

        bus.press(bus.find(main, "push button", "Open"))
        self.save_file_dialog("Open", copy)
        wait_for("the file opened again", lambda: "saved-as.krv" in main.name)
        again = [bus.table_cell(grid, row, 3) for row in range(1, 12)]
        check(again == shown, f"scenario 2 reads differently after opening it again: {again}")
        step(f"opened {os.path.basename(copy)} again: {again[0]}")


class Journey:
    """The user's work kept: every kind of data the file or the settings keep (a scenario field,
    a ration, a marketing plan, the seed setting, the welcome choice) is typed in through the bus,
    saved and read back from the file with korva-cli, changed and left with Alt+F4 (the save
    question must come and is answered No), found as saved after a new start on the file, and
    gone after opening another file, whose own plans (here none, so the defaults) are shown."""

    FIELD = "Purchase Weight (lb)"
    INGREDIENT = "Oat Silage E2E"
    HEDGE = {"share covered": "80", "futures price sold": "1.12", "commission": "0.005"}

    def __init__(self, args, pyatspi, log, env):
        self.args, self.at, self.log, self.env = args, pyatspi, log, env
        self.file = os.path.join(args.work, "journey.krv")
        self.other = os.path.join(args.work, "other.krv")
        shutil.copyfile(args.file, self.file)
        shutil.copyfile(args.file, self.other)
        self.cli = os.path.join(os.path.dirname(args.korva), "korva-cli")
        self.korva = None
        self.bus = None

    def start(self, file):
        self.korva = subprocess.Popen([self.args.korva, file], env=self.env, stdout=self.log,
                                      stderr=self.log)
        self.bus = Bus(self.at, self.korva.pid)
        return self.bus

    def stop(self):
        if self.korva is not None and self.korva.poll() is None:
            self.korva.terminate()
            self.korva.wait(timeout=10)

    def main_window(self, name):
        return self.bus.window("main", lambda title: name in title, role="filler")

    def korva_cli(self, *args):
        out = subprocess.run([self.cli, *args], capture_output=True, text=True)
        check(out.returncode == 0, f"korva-cli {' '.join(args)}: {out.stderr.strip()}")
        return out.stdout

    def hedge_edit(self, plans, what, scenario=1):
        return self.bus.find(plans, "text", f"Scenario {scenario} Futures hedge {what}")

    def marketing_plans(self, main):
        """Run All, then the analysis window's Marketing Plans; gives (analysis, plans)."""
        bus = self.bus
        analysis = run_all(bus, main)
        bus.press(bus.find(analysis, "push button", "Marketing Plans"))
        plans = bus.window("Marketing Plans", lambda name: name.endswith("- Marketing Plans"),
                           role="frame")
        return analysis, plans

    def close_plans(self, analysis, plans):
        bus = self.bus
        bus.press(bus.find(plans, "push button", "Close"))
        bus.gone("the Marketing Plans window", plans)
        bus.press(bus.find(analysis, "push button", "Close"))
        bus.gone("the analysis window", analysis)

    def type_into(self, edit, text):
        """As a user types: the focus in the edit, emptied, the text typed key by key (an edit bound
        to a field takes what the keyboard types), Tab to leave it."""
        bus = self.bus
        bus.focus(edit)
        bus.set_text(edit, "")
        bus.type(text)
        wait_for(f"'{text}' typed into '{edit.name}'", lambda: bus.text(edit) == text)
        bus.key(KEY_TAB)
        wait_for(f"the focus to leave '{edit.name}'",
                 lambda: not edit.getState().contains(bus.at.STATE_FOCUSED))

    def hedge_shown(self, plans):
        return {what: self.bus.text(self.hedge_edit(plans, what)) for what in self.HEDGE}

    def close_program(self, main, question, answer="No"):
        """Alt+F4 on the main window; `question` says whether the save question must come."""
        bus = self.bus
        bus.focus(bus.find(main, "push button", "Ration Table"))
        bus.alt_key(KEY_F4)
        if question:
            alert = bus.window("the save question", lambda name: True, role="alert", timeout=15)
            said = " ".join(acc.name for acc in bus.walk(alert) if acc.getRoleName() == "label")
            check("Do you want to save the input data?" in said,
                  f"the question on closing reads '{said}'")
            step(f"Alt+F4 asks: {said.strip()} ({answer})")
            bus.press(bus.find(alert, "push button", answer))
        status = self.korva.wait(timeout=30)
        check(status == 0, f"the program ended with {status}")

    def run(self):
        self.type_and_save()
        self.reopen_and_open_another()

    def type_and_save(self):
        bus = self.start(self.file)
        step("journey: start 1 on journey.krv")
        welcome = bus.window("welcome", lambda name: name.startswith("Main "))
        bus.tick(bus.find(welcome, "check box", "Don't show this screen again"))
        bus.press(bus.find(welcome, "push button", "Start"))
        bus.gone("the welcome window", welcome)
        main = self.main_window("journey.krv")
        grid = bus.find(main, "table", "Scenarios")

        # The seed setting.
        bus.press(bus.find(main, "push button", "Simulation Options"))
        options = bus.window("simulation options", lambda name: name == "Simulation Options")
        bus.tick(bus.find(options, "check box",
                          test=lambda acc: acc.name.startswith("Same random")))
        seed = bus.find(options, "text", "Seed")
        wait_for("the seed edit enabled", lambda: seed.getState().contains(bus.at.STATE_ENABLED))
        bus.set_text(seed, "2008")
        bus.press(bus.find(options, "push button", "OK"))
        bus.gone("the simulation options", options)

        # A field, in the input window opened from the grid.
        input_window, number = open_input_window(bus, main, grid)
        self.scenario = int(number)
        self.type_into(bus.find(input_window, "text", self.FIELD), "555")
        bus.press(bus.find(input_window, "push button", "Close"))
        bus.gone("the input window", input_window)
        cell = bus.table_cell(grid, 3, self.scenario + 1)
        check(cell == f"Scenario {self.scenario}, {self.FIELD}, 555", f"the grid reads '{cell}'")

        # A ration.
        bus.press(bus.find(main, "push button", "Ration Table"))
        rations = bus.window("ration table", lambda name: name.strip().startswith(
            "KORVA (Version") and name.strip().endswith(")"))
        self.type_into(bus.find(rations, "text", "Ingredient 2"), self.INGREDIENT)
        bus.press(bus.find(rations, "push button", "Close"))
        bus.gone("the ration window", rations)

        # A plan.
        analysis, plans = self.marketing_plans(main)
        for what, value in self.HEDGE.items():
            self.type_into(self.hedge_edit(plans, what), value)
        check(self.hedge_shown(plans) == self.HEDGE,
              f"the hedge reads {self.hedge_shown(plans)} after typing {self.HEDGE}")
        self.close_plans(analysis, plans)
        step(f"typed: scenario {self.scenario} {self.FIELD} 555, ingredient 2 "
             f"'{self.INGREDIENT}', scenario 1's hedge {self.HEDGE}, seed 2008")

        before = os.stat(self.file).st_mtime_ns
        bus.press(bus.find(main, "push button", "Save"))
        Walk(bus, self.args).save_file_dialog("Save As", self.file)
        wait_for("the save", lambda: os.stat(self.file).st_mtime_ns != before)
        self.check_file()

        # A plan changed after the save: the close question must come.
        analysis, plans = self.marketing_plans(main)
        self.type_into(self.hedge_edit(plans, "share covered"), "70")
        self.close_plans(analysis, plans)
        self.close_program(main, question=True, answer="No")

    def check_file(self):
        """The saved file holds what was typed, as korva-cli reads it."""
        out = json.loads(self.korva_cli("plans", self.file, "--scenario", "1", "--iterations",
                                        "1000", "--format", "json"))
        hedge = [line for line in out["scenarios"][0]["plans"] if line["kind"] == "hedge"]
        check(len(hedge) == 1 and (hedge[0]["share_percent"], hedge[0]["price"],
                                   hedge[0]["cost"]) == (80, 1.12, 0.005),
              f"the file's hedge of scenario 1 is {hedge}")
        tables = json.loads(self.korva_cli("dump", self.file))
        weight = tables["scenarios"][self.scenario - 1]["InWt"]
        check(weight == 555, f"the file's scenario {self.scenario} weighs {weight}")
        name = tables["rations"]["Name2"]
        check(name == self.INGREDIENT, f"the file's ingredient 2 is '{name}'")
        step(f"korva-cli reads the file: hedge 80 % at 1.12, commission 0.005; weight 555; "
             f"ingredient 2 '{name}'")
        # The settings as stored: the seed, the welcome choice and the folder last used.
        ini = os.path.join(os.environ["HOME"], ".config", "korva", "korva.ini")
        with open(ini, encoding="utf-8") as f:
            settings = f.read()
        for line in ("NotShowWelcomeForm=1", "SameRandomNumbers=1", "Seed=2008",
                     f"LastDataFolder={self.args.work}"):
            check(line in settings, f"the settings file lacks '{line}':\n{settings}")
        step("the settings file keeps the welcome choice, the seed and the folder last used")

    def reopen_and_open_another(self):
        bus = self.start(self.file)
        step("journey: start 2 on journey.krv")
        main = self.main_window("journey.krv")
        check(not [w for w in bus.windows() if w.name.startswith("Main ")],
              "the welcome window came although 'Don't show this screen again' was ticked")
        grid = bus.find(main, "table", "Scenarios")
        cell = bus.table_cell(grid, 3, self.scenario + 1)
        check(cell.endswith(", 555"), f"after a new start the grid reads '{cell}'")

        bus.press(bus.find(main, "push button", "Simulation Options"))
        options = bus.window("simulation options", lambda name: name == "Simulation Options")
        same = bus.find(options, "check box", test=lambda acc: acc.name.startswith("Same random"))
        seed = bus.text(bus.find(options, "text", "Seed"))
        check(same.getState().contains(bus.at.STATE_CHECKED) and seed == "2008",
              f"the simulation options read ticked={same.getState().contains(bus.at.STATE_CHECKED)}"
              f", seed '{seed}'")
        bus.press(bus.find(options, "push button", "Cancel"))
        bus.gone("the simulation options", options)

        bus.press(bus.find(main, "push button", "Ration Table"))
        rations = bus.window("ration table", lambda name: name.strip().startswith(
            "KORVA (Version") and name.strip().endswith(")"))
        name = bus.text(bus.find(rations, "text", test=lambda acc: acc.name == "Ingredient 2"))
        check(name == self.INGREDIENT, f"after a new start ingredient 2 is '{name}'")
        bus.press(bus.find(rations, "push button", "Close"))
        bus.gone("the ration window", rations)

        analysis, plans = self.marketing_plans(main)
        shown = self.hedge_shown(plans)
        check(shown == self.HEDGE, f"after a new start the hedge reads {shown}, saved {self.HEDGE}")
        self.close_plans(analysis, plans)
        step(f"start 2 shows what was saved: weight 555, ingredient 2, seed 2008, hedge {shown}")

        bus.press(bus.find(main, "push button", "Open"))
        Walk(bus, self.args).save_file_dialog("Open", self.other)
        main = self.main_window("other.krv")
        analysis, plans = self.marketing_plans(main)
        shown = self.hedge_shown(plans)
        check(shown["share covered"] == "50" and shown["futures price sold"] != "1.12",
              f"after opening a file without plans the hedge reads {shown}")
        self.close_plans(analysis, plans)
        step(f"other.krv opened: its own plans (the defaults), hedge {shown}")
        # The runs wrote new results into other.krv's scenarios (another seed than its own).
        self.close_program(main, question=True, answer="No")


# ---- The desktop the program runs on ----------------------------------------------------------

# The program as a desktop with a screen reader starts it: its accessibility on, on X.
PROGRAM_ENVIRONMENT = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM="xcb", QT_QPA_PLATFORMTHEME="", LC_ALL="C.UTF-8",
                           LANG="C.UTF-8")


def start_desktop(log):
    """The accessibility bus and a window manager, in this D-Bus session; gives their processes
    once the bus answers."""
    services = [subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                 stdout=log, stderr=log),
                subprocess.Popen(["openbox"], stdout=log, stderr=log)]
    wait_for("the accessibility bus", lambda: subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0)
    return services


def end_processes(processes):
    """Ends `processes`, the last started first."""
    for process in processes[::-1]:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--korva", required=True)
    parser.add_argument("--file", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--queue")
    parser.add_argument("--printed")
    args = parser.parse_args()

    log = open(os.path.join(args.work, "korva.log"), "w")
    services = []
    korva = None
    try:
        services = start_desktop(log)
        import pyatspi

        env = PROGRAM_ENVIRONMENT
        started = time.monotonic()
        korva = subprocess.Popen([args.korva, args.file], env=env, stdout=log, stderr=log)
        Walk(Bus(pyatspi, korva.pid), args).run()
        status = korva.wait(timeout=30)
        check(status == 0, f"the program ended with {status}")
        step(f"the program closed; the walk took {time.monotonic() - started:.0f} s")
        journey = Journey(args, pyatspi, log, env)
        try:
            journey.run()
        finally:
            journey.stop()
        step(f"the journey of the user's work is over after {time.monotonic() - started:.0f} s")
        return 0
    except WalkFailed as failure:
        print(f"e2e: FAILED: {failure}", file=sys.stderr, flush=True)
        try:
            bus = Bus(pyatspi)
            for w in bus.windows():
                active = w.getState().contains(pyatspi.STATE_ACTIVE)
                print(f"e2e: showing: {w.getRoleName()} '{w.name.strip()}'"
                      f"{' (active)' if active else ''}", file=sys.stderr)
        except Exception:
            pass
        return 1
    finally:
        end_processes(services + ([korva] if korva else []))


if __name__ == "__main__":
    sys.exit(main())
