// SPDX-License-Identifier: GPL-2.0-or-later
// The drive selector, its drives re-read whenever its list opens, as volumes come and go.
#include "widgets/drive_combo_box.h"

#include "platform/files/drives.h"
#include "widgets/directory_list_box.h"
#include "widgets/list_popup.h"

#include <QSignalBlocker>
#include <algorithm>

namespace minateru {

// Offers the drives in drives_, where an entry's index in the box is also its index in the vector.
// A user's choice goes to the linked folder list, and the drive that list ends on is then selected
// here; selections made by the program run with signals blocked.
TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent)
{
    UseListPopup(*this);
    setEditable(false);
    Refresh();
    SetDrive(DriveOf(CurrentDirectory(), drives_));
    // activated comes from the user's choice only, never from setCurrentIndex.
    connect(this, &QComboBox::activated, this, &TDriveComboBox::UserChose);
}

std::string TDriveComboBox::Drive() const
{
    const int index = currentIndex();
    return index < 0 || index >= static_cast<int>(drives_.size()) ? std::string() : drives_[static_cast<std::size_t>(index)];
}

void TDriveComboBox::SetDrive(const std::string& drive)
{
    auto at = std::find(drives_.begin(), drives_.end(), drive);
    if (at == drives_.end()) {
        // The drive may have appeared since the last reading, so the drives are read once more;
        // the search is repeated because Refresh replaces drives_ and the old iterator is no
        // longer valid.
        Refresh();
        at = std::find(drives_.begin(), drives_.end(), drive);
        if (at == drives_.end())
            return;
    }
    const QSignalBlocker quiet(this);
    setCurrentIndex(static_cast<int>(at - drives_.begin()));
}

void TDriveComboBox::SetDirList(TDirectoryListBox* dirList)
{
    if (dirList_)
        dirList_->AttachDriveCombo(nullptr);
    dirList_ = dirList;
    if (dirList_) {
        dirList_->AttachDriveCombo(this);
        SetDrive(dirList_->Drive());
    }
}

void TDriveComboBox::Refresh()
{
    // Must be read before drives_ is replaced, as Drive() looks the current index up in it.
    const std::string selected = Drive();
    drives_ = SystemDrives();
    const QSignalBlocker quiet(this);
    clear();
    for (const std::string& drive : drives_)
        addItem(QString::fromUtf8(drive));
    const auto at = std::find(drives_.begin(), drives_.end(), selected);
    // The selection is kept by name, not position: if the entry at 2 moves to 1 because an earlier
    // drive went, 1 is selected; if the drive itself went, -1 makes Drive() return an empty
    // string.
    setCurrentIndex(at == drives_.end() ? -1 : static_cast<int>(at - drives_.begin()));
}

void TDriveComboBox::showPopup()
{
    Refresh();
    QComboBox::showPopup();
}

void TDriveComboBox::UserChose(int index)
{
    if (index < 0 || index >= static_cast<int>(drives_.size()) || !dirList_)
        return;
    dirList_->SetDrive(drives_[static_cast<std::size_t>(index)]);
    // A drive that could not be entered leaves the selector on the folder's drive.
    SetDrive(dirList_->Drive());
}

}  // namespace minateru
