// The class library's image control: holds the previewed picture and draws it
// scaled to its own bounds.
#pragma once

#include "graphics/graphic.h"

#include <QWidget>

#include <memory>

class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent = nullptr);

    // The picture's graphic; null while none is loaded (width and height 0).
    const TGraphic* Graphic() const { return graphic_.get(); }
    void SetGraphic(std::shared_ptr<const TGraphic> graphic);
    int PictureWidth() const { return graphic_ ? graphic_->Width() : 0; }
    int PictureHeight() const { return graphic_ ? graphic_->Height() : 0; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const TGraphic> graphic_;
};
