// SPDX-License-Identifier: GPL-2.0-or-later
// The status bar stand-in: a sunken field with one line of text, which a screen
// reader finds as a status bar named by its text.
#include "widgets/status_bar.h"

#include "widgets/shown_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStyleOptionFrame>

namespace minateru {

namespace {

class TStatusBarAccessible : public QAccessibleWidget {
public:
    explicit TStatusBarAccessible(TStatusBar* bar) : QAccessibleWidget(bar, QAccessible::StatusBar) {}
    QString text(QAccessible::Text kind) const override
    {
        // A name set with setAccessibleName goes before the shown text.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const TStatusBar*>(widget())->ShownText();
        return QAccessibleWidget::text(kind);
    }
};

// Qt passes the class name as key. Null means that this factory does not handle the class, so Qt
// goes on looking.
QAccessibleInterface* StatusBarAccessible(const QString& key, QObject* object)
{
    if (key == QLatin1String(TStatusBar::staticMetaObject.className()))
        return new TStatusBarAccessible(static_cast<TStatusBar*>(object));
    return nullptr;
}

}  // namespace

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent)
{
    // The static's initialiser runs once, so the factory is installed with the first bar and not
    // again for later ones.
    static const bool installed = (QAccessible::installFactory(StatusBarAccessible), true);
    (void)installed;
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
}

void TStatusBar::SetSimpleText(std::string_view text)
{
    // An unchanged text causes neither a repaint nor another announcement to a screen reader.
    if (text == text_)
        return;
    text_ = std::string(text);
    update();
    // Sent after text_ is stored, since a reader answering the event asks for the name, which
    // ShownText() makes from text_.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

QString TStatusBar::ShownText() const
{
    // text_ keeps the message as composed and is translated at each call. The namespace is spelled
    // out because the member of the same name hides the free function.
    const std::string shown = minateru::ShownText(text_);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Leaves two rows free above the field: in a bar 20 high it starts at 2 and is 18 high.
    const QRect field = rect().adjusted(0, 2, 0, 0);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(field.topLeft(), field.topRight());
    painter.drawLine(field.topLeft(), field.bottomLeft());
    // Drawn after the dark edges, so the corners they share, bottom left and top right, end up
    // light.
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(field.bottomLeft(), field.bottomRight());
    painter.drawLine(field.topRight(), field.bottomRight());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(field.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, ShownText());
}

}  // namespace minateru
