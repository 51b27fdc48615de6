// SPDX-License-Identifier: GPL-2.0-or-later
// The image control: paints from the graphic's reduced decode scaled with area
// averaging, and hands a decode error on once, outside the paint.
#include "widgets/image.h"

#include "widgets/application.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace minateru {

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    picture_.OnChange = [this] { PictureChanged(); };
}

TImage::~TImage()
{
    picture_.OnChange = nullptr;
}

void TImage::SetStretch(bool stretch)
{
    if (stretch == stretch_)
        return;
    stretch_ = stretch;
    drawing_ = QImage();
    update();
}

void TImage::PictureChanged()
{
    failed_ = false;
    drawing_ = QImage();
    update();
}

const QImage& TImage::Drawing(QSize size)
{
    if (!drawing_.isNull() && drawing_.size() == size)
        return drawing_;
    drawing_ = QImage();
    const TGraphic* graphic = picture_.Graphic();
    if (!stretch_) {
        drawing_ = graphic->PreviewImage(graphic->Width(), graphic->Height());
        return drawing_;
    }
    const QImage source = graphic->PreviewImage(size.width(), size.height());
    // Qt's smooth scaling averages areas when shrinking, so a reduced decode
    // several times the bounds does not alias.
    drawing_ = source.size() == size ? source
                                     : source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return drawing_;
}

void TImage::paintEvent(QPaintEvent*)
{
    const TGraphic* graphic = picture_.Graphic();
    if (!graphic || graphic->Empty() || width() <= 0 || height() <= 0)
        return;
    const qreal ratio = devicePixelRatioF();
    const QSize size = stretch_ ? (QSizeF(width(), height()) * ratio).toSize() : QSize();
    QImage image;
    try {
        image = Drawing(size);
        if (!failed_)
            reported_ = {};
    } catch (const std::exception& error) {
        DecodeFailed(error, *graphic);
        // A graphic keeps what it decoded up to a fatal error; show that.
        try {
            image = Drawing(size);
        } catch (...) {
            return;
        }
    }
    QPainter painter(this);
    if (stretch_) {
        image.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(0, 0), image);
    } else {
        painter.drawImage(QPoint(0, 0), image);
    }
}

void TImage::DecodeFailed(const std::exception& error, const TGraphic& graphic)
{
    // A repeated failure of the same picture stays silent: it was reported.
    if (failed_)
        return;
    failed_ = true;
    TFailure failure{error.what(), graphic.Width(), graphic.Height()};
    if (failure == reported_)
        return;
    reported_ = std::move(failure);
    ReportLater(std::current_exception());
}

void TImage::ReportLater(std::exception_ptr error)
{
    // A modal box opened inside a paint would run the event loop in the middle
    // of the window's repaint, so the report waits for the paint to end.
    QTimer::singleShot(0, this, [this, error] {
        // One box at a time: the window repaints under an open box.
        if (reporting_)
            return;
        struct TReporting {
            bool& on;
            explicit TReporting(bool& flag) : on(flag) { on = true; }
            ~TReporting() { on = false; }
        } scope(reporting_);
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Application::ShowException(e);
        }
    });
}

}  // namespace minateru
