# SPDX-License-Identifier: GPL-2.0-or-later
# A bare X server for the whole-process benches: Xvfb on a free display, no desktop
# and no window manager, and an environment of temporary folders, so that the
# programs under test see no session of the machine and touch none of its files.
import os
import shutil
import subprocess
import tempfile
import time


class BareX:
    """Xvfb 1920 x 1080 x 24 with -noreset (without it the root is cleared when the
    last client leaves, and a setter's wallpaper with it), and a fresh HOME. On a
    machine shared with others, BENCH_DISPLAY (N or :N) names the display to take."""

    def __init__(self, width=1920, height=1080):
        self.folder = tempfile.mkdtemp(prefix="minateru-bench-x-")
        read, write = os.pipe()
        # BENCH_DISPLAY=N (or :N) takes that display, where several benches share a
        # machine; else the server picks a free one.
        fixed = os.environ.get("BENCH_DISPLAY", "").lstrip(":")
        where = [":" + fixed] if fixed.isdigit() else ["-displayfd", str(write)]
        self.server = subprocess.Popen(
            ["Xvfb"] + where + ["-screen", "0", "%dx%dx24" % (width, height), "-noreset", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        if fixed.isdigit():
            os.close(read)
            number = fixed if self._wait_for(fixed) else ""
        else:
            with os.fdopen(read) as f:
                number = f.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        home = os.path.join(self.folder, "home")
        runtime = os.path.join(self.folder, "runtime")
        os.makedirs(home)
        os.makedirs(runtime, mode=0o700)
        # Only what a user's bare X session has: no desktop names, no session bus.
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "LANG": "C.UTF-8",
            "HOME": home,
            "XDG_CONFIG_HOME": os.path.join(home, ".config"),
            "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(home, ".cache"),
            "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
            "XDG_RUNTIME_DIR": runtime,
            "DISPLAY": self.display,
        }

    def _wait_for(self, number):
        socket = "/tmp/.X11-unix/X" + number
        for _ in range(100):
            if self.server.poll() is not None:
                return False
            if os.path.exists(socket):
                return True
            time.sleep(0.05)
        return False

    def close(self):
        if self.server.poll() is None:
            self.server.terminate()
            self.server.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
