// SPDX-License-Identifier: GPL-2.0-or-later
// The memory one apply takes, per picture kind and style: each case runs in a process
// of its own (this program again), which loads the picture as the window holds it,
// then composes it for a 1920 x 1080 screen and writes the BMP. The apply's peak is the
// kernel's high-water mark during the composition (reset after the load) less what the
// process held before the file was read, against 1.5 x the picture (at 32 bits a
// pixel) plus the composition (the written pixels).
//
//   apply_peak [JPEG]          JPEG: a large baseline picture (default
//                              build/bench-pictures/large.jpg, scripts/make-bench-pictures)
#include "composition/composer.h"
#include "graphics/readers/picture.h"
#include "platform/core/errors.h"
#include "platform/process/process.h"
#include "support/process_status.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace minateru;

namespace {

// A case of the largest picture takes seconds; this only catches one that hangs.
constexpr int kCaseTimeoutMs = 600000;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void Put16(std::string& s, unsigned v)
{
    s += char(v & 255);
    s += char(v >> 8 & 255);
}

void Put32(std::string& s, unsigned v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

std::string BmpHeaders(int w, int h, int bits, unsigned compression, unsigned colours, unsigned pixelBytes)
{
    std::string s = "BM";
    const unsigned offset = 54 + 4 * colours;
    Put32(s, offset + pixelBytes);
    Put32(s, 0);
    Put32(s, offset);
    Put32(s, 40);
    Put32(s, unsigned(w));
    Put32(s, unsigned(h));
    Put16(s, 1);
    Put16(s, unsigned(bits));
    Put32(s, compression);
    Put32(s, pixelBytes);
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, colours);
    Put32(s, 0);
    return s;
}

// A 24-bit file of a pattern, as a camera or an editor leaves one.
std::string Bmp24(int w, int h)
{
    const unsigned stride = unsigned(w * 3 + 3) / 4 * 4;
    std::string s = BmpHeaders(w, h, 24, 0, 0, stride * unsigned(h));
    std::string row(stride, '\0');
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            row[std::size_t(3 * x)] = char(x * 7 + y);
            row[std::size_t(3 * x + 1)] = char(y * 3 - x);
            row[std::size_t(3 * x + 2)] = char((x ^ y) * 5);
        }
        s += row;
    }
    return s;
}

// An RLE8 file of a few hundred bytes that declares w x h: a few runs, then the end.
std::string Rle8(int w, int h)
{
    std::string pixels;
    for (int i = 0; i < 64; ++i) {
        pixels += char(255);
        pixels += char(i & 3);
    }
    pixels += '\0';
    pixels += '\1';
    std::string s = BmpHeaders(w, h, 8, 1, 4, unsigned(pixels.size()));
    for (unsigned c : {0x000000u, 0xFF0000u, 0x00FF00u, 0x0000FFu})
        Put32(s, c);
    return s + pixels;
}

struct TCase {
    const char* kind;
    std::string file;  // a file's name, or "" for a picture made in memory
};

int RunOne(const std::string& kind, const std::string& path, int style, const std::string& out)
{
    const long before = ProcessStatus("VmRSS");
    TPicture picture;
    if (kind == "transparent") {
        // A picture with transparency at a photograph's size, as a metafile gives one.
        QImage image(6000, 4000, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                row[x] = (x / 64 + y / 64) % 3 == 0 ? 0u : qPremultiply(qRgba(x & 255, y & 255, 90, 200));
        }
        picture.SetGraphic(std::make_unique<TImageGraphic>(std::move(image)));
    } else {
        picture.LoadFromFile(path);
    }
    const long loadPeak = ProcessStatus("VmHWM");
    ResetPeak();
    try {
        ComposeWallpaper(picture.Graphic(), static_cast<TDisplayStyle>(style), kScreenWidth, kScreenHeight, out,
                         nullptr, nullptr);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    const long applyPeak = ProcessStatus("VmHWM");
    std::printf("%ld %ld %ld %d %d\n", before, loadPeak, applyPeak, picture.Width(), picture.Height());
    return 0;
}

// Runs this program for one case; false when it failed.
bool Measure(const char* self, const TCase& c, int style, const std::string& out, long& before, long& loadPeak,
             long& applyPeak, int& w, int& h)
{
    std::string text;
    if (RunProcess({self, "--one", c.kind, c.file, std::to_string(style), out}, kCaseTimeoutMs, &text) != 0)
        return false;
    return std::sscanf(text.c_str(), "%ld %ld %ld %d %d", &before, &loadPeak, &applyPeak, &w, &h) == 5;
}

long FileKiB(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? long(in.tellg()) / 1024 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--one") == 0)
        return RunOne(argv[2], argv[3], std::atoi(argv[4]), argv[5]);
    const std::string jpeg = argc > 1 ? argv[1] : "build/bench-pictures/large.jpg";
    if (access(jpeg.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "%s: no such picture (scripts/make-bench-pictures makes it)\n", jpeg.c_str());
        return 2;
    }
    char folder[] = "/tmp/minateru-peak-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const std::string dir = folder;
    auto save = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
        return dir + "/" + name;
    };
    const std::vector<TCase> cases = {
        {"jpeg", jpeg},
        {"bmp24", save("large.bmp", Bmp24(6000, 4000))},
        {"rle8", save("declared.bmp", Rle8(12000, 12000))},
        {"transparent", ""},
    };
    const std::string out = dir + "/wall.bmp";
    std::printf("one apply's memory, %d x %d screen; MiB over the process before the file was read\n", kScreenWidth,
                kScreenHeight);
    std::printf("%-12s %5s %11s %9s %9s %9s %10s %7s\n", "picture", "style", "size", "picture", "compos.", "load pk",
                "apply pk", "ratio");
    bool within = true;
    for (const TCase& c : cases) {
        for (int style = 0; style <= 4; ++style) {
            long before = 0, loadPeak = 0, applyPeak = 0;
            int w = 0, h = 0;
            if (!Measure(argv[0], c, style, out, before, loadPeak, applyPeak, w, h)) {
                std::printf("%-12s %5d  failed\n", c.kind, style);
                within = false;
                continue;
            }
            const double picture = double(w) * h * 4 / 1048576.0;
            const double composition = (FileKiB(out) - 0) / 1024.0;
            const double apply = (applyPeak - before) / 1024.0;
            const double ratio = apply / (1.5 * picture + composition);
            within = within && ratio <= 1.0;
            char size[32];
            std::snprintf(size, sizeof size, "%dx%d", w, h);
            std::printf("%-12s %5d %11s %9.1f %9.1f %9.1f %10.1f %7.2f\n", c.kind, style, size, picture, composition,
                        (loadPeak - before) / 1024.0, apply, ratio);
            std::remove(out.c_str());
        }
    }
    std::printf("ratio: the apply's peak / (1.5 x picture + composition); goal at most 1.00: %s\n",
                within ? "met" : "NOT met");
    for (const char* name : {"large.bmp", "declared.bmp"})
        std::remove((dir + "/" + name).c_str());
    rmdir(folder);
    return within ? 0 : 1;
}
