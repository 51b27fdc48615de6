// SPDX-License-Identifier: GPL-2.0-or-later
// GNOME Shell's screen shot, for tests of a GNOME session on Wayland, where no other
// tool can read the screen: the shell takes it only for the owner of the screen-shot
// tool's bus name, so this program takes that name first. The picture goes to
// standard output as a binary PPM; exit status 1 when none was taken.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.gnome.Screenshot")))
        return 1;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("shot.png"));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("/org/gnome/Shell/Screenshot"),
        QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("Screenshot"));
    call << false << false << file;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 20000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() || !reply.arguments()[0].toBool())
        return 1;
    const QImage image = QImage(file).convertToFormat(QImage::Format_RGB888);
    if (image.isNull())
        return 1;
    std::printf("P6\n%d %d\n255\n", image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        std::fwrite(image.constScanLine(y), 3, static_cast<std::size_t>(image.width()), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
