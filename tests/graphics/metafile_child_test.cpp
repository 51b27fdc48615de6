// SPDX-License-Identifier: GPL-2.0-or-later
// The metafile readers' drawing children: what a library does inside them (a font
// map it cannot find, fontconfig shut down, a runaway drawing) stays there, and what
// a file names outside itself is never loaded.
#include "../../fuzz/emf_records.h"
#include "graphics/metafile/emf_reader.h"
#include "graphics/metafile/wmf_reader.h"
#include "metafile_records.h"
#include "platform/core/errors.h"
#include "platform/process/isolated.h"
#include "support/temp_dir.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace minateru {

using namespace metafiles;

namespace {

std::string Data(const char* name) { return ReadFileBytes(TestDataDir() + "/" + name); }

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

// An application for the tests that paint text, as display_test keeps its own.
class TGuiApplication {
public:
    TGuiApplication()
    {
        if (QGuiApplication::instance())
            return;
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }

private:
    int argc_ = 1;
    char name_[16] = "test_graphics";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> app_;
};

int PaintedTextPixels()
{
    QImage image(60, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.setFont(QFont("IPAPGothic", 14));
    painter.drawText(QRect(0, 0, 60, 20), Qt::AlignCenter, "WWW");
    painter.end();
    return DarkPixels(image);
}

// The converter shuts fontconfig down (FcFini) once it has looked up a font, which
// aborts a process that still holds fontconfig's objects, as Qt does in the program.
// Held here, the configuration must still be the current one after each conversion.
TEST(EmfChild, ConversionLeavesTheProgramsFontsAlone)
{
    TGuiApplication app;
    EXPECT_GT(PaintedTextPixels(), 10);
    FcConfig* config = FcConfigGetCurrent();
    FcConfigReference(config);
    const std::string file = Data("emf-text.emf");  // text by glyph numbers, which sends the converter to fontconfig
    for (int i = 0; i < 3; ++i) {
        const QImage image = ReadEmf(file);
        ASSERT_EQ(image.size(), QSize(60, 20));
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 128;
        EXPECT_GT(painted, 10) << "the text is drawn";
        EXPECT_EQ(FcConfigGetCurrent(), config);
        EXPECT_GT(PaintedTextPixels(), 10);
    }
    FcConfigDestroy(config);
}

// The converter pastes a file's text and face names into the SVG as they are, so
// they could close what holds them and add markup: a picture named by path, address
// or data: address, or a shape of their own. All of it is drawn as text; only a
// picture the file holds is drawn as a picture.
TEST(EmfChild, TextIsDrawnAsTextAndOnlyTheFilesOwnPicturesAsPictures)
{
    TGuiApplication app;
    TTempDir dir;
    QImage green(40, 20, QImage::Format_RGB32);
    green.fill(qRgb(0, 255, 0));
    const std::string path = dir.File("green.png");
    ASSERT_TRUE(green.save(QString::fromStdString(path), "PNG"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    green.save(&buffer, "PNG");
    auto picture = [](const std::string& href) {
        return "<image xlink:href=\"" + href + "\" x=\"0\" y=\"0\" width=\"40\" height=\"20\"/>";
    };
    auto text = [](const std::string& markup) {
        return EmfFile(40, 20,
                       EmfFont(12, "Arial") + EmfRecord(37, {1}) +
                           EmfText(2, 10, "]]></text>" + markup + "<text><![CDATA["));
    };
    struct {
        const char* name;
        std::string file;
        bool green;
    } cases[] = {
        // The kept file's text names /proc/self/cwd/green.png, the picture written here.
        {"kept file", Data("emf-text-names-a-picture.emf"), false},
        {"absolute path", text(picture(path)), false},
        {"file address", text(picture("file://" + path)), false},
        {"relative path", text(picture("green.png")), false},
        {"data address", text(picture("data:image/png;base64," + png.toBase64().toStdString())), false},
        {"shape", text("<rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" fill=\"#00FF00\"/>"), false},
        {"face name",
         EmfFile(40, 20,
                 EmfFont(12, "\" stroke=\"#0F0\" stroke-width=\"99") + EmfRecord(37, {1}) + EmfText(2, 10, "x")),
         false},
        {"picture it holds", EmfFile(40, 20, EmfSolidPicture(0, 0, 40, 20, 0, 255, 0)), true},
    };
    const std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = ReadEmf(c.file);
        int greenPixels = 0;
        int textPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                greenPixels += qGreen(p) > 200 && qRed(p) < 100;
                textPixels += qAlpha(p) > 128 && qGreen(p) < 100;
            }
        if (c.green) {
            EXPECT_EQ(greenPixels, 40 * 20);
        } else {
            EXPECT_EQ(greenPixels, 0);
            EXPECT_GT(textPixels, 4) << "the text is drawn";
        }
    }
    std::filesystem::current_path(cwd);
}

// Files of a valid header and random records, which gave the converter heap
// over-reads within seconds: each is drawn or refused, and the tests go on.
TEST(EmfChild, GeneratedRecordsAreDrawnOrRefused)
{
    std::mt19937 random(1301);
    for (int i = 0; i < 150; ++i) {
        std::string bytes(400, '\0');
        for (char& b : bytes)
            b = char(random());
        bytes[0] = char(1 + random() % 64);  // small frames: the test is about records, not pixels
        bytes[1] = char(1 + random() % 64);
        try {
            (void)ReadEmf(fuzzing::StructuredEmf(bytes));
        } catch (const EInvalidGraphic&) {
        }
    }
}

// Records that keep the libraries drawing far longer than a preview may wait: the
// kept files hold a few hundred glyphs a picture's height tall, which take seconds
// each; the built one text a thousand times the picture's height.
TEST(MetafileChild, DrawingPastItsTimeIsRefused)
{
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += Font(-30000, "Arial") + SelectObject(2) + TextOut(0, 0, "WMWMWMWM") + WmfRecord(0x01F0, {2});
    struct {
        const char* name;
        QImage (*read)(std::string_view);
        std::string file;
    } cases[] = {
        {"wmf-slow-text.wmf", ReadWmf, Data("wmf-slow-text.wmf")},
        {"emf-slow-text.emf", ReadEmf, Data("emf-slow-text.emf")},
        {"giant text", ReadWmf, PlaceableHeader(0, 0, 40, 20, 96) + WmfBody(WindowOrgExt(0, 0, 40, 20) + text, 3)},
    };
    for (const auto& c : cases) {
#if defined(__SANITIZE_ADDRESS__)
        // The sanitized build allows five times the time, which the kept files take
        // about exactly there; only the built text stays far beyond it.
        if (std::string_view(c.name) != "giant text")
            continue;
#endif
        EXPECT_THROW((void)c.read(c.file), EInvalidGraphic) << c.name;
    }
}

}  // namespace minateru
