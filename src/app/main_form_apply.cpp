// The form side of applying a wallpaper: compose and write the file, then record
// the style and activate it; progress texts go to the status line.
#include "app/main_form.h"

#include "composition/composer.h"
#include "desktop/desktop_style.h"
#include "desktop/desktop_wallpaper.h"
#include "graphics/display.h"
#include "widgets/application.h"
#include "widgets/combo_box.h"
#include "widgets/image.h"
#include "widgets/status_bar.h"
#include "widgets/window_flush.h"

#include <QLineEdit>

void TMainForm::ApplyWallpaper()
{
    ComposeWallpaper(
        Image1->Picture().Graphic(), ShowType->currentIndex(), ScreenWidth(), ScreenHeight(),
        Destination->text().toStdString(), [this](const std::string& text) { ShowProgress(text); },
        [](bool busy) { Application::SetBusyCursor(busy); });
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
