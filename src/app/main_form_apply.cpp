// The form side of applying a wallpaper: compose and write the file, then record
// the style and activate it; progress texts go to the status line.
#include "app/main_form.h"

#include "app/stand_ins.h"
#include "widgets/application.h"
#include "widgets/combo_box.h"
#include "widgets/image.h"
#include "widgets/status_bar.h"
#include "widgets/window_flush.h"

#include <QLineEdit>

namespace {
constexpr int dsFitCenterHQ = 4;

// The hourglass for as long as the resampler runs, back also when it fails.
class TBusyScope {
public:
    explicit TBusyScope(bool on) : on_(on) { Application::SetBusyCursor(on_); }
    ~TBusyScope()
    {
        if (on_)
            Application::SetBusyCursor(false);
    }

private:
    bool on_;
};
}  // namespace

void TMainForm::ApplyWallpaper()
{
    const QSize screen = ScreenSize();
    {
        TBusyScope busy(ShowType->currentIndex() == dsFitCenterHQ);
        ComposeWallpaper(Image1->Picture().Graphic(), ShowType->currentIndex(), screen.width(), screen.height(),
                         Destination->text().toStdString(), [this](const std::string& text) { ShowProgress(text); });
    }
    WriteDesktopStyle(ShowType->currentIndex());
    SetDesktopWallpaper(Destination->text().toStdString());
}

void TMainForm::ShowProgress(const std::string& text)
{
    // An unchanged text needs no repaint, which keeps the repaints from dominating
    // the resampling.
    if (text == StatusBar1->SimpleText())
        return;
    StatusBar1->SetSimpleText(text);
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
