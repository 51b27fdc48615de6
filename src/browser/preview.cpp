// SPDX-License-Identifier: GPL-2.0-or-later
// The preview update in its fixed order of steps: no file, load (or the message and
// the filter's mask again), fit, info line, buttons.
#include "browser/preview.h"

#include "browser/preview_fit.h"
#include "graphics/readers/kind_errors.h"
#include "graphics/readers/picture.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "widgets/align_layout.h"
#include "widgets/file_list_box.h"
#include "widgets/filter_combo_box.h"
#include "widgets/image.h"
#include "widgets/message_box.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <exception>

namespace minateru {

namespace {

// True while the invalid-picture box is open. Resizes still reach the frame then,
// and each would load the same file and open one more box on top of it.
bool messageOpen = false;

class TMessageOpen {
public:
    TMessageOpen() { messageOpen = true; }
    ~TMessageOpen() { messageOpen = false; }
};

// The file the preview's picture was last loaded from. An update still opens the
// file every time, but bytes that cannot have changed (the same stamp) are not
// loaded again: a resize then costs a scale, not a decode.
struct TLoaded {
    const TPicture* picture = nullptr;
    uint64_t generation = 0;
    std::string extension;
    TFileStamp stamp;
    std::string path;
};
TLoaded loaded;

// The file whose picture the preview shows, while it shows it; empty when it holds
// none or one set otherwise.
std::string ShownFile(const TPicture& picture)
{
    return loaded.picture == &picture && loaded.generation == picture.Generation() ? loaded.path : std::string();
}

// Loads p into the picture unless it holds those bytes already; raises what the
// load raises.
void LoadPicture(TPicture& picture, const std::string& p)
{
    auto file = std::make_shared<TFileReader>();
    if (!file->Open(p))
        throw EFOpenError(FormatText(Msg::FOpenError, {p}));
    const std::string extension = PictureExtension(p);
    const bool held = loaded.picture == &picture && loaded.generation == picture.Generation() &&
                      picture.Graphic() && SamePictureKind(extension, loaded.extension);
    if (held && file->Stamp() == loaded.stamp) {
        loaded.path = p;
        return;
    }
    const TFileStamp stamp = file->Stamp();
    picture.LoadFromFile(p, std::move(file));
    loaded = {&picture, picture.Generation(), extension, stamp, p};
}

void EnableButtons(TPreviewControls& c, bool enabled)
{
    c.DoButton.setEnabled(enabled);
    c.AddFileButton.setEnabled(enabled);
}

}  // namespace

std::string InvalidPictureText(std::string_view path)
{
    return FormatText("%s\r は有効な画像ファイルではありません", {path});
}

std::string MissingReaderText(std::string_view path, std::string_view reason)
{
    std::string text(path);
    text += '\r';
    text += reason;
    return text;
}

void UpdatePreview(TPreviewControls& c)
{
    if (messageOpen)
        return;
    const std::string p = c.FileListBox.SelectedFilePath();
    if (!FileExists(p)) {
        EnableButtons(c, false);
        return;
    }

    try {
        LoadPicture(c.Image1.Picture(), p);
    } catch (const std::exception& error) {
        // A kind whose reader is not installed is no damaged file: the box says what
        // to install instead.
        const auto* missing = dynamic_cast<const EReaderMissing*>(&error);
        const std::string text = missing ? MissingReaderText(p, missing->Message()) : InvalidPictureText(p);
        {
            TMessageOpen open;
            if (c.MessageBox)
                c.MessageBox(text);
            else
                MessageBox(text, TMsgIcon::None);
        }
        c.FileListBox.SelectFilePath(c.FilterComboBox.Mask());
        // Left on the unreadable file, the list would name one file while the info
        // line and the apply, which keep the earlier picture, name another: the
        // selection goes back to the file shown, when the list holds it.
        if (c.FileListBox.SelectedFilePath() == p)
            c.FileListBox.SelectKeepingFrame(ShownFile(c.Image1.Picture()));
        return;
    }

    const TPicture& picture = c.Image1.Picture();
    const int w = picture.Width();
    const int h = picture.Height();
    const QRect client = c.Panel1.contentsRect();
    const TPreviewBounds b = FitPreview(w, h, client.width(), client.height());
    // A frame narrower than its two free pixels gives a negative size; Qt wants none.
    const QRect bounds(b.left, b.top, std::max(0, b.width), std::max(0, b.height));
    // The frame's layout keeps these bounds: a resize that finds no file to load
    // must leave the image where this update put it.
    if (TAlignLayout* layout = TAlignLayout::Of(&c.Panel1))
        layout->SetBounds(&c.Image1, bounds);
    else
        c.Image1.setGeometry(bounds.translated(client.topLeft()));

    c.Label4.setText(QString::fromStdString(PreviewInfoText(p, w, h)));
    // An empty picture (a zero-byte file) has nothing to apply or keep.
    EnableButtons(c, w > 0 && h > 0);
}

}  // namespace minateru
