// SPDX-License-Identifier: GPL-2.0-or-later
// The file list on a list view over its own model, so that a folder of tens of
// thousands of entries is shown without one widget item per entry.
#include "widgets/file_list_box.h"

#include "platform/files/drives.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/files/folder_text.h"
#include "platform/text/mbstring.h"
#include "platform/text/name_match.h"
#include "widgets/directory_list_box.h"
#include "widgets/folder_follower.h"

#include <QAbstractListModel>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <sys/stat.h>
#include <system_error>

namespace minateru {

class TFileListModel : public QAbstractListModel {
public:
    TFileListModel(QObject* parent, QStyle* style)
        : QAbstractListModel(parent),
          folderIcon_(style->standardIcon(QStyle::SP_DirClosedIcon)),
          programIcon_(style->standardIcon(QStyle::SP_ComputerIcon)),
          fileIcon_(style->standardIcon(QStyle::SP_FileIcon))
    {
    }

    void Reset(const std::vector<TDirEntry>* entries, const std::vector<std::string>* texts)
    {
        beginResetModel();
        entries_ = entries;
        texts_ = texts;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() || !texts_ ? 0 : static_cast<int>(texts_->size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!texts_ || !index.isValid() || index.row() >= static_cast<int>(texts_->size()))
            return {};
        const std::size_t row = static_cast<std::size_t>(index.row());
        if (role == Qt::DisplayRole)
            return QString::fromUtf8((*texts_)[row]);
        if (role == Qt::DecorationRole) {
            switch (EntryGlyph((*entries_)[row].name, (*entries_)[row].folder)) {
            case TEntryGlyph::Folder: return folderIcon_;
            case TEntryGlyph::Program: return programIcon_;
            case TEntryGlyph::File: return fileIcon_;
            }
        }
        return {};
    }

private:
    const std::vector<TDirEntry>* entries_ = nullptr;
    const std::vector<std::string>* texts_ = nullptr;
    QIcon folderIcon_, programIcon_, fileIcon_;
};

bool SameFileName(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    if (!SameText(a, b))
        return false;
    struct stat sa, sb;
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

TFileListBox::TFileListBox(QWidget* parent)
    : QListView(parent),
      model_(new TFileListModel(this, style())),
      follower_(new TFolderFollower(
          this, [this](const TDirEntry& entry) {
              for (const std::string& pattern : patterns_)
                  if (MatchesPattern(entry.name, pattern))
                      return true;
              return false;
          },
          [this] { FollowFolder(); })),
      directory_(CurrentDirectory())
{
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The glyphs are small icons: rows as tall as they and the font need, not the
    // style's larger list-view icon size.
    setIconSize(QSize(16, 16));
    model_->Reset(&entries_, &texts_);
    // The selection, not the current row, is what the list shows as chosen.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndexList rows = selectionModel()->selectedRows();
        UserMoved(rows.isEmpty() ? -1 : rows.front().row());
    });
}

TFileListBox::~TFileListBox()
{
    // The reading posts its result to this list: it ends before the list does.
    DropBackgroundReading();
    // The view's base classes outlive these members and may still move the current row.
    disconnect(selectionModel(), nullptr, this, nullptr);
    model_->Reset(nullptr, nullptr);
}

void TFileListBox::SetDirectory(const std::string& folder)
{
    // The working directory follows the file list's folder, read or not.
    EnterFolder(folder);
    if (folder == directory_)
        return;
    directory_ = folder;
    if (read_)
        ReadFileNames();
}

void TFileListBox::SetMask(const std::string& mask)
{
    if (mask == mask_)
        return;
    mask_ = mask;
    patterns_ = SplitMask(mask_);
    if (read_)
        ReadFileNames();
}

const std::vector<std::string>& TFileListBox::Items()
{
    EnsureRead();
    Settle();
    return texts_;
}

int TFileListBox::ItemIndex()
{
    // A reading under way has nothing selected: no need to wait for it.
    EnsureRead();
    return itemIndex_;
}

void TFileListBox::SetItemIndex(int index)
{
    EnsureRead();
    Settle();
    if (index < 0 || index >= static_cast<int>(texts_.size()))
        index = -1;
    programSelects_ = true;
    if (index < 0) {
        selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex at = model_->index(index, 0);
        selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
        scrollTo(at);
    }
    programSelects_ = false;
    itemIndex_ = index;
}

bool TFileListBox::SelectKeepingFrame(const std::string& path)
{
    const std::vector<std::string>& texts = Items();
    const auto at = std::find_if(texts.begin(), texts.end(),
                                 [&](const std::string& text) { return JoinPath(directory_, text) == path; });
    if (at == texts.end())
        return false;
    const int index = static_cast<int>(at - texts.begin());
    if (index == itemIndex_)
        return true;
    programSelects_ = true;
    selectionModel()->select(model_->index(index, 0), QItemSelectionModel::ClearAndSelect);
    programSelects_ = false;
    itemIndex_ = index;
    emit Change();
    return true;
}

std::string TFileListBox::SelectedFilePath()
{
    const int index = ItemIndex();
    return index < 0 ? std::string() : JoinPath(directory_, texts_[static_cast<std::size_t>(index)]);
}

void TFileListBox::SelectFilePath(const std::string& text, TWildcardRule rule)
{
    if (text.empty() || SameFileName(text, SelectedFilePath()))
        return;
    const TFolderText parts = SplitFolderText(text, directory_, SystemDrives());
    // "*" and "?" are legal in a file's name here: a path that names an existing
    // file, dropped by the user, is that file and not a mask.
    const bool mask = HasWildcard(parts.last) &&
                      !(rule == TWildcardRule::ExistingFileWins && FileExists(JoinPath(parts.folder, parts.last)));
    if (dirList_)
        dirList_->SetDirectory(text);
    else if (DirectoryExists(parts.folder))
        SetDirectory(parts.folder);
    if (parts.last.empty())
        return;
    if (mask) {
        SetMask(parts.last);
        return;
    }
    const int found = FindEntry(parts.last);
    if (found < 0 || found != ItemIndex()) {
        SetItemIndex(found);
        emit Change();
    }
    // The file may have gone while the change handler ran.
    if (!FileExists(JoinPath(directory_, parts.last)))
        throw EInvalidOperation(FormatText(Msg::InvalidFileName, {text}));
    if (ItemIndex() < 0) {
        SetMask(parts.last);
        SetItemIndex(FindEntry(parts.last));
        emit Change();
    }
}

void TFileListBox::Update()
{
    read_ = true;
    ReadFileNames();
}

void TFileListBox::Refresh()
{
    if (!read_) {
        EnsureRead();
        return;
    }
    Settle();
    EnterFolder(directory_);
    follower_->Follow(directory_);
    TakeEntries(ScanFolder(directory_, mask_));
    emit Change();
}

void TFileListBox::FollowFolder()
{
    // A folder that is gone keeps what the list showed of it, as it would unwatched.
    if (!read_ || !DirectoryExists(directory_))
        return;
    Settle();
    std::vector<TDirEntry> entries = ScanFolder(directory_, mask_);
    if (!DirectoryExists(directory_))
        return;
    if (itemIndex_ >= 0) {
        const TDirEntry& selected = entries_[static_cast<std::size_t>(itemIndex_)];
        const auto same = [&](const TDirEntry& e) { return e.name == selected.name && e.folder == selected.folder; };
        if (std::none_of(entries.begin(), entries.end(), same)) {
            entries.push_back(selected);
            SortEntries(entries);
        }
    }
    TakeEntries(std::move(entries));
}

namespace {
// An entry by its text and which of the entries with that text it is: a name that
// two patterns match is listed twice.
struct TEntryPlace {
    std::string text;
    int occurrence = -1;
};

TEntryPlace PlaceOf(const std::vector<std::string>& texts, int row)
{
    if (row < 0 || row >= static_cast<int>(texts.size()))
        return {};
    const std::string& text = texts[static_cast<std::size_t>(row)];
    return {text, static_cast<int>(std::count(texts.begin(), texts.begin() + row, text))};
}

int RowOf(const std::vector<std::string>& texts, const TEntryPlace& place)
{
    int seen = 0;
    for (std::size_t i = 0; place.occurrence >= 0 && i < texts.size(); ++i)
        if (texts[i] == place.text && seen++ == place.occurrence)
            return static_cast<int>(i);
    return -1;
}
}  // namespace

bool TFileListBox::TakeEntries(std::vector<TDirEntry> entries)
{
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const TDirEntry& entry : entries)
        texts.push_back(EntryText(entry));
    if (texts == texts_)
        return false;
    const TEntryPlace selected = PlaceOf(texts_, itemIndex_);
    const int frameRow = currentIndex().row();
    const TEntryPlace frame = PlaceOf(texts_, frameRow);
    const TEntryPlace top = PlaceOf(texts_, indexAt(QPoint(0, 0)).row());
    const int scroll = verticalScrollBar()->value();
    const int across = horizontalScrollBar()->value();

    programSelects_ = true;
    entries_ = std::move(entries);
    texts_ = std::move(texts);
    model_->Reset(&entries_, &texts_);
    itemIndex_ = RowOf(texts_, selected);
    if (frameRow >= 0 && !texts_.empty()) {
        const int row = RowOf(texts_, frame);
        const int at = row >= 0 ? row : std::min(frameRow, static_cast<int>(texts_.size()) - 1);
        selectionModel()->setCurrentIndex(model_->index(at, 0), QItemSelectionModel::NoUpdate);
    }
    if (itemIndex_ >= 0)
        selectionModel()->select(model_->index(itemIndex_, 0), QItemSelectionModel::ClearAndSelect);
    programSelects_ = false;
    const int topRow = RowOf(texts_, top);
    if (topRow >= 0)
        scrollTo(model_->index(topRow, 0), QAbstractItemView::PositionAtTop);
    else
        verticalScrollBar()->setValue(scroll);
    horizontalScrollBar()->setValue(across);
    return true;
}

void TFileListBox::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    if (!read_)
        ReadInBackground();
}

// The view selects the new row more than once within one key or click, the last
// time after it has reported the first: a change handler that moves the selection
// itself would be undone by it. So the event is handled whole first.
template <class Handling>
void TFileListBox::AsOneMove(Handling&& handling)
{
    // The user acts on the entries a reading on the spot would have shown.
    Settle();
    if (inUserEvent_) {
        handling();
        return;
    }
    inUserEvent_ = true;
    try {
        handling();
    } catch (...) {
        inUserEvent_ = false;
        throw;
    }
    inUserEvent_ = false;
    const QModelIndexList rows = selectionModel()->selectedRows();
    UserMoved(rows.isEmpty() ? -1 : rows.front().row());
}

void TFileListBox::keyPressEvent(QKeyEvent* event)
{
    // With nothing selected, the first arrow key selects the entry that the focus
    // frame marks (the first one when none is marked), as the platform's list box
    // does; the view would move past it, or only move the frame.
    Settle();
    const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (arrow && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && ItemIndex() < 0 && !texts_.empty()) {
        const QModelIndex current = currentIndex();
        const QModelIndex at = model_->index(current.isValid() ? current.row() : 0, 0);
        AsOneMove([&] { selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect); });
        scrollTo(at);
        event->accept();
        return;
    }
    AsOneMove([&] { QListView::keyPressEvent(event); });
}

void TFileListBox::mousePressEvent(QMouseEvent* event)
{
    // Only the left button selects: the right one opens the context menu and moves
    // neither the selection nor the focus frame, as in the platform's list box.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    AsOneMove([&] { QListView::mousePressEvent(event); });
}

void TFileListBox::mouseMoveEvent(QMouseEvent* event)
{
    AsOneMove([&] { QListView::mouseMoveEvent(event); });
}

void TFileListBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    AsOneMove([&] { QListView::mouseReleaseEvent(event); });
}

void TFileListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the left button's double-click applies; another button's is no click.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    Settle();
    QListView::mouseDoubleClickEvent(event);
    emit DblClick();
}

QItemSelectionModel::SelectionFlags TFileListBox::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const
{
    // The user moves the selection but never clears it, as in the platform's list
    // box: Qt would drop it on Ctrl with a click or Space, or on a click below the
    // last entry. Only a new reading leaves nothing selected.
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    if (!index.isValid() || (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void TFileListBox::EnsureRead()
{
    if (read_)
        return;
    read_ = true;
    ReadFileNames();
}

namespace {
std::vector<std::string> EntryTexts(const std::vector<TDirEntry>& entries)
{
    std::vector<std::string> texts;
    texts.reserve(entries.size());
    for (const TDirEntry& entry : entries)
        texts.push_back(EntryText(entry));
    return texts;
}
}  // namespace

void TFileListBox::ReadFileNames()
{
    DropBackgroundReading();
    EnterFolder(directory_);
    follower_->Follow(directory_);
    std::vector<TDirEntry> entries = ScanFolder(directory_, mask_);
    std::vector<std::string> texts = EntryTexts(entries);
    ShowReading(std::move(entries), std::move(texts));
    emit Change();
}

void TFileListBox::ReadInBackground()
{
    read_ = true;
    EnterFolder(directory_);
    // Followed from before the reading's first name, so that no change is missed.
    follower_->Follow(directory_);
    const unsigned id = ++backgroundId_;
    const auto read = [this, id, folder = directory_, mask = mask_, cp = SystemCodePage()] {
        TReading reading;
        reading.entries = ScanFolder(folder, mask, cp);
        reading.texts = EntryTexts(reading.entries);
        QMetaObject::invokeMethod(
            this,
            [this, id] {
                if (id == backgroundId_)
                    Settle();
            },
            Qt::QueuedConnection);
        return reading;
    };
    try {
        background_ = std::async(std::launch::async, read);
    } catch (const std::system_error&) {
        // No thread to be had: read here and now, as on any other change.
        ReadFileNames();
        return;
    }
    ShowReading({}, {});
    emit Change();
}

void TFileListBox::Settle()
{
    if (!background_.valid())
        return;
    TReading reading = background_.get();
    ShowReading(std::move(reading.entries), std::move(reading.texts));
}

void TFileListBox::DropBackgroundReading()
{
    // Waited for, not taken: what it read, or failed with, is of no use now.
    if (background_.valid()) {
        background_.wait();
        background_ = {};
    }
    ++backgroundId_;
}

void TFileListBox::ShowReading(std::vector<TDirEntry> entries, std::vector<std::string> texts)
{
    entries_ = std::move(entries);
    texts_ = std::move(texts);
    programSelects_ = true;
    model_->Reset(&entries_, &texts_);
    programSelects_ = false;
    // The view keeps its scroll offset over a reset; a new reading starts at the top.
    scrollToTop();
    horizontalScrollBar()->setValue(0);
    itemIndex_ = -1;
}

void TFileListBox::UserMoved(int row)
{
    if (programSelects_ || inUserEvent_ || row == itemIndex_)
        return;
    itemIndex_ = row;
    emit Change();
}

int TFileListBox::FindEntry(const std::string& name)
{
    const std::vector<std::string>& texts = Items();
    int caseBlind = -1;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i] == name)
            return static_cast<int>(i);
        if (caseBlind < 0 && SameText(texts[i], name))
            caseBlind = static_cast<int>(i);
    }
    return caseBlind;
}

}  // namespace minateru
