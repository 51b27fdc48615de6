// SPDX-License-Identifier: GPL-2.0-or-later
// A PNG with transparent parts applied on a real desktop: the wallpaper file holds
// the picture over black, and the desktop shows that file, so its clear parts are
// black on the screen, as in the preview.
#include "backends/desktops/real_desktops.h"
#include "support/kind_files.h"

#include <QImage>
#include <gtest/gtest.h>

#include <fstream>

namespace minateru {

namespace {

TEST(TransparentPicture, ShowsItsClearPartsBlackOnTheDesktop)
{
    const std::vector<TDesktop> desktops = Desktops();
    const auto xfce = std::find_if(desktops.begin(), desktops.end(),
                                   [](const TDesktop& d) { return std::string_view(d.Name) == "Xfce"; });
    ASSERT_NE(xfce, desktops.end());
    TTestDesktop session(xfce->CurrentDesktop);
    if (const std::string why = xfce->Start(session); !why.empty())
        GTEST_SKIP() << xfce->Name << ": " << why;
    const QImage picture = kindfiles::Transparent(240, 160);
    const std::string png = session.Root() + "/clear.png";
    std::ofstream(png, std::ios::binary) << kindfiles::Png(picture);
    const std::string destination = session.DataHome() + "/shown.bmp";
    for (const int style : {1, 3}) {
        SCOPED_TRACE("style " + std::to_string(style));
        ApplyPicture(session, png, style, destination);
        QImage composed(QString::fromStdString(destination));
        EXPECT_TRUE(composed.convertToFormat(QImage::Format_RGB32) == kindfiles::OverBlackExpected(picture));
        ExpectShown(session, *xfce, destination, style, "transparent png");
    }
}

}  // namespace

}  // namespace minateru
