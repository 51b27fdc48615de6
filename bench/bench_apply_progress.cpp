// SPDX-License-Identifier: GPL-2.0-or-later
// Applying style 4 from the window with its progress repaints, against the same
// apply with the window hidden, where a repaint costs nothing; the repaints should
// add less than 10 % to the apply.
#include "app/main_form.h"
#include "graphics/display/display.h"
#include "graphics/picture/graphic.h"
#include "widgets/application.h"
#include "widgets/combo_box.h"
#include "widgets/image.h"

#include <QLineEdit>
#include <QWindow>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace minateru;

namespace {
constexpr int kRuns = 9;

double ApplySeconds(TMainForm& form)
{
    const auto start = std::chrono::steady_clock::now();
    form.ApplyWallpaper();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication app(argc, argv);
    char folder[] = "/tmp/minateru-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    const std::string destination = std::string(folder) + "/wall.bmp";

    // A photograph's size, fitted to a common screen.
    SetScreenSizeOverride(1920, 1080);
    TMainForm form;
    QImage picture(3000, 2000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x & 255, y & 255, (x ^ y) & 255));
    form.Image1->Picture().SetGraphic(std::make_unique<TImageGraphic>(picture));
    form.ShowType->setCurrentIndex(4);
    form.Destination->setText(QString::fromStdString(destination));

    // Shown and hidden runs alternate, so that caches and the machine's load treat
    // both alike.
    std::vector<double> shownTimes, hiddenTimes;
    for (int i = 0; i < kRuns; ++i) {
        form.show();
        QElapsedTimer wait;
        wait.start();
        while (!form.windowHandle()->isExposed() && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QCoreApplication::processEvents();
        shownTimes.push_back(ApplySeconds(form));
        form.hide();
        QCoreApplication::processEvents();
        hiddenTimes.push_back(ApplySeconds(form));
    }
    const double shown = Median(shownTimes);
    const double hidden = Median(hiddenTimes);

    std::printf("style 4 apply, 3000 x 2000 picture to 1620 x 1080, %s platform, median of %d\n",
                qPrintable(QGuiApplication::platformName()), kRuns);
    std::printf("  with progress repaints: %8.3f s\n", shown);
    std::printf("  window hidden (peer):   %8.3f s\n", hidden);
    std::printf("  ratio: %.3f (goal below 1.10)\n", shown / hidden);
    std::remove(destination.c_str());
    rmdir(folder);
    return 0;
}
