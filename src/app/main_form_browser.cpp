// SPDX-License-Identifier: GPL-2.0-or-later
// The window's browser and preview handlers and operations, handing over to the
// browser and the preview pane, and the files dropped on any control.
#include "app/main_form.h"

#include "browser/browser.h"
#include "browser/dropped_files.h"
#include "browser/preview.h"
#include "widgets/application.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace minateru {

void TMainForm::SelectFilePath(const std::string& path)
{
    browser_->SelectFilePath(path);
}

std::string TMainForm::SelectedFilePath()
{
    return browser_->SelectedFilePath();
}

std::string TMainForm::CurrentFolder()
{
    return browser_->CurrentFolder();
}

void TMainForm::ChangeFolder(const std::string& path)
{
    browser_->ChangeFolder(path);
}

void TMainForm::UpdatePreview()
{
    preview_->Update();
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
    browser_->Refresh();
}

void TMainForm::Explore1Click()
{
    browser_->Explore();
}

void TMainForm::WMDropFiles(const std::vector<std::string>& paths)
{
    browser_->DropFiles(paths);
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

}  // namespace minateru
