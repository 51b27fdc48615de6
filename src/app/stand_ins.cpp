// STAND-IN: see stand_ins.h.
#include "app/stand_ins.h"

#include "platform/arith.h"
#include "platform/errors.h"

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>

std::string DefaultDestination()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // An XDG_DATA_HOME that is set but empty counts as unset. With HOME missing too, the path
    // starts at /.local/share.
    std::string dir = data && *data ? std::string(data) : std::string(home ? home : "") + "/.local/share";
    dir += "/minateru/";
    std::filesystem::create_directories(dir);
    return dir + "ミナテル.bmp";
}

int ReadDesktopStyle()
{
    return 0;
}

void WriteDesktopStyle(int)
{
}

void SetDesktopWallpaper(const std::string&)
{
}

bool ReadDesktopWallpaper(std::string&)
{
    return false;
}

// Styles 0 and 4 scale the picture, keeping its proportions, until it meets the screen's width or
// height; any other style is written at the picture's own size.
void ComposeWallpaper(const TGraphic* picture, int style, int sw, int sh, const std::string& destination,
                      const TProgressTextEvent& onProgress)
{
    QImage image = picture ? picture->FullImage().convertToFormat(QImage::Format_RGB32) : QImage();
    if (style == 0 || style == 4) {
        const int w = image.width(), h = image.height();
        const int t = Div32(Mul32(h, sw), w);
        // t is the height at full screen width. On 1920x1080, a 1600x1200 picture gives t = 1440,
        // too tall, so it becomes 1440x1080; a 4000x1000 one gives 480 and becomes 1920x480.
        const QSize fit = t > sh ? QSize(Div32(Mul32(w, sh), h), sh) : QSize(sw, t);
        for (int i = 0; style == 4 && i < 100; i += 10)
            onProgress(FormatInt("線形補完処理中 %d %%", i));
        image = image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (style == 4)
            onProgress("完了");
    }
    if (!image.save(QString::fromStdString(destination), "BMP"))
        throw EFCreateError(FormatText(Msg::FCreateError, {destination}));
}
