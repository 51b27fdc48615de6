// The metafile readers' drawing children: what a library does inside them (a font
// map it cannot find, fontconfig shut down, a runaway drawing) stays there, and what
// a file names outside itself is never loaded.
#include "../../fuzz/emf_records.h"
#include "graphics/emf_reader.h"
#include "graphics/wmf_reader.h"
#include "metafile_records.h"
#include "platform/core/errors.h"
#include "platform/process/isolated.h"
#include "support/temp_dir.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace minateru {

using namespace metafiles;

namespace {

// libwmf's own font folder (fonts-urw-base35), compiled into the library.
constexpr char kWmfFontFolder[] = "/usr/share/fonts/type1/urw-base35";

bool WriteText(const char* path, const std::string& text)
{
    const int fd = open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool done = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return done;
}

// In a child: a mount namespace of its own in which libwmf's font folder is empty,
// as on a system without the package. False when the kernel does not allow it.
bool HideWmfFonts()
{
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        WriteText("/proc/self/setgroups", "deny");
        if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    // Private first, so that nothing mounted here reaches the system's namespace.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("none", kWmfFontFolder, "tmpfs", 0, nullptr) == 0;
}

// A 40 × 20 placeable WMF: a red rectangle, and black text over its left part.
std::string WmfWithText()
{
    return PlaceableHeader(0, 0, 40, 20, 96) +
           WmfBody(WindowOrgExt(0, 0, 40, 20) + SolidBrush(255, 0, 0) + SelectObject(0) + NullPen() + SelectObject(1) +
                       Rectangle(0, 0, 40, 20) + Font(-16, "Arial") + SelectObject(2) + TextOut(1, 1, "WW"),
                   3);
}

int DarkPixels(const QImage& image)
{
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qRed(image.pixel(x, y)) < 128;
    return dark;
}

}  // namespace

// Without libwmf's fonts the file is no less valid: it is drawn without its text,
// and stderr says once why the text is missing.
TEST(WmfChild, MissingFontsLeaveOutTheTextNotThePicture)
{
    const std::string file = WmfWithText();
    const QImage withFonts = ReadWmf(file);
    EXPECT_GT(DarkPixels(withFonts), 10) << "the text is drawn where the fonts are";

    std::string result;
    ASSERT_TRUE(RunIsolated(
        [&]() -> std::string {
            if (!HideWmfFonts())
                return "no namespace";
            TTempDir dir;
            const std::string log = dir.File("stderr");
            std::fflush(stderr);
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(fd, 2);
            close(fd);
            std::string seen;
            for (int i = 0; i < 2; ++i) {
                try {
                    const QImage image = ReadWmf(file);
                    seen += std::to_string(image.width()) + "x" + std::to_string(image.height()) + " dark " +
                            std::to_string(DarkPixels(image)) + ", ";
                } catch (const EInvalidGraphic& e) {
                    seen += e.Message() + ", ";
                }
            }
            std::fflush(stderr);
            const std::string said = ReadFileBytes(log);
            return seen + std::to_string(std::count(said.begin(), said.end(), '\n')) + " line: " + said;
        },
        30000, result));
    if (result == "no namespace")
        GTEST_SKIP() << "no mount namespace to hide the fonts in";
    EXPECT_EQ(result.substr(0, result.find(" line: ")), "40x20 dark 0, 40x20 dark 0, 1") << result;
    EXPECT_NE(result.find("fonts-urw-base35"), std::string::npos) << result;
}

}  // namespace minateru
