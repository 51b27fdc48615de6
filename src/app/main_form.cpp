// SPDX-License-Identifier: GPL-2.0-or-later
// The main window's construction: its components in the order of the form
// definition, then the layout, texts and settings tables and the wiring.
#include "app/main_form.h"

#include "app/bookmark_list.h"
#include "browser/browser.h"
#include "browser/preview.h"
#include "widgets/bevel.h"
#include "widgets/combo_box.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/frame_centring.h"
#include "widgets/filter_combo_box.h"
#include "widgets/hint.h"
#include "widgets/image.h"
#include "widgets/panel.h"
#include "widgets/splitter.h"
#include "widgets/static_text.h"
#include "widgets/status_bar.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <utility>

namespace minateru {

namespace {
// The object name is the key by which ApplyLayout, ApplyTexts and TabChain find a control with
// findChild, so it must match the name in their tables letter for letter: they use the result
// without a null check.
template <class T, class... Args>
T* Make(const char* name, Args&&... args)
{
    T* control = new T(std::forward<Args>(args)...);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}
}  // namespace

QFont FormFont()
{
    QFont font;
    // Qt tries the families in this order and falls through to the next when one is not installed.
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                      QStringLiteral("Noto Sans CJK JP")});
    // Pixels, not points, keep the text in proportion to the layout table's pixel bounds.
    font.setPixelSize(12);
    return font;
}

// The order of the steps matters: the panes take references to the components, the layout and
// texts look them up by name, and ApplySettings links the tab order through TabChain.
TMainForm::TMainForm(std::string settingsFile) : settingsFile_(std::move(settingsFile))
{
    setObjectName(QStringLiteral("MainForm"));
    // The form's font before its controls: each takes it as it is made, and none
    // lays itself out again for it.
    setFont(FormFont());
    InstallHints();
    CreateComponents();
    CreatePanes();
    ApplyLayout();
    ApplyTexts();
    ApplySettings();
    Wire();
    FormCreate();
}

// Defined here because the unique_ptr members need the complete pane types, which the header only
// declares. The panes go before the QWidget base deletes the controls they refer to.
TMainForm::~TMainForm() = default;

// Every widget starts as a child of the window; ApplyLayout then moves it under the parent its row
// names.
void TMainForm::CreateComponents()
{
    PopupMenu1 = Make<QMenu>("PopupMenu1", this);
    // The menu owns the action from here, but shows it only once ApplyTexts adds it.
    Explore1 = Make<QAction>("Explore1", PopupMenu1);
    Panel2 = Make<TPanel>("Panel2", this);
    Bevel1 = Make<TBevel>("Bevel1", TBevelShape::TopLine, this);
    Bevel2 = Make<TBevel>("Bevel2", TBevelShape::BottomLine, this);
    Bevel3 = Make<TBevel>("Bevel3", TBevelShape::BottomLine, this);
    DoButton = Make<QPushButton>("DoButton", this);
    Destination = Make<QLineEdit>("Destination", this);
    ShowType = Make<TComboBox>("ShowType", this);
    BookMark = Make<TComboBox>("BookMark", this);
    AddFileButton = Make<QPushButton>("AddFileButton", this);
    AddFolderButton = Make<QPushButton>("AddFolderButton", this);
    RemoveButton = Make<QPushButton>("RemoveButton", this);
    StaticText1 = Make<TStaticText>("StaticText1", QString(), this);
    StaticText2 = Make<TStaticText>("StaticText2", QString(), this);
    StaticText3 = Make<TStaticText>("StaticText3", QString(), this);
    HelpButton = Make<QPushButton>("HelpButton", this);
    CloseButton = Make<QPushButton>("CloseButton", this);
    Panel3 = Make<TPanel>("Panel3", this);
    FileListBox = Make<TFileListBox>("FileListBox", this);
    FilterComboBox = Make<TFilterComboBox>("FilterComboBox", this);
    Splitter1 = Make<TSplitter>("Splitter1", this);
    Panel4 = Make<TPanel>("Panel4", this);
    Label4 = Make<QLabel>("Label4", this);
    Panel1 = Make<TPanel>("Panel1", this);
    Image1 = Make<TImage>("Image1", this);
    Panel5 = Make<TPanel>("Panel5", this);
    DriveComboBox = Make<TDriveComboBox>("DriveComboBox", this);
    DirectoryListBox = Make<TDirectoryListBox>("DirectoryListBox", this);
    Splitter2 = Make<TSplitter>("Splitter2", this);
    StatusBar1 = Make<TStatusBar>("StatusBar1", this);
    Panel1->SetSunkenBorder(true);
    Image1->SetStretch(true);
}

void TMainForm::CreatePanes()
{
    // The browser comes first, since the other two panes hold on to it.
    browser_ = std::make_unique<TBrowser>(*DriveComboBox, *DirectoryListBox, *FileListBox, *FilterComboBox);
    preview_ = std::make_unique<TPreviewPane>(*browser_, *Panel1, *Image1, *Label4, *DoButton, *AddFileButton);
    bookmarks_ = std::make_unique<TBookmarkList>(*BookMark, *browser_);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again after hiding or minimising; an unset property reads as false, so the
    // rest runs on the first show only.
    if (property("minateruShown").toBool())
        return;
    setProperty("minateruShown", true);
    CentreFrameOnScreen(*this, FormFrameSize());
    // The first enabled control of the tab order takes the focus.
    for (QWidget* w : TabChain()) {
        // Panel2 is 0 in the window and DoButton 0 within it, so DoButton is tried before
        // Destination, which is 1.
        if (w->isEnabled()) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            break;
        }
    }
}

}  // namespace minateru
