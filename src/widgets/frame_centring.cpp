// Centring by the frame: a first place from a guessed frame, corrected when the
// window system has told the frame's size.
#include "widgets/frame_centring.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace minateru {

namespace {

// The window manager reparents and frames the window soon after it is mapped; a
// frame that has not come within this time is taken to be none.
constexpr int WatchIntervalMs = 25;
constexpr int WatchTicks = 120;

void MoveFrameTo(QWidget& window, QSize frame)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // A window's position is its frame's, where the window system knows the frame.
    window.move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
}

}  // namespace

void CentreFrameOnScreen(QWidget& window, QSize guessedFrame)
{
    MoveFrameTo(window, window.size() + guessedFrame);
    auto* timer = new QTimer(&window);
    timer->setInterval(WatchIntervalMs);
    auto ticks = std::make_shared<int>(0);
    QPointer<QWidget> watched(&window);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks, watched] {
        if (!watched || ++*ticks > WatchTicks) {
            timer->deleteLater();
            return;
        }
        const QSize frame = watched->frameGeometry().size();
        if (frame == watched->size())
            return;
        MoveFrameTo(*watched, frame);
        timer->deleteLater();
    });
    timer->start();
}

}  // namespace minateru
