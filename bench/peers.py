# SPDX-License-Identifier: GPL-2.0-or-later
# The Python peers of the wallpaper benchmark: OpenCV and Pillow on one thread,
# each operation timed in-process, the best of several runs, one "name seconds" a line.
import os
import sys
import tempfile
import time


def best(fn, runs):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t)
    return min(times)


def main():
    large, small, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    out = tempfile.mkdtemp()
    try:
        import cv2
        cv2.setNumThreads(1)
        for name, path, size in (("large", large, (1620, 1080)), ("small", small, (1440, 1080))):
            img = cv2.cvtColor(cv2.imread(path), cv2.COLOR_BGR2BGRA)
            print("opencv_linear_%s %.6f" % (name, best(lambda: cv2.resize(img, size, interpolation=cv2.INTER_LINEAR), runs)))
            print("opencv_area_%s %.6f" % (name, best(lambda: cv2.resize(img, size, interpolation=cv2.INTER_AREA), runs)))
    except ImportError:
        pass
    try:
        from PIL import Image
        for name, path, size in (("large", large, (1620, 1080)), ("small", small, (1440, 1080))):
            img = Image.open(path).convert("RGB")
            print("pillow_box_%s %.6f" % (name, best(lambda: img.resize(size, Image.BOX), runs)))

        def end_to_end(resample):
            def run():
                im = Image.open(large)
                im.load()
                im.resize((1620, 1080), resample).save(os.path.join(out, "p.bmp"))
            return run
        print("pillow_e2e_bilinear %.6f" % best(end_to_end(Image.BILINEAR), runs))
        print("pillow_e2e_box %.6f" % best(end_to_end(Image.BOX), runs))
    except ImportError:
        pass
    for f in os.listdir(out):
        os.unlink(os.path.join(out, f))
    os.rmdir(out)


main()
