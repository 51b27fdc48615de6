// SPDX-License-Identifier: GPL-2.0-or-later
// Modal message boxes with the application title as caption, and the seam that lets
// tests record them instead of blocking on them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace minateru {

enum class TMsgIcon { None, Stop, Information, Warning };

// What a box shows: caption and text in the user's language.
struct TMessageBoxRecord {
    std::string Caption;
    std::string Text;
    TMsgIcon Icon;
    QWidget* Owner = nullptr;  // the window the box opens over
};

// The window a box opens over: the active window, or, while another program is
// active (a file dropped from it), the application's own main window.
QWidget* MessageBoxOwner();

// One OK button, modal over MessageBoxOwner(). A single carriage return in text
// breaks the line, as the platform's box does. text is the program's message, shown
// in the user's language (ShownText).
void MessageBox(std::string_view text, TMsgIcon icon = TMsgIcon::None);
// The same for a text already in the user's language.
void ShowMessageBox(std::string_view shownText, TMsgIcon icon);

// While one exists, boxes are recorded here instead of shown.
class TMessageBoxRecorder {
public:
    TMessageBoxRecorder();
    ~TMessageBoxRecorder();
    TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
    TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;

    const std::vector<TMessageBoxRecord>& Records() const { return records_; }
    void Clear() { records_.clear(); }

private:
    friend void ShowMessageBox(std::string_view, TMsgIcon);
    std::vector<TMessageBoxRecord> records_;
    TMessageBoxRecorder* previous_;
};

}  // namespace minateru
