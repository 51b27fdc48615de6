// SPDX-License-Identifier: GPL-2.0-or-later
// Hints on Qt tool tips: the hint text is a control's tool tip, and our filter shows
// it with the class library's timing.
#include "widgets/hint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace minateru {

// Tool-tip events are caught for the whole application, resolved to a text by walking up the
// parents and shown with a fixed hide time, while a proxy style sets the delay before them.
// InstallHints joins the two and needs the QApplication to exist.
QString HintFor(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->toolTip().isEmpty())
            return w->toolTip();
        // The window's own hint has been tried by now; stopping keeps a dialog from showing its
        // owner's.
        if (w->isWindow())
            break;
    }
    return {};
}

int THintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    if (hint == SH_ToolTip_WakeUpDelay)
        return HintPause;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

bool THintFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    const QString hint = HintFor(widget);
    auto* help = static_cast<QHelpEvent*>(event);
    if (hint.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), hint, widget, QRect(), HintHidePause);
    // Ends the event even without a hint, so the widget does not show its tip itself.
    return true;
}

void InstallHints()
{
    // The application owns the filter, so a new application gets one of its own.
    const QString name = QStringLiteral("minateruHints");
    if (qApp->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new THintFilter(qApp);
    filter->setObjectName(name);
    qApp->installEventFilter(filter);
    if (!dynamic_cast<THintStyle*>(QApplication::style()))
        QApplication::setStyle(new THintStyle(QApplication::style()->name()));
}

}  // namespace minateru
