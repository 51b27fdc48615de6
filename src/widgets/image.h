// SPDX-License-Identifier: GPL-2.0-or-later
// The class library's image control: holds the previewed picture and draws it,
// scaled smoothly to its own bounds while Stretch is on. A decode error of a
// picture's first paint (a damaged JPEG) reaches the error box once.
#pragma once

#include "graphics/readers/picture.h"

#include <QImage>
#include <QWidget>

#include <exception>
#include <string>

namespace minateru {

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void PictureChanged();
    // The picture at size, from the cheapest decode that suffices; kept until
    // the picture or the size changes, so that repaints cost a blit only.
    const QImage& Drawing(QSize size);
    // Called while error, a decode failure of graphic, is handled: reported once,
    // outside the paint.
    void DecodeFailed(const std::exception& error, const TGraphic& graphic);
    void ReportLater(std::exception_ptr error);

    struct TFailure {
        std::string message;
        int width = 0;
        int height = 0;
        bool operator==(const TFailure&) const = default;
    };

    TPicture picture_;
    bool stretch_ = false;
    bool failed_ = false;
    // The last failure reported. The preview loads its file again on every resize,
    // and the same damaged file must not raise one error box per resize.
    TFailure reported_;
    // True while the error box of a decode error is open.
    bool reporting_ = false;
    QImage drawing_;
};

}  // namespace minateru
