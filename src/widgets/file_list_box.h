// SPDX-License-Identifier: GPL-2.0-or-later
// The file list: the entries of one folder that match a mask, kept sorted, with a
// change event on every new reading and every new selection, and select-by-path.
#pragma once

#include "platform/files/dir_scan.h"

#include <QListView>
#include <future>
#include <string>
#include <vector>

namespace minateru {

class TDirectoryListBox;
class TFileListModel;
class TFolderFollower;

// Names that the file system holds for one file: equal bytes, or equal ignoring
// case where both name the same file (a case-blind volume).
bool SameFileName(const std::string& a, const std::string& b);

// How SelectFilePath reads a last component that holds "*" or "?".
enum class TWildcardRule { Mask, ExistingFileWins };

class TFileListBox : public QListView {
    Q_OBJECT

public:
    explicit TFileListBox(QWidget* parent = nullptr);
    ~TFileListBox() override;

    // The folder shown, absolute, without a trailing "/" except at "/".
    const std::string& Directory() const { return directory_; }
    // Enters folder; the list is read again only when it differs from the folder shown.
    void SetDirectory(const std::string& folder);

    // Name patterns separated by ";".
    const std::string& Mask() const { return mask_; }
    // A different mask reads the list again; an equal one changes nothing.
    void SetMask(const std::string& mask);

    // The entry texts ("[name]" for a folder); the list is read first if it never was.
    const std::vector<std::string>& Items();
    // The selected entry, -1 for none.
    int ItemIndex();
    // Selects from the program: raises no change event.
    void SetItemIndex(int index);
    // Selects the entry that names path, when the list holds one, and raises the
    // change event; the focus frame stays where it is, so the arrow keys go on from
    // there. False, changing nothing, when no entry names path.
    bool SelectKeepingFrame(const std::string& path);

    // The folder and the selected entry joined by one "/"; empty when none is selected.
    std::string SelectedFilePath();
    // Brings the browser to the file, folder or mask that text names. Raises
    // EInvalidOperation when the named file is gone before it could be selected.
    // A last component with "*" or "?" is a mask, unless rule lets an existing
    // file of that name win.
    void SelectFilePath(const std::string& text, TWildcardRule rule = TWildcardRule::Mask);

    // Reads the folder again.
    void Update();
    // Reads the folder again keeping the selected entry selected, and the focus
    // frame and the top row on their entries, where they are still there; then
    // raises the change event, as every reading does.
    void Refresh();

    TDirectoryListBox* DirList() const { return dirList_; }

signals:
    // A new reading (nothing selected) or a new selection.
    void Change();
    void DblClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    friend class TDirectoryListBox;
    void AttachDirList(TDirectoryListBox* dirList) { dirList_ = dirList; }
    void EnsureRead();
    void ReadFileNames();
    // The first reading when the window first shows: the change event is raised at
    // once, as a reading leaves nothing selected, and the entries are read off the
    // window's thread, so that a large folder does not hold back the window.
    void ReadInBackground();
    // Takes in the entries of the reading under way, waiting for them if need be;
    // whatever looks at the entries settles first, so it sees what a reading on the
    // spot would have given.
    void Settle();
    // Gives up the reading under way: a new one replaces it.
    void DropBackgroundReading();
    // Shows the entries of a new reading, nothing selected, at the top.
    void ShowReading(std::vector<TDirEntry> entries, std::vector<std::string> texts);
    void UserMoved(int row);
    // Runs the view's handling of one input event, then raises the change event
    // once if it moved the selection.
    template <class Handling>
    void AsOneMove(Handling&& handling);
    int FindEntry(const std::string& name);
    // Shows entries in place of those shown, keeping the selection, the focus frame
    // and the top row on their entries; false when they are the same.
    bool TakeEntries(std::vector<TDirEntry> entries);
    // The folder changed on disk: its entries come in without a change event, and
    // the selected entry stays, even when it is gone, until the next reading.
    void FollowFolder();

    TFileListModel* model_;
    TFolderFollower* follower_;
    TDirectoryListBox* dirList_ = nullptr;
    std::string directory_;
    std::string mask_ = "*.*";
    std::vector<std::string> patterns_ = {"*.*"};  // of mask_, for the names that change
    std::vector<TDirEntry> entries_;
    std::vector<std::string> texts_;
    // The background reading: its entries and their texts, and which one it is.
    struct TReading {
        std::vector<TDirEntry> entries;
        std::vector<std::string> texts;
    };
    std::future<TReading> background_;
    unsigned backgroundId_ = 0;
    int itemIndex_ = -1;
    bool read_ = false;
    bool programSelects_ = false;
    bool inUserEvent_ = false;
};

}  // namespace minateru
