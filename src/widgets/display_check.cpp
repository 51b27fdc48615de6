// SPDX-License-Identifier: GPL-2.0-or-later
// Qt's platform start-up watched from its message handler, and the X screen's depth
// checked before the first window.
#include "widgets/display_check.h"

#include "platform/core/errors.h"
#include "widgets/application.h"
#include "widgets/shown_text.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace minateru {

namespace {

struct THeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

// Qt's message handler is one plain function for the whole process.
QtMessageHandler gPreviousHandler = nullptr;
std::vector<THeldMessage> gHeldMessages;

[[noreturn]] void Refuse(const std::string& text)
{
    const std::string line = ShownText(Application::Title()) + ": " + ShownText(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    // Nothing has been shown or changed yet; Qt is half started, so its global
    // objects are not torn down.
    std::_Exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // While the platform starts, a fatal message is Qt's failure to open a display:
    // the platform plugin could not connect, and Qt would abort with its own text.
    if (type == QtFatalMsg)
        Refuse(NoDisplayText());
    gHeldMessages.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                             context.category ? context.category : "", context.line, text});
}

}  // namespace

std::string NoDisplayText()
{
    return "ディスプレイを開けませんでした。DISPLAY（Wayland では WAYLAND_DISPLAY）に表示先を指定してください。";
}

std::string UnpaintableScreenText(int depth)
{
    return FormatInt("画面の色数が %d ビットのため表示できません。15 ビット以上の色数の画面で起動してください。", depth);
}

bool CanPaintScreen(int depth)
{
    return depth >= 15;
}

int& HoldPlatformMessages(int& argc)
{
    gHeldMessages.clear();
    gPreviousHandler = qInstallMessageHandler(HoldMessage);
    return argc;
}

void ReleasePlatformMessages()
{
    qInstallMessageHandler(gPreviousHandler);
    std::vector<THeldMessage> held;
    held.swap(gHeldMessages);
    for (const THeldMessage& m : held) {
        const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(), m.category.c_str());
        qt_message_output(m.type, context, m.text);
    }
}

void RefuseUnpaintableScreen()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen && !CanPaintScreen(screen->depth()))
        Refuse(UnpaintableScreenText(screen->depth()));
}

}  // namespace minateru
