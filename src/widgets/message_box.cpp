// SPDX-License-Identifier: GPL-2.0-or-later
// Message boxes on QMessageBox; recorded instead of shown while a test holds a
// recorder.
#include "widgets/message_box.h"

#include "widgets/application.h"
#include "widgets/shown_text.h"

#include <QApplication>
#include <QMessageBox>

namespace minateru {

namespace {
// The innermost recorder: boxes open from anywhere, as the platform's do.
TMessageBoxRecorder* gRecorder = nullptr;

QMessageBox::Icon QtIcon(TMsgIcon icon)
{
    switch (icon) {
    case TMsgIcon::Stop: return QMessageBox::Critical;
    case TMsgIcon::Information: return QMessageBox::Information;
    case TMsgIcon::Warning: return QMessageBox::Warning;
    case TMsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

// The recorders form a stack through previous_: each new one puts itself on top and its destructor
// restores the one below, so they must end in the reverse order of their making.
TMessageBoxRecorder::TMessageBoxRecorder() : previous_(gRecorder)
{
    gRecorder = this;
}

TMessageBoxRecorder::~TMessageBoxRecorder()
{
    gRecorder = previous_;
}

// Returns null when no plain window is visible, and the box then opens without a parent. Comparing
// windowType() with Qt::Window passes over dialogs, popups and tool tips.
QWidget* MessageBoxOwner()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    return nullptr;
}

void MessageBox(std::string_view text, TMsgIcon icon)
{
    ShowMessageBox(ShownText(text), icon);
}

void ShowMessageBox(std::string_view text, TMsgIcon icon)
{
    QWidget* owner = MessageBoxOwner();
    const std::string caption = ShownText(Application::Title());
    // Records text as it was passed, before the line breaks below are converted, and returns
    // without blocking.
    if (gRecorder) {
        gRecorder->records_.push_back({caption, std::string(text), icon, owner});
        return;
    }
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The pairs go first: otherwise "a\r\nb" would become "a\n\nb", with an empty line between.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(QtIcon(icon), QString::fromStdString(caption), shown, QMessageBox::Ok, owner);
    // Keeps Qt from taking a message that holds something like "<b>" for rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace minateru
