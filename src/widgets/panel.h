// SPDX-License-Identifier: GPL-2.0-or-later
// The class library's panel: a plain container with an optional caption, no bevel or
// a single sunken border, which reports every change of its size.
#pragma once

#include <QFrame>
#include <QString>

namespace minateru {

class TPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr);

    // Centred text, drawn under whatever covers it.
    void SetCaption(const QString& caption);
    const QString& Caption() const { return caption_; }
    // The sunken border of two pixels each side, which the client area excludes.
    void SetSunkenBorder(bool on);
    void SetColor(const QColor& color);

    int ClientWidth() const { return contentsRect().width(); }
    int ClientHeight() const { return contentsRect().height(); }

signals:
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString caption_;
};

}  // namespace minateru
