// SPDX-License-Identifier: GPL-2.0-or-later
// The peer of the window's start-up (bench/window_start.py): the least a Qt Widgets
// program shows, a window of the form's size with one line of text, then its event loop.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("Hello"));
    window.setWindowTitle(QStringLiteral("trivial window"));
    window.resize(448, 457);
    window.show();
    return app.exec();
}
