// SPDX-License-Identifier: GPL-2.0-or-later
// The folder list: the chain of folders from the drive root to the current folder,
// then its subfolders; it sets the folder by the browser's rule and hands it on.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

namespace minateru {

class TDriveComboBox;
class TFileListBox;
class TFolderFollower;

class TDirectoryListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    // The current folder, absolute, without a trailing "/" except at "/".
    const std::string& Directory() const { return directory_; }
    // Sets the folder from a text naming a folder, a file in it or a mask. A folder
    // that cannot be entered leaves the list where the drive change put it; no error.
    void SetDirectory(const std::string& text);

    // The drive of the current folder.
    std::string Drive() const;
    // Moves to the folder kept for drive; stays when it cannot be entered.
    void SetDrive(const std::string& drive);

    TFileListBox* FileList() const { return fileList_; }
    void SetFileList(TFileListBox* fileList);

    // Opens the highlighted entry, as a double-click or Enter does.
    void OpenHighlighted();

    // Reads the subfolders again, keeping the highlighted entry where it is still
    // there. A folder gone since it was entered gives way to the nearest one above it,
    // and the file list follows.
    void Refresh();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TDriveComboBox;
    void AttachDriveCombo(TDriveComboBox* combo) { driveCombo_ = combo; }
    bool MoveTo(const std::string& folder);
    // Sets the folder already split from a text: through the drive change, then in.
    void Enter(const std::string& drive, const std::string& folder, const std::vector<std::string>& drives);
    // Lists the folder's subfolders again and follows the folder.
    void Rebuild();
    void Rebuild(const std::vector<std::string>& subfolders);
    // Rebuilds with the subfolders given, keeping the highlighted entry and the
    // scroll position where they are still there.
    void RebuildKeepingPlace(std::vector<std::string> subfolders);
    void Follow();

    TDriveComboBox* driveCombo_ = nullptr;
    TFileListBox* fileList_ = nullptr;
    std::string directory_;
    std::string enteredDrive_;
    std::vector<std::string> paths_;  // the folder each row opens
    std::vector<std::string> subfolders_;
    TFolderFollower* follower_;
};

}  // namespace minateru
