// SPDX-License-Identifier: GPL-2.0-or-later
// The children that paint or convert with Qt, forked after Qt has spread large work
// over its pool of threads (a preview's smooth scaling does): the child has none of
// those threads, and must not wait for them.
#include "graphics/readers/picture.h"
#include "metafile_records.h"
#include "support/kind_files.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace minateru {

namespace {

// Work Qt parallelises (a large smooth scale, conversions, a fill with alpha), whose
// threads then wait in the pool.
void UseQtThreads()
{
    QImage big(3000, 2000, QImage::Format_ARGB32);
    big.fill(qRgba(10, 20, 30, 128));
    (void)big.scaled(2900, 1900, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    (void)big.convertToFormat(QImage::Format_RGB888);
    (void)big.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage canvas(3000, 2000, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setBrush(QColor(255, 0, 0, 128));
    painter.drawEllipse(QRect(0, 0, 3000, 2000));
}

TEST(ChildThreads, ChildrenPaintAfterQtSpreadWorkOverItsThreads)
{
    const int w = 2400, h = 1600;
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"big.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='2400' height='1600'>"
                    "<rect width='2400' height='1600' fill='#336699'/><circle cx='1200' cy='800' r='700' "
                    "fill='#ffcc00' fill-opacity='0.5'/></svg>"},
        {"big.tif", kindfiles::Tiff(kindfiles::Transparent(w, h), 0)},
        {"big.emf", metafiles::EmfFile(w, h, metafiles::EmfRecord(43, {0, 0, std::uint32_t(w), std::uint32_t(h)}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseQtThreads();
        TPicture picture;
        try {
            picture.LoadFromData(c.name, c.file);
            EXPECT_EQ(picture.Graphic()->FullImage().size(), QSize(w, h));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace

}  // namespace minateru
