// SPDX-License-Identifier: GPL-2.0-or-later
// The class library's status bar in simple-text mode: one text across the bar.
#pragma once

#include <QWidget>

#include <string>
#include <string_view>

namespace minateru {

class TStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    // Setting the text it already shows changes nothing, not even a repaint. A new
    // text is told to assistive technology as a change of the bar's name.
    void SetSimpleText(std::string_view text);
    const std::string& SimpleText() const { return text_; }
    // The text as the bar shows it, in the user's language; also its accessible name.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string text_;
};

}  // namespace minateru
