// SPDX-License-Identifier: GPL-2.0-or-later
// The start-up and close sequences, the help and close commands, and the handlers
// that hand over to the browser, preview and bookmark operations.
#include "app/main_form.h"

#include "app/bookmark_list.h"
#include "browser/dropped_files.h"
#include "browser/explore.h"
#include "browser/navigation.h"
#include "desktop/desktop_style.h"
#include "desktop/windows_directory.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/process/shell_open.h"
#include "settings/settings_file.h"
#include "settings/settings_file_name.h"
#include "platform/text/mbstring.h"
#include "platform/files/module_path.h"
#include "widgets/application.h"
#include "widgets/byte_text.h"
#include "widgets/combo_box.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/filter_combo_box.h"
#include "widgets/language.h"
#include "widgets/status_bar.h"
#include "widgets/window_flush.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

#include <filesystem>
#include <utility>
#include <unistd.h>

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
        FilterComboBox->SetItemIndex(0);
        FileListBox->SetMask(FilterComboBox->Mask());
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

namespace {
std::string& SettingsFileOverride()
{
    static std::string path;
    return path;
}
}  // namespace

std::string TMainForm::SettingsFile()
{
    return SettingsFileOverride().empty() ? SettingsFileName() : SettingsFileOverride();
}

void TMainForm::SetSettingsFile(const std::string& path)
{
    SettingsFileOverride() = path;
}

void TMainForm::LoadSettings()
{
    loadedSettings_.reset();
    minateru::LoadSettings(*this, SettingsFile());
    loadedSettings_ = CurrentSettings(*this);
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
    minateru::SaveSettings(*this, SettingsFile(), loadedSettings_ ? &*loadedSettings_ : nullptr, waiting);
}

void TMainForm::BookMarkClear()
{
    BookMark->clear();
}

void TMainForm::BookMarkAppend(const std::string& text)
{
    AppendBookmark(*BookMark, text);
}

void TMainForm::BookMarkDelete(int index)
{
    if (index >= 0 && index < BookMark->count())
        BookMark->removeItem(index);
}

int TMainForm::BookMarkCount() const
{
    return BookMark->count();
}

std::string TMainForm::BookMarkText(int index) const
{
    return BookmarkText(*BookMark, index);
}

void TMainForm::SelectFilePath(const std::string& path)
{
    FileListBox->SelectFilePath(path);
}

std::string TMainForm::CurrentFolder()
{
    return minateru::CurrentFolder(*DirectoryListBox);
}

void TMainForm::ChangeFolder(const std::string& path)
{
    minateru::ChangeFolder(*DirectoryListBox, path);
}

void TMainForm::FileListBoxChange()
{
    UpdatePreview();
}

void TMainForm::Panel1Resize()
{
    FileListBoxChange();
}

void TMainForm::RefreshLists()
{
    RefreshBrowser(*DriveComboBox, *DirectoryListBox, *FileListBox);
}

void TMainForm::Explore1Click()
{
    ExploreCurrentFolder(*DirectoryListBox);
}

void TMainForm::WMDropFiles(const std::vector<std::string>& paths)
{
    DropFiles(*FileListBox, paths);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::AcceptDroppedFiles()
{
    setAcceptDrops(true);
    // Children that take drops of their own (the edit box takes text) would keep a
    // dropped file as text: they hand file drops on to the window.
    for (QWidget* child : findChildren<QWidget*>())
        if (child->acceptDrops())
            child->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!DroppedFilePaths(*drop->mimeData()).empty()) {
            if (type == QEvent::Drop)
                dropEvent(drop);
            else
                drop->acceptProposedAction();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMainForm::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = DroppedFilePaths(*event->mimeData());
    if (paths.empty())
        return;
    event->acceptProposedAction();
    Application::Guarded([&] { WMDropFiles(paths); });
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
    close();
}

}  // namespace minateru
