// The start-up and close sequences, the help and close commands, and the handlers
// that hand over to the browser, preview and bookmark operations.
#include "app/main_form.h"

#include "platform/files.h"
#include "platform/mbstring.h"
#include "widgets/application.h"
#include "widgets/combo_box.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include <filesystem>
#include <unistd.h>

namespace {
// STAND-IN for src/platform/shell_open: xdg-open with an argument vector, no shell,
// not waited for.
void ShellOpen(const std::string& path)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(path)});
}

std::string ExecutablePath()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}
}  // namespace

void TMainForm::FormCreate()
{
    // A failing step skips the rest; the window opens all the same.
    Application::Guarded([this] {
        setAcceptDrops(true);
        LoadSettings();
        if (FilterComboBox->count() > 0)  // STAND-IN: the browser's filter step
            FilterComboBox->setCurrentIndex(0);
        Destination->setText(QString::fromStdString(DefaultDestination()));
        ShowType->setCurrentIndex(0);
        ShowType->setCurrentIndex(ReadDesktopStyle());
    });
}

bool TMainForm::FormClose()
{
    return Application::Guarded([this] { SaveSettings(); });
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

void TMainForm::LoadSettings()
{
    // STAND-IN for src/settings/: only the fixed first bookmark entry.
    BookMark->clear();
    BookMark->addItem(QString::fromUtf8("( 現在設定されている壁紙 )"));
    BookMark->setCurrentIndex(-1);
}

void TMainForm::SaveSettings()
{
    // STAND-IN for src/settings/.
    BookMark->removeItem(0);
}

std::string TMainForm::CurrentFolder() const
{
    // STAND-IN for src/browser/.
    std::error_code error;
    return IncludeTrailingDelimiter(std::filesystem::current_path(error).string(), '/');
}

void TMainForm::ChangeFolder(const std::string&)
{
    // STAND-IN for src/browser/.
}

void TMainForm::FileListBoxChange()
{
    // STAND-IN: UpdatePreview of src/browser/.
}

void TMainForm::Panel1Resize()
{
    FileListBoxChange();
}

void TMainForm::AddFolderButtonClick()
{
    // STAND-IN: AddFolderBookmark.
}

void TMainForm::AddFileButtonClick()
{
    // STAND-IN: AddFileBookmark.
}

void TMainForm::RemoveButtonClick()
{
    // STAND-IN: RemoveBookmark.
}

void TMainForm::BookMarkChange()
{
    // STAND-IN: the bookmark jump.
}

void TMainForm::Explore1Click()
{
    ShellOpen(CurrentFolder());
}

void TMainForm::WMDropFiles(const std::string& path)
{
    FileListBox->SelectFilePath(path);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            const std::string path = url.toLocalFile().toStdString();
            Application::Guarded([&] { WMDropFiles(path); });
            return;
        }
    }
}

std::string TMainForm::HelpFilePath()
{
    const std::string exe = ExecutablePath();
    const std::size_t slash = FindLastOf(exe, "/");
    const std::string folder = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
    const std::string beside = folder + "readme.txt";
    if (FileExists(beside))
        return beside;
    // An installed copy keeps it in share/minateru beside bin/.
    const std::string installed = folder + "../share/minateru/readme.txt";
    return FileExists(installed) ? installed : beside;
}

void TMainForm::HelpButtonClick()
{
    ShellOpen(HelpFilePath());
}

void TMainForm::CloseButtonClick()
{
    close();
}
