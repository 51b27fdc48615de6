// SPDX-License-Identifier: GPL-2.0-or-later
// The wallpaper composer's costly paths against their floor and peers, measured in
// one run: the resampler, the area-average stretch, the BMP writer, styles 4 and 0
// end to end, and their peak memory. Usage: wallpaper_bench [PICTURE_FOLDER]
#include "jpeg_floor_decode.h"

#include "composition/bmp_writer.h"
#include "composition/composer.h"
#include "graphics/jpeg/jpeg.h"
#include "graphics/stretch/stretch.h"
#include "imaging/geometry.h"
#include "imaging/pixels.h"
#include "imaging/resample.h"
#include "platform/files/files.h"
#include "support/process_status.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <tuple>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace minateru;

namespace {

// Keeps the least wall time in seconds, since other load on the machine can only lengthen a run.
// With runs at 0 it returns the starting 1e30.
double Best(const std::function<void()>& run, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t = std::chrono::steady_clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
    }
    return best;
}

// Both times are in seconds and print in ms. The ratio is seconds / reference, so 0.030 against
// 0.060 prints 0.50 and a smaller figure is better. A reference of 0 or below prints "-": the -1
// of a failed BestTool or an absent peer ends up here, so one lacking tool doesn't stop the
// report.
void Line(const char* what, double seconds, const char* against, double reference, const char* target)
{
    if (reference > 0)
        std::printf("%-46s %9.1f ms  %6.2f x %-26s %s\n", what, seconds * 1e3, seconds / reference, against, target);
    else
        std::printf("%-46s %9.1f ms  %6s   %-26s %s\n", what, seconds * 1e3, "-", against, target);
}

// --- the floor: libjpeg alone, float IDCT, into one reused row ---------------

void DecodeFloor(const std::string& path)
{
    std::string data;
    if (!ReadWholeFile(path, data))
        std::exit(1);
    // The volatile store keeps the result in use, so the decode can't be dropped from the timing.
    volatile unsigned sum = DecodeJpegIntoOneRow(reinterpret_cast<const unsigned char*>(data.data()), data.size());
    (void)sum;
}

// --- the literal resampler with every pixel access through a pointer ----------

using TReadPixel = TColor (*)(const TBitmap&, int32_t, int32_t);
using TWritePixel = void (*)(TBitmap&, int32_t, int32_t, const TRGBValues&);
// Volatile pointers must be loaded at run time, so the compiler can't tell which function they
// hold and can't inline the pixel calls.
TReadPixel volatile readPixel = GetPixelColor;
TWritePixel volatile writePixel = SetPixelRGB;

// Resamples in place and pixel by pixel, as the reference for ResampleBitmap's bytes and speed.
// Each target pixel is a box one source pixel wide, in units of 1/1024 pixel, and its colour is
// the mean of the four source pixels under the box, weighted by overlap area.
void IndirectResample(TBitmapEx& bitmap, int32_t W, int32_t H)
{
    // The source has to be kept apart, because the bitmap is resized and then overwritten while
    // source pixels are still being read.
    TBitmapEx copy;
    copy.Assign(bitmap);
    FitBitmapSize(bitmap, W, H);
    // Taken after the fit, from the size the bitmap really got rather than from W and H. For 6000
    // wide fitted to 1620, sx is 3.7037.
    const double sx = double(copy.Width()) / bitmap.Width(), sy = double(copy.Height()) / bitmap.Height();
    const TReadPixel read = readPixel;
    const TWritePixel write = writePixel;
    for (int32_t y = 0; y < bitmap.Height(); ++y)
        for (int32_t x = 0; x < bitmap.Width(); ++x) {
            const double X = x * sx, Y = y * sy;
            // The box reaches 512 units to each side of this point. With x = 1 and sx = 3.7037, cx
            // is 3792 and the box runs from 3280 to 4304.
            const int32_t cx = int32_t(std::floor(X * 1024)), cy = int32_t(std::floor(Y * 1024));
            const TRect box = {cx - 512, cy - 512, cx + 512, cy + 512};
            // The left and upper of the two pixels the box can touch. For X = 3.7037 that is
            // column 3, covering 3072 to 4096, so columns 3 and 4 get 816 and 208 of the 1024
            // units. At X = 0 it is column -1, so the read function is also called with
            // coordinates outside the picture.
            const int32_t ix = int32_t(std::floor(X - 0.5)), iy = int32_t(std::floor(Y - 0.5));
            // Shifted as unsigned because ix and iy can be -1, and a left shift of a negative
            // signed value isn't defined in every C++ standard. -1 becomes -1024.
            const int32_t bx = int32_t(uint32_t(ix) << 10), by = int32_t(uint32_t(iy) << 10);
            int32_t s[3] = {0, 0, 0};
            // Bit 0 of k picks the column and bit 1 the row, which visits the 2 x 2 block.
            for (int k = 0; k < 4; ++k) {
                const int dx = k & 1, dy = k >> 1;
                int32_t r, g, b;
                SplitColor(read(copy, ix + dx, iy + dy), r, g, b);
                const TRect pixel = {bx + 1024 * dx, by + 1024 * dy, bx + 1024 * dx + 1024, by + 1024 * dy + 1024};
                // The four weights add up to 1024 * 1024 = 2^20, as the box always lies inside the
                // 2 x 2 block. A channel's sum is therefore at most 255 * 2^20, which fits in 32
                // bits, and the shift by 20 below divides by the total weight, rounding down.
                const int32_t w = RectOverlapArea(pixel, box);
                s[0] += w * r;
                s[1] += w * g;
                s[2] += w * b;
            }
            const TRGBValues v = {int32_t(uint32_t(s[0]) >> 20), int32_t(uint32_t(s[1]) >> 20), int32_t(uint32_t(s[2]) >> 20)};
            write(bitmap, x, y, v);
        }
}

// --- outside tools -------------------------------------------------------------

// Runs a tool without a shell, its output discarded; false when it fails.
bool Run(const std::vector<std::string>& argv, const std::string& output = {})
{
    // The child redirects its output and becomes the tool, while the parent waits for it. When
    // output is named, standard output goes to that file instead of being discarded; standard
    // error is discarded either way.
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (!output.empty()) {
            const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
        } else {
            dup2(null, 1);
        }
        dup2(null, 2);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer. It doesn't search PATH, so
        // argv[0] must be a full path.
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails. The code 127 makes the parent return false, and _exit
        // leaves the stdio buffers copied from the parent unflushed, so its lines aren't printed
        // twice.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The time includes starting the process, as a user of the tool would pay it. One failed run gives
// -1 for the whole measurement, which Line prints as "-".
double BestTool(const std::vector<std::string>& argv, int runs)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto t = std::chrono::steady_clock::now();
        if (!Run(argv))
            return -1;
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count());
    }
    return best;
}

// Peer times in seconds by name, read from lines of "name seconds". The map is empty when the
// script fails.
std::map<std::string, double> PythonPeers(const std::string& large, const std::string& small, const std::string& scratch)
{
    std::map<std::string, double> peers;
    const std::string out = scratch + "/peers.txt";
    if (!Run({"/usr/bin/python3", std::string(MINATERU_BENCH_DIR) + "/peers.py", large, small, "5"}, out))
        return peers;
    std::string text;
    ReadWholeFile(out, text);
    char name[64];
    double seconds;
    const char* p = text.c_str();
    int used = 0;
    // %n stores how many characters were used and isn't counted in the result, so 2 means a name
    // and a number were read. "pillow_box_large 0.25" with its line end uses 22, and p moves on by
    // that. The loop stops at the end of the text or at the first line of another shape.
    while (std::sscanf(p, "%63s %lf\n%n", name, &seconds, &used) == 2) {
        peers[name] = seconds;
        p += used;
    }
    return peers;
}

// The peak memory of one style-4 composition, in a child so that nothing else
// the bench holds counts; in kB above the child's start.
long PeakStyle4KB(const std::string& jpegPath, const std::string& out)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        {
            const int fd = open("/proc/self/clear_refs", O_WRONLY);
            if (fd >= 0) {
                (void)!write(fd, "5", 1);  // resets the peak to the current size
                close(fd);
            }
        }
        // Read after the reset and before the load, so that the pages inherited from the parent
        // are subtracted and the picture's own are counted.
        const long before = ProcessStatus("VmRSS");
        {
            TJPEGImage jpeg;
            jpeg.LoadFromFile(jpegPath);
            ComposeWallpaper(&jpeg, 4, 1920, 1080, out, nullptr, nullptr);
        }
        // The picture is already freed here, but the high-water mark still holds the largest size
        // reached.
        const long peak = ProcessStatus("VmHWM") - before;
        (void)!write(pipefd[1], &peak, sizeof peak);
        _exit(0);
    }
    // The parent must close its copy of the write end, or the read below would never see the end
    // of the pipe if the child died without writing. In that case peak stays -1.
    close(pipefd[1]);
    long peak = -1;
    (void)!read(pipefd[0], &peak, sizeof peak);
    close(pipefd[0]);
    waitpid(pid, nullptr, 0);
    return peak;
}

// The caller owns the returned bitmap.
TBitmapEx* LoadDevice(const std::string& path)
{
    TJPEGImage jpeg;
    jpeg.LoadFromFile(path);
    auto* bitmap = new TBitmapEx;
    bitmap->SetWidth(jpeg.Width());
    bitmap->SetHeight(jpeg.Height());
    bitmap->Draw(0, 0, &jpeg);
    bitmap->ScanLine(0);  // its own pixels, not the picture's
    return bitmap;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string dir = argc > 1 ? argv[1] : "bench-pictures";
    const std::string large = dir + "/large.jpg", small = dir + "/small.jpg";
    if (!FileExists(large) || !FileExists(small)) {
        std::fprintf(stderr, "no pictures in %s: run scripts/make-bench-pictures first\n", dir.c_str());
        return 1;
    }
    // Not const, because mkdtemp writes the chosen name over the X's.
    std::string scratchTemplate = (std::filesystem::temp_directory_path() / "minateru-bench-XXXXXX").string();
    const std::string scratch = mkdtemp(scratchTemplate.data());
    const std::string out = scratch + "/wallpaper.bmp";
    const int runs = 5;

    std::printf("pictures: %s (6000 x 4000 and 1024 x 768 baseline JPEG), best of %d runs\n\n", dir.c_str(), runs);
    const std::map<std::string, double> peers = PythonPeers(large, small, scratch);
    auto peer = [&](const char* name) {
        const auto it = peers.find(name);
        return it == peers.end() ? -1.0 : it->second;
    };

    const double floor = Best([&] { DecodeFloor(large); }, runs);
    Line("floor: libjpeg float-IDCT decode 6000x4000", floor, "", 0, "");
    std::printf("\n");

    // The resampler on the device format.
    for (const auto& [name, path, key] : {std::tuple{"6000x4000", large, "large"}, std::tuple{"1024x768", small, "small"}}) {
        std::unique_ptr<TBitmapEx> source(LoadDevice(path));
        TBitmapEx fast, literal;
        // The resampler works in place, so each run starts again from the source. The copy is part
        // of the time here and in the literal run alike.
        const double tFast = Best(
            [&] {
                fast.Assign(*source);
                ResampleBitmap(fast, 1920, 1080, true);
            },
            runs);
        // The literal version is slow, so it runs once for the large picture and twice for the
        // small one.
        const double tLiteral = Best(
            [&] {
                literal.Assign(*source);
                IndirectResample(literal, 1920, 1080);
            },
            std::string(key) == "large" ? 1 : 2);
        // Compares the last results of both, so a faster resampler that changes even one pixel
        // shows in the report.
        const bool same = fast.Image() == literal.Image();
        const std::string what = std::string("ResampleBitmap ") + name + " -> " + std::to_string(fast.Width()) + "x" +
                                 std::to_string(fast.Height());
        Line(what.c_str(), tFast, "literal per-pixel", tLiteral, same ? "(same bytes)" : "(BYTES DIFFER)");
        Line("", tFast, "opencv INTER_LINEAR 1 thr", peer((std::string("opencv_linear_") + key).c_str()), "");
        Line("  literal, indirect pixel calls", tLiteral, "", 0, "");

        // The area-average stretch of style 0 for the same sizes.
        const QImage& picture = source->Image();
        // FitSize takes w and h by reference and changes them to the fitted size, which the
        // stretch then uses.
        int32_t w = picture.width(), h = picture.height();
        FitSize(1920, 1080, w, h);
        const double tStretch = Best([&] { (void)AreaAverageStretch(picture, w, h, QImage::Format_BGR888); }, runs);
        const std::string swhat = std::string("area-average stretch ") + name;
        Line(swhat.c_str(), tStretch, "pillow BOX", peer((std::string("pillow_box_") + key).c_str()), "");
        Line("", tStretch, "opencv INTER_AREA 1 thr", peer((std::string("opencv_area_") + key).c_str()), "");
        std::printf("\n");
    }

    {
        TBitmap bitmap;
        bitmap.SetWidth(1920);
        bitmap.SetHeight(1080);
        std::unique_ptr<TBitmapEx> source(LoadDevice(small));
        TImageGraphic graphic(source->Image().scaled(1920, 1080));
        bitmap.Draw(0, 0, &graphic);
        const double tWrite = Best([&] { SaveBitmapFile(bitmap, out); }, runs);
        // Taken before the timing, so that only Qt's writing is measured.
        const QImage image = bitmap.Image();
        const std::string qtOut = scratch + "/qt.bmp";
        const double tQt = Best([&] { image.save(QString::fromStdString(qtOut), "BMP"); }, runs);
        Line("BMP write 1920x1080 32 bits (with fsync)", tWrite, "Qt's BMP writer (no fsync)", tQt, "");
        std::printf("\n");
    }

    // End to end from the file: load, decode, compose, write.
    auto endToEnd = [&](int style) {
        // A new picture each time, so every run pays for reading and decoding the file and nothing
        // decoded is carried over.
        TJPEGImage jpeg;
        jpeg.LoadFromFile(large);
        ComposeWallpaper(&jpeg, style, 1920, 1080, out, nullptr, nullptr);
    };
    // Rounds of floor, style 4 and style 0 in turn, so that a change of load on the
    // machine reaches all three alike; the best of each.
    double floorE2E = 1e30, t4 = 1e30, t0 = 1e30;
    for (int i = 0; i < runs + 2; ++i) {
        floorE2E = std::min(floorE2E, Best([&] { DecodeFloor(large); }, 1));
        t4 = std::min(t4, Best([&] { endToEnd(4); }, 1));
        t0 = std::min(t0, Best([&] { endToEnd(0); }, 1));
    }
    const std::string ppm = scratch + "/vips.ppm", magick = scratch + "/magick.bmp";
    // Child processes inherit these, so they must be set before the tools run. The Python peers
    // have already finished and don't see them.
    setenv("VIPS_CONCURRENCY", "1", 1);
    setenv("MAGICK_THREAD_LIMIT", "1", 1);
    setenv("OMP_NUM_THREADS", "1", 1);
    // 0.27 is 1080 / 4000, which brings 6000 x 4000 to 1620 x 1080, the size the two styles give.
    const double tVips = BestTool({"/usr/bin/vips", "resize", large, ppm, "0.27"}, 3);
    const double tMagick = BestTool({"/usr/bin/convert", large, "-resize", "1620x1080", magick}, 3);
    Line("floor again, alongside the two styles", floorE2E, "", 0, "");
    Line("style 4 end to end 6000x4000 -> 1620x1080", t4, "floor", floorE2E, "(target <= 1.2)");
    Line("", t4, "vips resize, 1 thread", tVips, "(target <= 0.5)");
    Line("", t4, "ImageMagick -resize, 1 thr", tMagick, "(target <= 0.5)");
    Line("", t4, "Pillow BILINEAR open-save", peer("pillow_e2e_bilinear"), "(target <= 0.45)");
    Line("style 0 end to end 6000x4000 -> 1620x1080", t0, "floor", floorE2E, "(target <= 1.2)");
    Line("", t0, "vips resize, 1 thread", tVips, "(target <= 0.5)");
    Line("", t0, "ImageMagick -resize, 1 thr", tMagick, "(target < 1)");
    Line("", t0, "Pillow BOX open-save", peer("pillow_e2e_box"), "(target <= 0.45)");

    const long peak = PeakStyle4KB(large, out);
    // In kB, like the peak: three buffers of 6000 x 4000 at 4 bytes a pixel make 281250. The size
    // is written in, not read from the file, so it has to change along with large.jpg.
    const double budget = 3.0 * 6000 * 4000 * 4 / 1024;  // decoded, composition, working copy
    std::printf("\npeak memory of style 4: %.1f MB, %.2f x the decoded picture + bitmap + working copy"
                " (target <= 1.10)\n",
                peak / 1024.0, peak / budget);
    // Counts the threads alive at this moment; ones that ended earlier don't show.
    std::printf("threads of this process: %ld (target 1)\n", ProcessStatus("Threads"));

    // Files that were never made are simply passed over. rmdir removes only an empty folder, so
    // any new scratch file has to be added to this list.
    for (const std::string& f : {out, ppm, magick, scratch + "/qt.bmp", scratch + "/peers.txt"})
        unlink(f.c_str());
    rmdir(scratch.c_str());
    // The targets are only printed; a missed one doesn't change the exit code.
    return 0;
}
