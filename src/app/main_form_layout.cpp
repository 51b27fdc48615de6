// SPDX-License-Identifier: GPL-2.0-or-later
// The form definition as data: every control with its parent, bounds at 96 dpi,
// align, anchors and tab order; the texts and hints; the settings that matter.
#include "app/main_form.h"

#include "app/style_names.h"
#include "widgets/access_keys.h"
#include "widgets/align_layout.h"
#include "widgets/application.h"
#include "widgets/bevel.h"
#include "widgets/combo_box.h"
#include "widgets/directory_list_box.h"
#include "widgets/drive_combo_box.h"
#include "widgets/file_list_box.h"
#include "widgets/filter_combo_box.h"
#include "widgets/image.h"
#include "widgets/language.h"
#include "widgets/panel.h"
#include "widgets/shown_text.h"
#include "widgets/splitter.h"
#include "widgets/static_text.h"
#include "widgets/status_bar.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace minateru {

namespace {

constexpr unsigned L = akLeft, T = akTop, R = akRight, B = akBottom;
// Lies below the tab orders in use and takes a row out of TabChain together with its children,
// since the walk does not go down into such a row.
constexpr int NoTab = -1;

// One control of the form. Its bounds are relative to the parent, not to the window. A parent's
// row has to stand before the rows of its children, because ApplyLayout reads the parent's size
// when it meets the first child.
struct TLayoutRow {
    const char* name;
    const char* parent;
    int left, top, width, height;
    TAlign align;
    TAnchors anchors;
    int tabOrder;
};

// Rows of one parent stack along an edge in the order given.
const TLayoutRow LayoutTable[] = {
    {"Panel2", "MainForm", 0, 256, 448, 201, TAlign::Bottom, L | T, 0},
    {"Panel3", "MainForm", 0, 0, 161, 256, TAlign::Left, L | T, 1},
    {"Splitter1", "MainForm", 161, 0, 8, 256, TAlign::Left, L | T, NoTab},
    {"Panel4", "MainForm", 169, 0, 279, 256, TAlign::Client, L | T, 2},
    {"Bevel1", "Panel2", 0, 0, 448, 13, TAlign::Top, L | T, NoTab},
    {"Bevel3", "Panel2", 0, 13, 448, 65, TAlign::Top, L | T, NoTab},
    {"Bevel2", "Panel2", 0, 78, 448, 63, TAlign::Top, L | T, NoTab},
    {"StaticText1", "Panel2", 8, 21, 90, 16, TAlign::None, L | T, 7},
    {"BookMark", "Panel2", 112, 17, 327, 20, TAlign::None, L | T | R, 3},
    {"AddFolderButton", "Panel2", 159, 51, 107, 21, TAlign::None, R, 5},
    {"AddFileButton", "Panel2", 271, 51, 107, 21, TAlign::None, R, 4},
    {"RemoveButton", "Panel2", 383, 51, 59, 21, TAlign::None, R, 6},
    {"StaticText3", "Panel2", 8, 89, 104, 16, TAlign::None, L | T, 9},
    {"Destination", "Panel2", 112, 85, 327, 20, TAlign::None, L | T | R, 1},
    {"StaticText2", "Panel2", 8, 117, 74, 16, TAlign::None, L | T, 8},
    {"ShowType", "Panel2", 112, 113, 327, 20, TAlign::None, L | T | R, 2},
    {"DoButton", "Panel2", 134, 152, 97, 21, TAlign::None, R | B, 0},
    {"HelpButton", "Panel2", 238, 152, 97, 21, TAlign::None, R | B, 10},
    {"CloseButton", "Panel2", 342, 152, 97, 21, TAlign::None, R | B, 11},
    {"StatusBar1", "Panel2", 0, 182, 448, 19, TAlign::Bottom, L | T, NoTab},
    {"FilterComboBox", "Panel3", 4, 4, 153, 20, TAlign::None, L | T | R, 1},
    {"FileListBox", "Panel3", 4, 28, 153, 224, TAlign::None, L | T | R | B, 0},
    {"Panel5", "Panel4", 0, 0, 279, 133, TAlign::Top, L | T, 1},
    {"Splitter2", "Panel4", 0, 133, 279, 8, TAlign::Top, L | T, NoTab},
    {"Label4", "Panel4", 0, 141, 279, 16, TAlign::Top, L | T, NoTab},
    {"Panel1", "Panel4", 0, 157, 279, 99, TAlign::Client, L | T, 0},
    {"Image1", "Panel1", 1, 0, 116, 69, TAlign::None, L | T, NoTab},
    {"DriveComboBox", "Panel5", 5, 4, 269, 18, TAlign::None, L | T | R, 0},
    {"DirectoryListBox", "Panel5", 5, 28, 269, 101, TAlign::None, L | T | R | B, 1},
};

// The table's bounds add up to this size: across, Panel3 161, Splitter1 8 and Panel4 279 make 448;
// down, 256 for those three and 201 for Panel2 make 457. A change to one of these rows has to be
// balanced in its neighbours or here.
constexpr QSize DesignClient(448, 457);
// The frame of the design: 8 wide and 27 high around the client area.
constexpr QSize MinimumOuter(332, 458);
constexpr QSize DesignFrame(8, 27);

// The caption goes to whichever setter suits the control's class, and an ampersand in it marks the
// shortcut letter. Controls without a caption of their own leave it empty and carry only a hint.
struct TTextRow {
    const char* name;
    const char* caption;
    const char* hint;
};

// The texts as written; each is shown in the user's language. An access key keeps
// its letter in every language.
const TTextRow TextTable[] = {
    {"StaticText1", QT_TRANSLATE_NOOP("TMainForm", "ブックマーク(&B)"), ""},
    {"AddFolderButton", QT_TRANSLATE_NOOP("TMainForm", "フォルダを追加(&A)"),
     QT_TRANSLATE_NOOP("TMainForm", "現在選択されているディレクトリをブックマークに登録します")},
    {"AddFileButton", QT_TRANSLATE_NOOP("TMainForm", "ファイルを追加(&F)"),
     QT_TRANSLATE_NOOP("TMainForm", "現在選択されているファイルをブックマークに登録します")},
    {"RemoveButton", QT_TRANSLATE_NOOP("TMainForm", "削除(&D)"),
     QT_TRANSLATE_NOOP("TMainForm", "現在選択されているブックマークを削除します")},
    {"StaticText3", QT_TRANSLATE_NOOP("TMainForm", "保存ファイル名(&N)"), ""},
    {"Destination", "",
     QT_TRANSLATE_NOOP("TMainForm", "保存先ファイル名を指定します。通常この項目は変更する必要がありません")},
    {"StaticText2", QT_TRANSLATE_NOOP("TMainForm", "表示方法(&S)"), ""},
    {"ShowType", "", QT_TRANSLATE_NOOP("TMainForm", "壁紙の表示スタイルを指定します")},
    {"DoButton", QT_TRANSLATE_NOOP("TMainForm", "ミナテル(&R)"), QT_TRANSLATE_NOOP("TMainForm", "ミナテルを実行します")},
    {"HelpButton", QT_TRANSLATE_NOOP("TMainForm", "ヘルプ(&H)"), ""},
    {"CloseButton", QT_TRANSLATE_NOOP("TMainForm", "閉じる(&C)"), ""},
    // The designer's name, always covered by the file list.
    {"Panel3", "Panel3", ""},
    {"FilterComboBox", "", QT_TRANSLATE_NOOP("TMainForm", "リストに表示するファイルの種類を指定します")},
    {"FileListBox", "", QT_TRANSLATE_NOOP("TMainForm", "画像ファイルを指定します")},
    {"DriveComboBox", "", QT_TRANSLATE_NOOP("TMainForm", "画像ファイルのあるドライブを指定します")},
    {"DirectoryListBox", "", QT_TRANSLATE_NOOP("TMainForm", "画像ファイルのあるディレクトリを指定します")},
    {"Panel1", "", QT_TRANSLATE_NOOP("TMainForm", "現在選択されているファイルのサムネイル画像を表示します")},
};

//: Pairs of a description and its file masks, split by "|": only the descriptions
//: are translated, the masks stay as they are.
const char* const Filter = QT_TRANSLATE_NOOP(
    "TMainForm", "全ての画像(*.bmp,*.jpeg)|*.bmp;*.jpeg;*.jpg|ビットマップ(*.bmp)|*.bmp|JPEG画像(*.jpeg,*jpg)|*.jpeg;*jpg");
// After the form's three items: every kind the program reads, then each family beyond
// the form's on its own.
//: More pairs of a description and its file masks, after those of the form: only the
//: descriptions are translated, the masks stay as they are.
const char* const KindsFilter = QT_TRANSLATE_NOOP(
    "TMainForm",
    "読み込める全ての画像|*.bmp;*.ico;*.emf;*.wmf;*.jpeg;*.jpg;*.png;*.gif;*.webp;*.tif;*.tiff;*.svg;*.heic;*.heif;*.avif"
    "|PNG画像(*.png)|*.png|GIF画像(*.gif)|*.gif|WebP画像(*.webp)|*.webp|TIFF画像(*.tif,*.tiff)|*.tif;*.tiff"
    "|SVG画像(*.svg)|*.svg|HEIF画像(*.heic,*.heif)|*.heic;*.heif|AVIF画像(*.avif)|*.avif");

// What a screen reader calls the controls that no caption names: the lists by what
// they list, the preview and the splitters by what they show and move.
struct TAccessibleRow {
    const char* name;
    const char* accessibleName;
};

const TAccessibleRow AccessibleTable[] = {
    {"FileListBox", QT_TRANSLATE_NOOP("TMainForm", "ファイル一覧")},
    {"FilterComboBox", QT_TRANSLATE_NOOP("TMainForm", "ファイルの種類")},
    {"DriveComboBox", QT_TRANSLATE_NOOP("TMainForm", "ドライブ")},
    {"DirectoryListBox", QT_TRANSLATE_NOOP("TMainForm", "フォルダ一覧")},
    {"Image1", QT_TRANSLATE_NOOP("TMainForm", "プレビュー")},
    {"Splitter1", QT_TRANSLATE_NOOP("TMainForm", "ファイル一覧の幅")},
    {"Splitter2", QT_TRANSLATE_NOOP("TMainForm", "フォルダ一覧の高さ")},
};

QString Text(const char* source)
{
    return *source ? Tr("TMainForm", source) : QString();
}

}  // namespace

QSize FormFrameSize()
{
    return DesignFrame;
}

// Walks the table once, moving each control under its parent and handing its design bounds to that
// parent's TAlignLayout, which is created when the first child turns up.
void TMainForm::ApplyLayout()
{
    // The minimum is given with the frame, while Qt wants it without: 332 - 8 by 458 - 27 gives a
    // client area of at least 324 by 431.
    setMinimumSize(MinimumOuter - DesignFrame);
    resize(DesignClient);
    // findChild searches only below the form and would not find the form itself, hence the special
    // case for its name.
    auto find = [this](const char* name) -> QWidget* {
        return std::string_view(name) == "MainForm" ? this : findChild<QWidget*>(QString::fromLatin1(name));
    };
    for (const TLayoutRow& row : LayoutTable) {
        QWidget* control = find(row.name);
        QWidget* parent = find(row.parent);
        control->setParent(parent);
        TAlignLayout* layout = TAlignLayout::Of(parent);
        if (!layout) {
            // The layout needs the client size the bounds were designed for, to work out the
            // distances to the edges. A framed parent loses the frame on both sides: with a frame
            // of 1 pixel, a panel of 279 by 99 leaves 277 by 97.
            QSize client = parent == this ? DesignClient : parent->size();
            if (auto* frame = qobject_cast<QFrame*>(parent))
                client -= QSize(2 * frame->frameWidth(), 2 * frame->frameWidth());
            layout = new TAlignLayout(parent, client);
        }
        layout->Add(control, QRect(row.left, row.top, row.width, row.height), row.align, row.anchors);
        // Qt hides a widget when it gets a new parent, so without this the moved controls would
        // stay invisible when the window opens.
        control->show();
    }
}

// Walks the parents depth first, each one's children by tab order. Panel2 with its contents comes
// before Panel3 and Panel4, and within Panel4 the preview frame (0) comes before Panel5 (1).
std::vector<QWidget*> TMainForm::TabChain() const
{
    std::vector<QWidget*> chain;
    // A lambda cannot call itself by name, so it receives itself as the first argument.
    auto visit = [&](auto&& self, const char* parent) -> void {
        std::vector<const TLayoutRow*> rows;
        for (const TLayoutRow& row : LayoutTable)
            if (row.tabOrder != NoTab && std::string_view(row.parent) == parent)
                rows.push_back(&row);
        // Tab orders count only among the children of one parent. Equal ones would keep the order
        // of the table.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const TLayoutRow* a, const TLayoutRow* b) { return a->tabOrder < b->tabOrder; });
        for (const TLayoutRow* row : rows) {
            QWidget* control = findChild<QWidget*>(QString::fromLatin1(row->name));
            // A control that does not take the Tab key is left out, but its children are still
            // visited, so a panel can group controls without being a stop itself.
            if (control->focusPolicy() & Qt::TabFocus)
                chain.push_back(control);
            self(self, row->name);
        }
    };
    visit(visit, "MainForm");
    return chain;
}

void TMainForm::ApplyTexts()
{
    setWindowTitle(Text(QT_TRANSLATE_NOOP("TMainForm", "ナギテラ 1.2")));
    setWindowIconText(QString::fromStdString(ShownText(Application::Title())));
    for (const TTextRow& row : TextTable) {
        QWidget* control = findChild<QWidget*>(QString::fromLatin1(row.name));
        const QString caption = Text(row.caption);
        if (auto* button = qobject_cast<QPushButton*>(control))
            button->setText(caption);
        else if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(caption);
        else if (auto* panel = qobject_cast<TPanel*>(control))
            panel->SetCaption(caption);
        control->setToolTip(Text(row.hint));
    }
    Explore1->setText(Text(QT_TRANSLATE_NOOP("TMainForm", "エクスプローラ(&E)")));
    PopupMenu1->addAction(Explore1);
    for (TDisplayStyle style = 0; style < kStyleCount; ++style)
        ShowType->addItem(Text(StyleCaption(style)));
    ApplyAccessibleNames();
}

void TMainForm::ApplyAccessibleNames()
{
    for (QPushButton* button : {DoButton, AddFileButton, AddFolderButton, RemoveButton, HelpButton, CloseButton})
        button->setAccessibleName(CaptionWithoutAccessKey(button->text()));
    // An edit or combo box is named by its caption, as a sighted user reads it.
    const std::pair<TStaticText*, QWidget*> captions[] = {
        {StaticText1, BookMark}, {StaticText2, ShowType}, {StaticText3, Destination}};
    for (const auto& [caption, control] : captions)
        control->setAccessibleName(CaptionWithoutAccessKey(caption->text()));
    for (const TAccessibleRow& row : AccessibleTable)
        findChild<QWidget*>(QString::fromLatin1(row.name))->setAccessibleName(Text(row.accessibleName));
    Label4->setAccessibleDescription(Text(QT_TRANSLATE_NOOP("TMainForm", "選択されている画像のファイル名と大きさ")));
}

void TMainForm::ApplySettings()
{
    // The system's status-bar font, not the form's: set explicitly so it is not inherited.
    QFont statusFont = QApplication::font();
    statusFont.setFamilies(statusFont.families().isEmpty() ? QStringList{statusFont.family()} : statusFont.families());
    statusFont.setPointSizeF(statusFont.pointSizeF());
    StatusBar1->setFont(statusFont);

    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    StaticText1->SetFocusControl(BookMark);
    StaticText3->SetFocusControl(Destination);
    StaticText2->SetFocusControl(ShowType);
    GuardAccessKeys(*this);

    BookMark->setMaxVisibleItems(20);
    ShowType->setMaxVisibleItems(20);
    // Enter presses the button that has the focus, as on the platform; outside a
    // dialog no button is ever the default, so Enter elsewhere presses none.
    for (QPushButton* button : {DoButton, AddFileButton, AddFolderButton, RemoveButton, HelpButton, CloseButton}) {
        button->setAutoDefault(true);
        button->setDefault(false);
    }
    QPalette destination = Destination->palette();
    destination.setColor(QPalette::Base, destination.color(QPalette::Button));
    Destination->setPalette(destination);

    Panel1->SetColor(palette().color(QPalette::Dark));
    Label4->setTextFormat(Qt::PlainText);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label4->setWordWrap(false);

    for (QWidget* list : std::initializer_list<QWidget*>{FileListBox, DirectoryListBox})
        list->setContextMenuPolicy(Qt::CustomContextMenu);
    DriveComboBox->SetDirList(DirectoryListBox);
    DirectoryListBox->SetFileList(FileListBox);
    FilterComboBox->SetFileList(FileListBox);
    FilterComboBox->SetFilter(Text(Filter).toStdString() + "|" + Text(KindsFilter).toStdString());

    std::vector<QWidget*> chain = TabChain();
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

}  // namespace minateru
