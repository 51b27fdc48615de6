// SPDX-License-Identifier: GPL-2.0-or-later
// The guard is an application-wide filter: a key press goes to the focused control
// itself, which no filter on the window would see first.
#include "widgets/access_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>

namespace minateru {

// Strips access-key marks from captions, and drops Alt with a marked letter when the press arrives
// as ordinary input. GuardAccessKeys sets a TAccessKeyGuard on the application; its filter narrows
// key presses to Alt within one window, then asks IsAccessKey whether a button or buddied label
// there marks the key.
QString CaptionWithoutAccessKey(const QString& caption)
{
    // The Japanese form puts the letter in parentheses after the caption.
    static const QRegularExpression trailingKey(QStringLiteral("\\(&[^&]\\)$"));
    QString name = caption;
    name.remove(trailingKey);
    // Removing a "&" moves the next character to i and ++i steps over it, so "&&" keeps its second
    // "&".
    for (qsizetype i = 0; i < name.size(); ++i)
        if (name[i] == QLatin1Char('&'))
            name.remove(i, 1);
    return name;
}

namespace {

bool IsAccessKey(QWidget& window, int key)
{
    auto marks = [key](const QString& caption) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
        return !mnemonic.isEmpty() && mnemonic[0].key() == key;
    };
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (marks(button->text()))
            return true;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() && marks(label->text()))
            return true;
    return false;
}

class TAccessKeyGuard : public QObject {
public:
    explicit TAccessKeyGuard(QWidget& window) : QObject(&window), window_(&window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !window_)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift and keypad are masked out: Alt+Shift+N is tested like Alt+N, while Ctrl+Alt+N
        // passes through.
        const Qt::KeyboardModifiers held = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        if (held != Qt::AltModifier || static_cast<QWidget*>(watched)->window() != window_)
            return false;
        if (!IsAccessKey(*window_, key->key()))
            return false;
        // Accepted, the press is not offered to the parent widgets either.
        key->accept();
        return true;
    }

private:
    QPointer<QWidget> window_;
};

}  // namespace

void GuardAccessKeys(QWidget& window)
{
    // The window owns the guard, so the filter ends with it.
    qApp->installEventFilter(new TAccessKeyGuard(window));
}

}  // namespace minateru
