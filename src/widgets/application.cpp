// SPDX-License-Identifier: GPL-2.0-or-later
// The application object's stand-in: title, error box and busy pointer on top of
// QApplication.
#include "widgets/application.h"

#include "platform/core/errors.h"
#include "platform/text/mbstring.h"
#include "widgets/display_check.h"
#include "widgets/language.h"
#include "widgets/message_box.h"
#include "widgets/shown_text.h"

#include <QCursor>
#include <stdexcept>

namespace minateru {

TApplication::TApplication(int& argc, char** argv) : QApplication(HoldPlatformMessages(argc), argv)
{
    ReleasePlatformMessages();
    InstallQtTranslation();
    RefuseUnpaintableScreen();
    Application::Initialize();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = true;
    Application::Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

namespace Application {

const std::string& Title()
{
    static const std::string title = "ミナテル";
    return title;
}

void Initialize()
{
    // No display name: Qt would append it to every window title, and the caption
    // must read as the window sets it. The taskbar names the program from its
    // desktop entry (Name=ミナテル), found through the desktop file name and the
    // window class, and from the window's icon text.
    QCoreApplication::setApplicationName(QStringLiteral("minateru"));
    QGuiApplication::setDesktopFileName(QStringLiteral("minateru"));
}

std::string ErrorBoxText(std::string_view message)
{
    std::string text(message);
    const std::size_t last = LastCharStart(text);
    // The comparison is on the last character's first byte, so every letter, digit
    // and multibyte character gets the full stop, while closing punctuation does not.
    if (last != std::string::npos && static_cast<unsigned char>(text[last]) > '.')
        text += '.';
    return text;
}

std::string ShownErrorText(const std::exception& error)
{
    return ErrorBoxText(ShownText(ErrorText(error)));
}

void ShowException(const std::exception& error)
{
    ShowMessageBox(ShownErrorText(error), TMsgIcon::Stop);
}

namespace {
// Qt's override cursor is the application's, one for every window.
bool gBusy = false;
}  // namespace

void SetBusyCursor(bool on)
{
    if (on == gBusy)
        return;
    gBusy = on;
    if (on)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

bool BusyCursor()
{
    return gBusy;
}

}  // namespace Application

}  // namespace minateru
