// SPDX-License-Identifier: GPL-2.0-or-later
// The folder list and the rule by which a text sets the current folder.
#include "widgets/directory_list_box.h"

#include "platform/files/dir_scan.h"
#include "platform/files/drives.h"
#include "platform/files/files.h"
#include "platform/files/folder_text.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/folder_follower.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <sys/stat.h>

namespace minateru {

// Shows the current folder as a tree path, from its drive down, followed by its subfolders. A
// text, an opened row or a drive choice leads to MoveTo, which changes directory_, and then to
// Follow, which rebuilds the rows and passes the result to the drive combo and the file list.
// paths_ runs parallel to the rows and gives each one its full path. The follower reports changes
// on disk, which redraw the rows without moving to another folder.
TDirectoryListBox::TDirectoryListBox(QWidget* parent)
    : QListWidget(parent),
      directory_(CurrentDirectory()),
      enteredDrive_(DriveOf(directory_, SystemDrives())),
      follower_(new TFolderFollower(
          this,
          [this](const TDirEntry& entry) {
              // The system says which made or removed entry is a folder, but not
              // whether a link points at one.
              struct stat st;
              return entry.folder || (stat(JoinPath(directory_, entry.name).c_str(), &st) == 0 && S_ISDIR(st.st_mode));
          },
          [this] {
              // A folder that is gone keeps what the list showed of it.
              std::vector<std::string> subfolders = ListSubfolders(directory_);
              // Checked after the reading, so a folder that vanished meanwhile does not empty the
              // list.
              if (DirectoryExists(directory_))
                  RebuildKeepingPlace(std::move(subfolders));
          }))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { OpenHighlighted(); });
    Rebuild();
}

std::string TDirectoryListBox::Drive() const
{
    return DriveOf(directory_, SystemDrives());
}

void TDirectoryListBox::SetDirectory(const std::string& text)
{
    if (text.empty())
        return;
    // One list of drives serves both the split and Enter, so both judge by the same mounts.
    const std::vector<std::string> drives = SystemDrives();
    const TFolderText parts = SplitFolderText(text, directory_, drives);
    Enter(parts.drive, parts.folder, drives);
}

void TDirectoryListBox::Enter(const std::string& drive, const std::string& folder,
                              const std::vector<std::string>& drives)
{
    if (folder == directory_) {
        EnterFolder(directory_);
        return;
    }
    if (drive != DriveOf(directory_, drives)) {
        if (driveCombo_)
            driveCombo_->SetDrive(drive);
        // The new drive's kept folder is entered first; if the wanted folder then fails, the list
        // stays there and not on the old drive.
        MoveTo(ProcessDriveFolders().FolderOf(drive));
    }
    MoveTo(folder);
    Follow();
}

void TDirectoryListBox::SetDrive(const std::string& drive)
{
    // The drive the folder was entered on, not the one that holds it now: a volume
    // unmounted while shown leaves its folder under "/", which is not the folder
    // kept for "/".
    if (drive == enteredDrive_)
        return;
    MoveTo(ProcessDriveFolders().FolderOf(drive));
    // Runs even when the move failed: directory_ is then unchanged, and the combo is set back to
    // its drive.
    Follow();
}

void TDirectoryListBox::SetFileList(TFileListBox* fileList)
{
    // The old file list is detached first; nullptr just detaches it.
    if (fileList_)
        fileList_->AttachDirList(nullptr);
    fileList_ = fileList;
    if (fileList_) {
        fileList_->AttachDirList(this);
        fileList_->SetDirectory(directory_);
    }
}

void TDirectoryListBox::OpenHighlighted()
{
    const int row = currentRow();
    if (row < 0 || row >= static_cast<int>(paths_.size()))
        return;
    // A row names its folder whatever the name holds: "*" and "?" are legal in a
    // folder's name here, and the rule for texts would take them for a mask.
    const std::string folder = paths_[static_cast<std::size_t>(row)];
    const std::vector<std::string> drives = SystemDrives();
    Enter(DriveOf(folder, drives), folder, drives);
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenHighlighted();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::Refresh()
{
    if (!DirectoryExists(directory_)) {
        std::string folder = FolderOf(directory_);
        // Climbs to the nearest folder that still exists, stopping at "/". If that cannot be
        // entered, the old folder is read again below.
        while (!DirectoryExists(folder) && folder != "/")
            folder = FolderOf(folder);
        if (MoveTo(folder)) {
            Follow();
            return;
        }
    }
    RebuildKeepingPlace(ListSubfolders(directory_));
}

// Changes directory_ and enteredDrive_ together, and only once the folder was entered. The rows
// are left stale: the caller must call Follow.
bool TDirectoryListBox::MoveTo(const std::string& folder)
{
    if (!EnterFolder(folder))
        return false;
    directory_ = folder;
    enteredDrive_ = DriveOf(folder, SystemDrives());
    return true;
}

void TDirectoryListBox::RebuildKeepingPlace(std::vector<std::string> subfolders)
{
    // An unchanged list is not redrawn, which leaves highlight and scroll position alone.
    if (subfolders == subfolders_)
        return;
    const int row = currentRow();
    const std::string highlighted = row >= 0 && row < static_cast<int>(paths_.size()) ? paths_[std::size_t(row)] : "";
    const int scroll = verticalScrollBar()->value();
    subfolders_ = std::move(subfolders);
    Rebuild(subfolders_);
    // Found by path, since rows shift: a new folder sorted above moves the highlighted one from
    // row 3 to 4. If it is gone, the current folder's row stays highlighted.
    const auto at = std::find(paths_.begin(), paths_.end(), highlighted);
    if (at != paths_.end())
        setCurrentRow(static_cast<int>(at - paths_.begin()));
    // Comes last, because setting the current row may scroll.
    verticalScrollBar()->setValue(scroll);
}

void TDirectoryListBox::Rebuild()
{
    subfolders_ = ListSubfolders(directory_);
    follower_->Follow(directory_);
    Rebuild(subfolders_);
}

void TDirectoryListBox::Rebuild(const std::vector<std::string>& subfolders)
{
    clear();
    paths_.clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    const std::string drive = Drive();
    int depth = 0;
    auto add = [&](const std::string& label, const std::string& path, const QIcon& icon) {
        addItem(new QListWidgetItem(icon, QString(depth * 2, QLatin1Char(' ')) + QString::fromUtf8(label)));
        paths_.push_back(path);
    };
    add(drive, drive, open);
    // With drive "/" and folder "/home/pics", from starts at 1 and gives "home" with path "/home",
    // then 5, a "/" to skip, and gives "pics" with the whole path.
    std::size_t from = drive.size();
    while (from < directory_.size()) {
        if (directory_[from] == '/')
            ++from;
        std::size_t end = directory_.find('/', from);
        if (end == std::string::npos)
            end = directory_.size();
        ++depth;
        add(directory_.substr(from, end - from), directory_.substr(0, end), open);
        from = end;
    }
    // The last row so far is the current folder, whose subfolders follow one level deeper.
    const int current = count() - 1;
    ++depth;
    for (const std::string& name : subfolders)
        add(name, JoinPath(directory_, name), closed);
    setCurrentRow(current);
}

void TDirectoryListBox::Follow()
{
    // Rebuilds first, so the rows already match directory_ when the linked controls are told.
    Rebuild();
    if (driveCombo_)
        driveCombo_->SetDrive(Drive());
    if (fileList_)
        fileList_->SetDirectory(directory_);
}

}  // namespace minateru
