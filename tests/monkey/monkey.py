#!/usr/bin/env python3
"""The monkey test: random but plausible scripts for the script front end.

Each script comes from a seed: every command key, drags and clicks, Alt,
Ctrl with a click, the wheel, F12 (code 180), the number prompts, the file
selector browsing and typing names in a scratch tree, loads of the picture
fixtures and of damaged files, palette files loaded and saved in the palette
editor.
It runs in a fresh scratch tree that the program cannot leave (drive C: is
that folder, PIXORRA_DRIVE_C), under the watchdog, best with the sanitized
build (build-fuzz/pixorra).  A run fails on a crash, a hang (no input query
for 10 s), a sanitizer or leak report, or an exit status other than 0 (QUIT)
and 3 (the script ended).

  monkey.py check --pixorra BIN [--jobs N]
        the test command's step: the fixed seeds and every regression script
  monkey.py campaign --pixorra BIN --seeds FIRST-LAST [--lines N] [--jobs N]
        a long campaign; each failure is shrunk and kept as a regression script
  monkey.py script SEED [--lines N]          print the script of a seed
  monkey.py run --pixorra BIN SCRIPT         run one script, print the verdict
  monkey.py shrink --pixorra BIN SCRIPT OUT  shrink a failing script into OUT
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
FIXTURES = os.path.join(ROOT, "tests", "fixtures", "pictures")
REGRESSIONS = os.path.join(HERE, "regressions")
PIXTOOL = os.path.join(ROOT, "tests", "scenario", "pixtool.py")

# The test command's seeds and script length: fixed, so every run gives the same answer.
CHECK_SEEDS = range(1, 61)
CHECK_LINES = 5000
WATCHDOG_SECONDS = 10
# A key or mouse line the program does not take (a loop that reads no keys)
# waits this many queries, not 100 000: a person would not wait longer either.
PATIENCE_QUERIES = 100
RUN_TIMEOUT_SECONDS = 600

# Reader extensions the dispatch knows, for the fixtures' short names.
EXTENSIONS = {".bmp": "BMP", ".pcx": "PCX", ".tga": "TGA", ".iff": "LBM", ".gif": "GIF", ".png": "PNG"}
PALETTES = os.path.join(ROOT, "fuzz", "corpus", "read_palette")
PALETTE_EXTENSIONS = (".gpl", ".pal", ".act", ".hex")


# ---- The scratch tree ------------------------------------------------------

def fixture_names():
    """(host file, 8.3 name in the scratch tree) of every fixture and of the palette
    files of the palette readers' corpus, in a fixed order."""
    out = []
    for folder, prefix in ((FIXTURES, "F"), (os.path.join(FIXTURES, "damaged"), "D")):
        files = sorted(f for f in os.listdir(folder) if os.path.splitext(f)[1].lower() in EXTENSIONS)
        for i, f in enumerate(files):
            out.append((os.path.join(folder, f), "%s%03d.%s" % (prefix, i, EXTENSIONS[os.path.splitext(f)[1].lower()])))
    palettes = sorted(f for f in os.listdir(PALETTES) if os.path.splitext(f)[1].lower() in PALETTE_EXTENSIONS)
    for i, f in enumerate(palettes):
        out.append((os.path.join(PALETTES, f), "Q%03d%s" % (i, os.path.splitext(f)[1].upper())))
    return out


# Pictures the scratch tree holds besides the fixtures: (name, pixtool arguments).
MADE_PICTURES = [("BANDS.PIX", ["pix", "640", "480", "bands"]), ("SMALL.PIX", ["pix", "320", "200", "diagonal"]),
                 ("HOLES.PIX", ["pix", "640", "400", "holes", "black7"]), ("CLIP.FLC", ["flc"])]
FOLDERS = ["WORK", "NEST", "NEST/A", "NEST/A/B", "NEST/A/B/C", "VOID", "LONG NAMES"]


def make_scratch(folder, data_one):
    """The tree a run works in: the fixtures under 8.3 names, a few made pictures,
    folders to browse, a read-only picture, and DATA.ONE in DATA."""
    os.makedirs(folder)
    for host, name in fixture_names():
        shutil.copyfile(host, os.path.join(folder, name))
    for sub in FOLDERS:
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    for name, args in MADE_PICTURES:
        target = os.path.join(folder, name)
        kind = args[0]
        subprocess.run([sys.executable, PIXTOOL, kind, target] + args[1:], check=True)
    shutil.copyfile(os.path.join(folder, "BANDS.PIX"), os.path.join(folder, "NEST", "A", "B", "C", "BOTTOM.PIX"))
    shutil.copyfile(os.path.join(folder, "SMALL.PIX"), os.path.join(folder, "LONG NAMES", "a rather long name.pix"))
    shutil.copyfile(os.path.join(folder, "SMALL.PIX"), os.path.join(folder, "LOCKD.PIX"))
    os.chmod(os.path.join(folder, "LOCKD.PIX"), 0o444)
    os.makedirs(os.path.join(folder, "DATA"))
    shutil.copyfile(data_one, os.path.join(folder, "DATA", "DATA.ONE"))


def scratch_file_names():
    return [name for _, name in fixture_names()] + [name for name, _ in MADE_PICTURES] + ["LOCKD.PIX"]


# ---- The scripts -----------------------------------------------------------

COMMAND_KEYS = ["key 0", "key 1", "key 2", "key 3", "key 4", "key 5", "key Enter", "key T", "key A", "key ,",
                "key .", "key Esc", "key Tab", "key Z", "key D", "key <", "key >", "key #", "key L", "key S",
                "key F", "key G", "key P", "code 180", "code 127", "key Backspace", "key +", "key -", "key *",
                "key /", "key Space", "key M", "key R", "key I", "key [", "key ]", "key N", "key X", "key U",
                "key \\", "key W"]
LOOSE_KEYS = ["key Esc", "key Tab", "key Backspace", "key Space", "key +", "key -", "ext 72", "ext 80",
              "ext 75", "ext 77", "ext 73", "ext 81", "key Up", "key Down", "key Left", "key Right", "key PgUp",
              "key PgDn", "key Home", "key End", "key Del", "key F1", "key F12"]
PATTERNS = ["*.*", "*.PCX", "*.BMP", "*.TGA", "*.LBM", "*.PIX", "*.GIF", "*.FLC", "D*.*", "F0*.*", "*", "*.ASM",
            "*.TXT", "*.GPL;*.HEX", "Q*.*"]
# Names typed where no selector is open are commands, one key each: none has
# an E (QUIT), so a script runs to its end.
SAVE_NAMES = ["OUT.PIX", "OUT.PCX", "OUT.BMP", "OUT", "WORK\\NW.PIX", "LOCKD.PIX", "SPRITS.ASM", "BLOCKS.TXT",
              "TMP.PIX", "BANDS.PIX", "X.PIC", "NEST", "OUT.GPL", "OUT.PAL", "OUT.ACT", "OUT.HEX", "OUT.GIF",
              "OUT.FLC"]
NUMBERS = [0, 1, 2, 3, 4, 5, 6, 9, 31, 64, 127, 255, 256, 999, 65535, 4294967296]
# The file selector's zones: (x0, y0, x1, y1).
SELECTOR_ZONES = [(203, 169, 232, 177), (86, 44, 232, 52), (223, 60, 232, 69), (223, 153, 232, 162),
                  (223, 72, 232, 152), (86, 60, 215, 163), (86, 60, 215, 163), (86, 60, 215, 163)]



class Generator:
    def __init__(self, seed):
        self.r = random.Random(seed)
        self.lines = []
        self.files = scratch_file_names()

    def point(self):
        r = self.r
        if r.random() < 0.15:  # near the edges and corners
            return r.choice([0, 1, 319, 320, 639, r.randrange(640)]), r.choice([0, 1, 199, 200, 479, r.randrange(480)])
        return r.randrange(640), r.randrange(480)

    def emit(self, *lines):
        self.lines.extend(lines)

    def drag(self):
        r = self.r
        x, y = self.point()
        self.emit("mouse %d %d" % (x, y), "press left")
        for _ in range(r.randrange(1, 8)):
            x = max(-20, min(660, x + r.randrange(-120, 121)))
            y = max(-20, min(500, y + r.randrange(-90, 91)))
            self.emit("mouse %d %d" % (x, y))
        if r.random() < 0.1:
            self.emit("press both")
        self.emit("release")

    def selector_click(self):
        x0, y0, x1, y1 = self.r.choice(SELECTOR_ZONES)
        self.emit("click left %d %d" % (self.r.randint(x0, x1), self.r.randint(y0, y1)))

    def typed_name(self):
        r = self.r
        roll = r.random()
        if roll < 0.45:
            name = r.choice(self.files)
        elif roll < 0.6:
            name = r.choice(PATTERNS)
        elif roll < 0.85:
            name = r.choice(SAVE_NAMES)
        else:
            name = "".join(r.choice("ABCXYZ0129._*~\\") for _ in range(r.randrange(1, 14)))
        # The name field: focus it, clear the proposed name, type, confirm
        # (Enter on a listed name only moves the cursor to it: Enter again).
        self.emit("key Left")
        self.emit(*["key Backspace"] * (12 if r.random() < 0.85 else r.randrange(0, 14)))
        self.emit("type " + name)
        # (Where no selector is open, Enter would start the lens: the OK button is likelier.)
        self.emit(*r.choice([["click left 210 172"], ["click left 210 172"], ["key Enter", "key Enter"],
                             ["key Right", "key Enter"], ["key Enter"]]))

    def chaos(self):
        """One input of any kind, wherever the program stands."""
        r = self.r
        roll = r.random()
        if roll < 0.15:
            self.emit(r.choice(COMMAND_KEYS))
        elif roll < 0.27:
            self.emit("click right")
        elif roll < 0.42:
            self.drag()
        elif roll < 0.50:
            self.emit("click left %d %d" % self.point())
        elif roll < 0.56:
            self.selector_click()
        elif roll < 0.64:
            x, y = self.point()
            self.emit("mouse %d %d" % (x, y) if r.random() < 0.7 else "move %d %d" % (r.randrange(-50, 51), r.randrange(-50, 51)))
        elif roll < 0.68:
            self.emit("type %d" % r.choice(NUMBERS), r.choice(["key Enter", "key Esc"]))
        elif roll < 0.78:
            self.emit(r.choice(LOOSE_KEYS))
        elif roll < 0.82:
            self.with_alt()
        elif roll < 0.86:
            self.emit("wait %d" % r.choice([1, 10, 20, 50, 100]))
        elif roll < 0.89:
            self.emit("type " + "".join(r.choice("abcXYZ 019!?*") for _ in range(r.randrange(1, 10))))
        elif roll < 0.93:
            self.emit(r.choice(["press middle", "press both", "press right", "wheel up", "wheel down"]), "release")
        elif roll < 0.95:
            key = r.choice(["Esc", "Space", "Enter", "LCtrl"])
            held = "click left %d %d" % self.point() if key == "LCtrl" else "wait %d" % r.randrange(1, 100)
            self.emit("hold " + key, held, "unhold " + key)
        elif roll < 0.98:
            self.emit("code %d" % r.choice([c for c in range(1, 256) if c not in (ord("E"), ord("e"))]))
        else:
            self.emit("shot shot.png")

    def with_alt(self):
        """Alt held over a drag, a click or a press of the right button (the
        "-ALT-" variants), or now and then left down for what follows."""
        r = self.r
        self.emit("alt down")
        action = r.random()
        if action < 0.5:
            self.drag()
        elif action < 0.8:
            self.emit("click left %d %d" % self.point())
        elif action < 0.9:
            self.emit("click right")
        if action < 0.9 or r.random() < 0.5:
            self.emit("alt up")

    def leave(self):
        """What ends most things and then stays put: both buttons (the lens's view,
        the selector), the right button (tools), and in the main loop a key that
        is no command, so that a later right click repeats nothing."""
        if self.r.random() < 0.2:
            self.emit("click right")
        else:
            self.emit("alt up", "press both", "release", "click right", "key Q")

    def in_tool(self):
        """A few strokes, clicks and keys inside a tool."""
        r = self.r
        for _ in range(r.randrange(1, 6)):
            roll = r.random()
            if roll < 0.45:
                self.drag()
            elif roll < 0.65:
                self.emit("click left %d %d" % self.point())
            elif roll < 0.8:
                self.emit("mouse %d %d" % self.point())
            elif roll < 0.9:
                self.emit(r.choice(["key +", "key -", "key Backspace", "key ,", "key .", "ext 75", "ext 72", "key [",
                                    "key ]", "key N", "key U"]))
            else:
                self.with_alt()

    def session(self):
        """What a person does from the main loop: a command and what it asks for."""
        r = self.r
        if r.random() < 0.5:
            self.leave()
        roll = r.random()
        if roll < 0.25:  # a painting tool, the text tool
            tool = r.choice(["key 0", "key 1", "key 2", "key 3", "key 4", "key 5", "key A", "key T"])
            self.emit(tool)
            if tool == "key T" and r.random() < 0.7:
                self.emit("type " + r.choice(["Pixorra", "abc", "X", "0123456789"]), "key Enter")
            self.in_tool()
            if r.random() < 0.25:  # a block or the lens from inside the tool
                self.emit(r.choice(["key Esc", "key Z", "key D", "key <", "key >", "key Enter", "ext 80"]))
                self.in_tool()
                self.leave()
            self.leave()
        elif roll < 0.37:  # the block commands
            self.emit(r.choice(["key Tab", "key Esc", "key Z", "key D", "key <", "key >", "key #"]))
            self.drag()
            self.in_tool()
            self.leave()
        elif roll < 0.41:  # the lens
            self.emit("key Enter")
            self.emit("mouse %d %d" % self.point(), "click left")
            self.in_tool()
            if r.random() < 0.3:
                self.emit(r.choice(["ext 72", "ext 75", "ext 77", "ext 80", "key Enter", "key Space", "key +"]))
            self.emit("press both", "release", "click right")
        elif roll < 0.71:  # a file command through the selector
            self.emit(r.choice(["key L", "key L", "key L", "key S", "key F", "key G", "key P"]))
            if r.random() < 0.7:
                self.typed_name()  # the selector opens with the focus on the list
            else:  # through the list: rows, arrows, a row clicked twice
                for _ in range(r.randrange(1, 4)):
                    self.selector_click()
                row = "click left %d %d" % (r.randint(92, 215), r.randint(60, 163))
                self.emit(row, row)
            if r.random() < 0.5:  # the rectangles of SAVE ASMSPRITES and SAVE GETBLOCKS, or a key
                self.drag()
                self.leave()
        elif roll < 0.78:  # a number prompt
            self.emit(r.choice(["key *", "key /", "key M", "key R"]))
            self.emit("type %d" % r.choice(NUMBERS), r.choice(["key Enter", "key Enter", "key Esc"]))
        elif roll < 0.83:  # the palette editor
            self.emit("key Space")
            for _ in range(r.randrange(1, 6)):
                roll = r.random()
                if roll < 0.45:
                    self.drag()
                elif roll < 0.9:
                    self.emit(r.choice(["key 7", "key 1", "key 5", "key +", "key -", "key Enter", "key Tab"]))
                else:  # a palette file loaded or saved, or the load taken back
                    self.emit(r.choice(["key L", "key L", "key S"]))
                    self.typed_name()
                    if r.random() < 0.3:
                        self.emit("code 26")
            self.emit(r.choice(["key Esc", "click right"]))
        elif roll < 0.97:  # a toggle, a slot, a mode switch, undo
            self.emit(r.choice(["key ,", "key .", "key +", "key -", "code 180", "code 180", "code 127",
                                "key Backspace"]))
        else:  # the info screen
            self.emit("key I", "wait %d" % r.choice([10, 100, 1000]), "key Space")

    def step(self):
        if self.r.random() < 0.6:
            self.session()
        else:
            self.chaos()

    def script(self, lines):
        while len(self.lines) < lines:
            self.step()
        # Out of whatever runs, back to the main loop, and QUIT.
        self.emit("alt up", "release")
        for _ in range(6):
            self.emit("key Esc", "click right", "press both", "release")
        self.emit("key E")
        return "\n".join(self.lines) + "\n"


def generate(seed, lines):
    return "# monkey seed %d, %d lines\n" % (seed, lines) + Generator(seed).script(lines)


# ---- Running ---------------------------------------------------------------

SANITIZER = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer|MemorySanitizer|ThreadSanitizer)[^\n]*|"
                       r"runtime error: [^\n]*|SUMMARY: UndefinedBehaviorSanitizer[^\n]*")


def run_environment(work, scratch):
    env = {k: v for k, v in os.environ.items() if not k.startswith("PIXORRA_")}
    # Never the user's kept sessions or settings: folders of the run's own,
    # which a script run must leave alone.
    env["XDG_STATE_HOME"] = os.path.join(work, "state")
    env["XDG_CONFIG_HOME"] = os.path.join(work, "config")
    env["PIXORRA_DRIVE_C"] = scratch
    env["PIXORRA_DATA"] = os.path.join(scratch, "DATA")
    env["ASAN_OPTIONS"] = ("detect_leaks=1:handle_abort=1:max_allocation_size_mb=1024:"
                           "allocator_may_return_null=0:detect_stack_use_after_return=0")
    env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
    env["SDL_AUDIODRIVER"] = "dummy"
    return env


def verdict(returncode, stderr):
    """None when the run passed, else the kind of failure (one line)."""
    found = SANITIZER.search(stderr)
    if found:
        # The kind without addresses, so that shrinking keeps the same fault.
        return re.sub(r"0x[0-9a-f]+", "ADDR", found.group(0))[:160]
    if "no input query" in stderr:
        return "hang: no input query for %d s" % WATCHDOG_SECONDS
    if returncode in (0, 3):
        return None
    if returncode < 0:
        return "killed by signal %d" % -returncode
    return "exit status %d" % returncode


def run_script(pixorra, data_one, text, keep=None):
    """Runs one script in a fresh scratch tree: (verdict, stderr)."""
    work = tempfile.mkdtemp(prefix="pixorra-monkey-")
    try:
        scratch = os.path.join(work, "c")
        make_scratch(scratch, data_one)
        script = os.path.join(work, "script.txt")
        with open(script, "w") as f:
            f.write(text)
        command = [pixorra, "--headless", "--script", script, "--watchdog", str(WATCHDOG_SECONDS),
                   "--patience", str(PATIENCE_QUERIES), "--audio", "none"]
        try:
            done = subprocess.run(command, cwd=scratch, env=run_environment(work, scratch), stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, timeout=RUN_TIMEOUT_SECONDS)
            stderr = done.stderr.decode("utf-8", "replace")
            result = verdict(done.returncode, stderr)
        except subprocess.TimeoutExpired as e:
            stderr = (e.stderr or b"").decode("utf-8", "replace")
            result = "timeout after %d s" % RUN_TIMEOUT_SECONDS
        # Beside the scratch tree lies only the script: the program wrote
        # nothing outside, nor any session or settings file.
        outside = sorted(set(os.listdir(work)) - {"c", "script.txt"})
        if result is None and outside:
            result = "wrote outside the scratch tree: %s" % ", ".join(outside)
        if result is not None and keep is not None:
            os.makedirs(keep, exist_ok=True)
            shutil.copytree(scratch, os.path.join(keep, "scratch"), dirs_exist_ok=True, symlinks=True)
        return result, stderr
    finally:
        subprocess.run(["chmod", "-R", "u+w", work])
        shutil.rmtree(work, ignore_errors=True)


def data_archive(pixorra):
    path = os.path.join(os.path.dirname(os.path.abspath(pixorra)), "DATA.ONE")
    if not os.path.exists(path):
        sys.exit("monkey: no DATA.ONE beside %s" % pixorra)
    return path


def shrink(pixorra, data_one, text, kind, budget=400):
    """The script cut down (by lines) while it still fails in the same way."""
    header = [l for l in text.splitlines() if l.startswith("#")]
    lines = [l for l in text.splitlines() if l.strip() and not l.startswith("#")]
    runs = 0

    def fails(candidate):
        nonlocal runs
        runs += 1
        got, _ = run_script(pixorra, data_one, "\n".join(candidate) + "\n")
        return got == kind

    n = 2
    while len(lines) >= 2 and runs < budget:
        size = max(1, len(lines) // n)
        cut = False
        for start in range(0, len(lines), size):
            candidate = lines[:start] + lines[start + size:]
            if candidate and fails(candidate):
                lines, n, cut = candidate, max(n - 1, 2), True
                break
            if runs >= budget:
                break
        if not cut:
            if size == 1:
                break
            n = min(len(lines), n * 2)
    return "\n".join(header + lines) + "\n"


def regression_scripts():
    if not os.path.isdir(REGRESSIONS):
        return []
    return sorted(os.path.join(REGRESSIONS, f) for f in os.listdir(REGRESSIONS) if f.endswith(".txt"))


def run_many(pixorra, jobs, named_texts):
    """Runs (name, text) pairs in parallel; the names of those that failed, with their verdicts."""
    data_one = data_archive(pixorra)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(run_script, pixorra, data_one, text): name for name, text in named_texts}
        for future in concurrent.futures.as_completed(futures):
            name = futures[future]
            result, stderr = future.result()
            if result is None:
                continue
            failed.append((name, result))
            print("FAIL %s: %s" % (name, result))
            print("\n".join(stderr.splitlines()[-40:]))
    return failed


def command_check(args):
    named = [("seed %d" % s, generate(s, CHECK_LINES)) for s in CHECK_SEEDS]
    named += [(os.path.relpath(p, ROOT), open(p).read()) for p in regression_scripts()]
    failed = run_many(args.pixorra, args.jobs, named)
    print("monkey: %d scripts, %d failed" % (len(named), len(failed)))
    return 1 if failed else 0


def parse_seeds(text):
    first, _, last = text.partition("-")
    return range(int(first), int(last or first) + 1)


def command_campaign(args):
    data_one = data_archive(args.pixorra)
    seeds = parse_seeds(args.seeds)
    failed = run_many(args.pixorra, args.jobs, [("seed %d" % s, generate(s, args.lines)) for s in seeds])
    os.makedirs(REGRESSIONS, exist_ok=True)
    for name, kind in failed:
        seed = int(name.split()[1])
        small = shrink(args.pixorra, data_one, generate(seed, args.lines), kind)
        slug = re.sub(r"[^a-z0-9]+", "-", kind.lower()).strip("-")[:40]
        out = os.path.join(REGRESSIONS, "seed%d-%s.txt" % (seed, slug))
        with open(out, "w") as f:
            f.write("# %s\n" % kind + small)
        print("kept %s (%d lines)" % (os.path.relpath(out, ROOT), small.count("\n")))
    print("monkey campaign: %d scripts, %d failed" % (len(seeds), len(failed)))
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("check")
    p.add_argument("--pixorra", required=True)
    p.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    p = sub.add_parser("campaign")
    p.add_argument("--pixorra", required=True)
    p.add_argument("--seeds", required=True)
    p.add_argument("--lines", type=int, default=5000)
    p.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    p = sub.add_parser("script")
    p.add_argument("seed", type=int)
    p.add_argument("--lines", type=int, default=CHECK_LINES)
    p = sub.add_parser("run")
    p.add_argument("--pixorra", required=True)
    p.add_argument("script")
    p = sub.add_parser("shrink")
    p.add_argument("--pixorra", required=True)
    p.add_argument("script")
    p.add_argument("out")
    args = parser.parse_args()
    if getattr(args, "pixorra", None):
        args.pixorra = os.path.abspath(args.pixorra)
    if args.command == "check":
        return command_check(args)
    if args.command == "campaign":
        return command_campaign(args)
    if args.command == "script":
        sys.stdout.write(generate(args.seed, args.lines))
        return 0
    data_one = data_archive(args.pixorra)
    text = open(args.script).read()
    result, stderr = run_script(args.pixorra, data_one, text)
    if args.command == "run":
        print(stderr, end="")
        print("monkey: %s" % (result or "passed"))
        return 1 if result else 0
    if result is None:
        sys.exit("monkey: the script passes; nothing to shrink")
    small = shrink(args.pixorra, data_one, text, result)
    with open(args.out, "w") as f:
        f.write("# %s\n" % result + small)
    print("monkey: %s, %d lines" % (result, small.count("\n")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
