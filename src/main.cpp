// SPDX-License-Identifier: GPL-2.0-or-later
// Program entry: the application object, its title, the main window, the event loop.
#include "app/command_line.h"
#include "app/main_form.h"
#include "widgets/application.h"
#include "widgets/language.h"
#include "widgets/start_up_loads.h"

#include <QIcon>

int main(int argc, char** argv)
{
    // Before anything is said: a refused argument and a display that cannot be
    // opened are told in the user's language too.
    minateru::SetProgramLanguage(minateru::UserLanguage());
    const minateru::TCommandLine command = minateru::ParseCommandLine(argc, argv);
    if (command.Action != minateru::TCommandAction::Window)
        return minateru::RunCommandLine(command, argc, argv);
    minateru::TQtArguments qt(argc > 0 ? argv[0] : "minateru", command.QtArguments);
    minateru::TStartUpLoads loads;
    minateru::TApplication app(qt.Count(), qt.Values());
    loads.ApplicationMade();
    minateru::Application::Initialize();
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/minateru.svg"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/minateru-16.svg"), QSize(16, 16));
    app.setWindowIcon(icon);
    // The application object owns the main window: it goes when main returns.
    minateru::TMainForm MainForm;
    // A picture named on the command line is selected as a dropped one is.
    if (!command.Files.empty())
        minateru::Application::Guarded([&] { MainForm.WMDropFiles(command.Files); });
    MainForm.show();
    const int status = app.exec();
    loads.Finish();
    return status;
}
