// SPDX-License-Identifier: GPL-2.0-or-later
// A proxy of the application's style that turns the combo boxes' over-the-entry
// popup off, so that maxVisibleItems bounds the open list.
#include "widgets/list_popup.h"

#include <QApplication>
#include <QComboBox>
#include <QProxyStyle>

namespace minateru {

namespace {

class TListPopupStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

void UseListPopup(QComboBox& box)
{
    // One proxy for every box, owned by the application, which outlives them.
    const QString name = QStringLiteral("minateruListPopup");
    auto* style = QCoreApplication::instance()->findChild<QProxyStyle*>(name, Qt::FindDirectChildrenOnly);
    if (!style) {
        style = new TListPopupStyle(QApplication::style()->name());
        style->setObjectName(name);
        style->setParent(QCoreApplication::instance());
    }
    box.setStyle(style);
}

}  // namespace minateru
