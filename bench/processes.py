# SPDX-License-Identifier: GPL-2.0-or-later
# Whole processes side by side: the program's composition (bench/compose_one) of
# styles 4 and 0 against the decode floor and its peers, each figure from interleaved
# rounds in one run, with the peak memory of each process from the kernel (wait4).
#
#   /usr/bin/python3 bench/processes.py BUILD_DIR [PICTURE_DIR] [RUNS] [CASES] [--cores N]
#
# Pictures of 1, 6, 24 and 48 megapixels (3:2, baseline), a progressive one of 24 and
# two of 24 with a restart marker every row of MCUs (4:2:0 and 4:2:2) are made once
# in PICTURE_DIR (default BUILD_DIR/bench-pictures) with numpy and cjpeg; CASES picks
# some by name (comma-separated, e.g. 24MP,"24MP restart"). The screen is 1920 x
# 1080. With --cores N every command runs on the first N processors this process may
# use (taskset), so the program's row threads are N. Peers: djpeg -dct float to
# /dev/null, the floor (jpeg_floor: libjpeg into one reused row), vips resize on one
# thread, Pillow (open, resize, save BMP), ImageMagick convert -resize on one thread.
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rounds import interleave, ratio_spread, spread  # noqa: E402

SIZES = [("1MP", 1224, 816), ("6MP", 3000, 2000), ("24MP", 6000, 4000), ("48MP", 8484, 5656)]
# The cases beyond the sizes: name, size, cjpeg's options and the file's suffix.
MORE = [("24MP progressive", 6000, 4000, ["-progressive"], "p"),
        ("24MP restart", 6000, 4000, ["-restart", "1"], "r"),
        ("24MP restart 4:2:2", 6000, 4000, ["-sample", "2x1", "-restart", "1"], "r422")]


def make_picture(path, w, h, options=()):
    if os.path.exists(path) and os.path.getsize(path) > 0:
        return
    import numpy as np
    y, x = np.mgrid[0:h, 0:w]
    rng = np.random.default_rng(1)
    img = np.empty((h, w, 3), np.uint8)
    img[..., 0] = (128 + 100 * np.sin(x / 97.0) * np.cos(y / 131.0)).astype(np.uint8)
    img[..., 1] = (128 + 90 * np.sin((x + y) / 53.0)).astype(np.uint8)
    img[..., 2] = (128 + 110 * np.cos(np.hypot(x - w / 2, y - h / 2) / 71.0)).astype(np.uint8)
    del x, y
    img = np.clip(img.astype(np.int16) + rng.integers(-12, 13, img.shape, dtype=np.int16), 0, 255).astype(np.uint8)
    ppm = path + ".ppm"
    with open(ppm, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(img.tobytes())
    args = ["cjpeg", "-quality", "90"] + list(options) + ["-outfile", path, ppm]
    subprocess.run(args, check=True)
    os.unlink(ppm)


def fitted(w, h, sw=1920, sh=1080):
    t = h * sw // w
    return (w * sh // h, sh) if t > sh else (sw, t)


def run_once(argv, env, scratch):
    # GNU time reports the peak memory: a child of this Python process would count the
    # memory Python held when it forked, which the kernel keeps as the child's peak.
    report = os.path.join(scratch, "time.txt")
    start = time.perf_counter()
    proc = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report] + argv, env=env,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    if proc.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(argv), proc.stderr.decode(errors="replace").strip()))
    with open(report) as f:
        rss = int(f.read().split()[-1]) / 1024.0  # MiB
    return wall, rss


ENV = dict(os.environ, VIPS_CONCURRENCY="1", MAGICK_THREAD_LIMIT="1", OMP_NUM_THREADS="1")


def first_cores(n):
    """taskset's list of the first n processors this process may run on."""
    return ",".join(str(c) for c in sorted(os.sched_getaffinity(0))[:n])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("pictures", nargs="?")
    parser.add_argument("runs", nargs="?", type=int, default=5)
    parser.add_argument("cases", nargs="?")
    parser.add_argument("--cores", type=int)
    a = parser.parse_args()
    build, runs, cores = a.build, a.runs, a.cores
    pictures = a.pictures or os.path.join(build, "bench-pictures")
    cases = [(n, w, h, [], "") for n, w, h in SIZES] + MORE
    wanted = a.cases.split(",") if a.cases else [c[0] for c in cases]
    os.makedirs(pictures, exist_ok=True)
    compose = os.path.join(build, "bench", "compose_one")
    floor = os.path.join(build, "bench", "jpeg_floor")
    out = tempfile.mkdtemp(prefix="minateru-bench-")
    prefix = ["taskset", "-c", first_cores(cores)] if cores else []
    print("whole processes, %d interleaved rounds after a warm-up%s; time: median [min-max];"
          " peak RSS the largest run's; screen 1920x1080" % (runs, ", on %d cores" % cores if cores else ""))
    if cores:
        print("load average before: %.2f %.2f %.2f" % os.getloadavg())
    for name, w, h, options, suffix in cases:
        if name not in wanted:
            continue
        path = os.path.join(pictures, "%dx%d%s.jpg" % (w, h, suffix))
        # In a process of its own, so that this one stays small.
        subprocess.run(["/usr/bin/python3", __file__, "--make", path, str(w), str(h)] + options, check=True)
        fw, fh = fitted(w, h)
        bmp = os.path.join(out, "w.bmp")
        pillow = ("from PIL import Image; import sys; im = Image.open(sys.argv[1]); "
                  "im.resize((%d, %d), Image.%s).save(sys.argv[2])")
        commands = [
            ("style 4", [compose, "4", "1920", "1080", path, bmp]),
            ("style 0", [compose, "0", "1920", "1080", path, bmp]),
            ("floor (reused row)", [floor, path]),
            ("djpeg -dct float", ["djpeg", "-dct", "float", "-outfile", "/dev/null", path]),
            ("vips resize 1 thread", ["vips", "resize", path, os.path.join(out, "v.ppm"), "%.6f" % (fw / w)]),
            ("Pillow BILINEAR", ["/usr/bin/python3", "-c", pillow % (fw, fh, "BILINEAR"), path, os.path.join(out, "p.bmp")]),
            ("Pillow BOX", ["/usr/bin/python3", "-c", pillow % (fw, fh, "BOX"), path, os.path.join(out, "p.bmp")]),
            ("ImageMagick 1 thread", ["/usr/bin/convert", path, "-resize", "%dx%d" % (fw, fh), os.path.join(out, "m.bmp")]),
        ]
        argv = dict(commands)
        kept = interleave([n for n, _ in commands], runs, lambda n: run_once(prefix + argv[n], ENV, out))
        print("\n%s (%dx%d -> %dx%d, %.1f MB file)" % (name, w, h, fw, fh, os.path.getsize(path) / 1e6))
        for label, _ in commands:
            if kept[label]:
                t, lo, hi = spread([t for t, _ in kept[label]])
                print("  %-22s %8.1f ms [%.1f-%.1f] %8.1f MiB" % (label, t * 1e3, lo * 1e3, hi * 1e3,
                                                                  max(r for _, r in kept[label])))
        for style in ("style 4", "style 0"):
            mine = [t for t, _ in kept[style]]
            if not mine:
                continue
            ratios = ["%s %.2f [%.2f-%.2f]" % ((peer,) + ratio_spread(mine, [t for t, _ in kept[peer]]))
                      for peer, _ in commands[2:] if kept[peer]]
            print("  %s / peer (time): %s" % (style, ", ".join(ratios)))
    if cores:
        print("\nload average after: %.2f %.2f %.2f" % os.getloadavg())
    for f in os.listdir(out):
        os.unlink(os.path.join(out, f))
    os.rmdir(out)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--make":
        # The path, the size, and cjpeg's options (setters.py gives 1 for progressive).
        extra = sys.argv[5:]
        make_picture(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]),
                     ["-progressive"] if extra == ["1"] else [] if extra == ["0"] else extra)
    else:
        main()
