#!/usr/bin/env python3
"""Random input thrown at the real programs under Xvfb, for a given time.

    monkey.py --program wanderer|mapsmith --exe PATH --tool X11_TEST_TOOL
              [--seconds N] [--seed S] [--report FILE] [--pace SECONDS]

A private Xvfb at 1024 x 768 with RandR (the game's 800 x 600 mode added by
the test tool) runs one program at a time, started from a scratch copy of its
program folder. The monkey clicks, double-clicks, right-clicks, drags,
shift-clicks, holds and releases W/A/S/D/B and other keys, presses Ctrl
combinations, closes windows the way a window manager does, answers whatever
dialog comes up at random (a path from a small set of good and damaged maps,
a FIFO and a folder among them, or Escape), and now and then ends the game
with SIGTERM or SIGKILL. Every choice comes from one seed, printed at start:
the same seed gives the same inputs (the programs' timing may still differ).

A program that ended on purpose (exit code, or a signal the monkey sent) is
started again, on a map drawn from the set. Findings, each written with the
seed and the last 50 inputs: an end by a signal the monkey did not send, a
sanitizer report, a program alive without a window for 20 s, a main thread
away from its event loop's wait for 20 s (a hang); for the game,
a display not back at 1024 x 768 within 1.5 s of its end; for the editor, a
map file changed into anything but 450 well-formed lines.

Exit status: 0 without findings, 1 with findings, 77 when Xvfb, xdotool or
RandR are missing (skipped).
"""

import argparse
import collections
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIP = 77
START_SIZE = "1024x768"
GAME_SIZE = (800, 600)
MAP_LINE = re.compile(rb'^"[^"\r\n]*","[^"\r\n]*"$')
# Where a waiting main thread sits between events (the kernel's wchan).
IDLE_WAITS = ("poll_schedule_timeout", "do_poll", "do_sys_poll", "ep_poll", "do_select")
STUCK_SECONDS = 20
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                   "ERROR: UndefinedBehaviorSanitizer")

# Places worth hitting more often than chance would (centre x, y, half width,
# half height): the start menu's three buttons, SKIP and the falling prompt
# of the story, the map screen's return button, the bag's commands.
GAME_SPOTS = [(596, 170, 80, 30), (596, 250, 80, 30), (612, 402, 80, 30), (752, 40, 22, 10),
              (301, 120, 150, 200), (660, 25, 30, 12), (376, 11, 20, 8), (40, 308, 30, 10)]
# The editor's tool window: its commands (save, load, layer, end) and the
# two palettes.
TOOL_SPOTS = [(81, 252, 40, 10), (193, 252, 40, 10), (320, 252, 45, 10), (522, 252, 30, 10),
              (300, 16, 290, 16), (300, 110, 290, 16)]
SPOTS = {("wanderer", 800): GAME_SPOTS, ("mapsmith", "地图编辑器"): TOOL_SPOTS}
GAME_KEYS = ["w", "a", "s", "d", "b"]
OTHER_KEYS = ["Escape", "Return", "space", "Tab", "Up", "Down", "Left", "Right", "e", "q", "x",
              "F1", "F5", "Delete", "BackSpace", "Home", "End"]
CTRL_KEYS = ["ctrl+z", "ctrl+y", "ctrl+s", "ctrl+o", "ctrl+shift+z", "ctrl+n", "ctrl+q", "ctrl+w", "ctrl+l"]


def which(program):
    return shutil.which(program) is not None


def map_bytes(cells):
    return b"".join(b'"%s","%s"\r\n' % (bg, thing) for bg, thing in cells)


def make_maps(shipped_map, rng):
    """The set of maps: the shipped one and damaged ones, by file name."""
    good = open(shipped_map, "rb").read()
    lines = good.split(b"\r\n")
    maps = {
        "good.txt": good,
        "painted.txt": map_bytes([(b"%d" % rng.randint(1, 41), b"-%d" % rng.randint(0, 39) if rng.random() < 0.3
                                   else b"0") for _ in range(450)]),
        "empty.txt": b"",
        "half.txt": good[: len(good) // 2],
        "garbage.txt": bytes(rng.getrandbits(8) for _ in range(4000)),
        "longids.txt": map_bytes([(b"9" * 40, b"-" + b"7" * 40)] * 450),
        "badids.txt": map_bytes([(b"../x", b"abc"), (b"-1", b"3"), (b"", b""), (b"32768", b"-32769")] * 113),
        "lf-only.txt": b"\n".join(lines),
        "unquoted.txt": good.replace(b'"', b""),
        "short-lines.txt": b"\r\n".join(lines[:200]),
        "long-file.txt": good * 3,
    }
    return maps


def well_formed_map(data):
    if not data.endswith(b"\r\n"):
        return False
    lines = data[:-2].split(b"\r\n")
    return len(lines) == 450 and all(MAP_LINE.match(line) for line in lines)


class Xvfb:
    def __init__(self, work, tool):
        self.tool = tool
        # Xvfb picks a free display itself and writes its number when ready.
        read_end, write_end = os.pipe()
        with open(os.path.join(work, "xvfb.log"), "w") as log:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", START_SIZE + "x24", "+extension", "RANDR",
                 "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            text = numbers.readline().strip()
        if not text:
            raise RuntimeError("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + text
        os.environ["QT_QPA_PLATFORM"] = "xcb"
        self.holder = None

    def hold_game_mode(self, work):
        out = open(os.path.join(work, "holder.out"), "w+")
        self.holder = subprocess.Popen([self.tool, "hold-mode", str(GAME_SIZE[0]), str(GAME_SIZE[1])],
                                       stdout=out, stderr=subprocess.DEVNULL)
        for _ in range(100):
            out.seek(0)
            if "ready" in out.read():
                return True
            if self.holder.poll() is not None:
                return False
            time.sleep(0.1)
        return False

    def size(self):
        try:
            return subprocess.run([self.tool, "size"], capture_output=True, text=True, timeout=10).stdout.strip()
        except subprocess.TimeoutExpired:
            return "?"

    def stop(self):
        for process in (self.holder, self.process):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()


def xdo(*args, timeout=10):
    try:
        return subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                              timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        return ""


class Monkey:
    def __init__(self, options):
        self.options = options
        self.program = options.program
        self.seed = options.seed if options.seed is not None else random.SystemRandom().randrange(1 << 32)
        self.rng = random.Random(self.seed)
        self.last_inputs = collections.deque(maxlen=50)
        self.stats = collections.Counter()
        self.findings = []
        self.work = tempfile.mkdtemp(prefix="monkey-%s-" % self.program)
        self.process = None
        self.log_path = None
        self.sent_signal = None
        self.snapshot = {}

    # -- the program folder ------------------------------------------------
    def prepare(self):
        exe_dir = os.path.dirname(os.path.abspath(self.options.exe))
        self.home = os.path.join(self.work, "program")
        shutil.copytree(exe_dir, self.home, symlinks=True,
                        ignore=shutil.ignore_patterns("CMakeFiles", "*_autogen", "*.cmake", "Makefile", "*.o", "*.a"))
        self.exe = os.path.join(self.home, os.path.basename(self.options.exe))
        # A copy of the display tool too: a rebuild during a long run must
        # not pull it from under the monkey.
        self.options.tool = shutil.copy(self.options.tool, os.path.join(self.work, "x11_test_tool"))
        if self.program == "wanderer":
            self.map_path = os.path.join(self.home, "data", "maps", "44.txt")
            self.maps = make_maps(self.map_path, self.rng)
            self.bag_path = os.path.join(self.home, "data", "savegames", "bag.txt")
            self.good_bag = open(self.bag_path, "rb").read()
        else:
            shipped = os.path.join(self.options.game_map) if self.options.game_map else None
            self.maps = make_maps(shipped, self.rng) if shipped else {"empty.txt": b""}
            self.files = os.path.join(self.work, "maps")
            os.makedirs(self.files)
            self.reset_files()

    def reset_files(self):
        """The editor's folder of maps to load and save, as the set has them."""
        for name, data in self.maps.items():
            with open(os.path.join(self.files, name), "wb") as out:
                out.write(data)
        fifo = os.path.join(self.files, "fifo.txt")
        if not os.path.exists(fifo):
            os.mkfifo(fifo)
        sock = os.path.join(self.files, "socket.txt")
        if not os.path.exists(sock):
            server = socket.socket(socket.AF_UNIX)
            server.bind(sock)
            server.close()
        os.makedirs(os.path.join(self.files, "folder.txt"), exist_ok=True)
        self.snapshot = self.read_files()

    def read_files(self):
        state = {}
        for name in os.listdir(self.files):
            path = os.path.join(self.files, name)
            try:
                info = os.lstat(path)
            except FileNotFoundError:
                continue
            if not os.path.isfile(path) or os.path.islink(path):
                state[name] = ("other", info.st_mode)
                continue
            state[name] = ("file", open(path, "rb").read())
        return state

    def check_saves(self):
        """Every map file the editor changed is 450 well-formed lines."""
        now = self.read_files()
        for name, (kind, value) in now.items():
            before = self.snapshot.get(name)
            if before == (kind, value):
                continue
            if name.startswith(".") or not name.endswith(".txt"):
                continue  # a save's temporary file, not a map
            if kind == "file":
                self.stats["files saved"] += 1
                if not well_formed_map(value):
                    self.finding("the saved map %s is not 450 well-formed lines (%d bytes)" % (name, len(value)))
        self.snapshot = now

    # -- starting and ending -------------------------------------------------
    def start(self):
        if self.program == "wanderer":
            name = self.rng.choice(sorted(self.maps))
            with open(self.map_path, "wb") as out:
                out.write(self.maps[name])
            with open(self.bag_path, "wb") as out:
                out.write(self.good_bag if self.rng.random() < 0.8 else self.good_bag[: self.rng.randint(0, 12)])
            self.note("start with map %s" % name)
        else:
            self.note("start")
        self.stats["program starts"] += 1
        self.log_path = os.path.join(self.work, "run-%d.log" % self.stats["program starts"])
        self.log = open(self.log_path, "w")
        # The editor's recovery file and its window places stay in the run's own folder.
        environment = dict(os.environ, XDG_DATA_HOME=os.path.join(self.work, "data-home"),
                           XDG_CONFIG_HOME=os.path.join(self.work, "config-home"))
        self.process = subprocess.Popen([self.exe], cwd=self.home, stdout=self.log, stderr=self.log,
                                        env=environment, start_new_session=True)
        self.started_at = time.monotonic()
        self.window_seen_at = time.monotonic()
        self.busy_since = None
        self.sent_signal = None

    def ended(self):
        code = self.process.returncode
        self.log.close()
        text = open(self.log_path, errors="replace").read()
        what = "exit code %d" % code if code >= 0 else "signal %d" % -code
        self.note("program ended: " + what)
        if code < 0 and -code != self.sent_signal:
            self.stats["ends by signal"] += 1
            self.finding("ended by signal %d" % -code, text)
        elif code < 0:
            self.stats["ends by the monkey's kill"] += 1
        else:
            self.stats["ends on purpose"] += 1
        if any(mark in text for mark in SANITIZER_MARKS):
            self.stats["sanitizer reports"] += 1
            self.finding("sanitizer report", text)
        if self.program == "wanderer":
            self.stats["display checks"] += 1
            deadline = time.monotonic() + 1.5
            size = self.xvfb.size()
            while size != START_SIZE and time.monotonic() < deadline:
                time.sleep(0.05)
                size = self.xvfb.size()
            if size == START_SIZE:
                self.stats["display restored"] += 1
            else:
                self.finding("the display is %s after the game ended (%s)" % (size, what), text)
                # Back to the start size, so that later checks mean something.
                subprocess.run(["xrandr", "-s", START_SIZE], capture_output=True)
            deadline = time.monotonic() + 1.0
            while self.watchers() and time.monotonic() < deadline:
                time.sleep(0.05)
            if self.watchers():
                self.finding("a display watcher outlived the game by more than a second (%s)" % what, text)
        else:
            self.check_saves()
        self.process = None

    def watchers(self):
        """Display watchers started from this run's program folder."""
        mine = os.path.join(self.home, "wanderer-guardian").encode()
        found = []
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    command = open("/proc/%s/cmdline" % entry, "rb").read()
                except OSError:
                    continue
                if command.split(b"\0", 1)[0] == mine:
                    found.append(int(entry))
        return found

    # -- inputs ---------------------------------------------------------------
    def note(self, text):
        self.last_inputs.append("%.2f %s" % (time.monotonic() - self.begin, text))
        if self.options.verbose:
            print(self.last_inputs[-1], flush=True)

    def finding(self, what, log_text=""):
        marks = [line for line in log_text.splitlines() if any(m in line for m in SANITIZER_MARKS)
                 or "SUMMARY" in line or "#" in line[:6]][:40]
        entry = "FINDING (%s, seed %d): %s\n  last inputs:\n    %s\n  log:\n    %s\n" % (
            self.program, self.seed, what, "\n    ".join(self.last_inputs), "\n    ".join(marks))
        self.findings.append(entry)
        print(entry, flush=True)
        if self.options.report:
            with open(self.options.report, "a") as out:
                out.write(entry + "\n")

    def windows(self):
        """The program's visible windows: (id, title, x, y, width, height)."""
        # One xdotool for all: the titles first, then a block of geometry
        # per window, each beginning with WINDOW=.
        # (Without a pattern, search would take the next command for one.)
        lines = xdo("search", "--onlyvisible", "--pid", self.process.pid, "--name", "",
                    "getwindowname", "%@", "getwindowgeometry", "--shell", "%@").splitlines()
        first = next((k for k, line in enumerate(lines) if line.startswith("WINDOW=")), len(lines))
        titles, blocks = lines[:first], []
        for line in lines[first:]:
            if line.startswith("WINDOW="):
                blocks.append({})
            if "=" in line and blocks:
                key, value = line.split("=", 1)
                blocks[-1][key] = value
        found = []
        for title, geometry in zip(titles, blocks):
            try:
                window = geometry["WINDOW"]
                x, y = int(geometry["X"]), int(geometry["Y"])
                w, h = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
            except (KeyError, ValueError):
                continue
            # Untitled ones are Qt's own helper windows, not the program's.
            if w > 1 and h > 1 and title:
                found.append((window, title, x, y, w, h))
        return found

    def point_in(self, window):
        _, name, x, y, w, h = window
        spots = SPOTS.get((self.program, w)) or SPOTS.get((self.program, name))
        if spots and self.rng.random() < 0.35:
            cx, cy, hw, hh = self.rng.choice(spots)
            return x + cx + self.rng.randint(-hw, hw), y + cy + self.rng.randint(-hh, hh)
        return x + self.rng.randrange(w), y + self.rng.randrange(h)

    def answer_dialog(self, window):
        _, name, x, y, w, h = window
        choice = self.rng.random()
        if name in ("打开", "保存") and choice < 0.75:
            names = sorted(self.maps) + ["fifo.txt", "socket.txt", "folder.txt", "new-a.txt", "new-b.txt",
                                         "missing/none.txt"]
            path = os.path.join(self.files, self.rng.choice(names))
            self.note("dialog %s: %s" % (name, path))
            xdo("windowfocus", window[0], "key", "ctrl+a", "type", "--delay", "1", path)
            xdo("key", "Return")
        elif choice < 0.85:
            self.note("dialog %s: Escape" % name)
            xdo("key", "Escape")
        elif choice < 0.93:
            self.note("dialog %s: Return" % name)
            xdo("key", "Return")
        else:
            px, py = x + self.rng.randrange(w), y + self.rng.randrange(h)
            self.note("dialog %s: click %d,%d" % (name, px, py))
            xdo("mousemove", px, py, "click", 1)

    def main_thread_state(self):
        """(state letter, kernel function it waits in) of the main thread."""
        try:
            with open("/proc/%d/stat" % self.process.pid) as stat:
                state = stat.read().rsplit(")", 1)[1].split()[0]
            with open("/proc/%d/wchan" % self.process.pid) as wchan:
                return state, wchan.read().strip()
        except (OSError, IndexError):
            return "?", ""

    def check_stuck(self):
        """A main thread that has not been back in its event loop's wait for
        STUCK_SECONDS (blocked in some call, or running without end) is a
        hang: recorded, and the program killed."""
        state, wait = self.main_thread_state()
        # Where the kernel does not tell (wchan "0"), only running counts.
        unknown = wait in ("", "0")
        if state in "SZ?" and (unknown or wait.startswith(IDLE_WAITS)):
            self.busy_since = None
            return False
        now = time.monotonic()
        if self.busy_since is None:
            self.busy_since = now
        if now - self.busy_since < STUCK_SECONDS:
            return False
        self.finding("hang: the main thread has been away from its event loop for %d s (state %s, in %s)"
                     % (STUCK_SECONDS, state, wait or "?"))
        self.stats["hangs"] += 1
        self.kill(signal.SIGKILL)
        return True

    def act(self):
        if self.check_stuck():
            return
        windows = self.windows()
        if windows:
            self.window_seen_at = time.monotonic()
        elif time.monotonic() - self.window_seen_at > 20:
            self.finding("alive without a window for 20 s", "")
            self.kill(signal.SIGKILL)
            return
        # A dialog, if one is up, is answered first (most of the time).
        dialogs = [w for w in windows if w[1] in ("打开", "保存") or (w[4] < 700 and w[1] not in (
            "Form1", "Form2", "Form3", "地图编辑器", "GBag", "背包"))]
        if dialogs and self.rng.random() < 0.8:
            self.answer_dialog(self.rng.choice(dialogs))
            return
        r = self.rng.random()
        target = self.rng.choice(windows) if windows else None
        if target is None:
            time.sleep(0.05)
            return
        # There is no window manager: the monkey raises the window it is
        # about to use, as a click would under one (most of the time).
        if len(windows) > 1 and self.rng.random() < 0.7:
            xdo("windowraise", target[0])
        if r < 0.30:
            px, py = self.point_in(target)
            button = self.rng.choice([1, 1, 1, 3])
            self.note("click %d at %d,%d in %s" % (button, px, py, target[1]))
            xdo("mousemove", px, py, "click", button)
        elif r < 0.36:
            px, py = self.point_in(target)
            self.note("double-click at %d,%d in %s" % (px, py, target[1]))
            xdo("mousemove", px, py, "click", "--repeat", 2, "--delay", 60, 1)
        elif r < 0.44:
            x1, y1 = self.point_in(target)
            x2, y2 = self.point_in(target)
            button = self.rng.choice([1, 1, 3])
            self.note("drag %d from %d,%d to %d,%d in %s" % (button, x1, y1, x2, y2, target[1]))
            steps = self.rng.randint(2, 8)
            moves = []
            for k in range(1, steps + 1):
                moves += ["mousemove", x1 + (x2 - x1) * k // steps, y1 + (y2 - y1) * k // steps, "sleep", 0.02]
            xdo("mousemove", x1, y1, "mousedown", button, *moves, "mouseup", button)
        elif r < 0.49:
            px, py = self.point_in(target)
            self.note("shift-click at %d,%d in %s" % (px, py, target[1]))
            xdo("mousemove", px, py, "keydown", "shift", "click", 1, "keyup", "shift")
        elif r < 0.53:
            px, py = self.point_in(target)
            self.note("move to %d,%d" % (px, py))
            xdo("mousemove", px, py)
        elif r < 0.75:
            key = self.rng.choice(GAME_KEYS)
            hold = self.rng.choice([0, 0.05, 0.2, 0.5, 1.0])
            self.note("key %s held %.2f s" % (key, hold))
            xdo("windowfocus", target[0], "keydown", key, "sleep", hold, "keyup", key)
        elif r < 0.83:
            key = self.rng.choice(OTHER_KEYS)
            self.note("key %s" % key)
            xdo("windowfocus", target[0], "key", key)
        elif r < 0.90:
            key = self.rng.choice(CTRL_KEYS)
            self.note("key %s" % key)
            xdo("windowfocus", target[0], "key", key)
        elif r < (0.935 if self.program == "wanderer" else 0.91):
            self.note("close window %s" % target[1])
            subprocess.run([self.options.tool, "close-window", target[0]], capture_output=True, timeout=10)
        elif r < 0.945 and self.program == "wanderer":
            self.kill(signal.SIGTERM)
        elif r < 0.950 and self.program == "wanderer":
            self.kill(signal.SIGKILL)
        else:
            pause = self.rng.choice([0.1, 0.3, 1.0])
            self.note("wait %.1f s" % pause)
            time.sleep(pause)

    def kill(self, number):
        self.note("send signal %d" % number)
        self.sent_signal = int(number)
        try:
            os.kill(self.process.pid, number)
        except ProcessLookupError:
            pass

    # -- the run ------------------------------------------------------------
    def run(self):
        for program in ("Xvfb", "xdotool"):
            if not which(program):
                print("SKIP: %s is not installed" % program)
                return SKIP
        print("monkey: %s, seed %d, %d s" % (self.program, self.seed, self.options.seconds), flush=True)
        self.prepare()
        self.xvfb = Xvfb(self.work, self.options.tool)
        try:
            if not self.xvfb.hold_game_mode(self.work):
                print("SKIP: no RandR: the 800 x 600 mode could not be added")
                return SKIP
            if self.xvfb.size() != START_SIZE:
                print("SKIP: Xvfb started at %s" % self.xvfb.size())
                return SKIP
            self.begin = time.monotonic()
            end = self.begin + self.options.seconds
            while time.monotonic() < end:
                if self.process is None:
                    self.start()
                    time.sleep(0.3)
                if self.process.poll() is not None:
                    self.ended()
                    continue
                self.stats["inputs sent"] += 1
                self.act()
                if self.program == "mapsmith":
                    self.check_saves()
                time.sleep(self.options.pace)
            if self.process is not None:
                # The last one ends the way a player ends it: its window closed.
                self.note("end of the run: SIGTERM")
                self.sent_signal = signal.SIGTERM
                self.process.terminate()
                try:
                    self.process.wait(10)
                except subprocess.TimeoutExpired:
                    self.finding("did not end on SIGTERM within 10 s")
                    self.process.kill()
                    self.process.wait()
                self.ended()
        finally:
            if self.process is not None and self.process.poll() is None:
                self.process.kill()
            self.xvfb.stop()
        self.summary()
        if not self.findings:
            shutil.rmtree(self.work, ignore_errors=True)
        else:
            print("monkey: logs kept in %s" % self.work)
        return 1 if self.findings else 0

    def summary(self):
        s = self.stats
        lines = ["monkey summary: %s, seed %d, %.0f s" % (self.program, self.seed, time.monotonic() - self.begin),
                 "  inputs sent: %d" % s["inputs sent"],
                 "  program starts: %d" % s["program starts"],
                 "  ends on purpose: %d, by the monkey's SIGKILL/SIGTERM: %d" % (
                     s["ends on purpose"], s["ends by the monkey's kill"]),
                 "  ends by signal: %d" % s["ends by signal"],
                 "  sanitizer reports: %d" % s["sanitizer reports"],
                 "  hangs: %d" % s["hangs"]]
        if self.program == "wanderer":
            lines.append("  display restored: %d of %d" % (s["display restored"], s["display checks"]))
        else:
            lines.append("  map files saved and checked: %d" % s["files saved"])
        lines.append("  findings: %d" % len(self.findings))
        text = "\n".join(lines)
        print(text, flush=True)
        if self.options.report:
            with open(self.options.report, "a") as out:
                out.write(text + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", choices=("wanderer", "mapsmith"), required=True)
    parser.add_argument("--exe", required=True)
    parser.add_argument("--tool", required=True, help="the x11_test_tool")
    parser.add_argument("--game-map", help="a good map for the editor's set (the game's 44.txt)")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--report")
    parser.add_argument("--verbose", action="store_true", help="print every input")
    parser.add_argument("--pace", type=float, default=0.02, help="pause between inputs")
    options = parser.parse_args()
    monkey = Monkey(options)
    sys.exit(monkey.run())


if __name__ == "__main__":
    main()
