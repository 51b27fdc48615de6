// SPDX-License-Identifier: GPL-2.0-or-later
// The drive selector: the system's drives; the user's choice moves the linked
// folder list to the folder kept for that drive, a choice by the program does not.
#pragma once

#include <QComboBox>
#include <string>
#include <vector>

namespace minateru {

class TDirectoryListBox;

class TDriveComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TDriveComboBox(QWidget* parent = nullptr);

    // The selected drive root; empty when none is selected.
    std::string Drive() const;
    // Selects drive from the program; the selection stays when there is no such drive.
    void SetDrive(const std::string& drive);

    TDirectoryListBox* DirList() const { return dirList_; }
    void SetDirList(TDirectoryListBox* dirList);

    // Reads the drives again, keeping the selected one.
    void Refresh();

protected:
    void showPopup() override;

private:
    void UserChose(int index);

    TDirectoryListBox* dirList_ = nullptr;
    std::vector<std::string> drives_;
};

}  // namespace minateru
