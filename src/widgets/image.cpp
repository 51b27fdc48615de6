// The image stand-in: a reduced decode is enough for drawing at the control's size.
#include "widgets/image.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    picture_.OnChange = [this] {
        scaled_ = QImage();
        update();
    };
}

void TImage::paintEvent(QPaintEvent*)
{
    const TGraphic* graphic = picture_.Graphic();
    if (!graphic || graphic->Empty() || width() <= 0 || height() <= 0)
        return;
    if (scaled_.size() != size())
        scaled_ = graphic->PreviewImage(width(), height())
                      .scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(this);
    painter.drawImage(0, 0, scaled_);
}
