// SPDX-License-Identifier: GPL-2.0-or-later
// Centring by the frame: a first place from a guessed frame, corrected when the
// window system has told the frame's size.
#include "widgets/frame_centring.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

namespace minateru {

namespace {

// The window manager frames the window some time after it is mapped, later on a
// loaded machine, and Qt sends no event for it; the frame is looked at on a timer
// once the window is on the screen. Without a window manager no frame ever comes
// and the watch ends quietly.
constexpr int WatchIntervalMs = 50;
constexpr int WatchTimeMs = 30000;

// The frame as the window manager states it on the window (_NET_FRAME_EXTENTS).
// Read here, not through Qt: Qt reads it again only after the window's next
// configure event, which need not come once the manager has framed the window.
// The atom is looked up until a window manager has made it, then kept.
std::optional<QMargins> StatedFrame(const QWidget& window, Atom& extents)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return std::nullopt;
    Display* display = x11->display();
    if (extents == None)
        extents = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
    if (extents == None)
        return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, static_cast<Window>(window.winId()), extents, 0, 4, False,
                                          XA_CARDINAL, &type, &format, &count, &after, &data);
    std::optional<QMargins> frame;
    if (status == Success && type == XA_CARDINAL && format == 32 && count == 4 && data) {
        // In the order left, right, top, bottom.
        const auto* values = reinterpret_cast<const long*>(data);
        frame = QMargins(static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                         static_cast<int>(values[3]));
    }
    if (data)
        XFree(data);
    return frame;
}

QRect ScreenArea(const QWidget& window)
{
    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Where a box of size outer lies centred on area.
QPoint CentredOrigin(const QRect& area, QSize outer)
{
    return {area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2};
}

class TFrameWatch : public QObject {
public:
    explicit TFrameWatch(QWidget& window) : QObject(&window), window_(window), size_(window.size())
    {
        connect(&timer_, &QTimer::timeout, this, &TFrameWatch::Look);
        timer_.start(WatchIntervalMs);
        QTimer::singleShot(WatchTimeMs, this, [this] { deleteLater(); });
    }

private:
    void Look()
    {
        QWindow* handle = window_.windowHandle();
        if (!handle || !handle->isExposed() || window_.size() != size_)
            return;
        const QMargins frame = StatedFrame(window_, extents_).value_or(handle->frameMargins());
        if (frame.left() + frame.right() + frame.top() + frame.bottom() == 0)
            return;
        // Told once, centred once: later moves are the user's. The client's own
        // position is set, so that a frame Qt has not read yet does not count.
        handle->setPosition(CentredOrigin(ScreenArea(window_), size_.grownBy(frame)) +
                            QPoint(frame.left(), frame.top()));
        deleteLater();
        timer_.stop();
    }

    QWidget& window_;
    const QSize size_;
    Atom extents_ = None;
    QTimer timer_;
};

}  // namespace

void CentreFrameOnScreen(QWidget& window, QSize guessedFrame)
{
    const QRect area = ScreenArea(window);
    if (area.isEmpty())
        return;
    // Before it is framed, a window's position is its frame's.
    window.move(CentredOrigin(area, window.size() + guessedFrame));
    new TFrameWatch(window);
}

}  // namespace minateru
