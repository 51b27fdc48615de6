// SPDX-License-Identifier: GPL-2.0-or-later
// The preview update in its fixed order of steps: no file, load (or the message and
// the filter's mask again), fit, info line, buttons.
#include "browser/preview.h"

#include "browser/browser.h"
#include "browser/preview_fit.h"
#include "graphics/readers/kind_errors.h"
#include "graphics/readers/picture.h"
#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "widgets/align_layout.h"
#include "widgets/image.h"
#include "widgets/message_box.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <exception>

namespace minateru {

namespace {

class TMessageOpen {
public:
    explicit TMessageOpen(bool& open) : open_(open) { open_ = true; }
    ~TMessageOpen() { open_ = false; }

private:
    bool& open_;
};

}  // namespace

TPreviewPane::TPreviewPane(TBrowser& browser, QWidget& frame, TImage& image, QLabel& info, QWidget& doButton,
                           QWidget& addFileButton, TMessageBoxHook messageBox)
    : browser_(browser), frame_(frame), image_(image), info_(info), doButton_(doButton),
      addFileButton_(addFileButton), messageBox_(std::move(messageBox))
{
}

// The file whose picture the preview shows, while it shows it; empty when it holds
// none or one set otherwise.
std::string TPreviewPane::ShownFile() const
{
    return loaded_.generation == image_.Picture().Generation() ? loaded_.path : std::string();
}

std::string TPreviewPane::SourceFile() const
{
    return image_.Picture().Generation() == source_.generation ? source_.path : std::string();
}

// Loads p into the picture unless it holds those bytes already; raises what the
// load raises.
void TPreviewPane::LoadPicture(TPicture& picture, const std::string& p)
{
    auto file = std::make_shared<TFileReader>();
    if (!file->Open(p))
        throw EFOpenError(FormatText(Msg::FOpenError, {p}));
    const std::string extension = PictureExtension(p);
    const bool held = loaded_.generation == picture.Generation() && picture.Graphic() &&
                      SamePictureKind(extension, loaded_.extension);
    if (held && file->Stamp() == loaded_.stamp) {
        loaded_.path = p;
        return;
    }
    const TFileStamp stamp = file->Stamp();
    picture.LoadFromFile(p, std::move(file));
    loaded_ = {picture.Generation(), extension, stamp, p};
}

void TPreviewPane::EnableButtons(bool enabled)
{
    doButton_.setEnabled(enabled);
    addFileButton_.setEnabled(enabled);
}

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

void TPreviewPane::Update()
{
    const uint64_t shown = image_.Picture().Generation();
    Show();
    // A picture that loaded came from the selected file.
    if (image_.Picture().Generation() != shown)
        source_ = {image_.Picture().Generation(), browser_.SelectedFilePath()};
}

void TPreviewPane::Show()
{
    if (messageOpen_)
        return;
    const std::string p = browser_.SelectedFilePath();
    if (!FileExists(p)) {
        EnableButtons(false);
        return;
    }

    try {
        LoadPicture(image_.Picture(), p);
    } catch (const std::exception& error) {
        // A kind whose reader is not installed is no damaged file: the box says what
        // to install instead.
        const auto* missing = dynamic_cast<const EReaderMissing*>(&error);
        const std::string text = missing ? MissingReaderText(p, missing->Message()) : InvalidPictureText(p);
        {
            TMessageOpen open(messageOpen_);
            if (messageBox_)
                messageBox_(text);
            else
                MessageBox(text, TMsgIcon::None);
        }
        browser_.SelectFilePath(browser_.FilterMask());
        // Left on the unreadable file, the list would name one file while the info
        // line and the apply, which keep the earlier picture, name another: the
        // selection goes back to the file shown, when the list holds it.
        if (browser_.SelectedFilePath() == p)
            browser_.SelectKeepingFrame(ShownFile());
        return;
    }

    const TPicture& picture = image_.Picture();
    const int w = picture.Width();
    const int h = picture.Height();
    const QRect client = frame_.contentsRect();
    const TPreviewBounds b = FitPreview(w, h, client.width(), client.height());
    // A frame narrower than its two free pixels gives a negative size; Qt wants none.
    const QRect bounds(b.left, b.top, std::max(0, b.width), std::max(0, b.height));
    // The frame's layout keeps these bounds: a resize that finds no file to load
    // must leave the image where this update put it.
    if (TAlignLayout* layout = TAlignLayout::Of(&frame_))
        layout->SetBounds(&image_, bounds);
    else
        image_.setGeometry(bounds.translated(client.topLeft()));

    info_.setText(QString::fromStdString(PreviewInfoText(p, w, h)));
    // An empty picture (a zero-byte file) has nothing to apply or keep.
    EnableButtons(w > 0 && h > 0);
}

}  // namespace minateru
