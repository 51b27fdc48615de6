# SPDX-License-Identifier: GPL-2.0-or-later
# The window's start-up on a bare X server: the time from starting the program to
# its window mapped (and first exposed), against a trivial Qt Widgets window
# (bench/trivial_window) in the same interleaved rounds, with the last folder of the
# settings file empty and holding 20 000 files; then the files each opens at start.
#
#   /usr/bin/python3 bench/window_start.py BUILD_DIR [ROUNDS] [EARLIER_BUILD_DIR]
#
# ROUNDS defaults to 11. With EARLIER_BUILD_DIR, that build's program runs in the same
# rounds, for a before and after in one run. The files opened are counted with strace
# when it is there.
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import time

from Xlib import X, display as xdisplay, error as xerror

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bare_x import BareX  # noqa: E402
from rounds import interleave, ratio_spread, spread  # noqa: E402

LARGE_FOLDER_FILES = 20000
# How long after the map the opens are still counted: the first paint (its fonts)
# comes after the map.
COUNT_AFTER_MAP_S = 1.0
TIMEOUT_S = 30.0


def make_large_folder(folder):
    """A photo folder as users keep them: mostly JPEGs, some BMPs, some other files.
    Empty files: the listing reads names, not pictures."""
    os.makedirs(folder)
    for i in range(LARGE_FOLDER_FILES):
        name = ("IMG_%05d.jpg" % i if i % 10 < 8 else "scan_%05d.bmp" % i if i % 10 == 8 else "notes_%05d.txt" % i)
        open(os.path.join(folder, name), "wb").close()


class MapWatch:
    """Sees top-level windows appear on the root: the time each is mapped and, when
    the watch is in time for it, first exposed."""

    def __init__(self, name):
        self.d = xdisplay.Display(name)
        self.root = self.d.screen().root
        self.pid_atom = self.d.intern_atom("_NET_WM_PID")
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.d.sync()

    def drain(self):
        self.d.sync()
        while self.d.pending_events():
            self.d.next_event()

    def window_pid(self, window):
        try:
            prop = window.get_full_property(self.pid_atom, X.AnyPropertyType)
        except xerror.XError:
            return None
        return int(prop.value[0]) if prop and len(prop.value) else None

    def wait(self, start, expose_wait=0.5):
        """Times from start (perf_counter) to the first map of a top-level window and
        to its first expose (None when not seen); and the window."""
        mapped = exposed = window = None
        deadline = start + TIMEOUT_S
        while True:
            now = time.perf_counter()
            if mapped is not None and (exposed is not None or now > start + mapped + expose_wait):
                return mapped, exposed, window
            if now > deadline:
                raise RuntimeError("no window was mapped within %d s" % TIMEOUT_S)
            if not self.d.pending_events():
                select.select([self.d], [], [], 0.05)
            while self.d.pending_events():
                ev = self.d.next_event()
                t = time.perf_counter() - start
                if ev.type == X.CreateNotify and not ev.override:
                    # In time for the expose when the program maps later than this.
                    ev.window.change_attributes(event_mask=X.ExposureMask, onerror=lambda *a: None)
                elif ev.type == X.MapNotify and not ev.override and mapped is None:
                    mapped, window = t, ev.window
                elif ev.type == X.Expose and window is not None and ev.window == window and exposed is None:
                    exposed = t


def stop(pid, proc):
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    proc.wait()


def write_settings(paths, last_folder):
    # The settings file's [File] Lastshow, a folder with its trailing "/".
    for path in paths:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(b"[File]\r\nLastshow=" + last_folder.encode() + b"/\r\n")


OPEN_LINE = re.compile(r'^(\d+)\s+(open|openat)\((.*)$')
RESUMED = re.compile(r'^(\d+)\s+<\.\.\. (open|openat) resumed>(.*)$')


def count_opens(log):
    """Files the process tree opened: every successful open, and how many of them
    are fonts, fontconfig's configuration and caches, shared libraries, folders."""
    pending = {}
    opened = []
    with open(log, errors="replace") as f:
        for line in f:
            m = OPEN_LINE.match(line)
            if m:
                pid, rest = m.group(1), m.group(3)
                if rest.endswith("<unfinished ...>"):
                    pending[pid] = rest
                    continue
            else:
                m = RESUMED.match(line)
                if not m or m.group(1) not in pending:
                    continue
                pid, rest = m.group(1), pending.pop(m.group(1)) + m.group(3)
            path = re.search(r'"((?:[^"\\]|\\.)*)"', rest)
            result = re.search(r'\)\s+=\s+(-?\d+)', rest)
            if path and result and int(result.group(1)) >= 0:
                opened.append((path.group(1), "O_DIRECTORY" in rest))
    kinds = {"fonts": 0, "fontconfig": 0, "libraries": 0, "folders": 0, "other": 0}
    for path, folder in opened:
        base = os.path.basename(path)
        if folder:
            kinds["folders"] += 1
        elif re.search(r'\.(ttf|ttc|otf|pfb|pfa|pcf(\.gz)?|woff2?)$', base, re.I):
            kinds["fonts"] += 1
        elif "fontconfig" in path or path.startswith("/etc/fonts"):
            kinds["fontconfig"] += 1
        elif re.search(r'\.so(\.|$)', base):
            kinds["libraries"] += 1
        else:
            kinds["other"] += 1
    return len(opened), kinds


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 11
    earlier = os.path.abspath(sys.argv[3]) if len(sys.argv) > 3 else None
    with BareX() as x:
        # A copy of the program in a folder of its own: a user who owns the build tree
        # would have it read the settings file beside the executable, so the file is
        # written there and in the config folder alike.
        def copy_program(from_build, folder_name):
            bindir = os.path.join(x.folder, folder_name)
            os.makedirs(bindir)
            program = os.path.join(bindir, "minateru")
            shutil.copy2(os.path.join(from_build, "minateru"), program)
            return program

        program = copy_program(build, "bin")
        trivial = os.path.join(build, "bench", "trivial_window")
        empty = os.path.join(x.folder, "empty")
        os.makedirs(empty)
        large = os.path.join(x.folder, "photos")
        make_large_folder(large)
        cases = {
            "minateru, empty last folder": ([program], empty),
            "minateru, last folder of %d files" % LARGE_FOLDER_FILES: ([program], large),
        }
        if earlier:
            before = copy_program(earlier, "bin-earlier")
            cases["earlier build, empty last folder"] = ([before], empty)
            cases["earlier build, %d files" % LARGE_FOLDER_FILES] = ([before], large)
        cases["trivial Qt window"] = ([trivial], None)
        watch = MapWatch(x.display)

        def start(argv, last_folder):
            if last_folder:
                # Beside the program started and in the config folder alike.
                program = argv[-1]
                write_settings([os.path.join(os.path.dirname(program), "minateru.ini"),
                                os.path.join(x.env["XDG_CONFIG_HOME"], "minateru", "minateru.ini")], last_folder)
            watch.drain()
            t0 = time.perf_counter()
            proc = subprocess.Popen(argv, env=x.env, cwd=empty, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            return proc, t0

        def run(name):
            argv, last_folder = cases[name]
            proc, t0 = start(argv, last_folder)
            try:
                mapped, exposed, window = watch.wait(t0)
            finally:
                stop(proc.pid, proc)
            return mapped, exposed

        print("the window's start-up on a bare X server (Xvfb %s, 1920x1080x24, no window manager);"
              " %d interleaved rounds after a warm-up; median [min-max]" % (x.display, rounds))
        kept = interleave(list(cases), rounds, run)
        peer = "trivial Qt window"
        print("  %-42s %9s %17s %9s %9s" % ("start to", "map ms", "min-max ms", "expose ms", "map ratio"))
        for name in cases:
            if not kept[name]:
                continue
            maps = [m for m, _ in kept[name]]
            exposes = [e for _, e in kept[name] if e is not None]
            med, lo, hi = spread(maps)
            ratio = ("%.2f (%.2f-%.2f)" % ratio_spread(maps, [m for m, _ in kept[peer]])
                     if kept[peer] and name != peer else "")
            expose = "%.1f" % (spread(exposes)[0] * 1e3) if len(exposes) == len(maps) else "-"
            print("  %-42s %9.1f %8.1f-%-8.1f %9s %s" % (name, med * 1e3, lo * 1e3, hi * 1e3, expose, ratio))

        if not shutil.which("strace"):
            print("\nstrace is not installed: the files opened at start are not counted")
            return
        print("\nfiles opened from the start until %.1f s after the map (strace -f, open and openat"
              " that succeed)" % COUNT_AFTER_MAP_S)
        for name, (argv, last_folder) in cases.items():
            log = os.path.join(x.folder, "opens.log")
            traced = ["strace", "-f", "-qq", "-e", "trace=open,openat", "-o", log] + argv
            proc, t0 = start(traced, last_folder)
            try:
                mapped, _, window = watch.wait(t0)
                time.sleep(COUNT_AFTER_MAP_S)
                pid = watch.window_pid(window) or proc.pid
            except RuntimeError as e:
                print("  %s: %s" % (name, e))
                stop(proc.pid, proc)
                continue
            stop(pid, proc)
            total, kinds = count_opens(log)
            print("  %-42s %5d: %s" % (name, total, ", ".join("%s %d" % kv for kv in kinds.items())))


if __name__ == "__main__":
    main()
