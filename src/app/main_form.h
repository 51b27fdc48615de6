// The main window: its 31 components, the handlers wired to their events, and the
// start-up and close sequences.
#pragma once


#include "settings/settings_window.h"

#include <QWidget>

#include <string>
#include <vector>

class QAction;
class QLineEdit;
class QLabel;
class QMenu;
class QPushButton;

namespace minateru {

class TBevel;
class TComboBox;
class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;
class TFilterComboBox;
class TImage;
class TPanel;
class TSplitter;
class TStaticText;
class TStatusBar;

class TMainForm : public QWidget, public TSettingsWindow {
    Q_OBJECT
public:
    // Builds every control from the layout table, wires them and runs FormCreate.
    TMainForm();
    ~TMainForm() override;

    QMenu* PopupMenu1;
    QAction* Explore1;
    TPanel* Panel2;
    TBevel* Bevel1;
    TBevel* Bevel2;
    TBevel* Bevel3;
    QPushButton* DoButton;
    QLineEdit* Destination;
    TComboBox* ShowType;
    TComboBox* BookMark;
    QPushButton* AddFileButton;
    QPushButton* AddFolderButton;
    QPushButton* RemoveButton;
    TStaticText* StaticText1;
    TStaticText* StaticText2;
    TStaticText* StaticText3;
    QPushButton* HelpButton;
    QPushButton* CloseButton;
    TPanel* Panel3;
    TFileListBox* FileListBox;
    TFilterComboBox* FilterComboBox;
    TSplitter* Splitter1;
    TPanel* Panel4;
    QLabel* Label4;
    TPanel* Panel1;
    TImage* Image1;
    TPanel* Panel5;
    TDriveComboBox* DriveComboBox;
    TDirectoryListBox* DirectoryListBox;
    TSplitter* Splitter2;
    TStatusBar* StatusBar1;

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
    void WMDropFiles(const std::vector<std::string>& paths);
    void AddFolderBookmark();
    void AddFileBookmark();
    void RemoveBookmark();

    void ApplyWallpaper();
    void UpdatePreview();
    void ShowProgress(const std::string& text);
    void LoadSettings();
    void SaveSettings();
    std::string CurrentFolder() override;
    void ChangeFolder(const std::string& path) override;
    void SelectFilePath(const std::string& path) override;

    // The bookmark list, as the settings file reads and writes it.
    void BookMarkClear() override;
    void BookMarkAppend(const std::string& text) override;
    void BookMarkDelete(int index) override;
    int BookMarkCount() const override;
    std::string BookMarkText(int index) const override;

    // The path the help command opens: readme.txt beside the executable, or that of
    // an installed copy.
    static std::string HelpFilePath();
    // The file LoadSettings and SaveSettings use: SettingsFileName(), unless a test
    // has given another with SetSettingsFile (an empty path gives the default back).
    static std::string SettingsFile();
    static void SetSettingsFile(const std::string& path);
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
    void AcceptDroppedFiles();
    void ApplyLayout();
    void ApplyTexts();
    void ApplySettings();
    void Wire();
};

// The window's font: the family list at 12 pixels.
QFont FormFont();
// The frame of the design around the client area, for as long as the window
// system has not told the real one.
QSize FormFrameSize();

}  // namespace minateru
