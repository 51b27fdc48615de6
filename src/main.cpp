// SPDX-License-Identifier: GPL-2.0-or-later
// Program entry: the application object, its title, the main window, the event loop.
#include "app/command_line.h"
#include "app/main_form.h"
#include "widgets/application.h"

#include <QIcon>

int main(int argc, char** argv)
{
    const minateru::TCommandLine command = minateru::ParseCommandLine(argc, argv);
    if (command.Action != minateru::TCommandAction::Window)
        return minateru::RunCommandLine(command, argc, argv);
    minateru::TApplication app(argc, argv);
    minateru::Application::Initialize();
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/minateru.svg"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/minateru-16.svg"), QSize(16, 16));
    app.setWindowIcon(icon);
    // The application object owns the main window: it goes when main returns.
    minateru::TMainForm MainForm;
    MainForm.show();
    return app.exec();
}
