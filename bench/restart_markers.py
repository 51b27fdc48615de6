# SPDX-License-Identifier: GPL-2.0-or-later
# How many JPEG files carry restart markers (a DRI segment before the first scan, and
# RSTn markers in the scan data), the ones a decode in bands could cut at.
#
#   /usr/bin/python3 bench/restart_markers.py [--bands BUILD_DIR] FOLDER_OR_FILE...
#
# With --bands, each file with markers is also asked of the program's own plan
# (BUILD_DIR/bench/jpeg_bands_bench FILE 0): whether the decode in bands cuts it.
#
# Files named *.jpg, *.jpeg, *.jpe or *.jfif under each folder. Printed: how many were
# read, how many carry an interval and which intervals (in MCUs), split by whether
# the file's Exif names a camera maker (a camera's or a phone's own file, as far as
# the Exif tells), and by baseline and progressive.
import collections
import os
import struct
import subprocess
import sys

EXTENSIONS = (".jpg", ".jpeg", ".jpe", ".jfif")


def exif_make(app1):
    """The Make tag (0x010F) of an Exif APP1 payload, or ""."""
    if not app1.startswith(b"Exif\0\0") or len(app1) < 14:
        return ""
    tiff = app1[6:]
    order = {b"II": "<", b"MM": ">"}.get(tiff[:2])
    if not order:
        return ""
    try:
        (ifd,) = struct.unpack(order + "I", tiff[4:8])
        (count,) = struct.unpack(order + "H", tiff[ifd:ifd + 2])
        for i in range(count):
            entry = tiff[ifd + 2 + 12 * i: ifd + 14 + 12 * i]
            tag, kind, n = struct.unpack(order + "HHI", entry[:8])
            if tag == 0x010F and kind == 2:
                start = struct.unpack(order + "I", entry[8:12])[0] if n > 4 else ifd + 10 + 12 * i
                return tiff[start:start + n].split(b"\0")[0].decode("latin-1").strip()
    except (struct.error, IndexError):
        pass
    return ""


def read_jpeg(path):
    """(frame kind, restart interval, RST markers in the data, Exif make), or None
    when the file is no JPEG that reaches a scan."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"\xff\xd8":
        return None
    pos, interval, kind, make = 2, 0, None, ""
    while pos + 4 <= len(data):
        if data[pos] != 0xFF:
            return None
        marker = data[pos + 1]
        if marker == 0xFF:
            pos += 1
            continue
        (length,) = struct.unpack(">H", data[pos + 2:pos + 4])
        body = data[pos + 4:pos + 2 + length]
        if marker == 0xDD and len(body) >= 2:
            (interval,) = struct.unpack(">H", body[:2])
        elif marker in (0xC0, 0xC1):
            kind = "baseline"
        elif marker == 0xC2:
            kind = "progressive"
        elif 0xC3 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            kind = "other"
        elif marker == 0xE1 and not make:
            make = exif_make(body)
        elif marker == 0xDA:
            scan = data[pos + 2 + length:]
            rst = sum(scan.count(bytes((0xFF, 0xD0 + n))) for n in range(8))
            return kind or "other", interval, rst, make
        pos += 2 + length
    return None


def files_under(paths):
    for top in paths:
        if os.path.isfile(top):
            yield top
            continue
        for folder, _, names in os.walk(top):
            for name in names:
                if name.lower().endswith(EXTENSIONS):
                    yield os.path.join(folder, name)


def cut_in_bands(bench, path):
    """Whether the program's plan cuts the file (its header says "N places to cut")."""
    out = subprocess.run([bench, path, "0"], capture_output=True, text=True).stdout
    return "places to cut" in out


def main():
    args = sys.argv[1:]
    bench = None
    if args[:1] == ["--bands"]:
        bench = os.path.join(args[1], "bench", "jpeg_bands_bench")
        args = args[2:]
    groups = collections.defaultdict(lambda: {"files": 0, "dri": 0, "rst": 0, "cut": 0,
                                              "intervals": collections.Counter()})
    found = unread = 0
    for path in files_under(args):
        found += 1
        try:
            info = read_jpeg(path)
        except OSError:
            info = None
        if info is None:
            unread += 1
            continue
        kind, interval, rst, make = info
        cut = bool(bench and interval and rst and cut_in_bands(bench, path))
        for key in (("camera" if make else "no camera in Exif"), kind, "all"):
            g = groups[key]
            g["files"] += 1
            if interval:
                g["dri"] += 1
                g["intervals"][interval] += 1
            if interval and rst:
                g["rst"] += 1
            if cut:
                g["cut"] += 1
    print("%d files found, %d read to their first scan" % (found, found - unread))
    for key in ("all", "camera", "no camera in Exif", "baseline", "progressive", "other"):
        g = groups.get(key)
        if not g or not g["files"]:
            continue
        share = 100.0 * g["dri"] / g["files"]
        common = ", ".join("%d MCUs: %d" % kv for kv in g["intervals"].most_common(6))
        cut = ", %d cut in bands" % g["cut"] if bench else ""
        print("  %-18s %5d files, %4d with a restart interval (%.0f %%), %d with RST markers in the data%s%s"
              % (key, g["files"], g["dri"], share, g["rst"], cut, "; " + common if common else ""))


if __name__ == "__main__":
    main()
