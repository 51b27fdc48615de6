// The image stand-in: a reduced decode is enough for drawing at the control's size.
#include "widgets/image.h"

#include <QPainter>

TImage::TImage(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    picture_.OnChange = [this] { update(); };
}

void TImage::paintEvent(QPaintEvent*)
{
    const TGraphic* graphic = picture_.Graphic();
    if (!graphic || graphic->Empty() || width() <= 0 || height() <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), graphic->PreviewImage(width(), height()));
}
