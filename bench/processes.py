# SPDX-License-Identifier: GPL-2.0-or-later
# Whole processes side by side: the program's composition (bench/compose_one) of
# styles 4 and 0 against the decode floor and its peers, each figure a median of runs
# taken in turn, with the peak memory of each process from the kernel (wait4).
#
#   /usr/bin/python3 bench/processes.py BUILD_DIR [PICTURE_DIR] [RUNS]
#
# Pictures of 1, 6, 24 and 48 megapixels (3:2, baseline, and a progressive one of
# 24) are made once in PICTURE_DIR (default BUILD_DIR/bench-pictures) with numpy and
# cjpeg. The screen is 1920 x 1080. Peers: djpeg -dct float to /dev/null, the
# floor (jpeg_floor: libjpeg into one reused row), vips resize on one thread,
# Pillow (open, resize, save BMP), ImageMagick convert -resize on one thread.
import os
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [("1MP", 1224, 816), ("6MP", 3000, 2000), ("24MP", 6000, 4000), ("48MP", 8484, 5656)]


def make_picture(path, w, h, progressive=False):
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
    args = ["cjpeg", "-quality", "90"] + (["-progressive"] if progressive else []) + ["-outfile", path, ppm]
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


def measure(commands, runs, scratch):
    """Runs every command once as a warm-up, then all of them in turn `runs` times,
    each round starting one command further on, so that no command always follows the
    same one (the one after ImageMagick's large process ran about 5 ms slower)."""
    results = {name: ([], []) for name, _ in commands}
    for round_ in range(runs + 1):
        shift = round_ % len(commands)
        for name, argv in commands[shift:] + commands[:shift]:
            try:
                wall, rss = run_once(argv, ENV, scratch)
            except (RuntimeError, FileNotFoundError) as e:
                results[name] = None
                print("  %s: %s" % (name, e), file=sys.stderr)
                continue
            if results[name] is not None and round_ > 0:
                results[name][0].append(wall)
                results[name][1].append(rss)
    return {n: (statistics.median(r[0]), max(r[1])) if r and r[0] else None for n, r in results.items()}


ENV = dict(os.environ, VIPS_CONCURRENCY="1", MAGICK_THREAD_LIMIT="1", OMP_NUM_THREADS="1")


def main():
    build = sys.argv[1]
    pictures = sys.argv[2] if len(sys.argv) > 2 else os.path.join(build, "bench-pictures")
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    os.makedirs(pictures, exist_ok=True)
    compose = os.path.join(build, "bench", "compose_one")
    floor = os.path.join(build, "bench", "jpeg_floor")
    out = tempfile.mkdtemp(prefix="minateru-bench-")
    cases = [(n, w, h, False) for n, w, h in SIZES] + [("24MP progressive", 6000, 4000, True)]
    print("whole processes, median of %d runs taken in turn; peak RSS the largest run's; screen 1920x1080" % runs)
    for name, w, h, progressive in cases:
        path = os.path.join(pictures, "%dx%d%s.jpg" % (w, h, "p" if progressive else ""))
        # In a process of its own, so that this one stays small.
        subprocess.run(["/usr/bin/python3", __file__, "--make", path, str(w), str(h), "1" if progressive else "0"],
                       check=True)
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
        r = measure(commands, runs, out)
        print("\n%s (%dx%d -> %dx%d, %.1f MB file)" % (name, w, h, fw, fh, os.path.getsize(path) / 1e6))
        for label, (t, rss) in ((k, v) for k, v in r.items() if v):
            print("  %-22s %8.1f ms %8.1f MiB" % (label, t * 1e3, rss))
        for style in ("style 4", "style 0"):
            if not r.get(style):
                continue
            ratios = ["%s %.2f" % (peer, r[style][0] / r[peer][0]) for peer, _ in commands[2:] if r.get(peer)]
            print("  %s / peer (time): %s" % (style, ", ".join(ratios)))
    for f in os.listdir(out):
        os.unlink(os.path.join(out, f))
    os.rmdir(out)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1] == "--make":
        make_picture(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5] == "1")
    else:
        main()
