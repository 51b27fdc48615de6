// The image stand-in: a reduced decode is enough for drawing at the control's size.
#include "widgets/image.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void TImage::SetGraphic(std::shared_ptr<const TGraphic> graphic)
{
    graphic_ = std::move(graphic);
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (!graphic_ || graphic_->Empty() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), graphic_->PreviewImage(width(), height()));
}
