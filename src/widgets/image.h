// The class library's image control: holds the previewed picture and draws it,
// scaled smoothly to its own bounds while Stretch is on.
#pragma once

#include "graphics/picture.h"

#include <QImage>
#include <QWidget>

#include <exception>
#include <functional>

class TImage : public QWidget {
public:
    explicit TImage(QWidget* parent = nullptr);
    ~TImage() override;

    // The picture shown, and what the wallpaper is composed from; every change of
    // it repaints the control.
    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    // The picture's graphic, nullptr before the first load.
    const TGraphic* Graphic() const { return picture_.Graphic(); }

    // Off: the picture at its own size at the top left corner, cut at the bounds.
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

    // Receives a decode error of the first paint of a picture (a damaged JPEG),
    // once per picture and after the paint has ended, so that it may show a modal
    // box. Later paints draw what was decoded and report nothing.
    std::function<void(const std::exception&)> OnPaintError;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PictureChanged();
    // The picture at size, from the cheapest decode that suffices; kept until
    // the picture or the size changes, so that repaints cost a blit only.
    const QImage& Drawing(QSize size);
    void ReportLater(std::exception_ptr error);

    TPicture picture_;
    bool stretch_ = false;
    bool failed_ = false;
    QImage drawing_;
};
