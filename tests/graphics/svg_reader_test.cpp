// SPDX-License-Identifier: GPL-2.0-or-later
// The SVG picture: the size a document gives itself (or the screen's), its view box
// placed as it says, drawn at whatever size is asked and sharp at it.
#include "graphics/display/display.h"
#include "graphics/readers/picture.h"
#include "graphics/readers/svg_reader.h"
#include "platform/core/errors.h"

#include "support/temp_dir.h"

#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <string>

namespace minateru {

namespace {

std::string Svg(const std::string& attributes, const std::string& body = "")
{
    return "<svg xmlns='http://www.w3.org/2000/svg' " + attributes + ">" + body + "</svg>";
}

class SvgScreen : public ::testing::Test {
protected:
    void SetUp() override { SetScreenSizeOverride(800, 600); }
    void TearDown() override { SetScreenSizeOverride(0, 0); }
};

using SvgReader = SvgScreen;

TEST_F(SvgReader, SizeIsTheDocumentsOwnElseTheScreens)
{
    const struct {
        const char* attributes;
        int width, height;
    } cases[] = {
        {"width='100' height='50'", 100, 50},
        {"width='100px' height='50.4'", 100, 50},
        {"width='100mm' height='1in'", 378, 96},
        {"width='72pt' height='2cm'", 96, 76},
        {"width='300' viewBox='0 0 30 20'", 300, 200},
        {"height='200' viewBox='0 0 30 20'", 300, 200},
        {"width='50%' height='50%' viewBox='0 0 30 20'", 800, 600},
        {"viewBox='0 0 30 20'", 800, 600},
        {"", 800, 600},
        {"width='120'", 120, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        TPicture picture;
        picture.LoadFromData("a.svg", Svg(c.attributes));
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
        EXPECT_EQ(picture.Graphic()->FullImage().size(), QSize(c.width, c.height));
    }
}

TEST_F(SvgReader, ViewBoxIsPlacedAsTheDocumentSays)
{
    // A square view box filled red in a picture twice as wide as tall.
    const std::string square = "<rect width='10' height='10' fill='red'/>";
    const struct {
        const char* aspect;
        int redFrom, redTo;  // the red columns of the middle row
    } cases[] = {
        {"", 50, 150},  // meet, centred
        {"preserveAspectRatio='xMinYMid meet'", 0, 100},
        {"preserveAspectRatio='xMaxYMax'", 100, 200},
        {"preserveAspectRatio='none'", 0, 200},
        {"preserveAspectRatio='xMidYMid slice'", 0, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        TPicture picture;
        picture.LoadFromData("a.svg",
                             Svg("width='200' height='100' viewBox='0 0 10 10' " + std::string(c.aspect), square));
        const QImage& image = picture.Graphic()->FullImage();
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(image.pixel(x, 50), x >= c.redFrom && x < c.redTo ? qRgb(255, 0, 0) : qRgb(0, 0, 0)) << x;
    }
}

TEST_F(SvgReader, DrawnSharpAtTheSizeAsked)
{
    // A diagonal edge: drawn at ten times its size it moves ten pixels a row of ten,
    // not in steps of ten as a small drawing enlarged would.
    TPicture picture;
    picture.LoadFromData("d.svg", Svg("width='50' height='50'", "<path d='M0 0 L50 50 L0 50 Z' fill='white'/>"));
    const QImage big = picture.Graphic()->DrawnAt(500, 500);
    ASSERT_EQ(big.size(), QSize(500, 500));
    for (int y = 5; y < 500; y += 37) {
        int edge = 0;
        while (edge < 500 && qGray(big.pixel(edge, y)) > 127)
            ++edge;
        EXPECT_NEAR(edge, y, 1) << "row " << y;
    }
    EXPECT_TRUE(picture.Graphic()->Scalable());
    EXPECT_EQ(picture.Graphic()->PreviewImage(30, 30).size(), QSize(30, 30));
}

TEST_F(SvgReader, RefusesWhatIsNoSvgDocument)
{
    for (const std::string& text :
         {std::string("<html><body/></html>"), std::string("<svg xmlns='http://www.w3.org/2000/svg'"),
          Svg("width='0' height='10'"), std::string("plain text")}) {
        SCOPED_TRACE(text);
        TPicture picture;
        EXPECT_THROW(picture.LoadFromData("a.svg", text), EInvalidGraphic);
    }
}

TEST_F(SvgReader, FilesTheDocumentNamesAreNotRead)
{
    // A picture on disk that the document points at, which Qt's renderer would draw.
    TTempDir dir;
    QImage green(4, 4, QImage::Format_RGB32);
    green.fill(qRgb(0, 255, 0));
    const std::string path = dir.File("green.png");
    ASSERT_TRUE(green.save(QString::fromStdString(path)));
    const std::string svg = Svg("xmlns:xlink='http://www.w3.org/1999/xlink' width='4' height='4'",
                                "<image width='4' height='4' xlink:href='" + path + "'/>");
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    QImage direct(4, 4, QImage::Format_RGB32);
    direct.fill(Qt::black);
    QPainter painter(&direct);
    renderer.render(&painter);
    painter.end();
    ASSERT_EQ(direct.pixel(2, 2), qRgb(0, 255, 0)) << "the renderer reads the file";
    TPicture picture;
    picture.LoadFromData("a.svg", svg);
    EXPECT_EQ(picture.Graphic()->FullImage().pixel(2, 2), qRgb(0, 0, 0));
}

}  // namespace

}  // namespace minateru
