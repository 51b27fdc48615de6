#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""What a screen reader finds of a program over the accessibility bus: starts the
program, waits for its window, prints its accessible tree as lines of
"tree<TAB>depth<TAB>role<TAB>name<TAB>description", then runs each step (a command,
usually xdotool's keys, or "focus NAME" to give an object of that name the focus) and
prints each change of an accessible name it hears as "name<TAB>role<TAB>new name",
until the program ends or the time is up.

usage: accessible_tree.py SECONDS PROGRAM [ARG...] -- STEP...  (run in its own session bus)"""
import shlex
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def main():
    seconds = float(sys.argv[1])
    split = sys.argv.index("--")
    program, steps = sys.argv[2:split], sys.argv[split + 1:]
    heard = []

    def on_name(event):
        try:
            heard.append((event.source.getRoleName(), event.source.name))
        except Exception:  # the object may be gone already
            pass

    pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
    child = subprocess.Popen(program)
    deadline = time.monotonic() + seconds
    loop = GLib.MainLoop()
    state = {"app": None, "steps": list(steps)}

    def find_app():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == child.pid and app.childCount > 0:
                frame = app.getChildAtIndex(0)
                if frame is not None and frame.childCount > 0:
                    return app
        return None

    def dump(node, depth):
        description = node.description or ""
        print("tree\t%d\t%s\t%s\t%s" % (depth, node.getRoleName(), node.name, description), flush=True)
        for i in range(node.childCount):
            kid = node.getChildAtIndex(i)
            if kid is not None:
                dump(kid, depth + 1)

    def find(node, name):
        if node.name == name:
            return node
        for i in range(node.childCount):
            kid = node.getChildAtIndex(i)
            found = kid is not None and find(kid, name)
            if found:
                return found
        return None

    def tick():
        if child.poll() is not None or time.monotonic() > deadline:
            loop.quit()
            return False
        if state["app"] is None:
            state["app"] = find_app()
            if state["app"] is not None:
                dump(state["app"], 0)
            return True
        if state["steps"]:
            step = state["steps"].pop(0)
            if step == "tree":
                dump(state["app"], 0)
            elif step.startswith("click "):
                target = find(state["app"], step[len("click "):])
                if target is not None:
                    box = target.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    subprocess.run(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                                    "click", "1"])
            elif step.startswith("focus "):
                target = find(state["app"], step[len("focus "):])
                if target is not None:
                    target.queryComponent().grabFocus()
            else:
                subprocess.run(shlex.split(step))
        return True

    GLib.timeout_add(300, tick)
    loop.run()
    for role, name in heard:
        print("name\t%s\t%s" % (role, name), flush=True)
    if child.poll() is None:
        child.kill()
        child.wait()
    print("exit\t%d" % child.returncode, flush=True)


if __name__ == "__main__":
    main()
