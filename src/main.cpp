// Program entry: the application object, its title, the main window, the event loop.
#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationDisplayName(QString::fromUtf8("ミナテル"));
    return 0;
}
