// SPDX-License-Identifier: GPL-2.0-or-later
// The application object's stand-in: the title, the error box every event handler
// reports through, and the application-wide busy pointer.
#pragma once

#include <QApplication>

#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace minateru {

class TApplication : public QApplication {
public:
    // Opens the display; a display that cannot be opened, or a screen that cannot
    // be painted, ends the process with the program's own message and status 1.
    TApplication(int& argc, char** argv);

    // Last resort for an exception thrown from a virtual event handler: it is shown
    // in the error box and the event counts as handled, so the loop goes on.
    bool notify(QObject* receiver, QEvent* event) override;
};

namespace Application {

// "ミナテル": the taskbar entry and the caption of every message box.
const std::string& Title();

// Gives the running QApplication the title (its display name).
void Initialize();

// The text the error box shows: the message, with "." appended when its last
// character sorts after ".".
std::string ErrorBoxText(std::string_view message);

// What the error box and the command line show of an error: its message in the
// user's language, then ErrorBoxText's rule.
std::string ShownErrorText(const std::exception& error);

// The error box: stop icon, OK, the title as caption.
void ShowException(const std::exception& error);

// Runs one event handler; whatever it throws ends in the error box, never in the
// event loop. Returns false when it threw.
template <class F>
bool Guarded(F&& handler)
{
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("?"));
    }
    return false;
}

// The hourglass over every window of the application, and back.
void SetBusyCursor(bool busy);
bool BusyCursor();

}  // namespace Application

}  // namespace minateru
