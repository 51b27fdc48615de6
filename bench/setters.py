# SPDX-License-Identifier: GPL-2.0-or-later
# The whole `minateru --set` against the wallpaper setters a user would pick instead,
# on a bare X server (the program's X11 root back end), per picture size and display
# style, each figure from interleaved rounds in one run: wall time and peak RSS.
#
#   /usr/bin/python3 bench/setters.py BUILD_DIR [PICTURE_DIR] [ROUNDS] [CASES]
#
# Pictures as bench/processes.py makes them (PICTURE_DIR, default
# BUILD_DIR/bench-pictures): 6, 24 and 48 megapixels baseline, 24 progressive;
# CASES picks some of them by name (comma-separated, e.g. 6MP,24MP). ROUNDS
# defaults to 11. Each style is paired with the peer mode that shows the same.
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import processes  # noqa: E402
from bare_x import BareX  # noqa: E402
from rounds import interleave, ratio_spread, spread  # noqa: E402

CASES = [("6MP", 3000, 2000, False), ("24MP", 6000, 4000, False), ("48MP", 8484, 5656, False),
         ("24MP progressive", 6000, 4000, True)]

# Per kind of placement, each peer's command line before the picture.
PEERS = {
    "fit": [["xwallpaper", "--maximize"], ["feh", "--bg-max"], ["hsetroot", "-full"], ["nitrogen", "--set-zoom"]],
    "centre": [["xwallpaper", "--center"], ["feh", "--bg-center"], ["hsetroot", "-center"],
               ["nitrogen", "--set-centered"]],
    "tile": [["xwallpaper", "--tile"], ["feh", "--bg-tile"], ["hsetroot", "-tile"], ["nitrogen", "--set-tiled"]],
    "stretch": [["xwallpaper", "--stretch"], ["feh", "--bg-scale"], ["hsetroot", "-fill"],
                ["nitrogen", "--set-scaled"]],
}
# The display styles 0 to 4 and the placement each shows.
STYLES = [(0, "fit"), (1, "centre"), (2, "tile"), (3, "stretch"), (4, "fit")]
# The rows of the summary that the targets name first.
HEADLINE = [(4, "xwallpaper --maximize"), (4, "feh --bg-max"), (3, "feh --bg-scale"), (3, "xwallpaper --stretch")]


MARKER = "#ff00ff"


def centre_pixel(env):
    xwd = subprocess.run(["xwd", "-root", "-silent"], env=env, capture_output=True, check=True).stdout
    txt = subprocess.run(["convert", "xwd:-", "-gravity", "center", "-crop", "1x1+0+0", "txt:-"], input=xwd,
                         capture_output=True, check=True).stdout.decode()
    return txt.split()[-2].lower() if "#" in txt else ""


def commands_for(program, picture):
    commands = [("style %d" % style, [program, "--set", picture, "--style", str(style)]) for style, _ in STYLES]
    seen = set()
    for _, kind in STYLES:
        for peer in PEERS[kind]:
            name = " ".join(peer)
            if name not in seen:
                seen.add(name)
                commands.append((name, peer + [picture]))
    return commands


def main():
    build = os.path.abspath(sys.argv[1])
    pictures = sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, "bench-pictures")
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 11
    wanted = sys.argv[4].split(",") if len(sys.argv) > 4 else [c[0] for c in CASES]
    program = os.path.join(build, "minateru")
    os.makedirs(pictures, exist_ok=True)
    summary = {}
    with BareX() as x:
        scratch = x.folder
        print("minateru --set against the setters on a bare X server (Xvfb %s, 1920x1080x24, no desktop);"
              " %d interleaved rounds after a warm-up; time: median [min-max]; peak RSS: the largest run's"
              % (x.display, rounds))
        for case, w, h, progressive in CASES:
            if case not in wanted:
                continue
            picture = os.path.join(pictures, "%dx%d%s.jpg" % (w, h, "p" if progressive else ""))
            subprocess.run([sys.executable, processes.__file__, "--make", picture, str(w), str(h),
                            "1" if progressive else "0"], check=True)
            commands = dict(commands_for(program, picture))
            checked = set()

            def run(name):
                # The first run of each command shows that it set the root at all: a
                # setter that fails quietly would look fast.
                check = name not in checked
                if check:
                    subprocess.run(["xsetroot", "-solid", MARKER], env=x.env, check=True)
                wall, rss = processes.run_once(commands[name], x.env, scratch)
                if check:
                    if centre_pixel(x.env) in ("", MARKER):
                        raise RuntimeError("did not set the root window")
                    checked.add(name)
                return wall, rss

            kept = interleave(list(commands), rounds, run)
            print("\n%s (%dx%d, %.1f MB file)" % (case, w, h, os.path.getsize(picture) / 1e6))
            print("  %-26s %9s %17s %10s" % ("command", "ms", "min-max ms", "peak MiB"))
            for name in commands:
                if not kept[name]:
                    continue
                med, lo, hi = spread([t for t, _ in kept[name]])
                print("  %-26s %9.1f %8.1f-%-8.1f %10.1f" % (name, med * 1e3, lo * 1e3, hi * 1e3,
                                                             max(r for _, r in kept[name])))
            for style, kind in STYLES:
                mine = [t for t, _ in kept["style %d" % style]]
                if not mine:
                    continue
                parts = []
                for peer in PEERS[kind]:
                    name = " ".join(peer)
                    theirs = [t for t, _ in kept[name]]
                    if theirs:
                        r, lo, hi = ratio_spread(mine, theirs)
                        summary[(case, style, name)] = (r, lo, hi)
                        parts.append("%s %.2f (%.2f-%.2f)" % (name, r, lo, hi))
                print("  style %d / peer: %s" % (style, ", ".join(parts)))
            for name in commands:
                if kept[name]:
                    summary[(case, "rss", name)] = max(r for _, r in kept[name])

    shown = [c[0] for c in CASES if c[0] in wanted]
    print("\nratio of the medians (min-max of one round's ratio)")
    print("  %-36s %s" % ("--set / peer", " ".join("%-18s" % c for c in shown)))
    rows = HEADLINE + [(s, " ".join(p)) for s, kind in STYLES for p in PEERS[kind]
                       if (s, " ".join(p)) not in HEADLINE]
    for style, peer in rows:
        cells = ["%.2f (%.2f-%.2f)" % summary[(c, style, peer)] if (c, style, peer) in summary else "-"
                 for c in shown]
        print("  %-36s %s" % ("style %d / %s" % (style, peer), " ".join("%-18s" % v for v in cells)))
    print("\npeak RSS, MiB")
    names = ["style %d" % s for s, _ in STYLES] + sorted({" ".join(p) for k in PEERS.values() for p in k})
    for name in names:
        cells = ["%.1f" % summary[(c, "rss", name)] if (c, "rss", name) in summary else "-" for c in shown]
        print("  %-36s %s" % (name, " ".join("%-18s" % v for v in cells)))


if __name__ == "__main__":
    main()
