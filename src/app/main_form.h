// SPDX-License-Identifier: GPL-2.0-or-later
// The main window: its 31 components, the handlers wired to their events, and the
// start-up and close sequences.
#pragma once

#include "settings/settings_file.h"

#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QLabel;
class QMenu;
class QPushButton;

namespace minateru {

class TBevel;
class TBookmarkList;
class TBrowser;
class TComboBox;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TFilterComboBox;
class TImage;
class TPanel;
class TPreviewPane;
class TSplitter;
class TStaticText;
class TStatusBar;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    // Builds every control from the layout table, wires them and runs FormCreate.
    // LoadSettings and SaveSettings use settingsFile, or SettingsFileName() when it
    // is empty.
    explicit TMainForm(std::string settingsFile = {});
    ~TMainForm() override;

    // The components, by the names the form definition gives them, in its order.
    QMenu* PopupMenu1;                    // the context menu of the folder and file lists
    QAction* Explore1;                    // its one item: open the current folder
    TPanel* Panel2;                       // the bottom panel: bookmarks, destination, style, buttons, status
    TBevel* Bevel1;                       // a rule above the bookmark rows
    TBevel* Bevel2;                       // the destination and style rows
    TBevel* Bevel3;                       // the bookmark rows
    QPushButton* DoButton;                // apply
    QLineEdit* Destination;               // the BMP file to write
    TComboBox* ShowType;                  // the display style, 0 to 4
    TComboBox* BookMark;                  // the bookmark list; its first entry is the current wallpaper
    QPushButton* AddFileButton;           // bookmark the selected file
    QPushButton* AddFolderButton;         // bookmark the current folder
    QPushButton* RemoveButton;            // remove the selected bookmark
    TStaticText* StaticText1;             // caption of BookMark
    TStaticText* StaticText2;             // caption of ShowType
    TStaticText* StaticText3;             // caption of Destination
    QPushButton* HelpButton;              // open readme.txt
    QPushButton* CloseButton;             // close the window
    TPanel* Panel3;                       // the left panel: filter and file list
    TFileListBox* FileListBox;            // the pictures of the current folder
    TFilterComboBox* FilterComboBox;      // the file-type filter
    TSplitter* Splitter1;                 // between Panel3 and Panel4
    TPanel* Panel4;                       // the right panel: drive and folders, info line, preview
    QLabel* Label4;                       // the info line: file name and pixel size
    TPanel* Panel1;                       // the preview frame
    TImage* Image1;                       // the preview image; its picture is what apply composes
    TPanel* Panel5;                       // the drive selector and folder list
    TDriveComboBox* DriveComboBox;        // the drive selector
    TDirectoryListBox* DirectoryListBox;  // the folder list
    TSplitter* Splitter2;                 // between Panel5 and the preview
    TStatusBar* StatusBar1;               // the status line: progress of style 4

    // Event handlers, named as the form definition names them.
    void FormCreate();
    // True when the close sequence completed and the window may close.
    bool FormClose();
    void FileListBoxChange();
    void DoButtonClick();
    void AddFolderButtonClick();
    void AddFileButtonClick();
    void RemoveButtonClick();
    void BookMarkChange();
    void Explore1Click();
    void HelpButtonClick();
    void CloseButtonClick();
    void Panel1Resize();
    void FileListBoxDblClick();
    // F5: the drive, folder and file lists read again.
    void RefreshLists();
    void WMDropFiles(const std::vector<std::string>& paths);
    void AddFolderBookmark();
    void AddFileBookmark();
    void RemoveBookmark();

    void ApplyWallpaper();
    void UpdatePreview();
    void ShowProgress(const std::string& text);
    void LoadSettings();
    void SaveSettings();
    std::string CurrentFolder();
    void ChangeFolder(const std::string& path);
    void SelectFilePath(const std::string& path);
    std::string SelectedFilePath();

    // The path the help command opens: readme.txt beside the executable, or that of
    // an installed copy; in English readme_en.txt, where there is one.
    static std::string HelpFilePath();
    // The file LoadSettings and SaveSettings use.
    std::string SettingsFile() const;
    // The bookmark list over BookMark.
    TBookmarkList& Bookmarks() { return *bookmarks_; }
    // The controls the Tab key visits, in order, from the tab orders of the layout.
    std::vector<QWidget*> TabChain() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateComponents();
    void CreatePanes();
    void AcceptDroppedFiles();
    void ApplyLayout();
    void ApplyTexts();
    void ApplyAccessibleNames();
    void ApplySettings();
    void Wire();
    // What a save would store now.
    TSettingsState SettingsState();

    // The panes, over the components they move.
    std::unique_ptr<TBrowser> browser_;
    std::unique_ptr<TPreviewPane> preview_;
    std::unique_ptr<TBookmarkList> bookmarks_;
    // The settings file given, the settings as loaded, and whether a close was
    // refused for a failed save.
    std::string settingsFile_;
    std::optional<TSettingsState> loadedSettings_;
    bool closeRefused_ = false;
    // When ShowProgress last repainted the window.
    std::chrono::steady_clock::time_point lastRepaint_;
};

// The window's font: the family list at 12 pixels.
QFont FormFont();
// The frame of the design around the client area, for as long as the window
// system has not told the real one.
QSize FormFrameSize();

}  // namespace minateru
