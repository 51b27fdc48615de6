// SPDX-License-Identifier: GPL-2.0-or-later
// Dropped file URLs whose names are not UTF-8 keep their bytes: the drop must
// select the very file that was dragged.
#include "browser/dropped_files.h"

#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

namespace minateru {

TEST(DroppedFilesRegression, PathBytesSurviveTheUrl)
{
    struct {
        const char* url;
        std::string path;
    } cases[] = {
        {"file:///pictures/a%FF%FE.bmp", "/pictures/a\xFF\xFE.bmp"},
        {"file:///pictures/%83%5C.jpg", "/pictures/\x83\\.jpg"},
        {"file:///pictures/%E5%A3%81%20x.bmp", "/pictures/\xE5\xA3\x81 x.bmp"},
        {"file:///pictures/100%25.bmp", "/pictures/100%.bmp"},
    };
    for (const auto& c : cases) {
        QMimeData data;
        data.setUrls({QUrl::fromEncoded(c.url), QUrl("https://example.org/b.bmp")});
        EXPECT_EQ(DroppedFilePaths(data), std::vector<std::string>{c.path}) << c.url;
    }
}

}  // namespace minateru
