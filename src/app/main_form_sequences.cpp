// SPDX-License-Identifier: GPL-2.0-or-later
// The start-up and close sequences with the settings file, and the help and close
// commands.
#include "app/main_form.h"

#include "app/bookmark_list.h"
#include "browser/browser.h"
#include "desktop/desktop_style.h"
#include "desktop/windows_directory.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/files/module_path.h"
#include "platform/process/shell_open.h"
#include "platform/text/mbstring.h"
#include "settings/settings_file.h"
#include "settings/settings_file_name.h"
#include "widgets/application.h"
#include "widgets/byte_text.h"
#include "widgets/combo_box.h"
#include "widgets/language.h"
#include "widgets/status_bar.h"
#include "widgets/window_flush.h"

#include <QCloseEvent>
#include <QLineEdit>

#include <filesystem>
#include <utility>

namespace minateru {

namespace {
// The status line while the close waits for the settings file: %s is its path.
constexpr std::string_view SettingsWaitText = "ほかのプログラムが %s を使い終わるのを待っています";
}  // namespace

void TMainForm::FormCreate()
{
    // A failing step skips the rest; the window opens all the same.
    Application::Guarded([this] {
        AcceptDroppedFiles();
        LoadSettings();
        browser_->UseFirstFilter();
        Destination->setText(BytesToText(DefaultDestination()));
        ShowType->setCurrentIndex(0);
        ShowType->setCurrentIndex(ReadDesktopStyle());
    });
}

bool TMainForm::FormClose()
{
    if (Application::Guarded([this] { SaveSettings(); }))
        return true;
    // The error box has said what is not saved; a window that can never close
    // would only be killed, losing the same.
    return std::exchange(closeRefused_, true);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

std::string TMainForm::SettingsFile() const
{
    return settingsFile_.empty() ? SettingsFileName() : settingsFile_;
}

TSettingsState TMainForm::SettingsState()
{
    return {bookmarks_->Stored(), StorableFolder(CurrentFolder())};
}

void TMainForm::LoadSettings()
{
    loadedSettings_.reset();
    const TSettingsState stored = ReadSettingsFile(SettingsFile());
    bookmarks_->Fill(stored.BookMarks);
    // The folder shown last: a file is selected, a folder shown, anything else skipped.
    if (FileExists(stored.LastShow))
        SelectFilePath(stored.LastShow);
    else if (DirectoryExists(stored.LastShow))
        ChangeFolder(stored.LastShow);
    loadedSettings_ = SettingsState();
}

void TMainForm::SaveSettings()
{
    // While another program holds the settings file the close waits; the pointer
    // and the status line say so, and the line shows its own text again after.
    std::string shown;
    const auto waiting = [&](bool wait) {
        Application::SetBusyCursor(wait);
        if (wait)
            shown = StatusBar1->SimpleText();
        StatusBar1->SetSimpleText(wait ? FormatText(SettingsWaitText, {SettingsFile()}) : shown);
        repaint();
        FlushWindowSystem();
    };
    WriteSettingsFile(SettingsFile(), SettingsState(), loadedSettings_ ? &*loadedSettings_ : nullptr, waiting);
    // The fixed entry leaves the list only once every value is in the file: after a
    // failed save the window stays open with the list as it was, and the next close
    // stores every bookmark again.
    bookmarks_->RemoveFixedEntry();
}

std::string TMainForm::HelpFilePath()
{
    const std::string exe = GetModuleFileName();
    const std::size_t slash = FindLastOf(exe, "/");
    const std::string folder = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
    // An installed copy keeps it in share/minateru beside bin/. The English text is a
    // file of its own beside the Japanese, which stands in for it where it is missing.
    const auto find = [&](const char* name) {
        const std::string beside = folder + name;
        if (FileExists(beside))
            return beside;
        const std::string installed =
            std::filesystem::path(folder + "../share/minateru/" + name).lexically_normal().string();
        return FileExists(installed) ? installed : std::string();
    };
    if (ProgramLanguage() == TLanguage::English)
        if (const std::string english = find("readme_en.txt"); !english.empty())
            return english;
    const std::string japanese = find("readme.txt");
    return japanese.empty() ? folder + "readme.txt" : japanese;
}

void TMainForm::HelpButtonClick()
{
    ShellOpen(HelpFilePath());
}

void TMainForm::CloseButtonClick()
{
    // Goes through closeEvent, so the button saves the settings just as closing from the title bar
    // does.
    close();
}

}  // namespace minateru
