// SPDX-License-Identifier: GPL-2.0-or-later
// The form side of applying a wallpaper: compose and write the file, then record
// the style and activate it; progress texts go to the status line.
#include "app/main_form.h"

#include "app/wallpaper_apply.h"
#include "browser/preview.h"
#include "imaging/resample.h"
#include "platform/core/memory.h"
#include "widgets/application.h"
#include "widgets/byte_text.h"
#include "widgets/combo_box.h"
#include "widgets/image.h"
#include "widgets/status_bar.h"
#include "widgets/window_flush.h"

#include <QLineEdit>

#include <chrono>

namespace minateru {

void TMainForm::ApplyWallpaper()
{
    // What the apply freed, the composer's and the desktop's work on the picture, goes
    // back to the system on success or failure, so the idle window does not keep it.
    struct TReturnFreed {
        ~TReturnFreed() { ReturnFreedMemory(); }
    } const returnFreed;
    ApplyWallpaperFile(
        preview_->SourceFile(), Image1->Picture().Graphic(), ShowType->currentIndex(), TextToBytes(Destination->text()),
        [this](const std::string& text) { ShowProgress(text); }, [](bool busy) { Application::SetBusyCursor(busy); });
}

namespace {
// A display shows a new picture about every 16 ms, so texts that come faster are
// never seen one by one. Repainting the whole window at most once a frame bounds
// what the progress costs, however fast the resampler reports; a text not yet
// painted is shown by the next repaint, or when the event loop runs again.
constexpr auto RepaintInterval = std::chrono::milliseconds(16);
}  // namespace

void TMainForm::ShowProgress(const std::string& text)
{
    // Setting the text it already shows changes nothing.
    if (text == StatusBar1->SimpleText())
        return;
    StatusBar1->SetSimpleText(text);
    // The last text stays on screen while the file is written and the desktop told,
    // so it is painted however soon it follows the one before.
    const auto now = std::chrono::steady_clock::now();
    if (now - lastRepaint_ < RepaintInterval && text != ResampleDoneText)
        return;
    lastRepaint_ = now;
    repaint();
    FlushWindowSystem();
}

void TMainForm::DoButtonClick()
{
    ApplyWallpaper();
}

void TMainForm::FileListBoxDblClick()
{
    ApplyWallpaper();
}

}  // namespace minateru
