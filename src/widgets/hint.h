// SPDX-License-Identifier: GPL-2.0-or-later
// Hints as the class library shows them: shown 500 ms after the pointer rests,
// hidden after 2500 ms, and taken from the nearest enclosing control that has one.
#pragma once

#include <QObject>
#include <QProxyStyle>
#include <QString>

class QWidget;

namespace minateru {

inline constexpr int HintPause = 500;
inline constexpr int HintHidePause = 2500;

// The hint a pointer over widget shows: its own, or its nearest ancestor's; empty
// when none has one.
QString HintFor(const QWidget* widget);

// The style that gives the wake-up delay.
class THintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

// Shows the hint on tool-tip events of the watched window and its children.
class THintFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs both on the application (idempotent).
void InstallHints();

}  // namespace minateru
