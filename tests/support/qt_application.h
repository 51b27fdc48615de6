// The one application object of a widget test program, on Qt's offscreen platform
// unless another is asked for, made by the first fixture that needs it.
#pragma once

#include <QApplication>
#include <string>

namespace minateru {

inline void EnsureApplication(const char* program)
{
    if (QApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static std::string name = program;
    static char* argv[] = {name.data(), nullptr};
    new QApplication(argc, argv);
}

}  // namespace minateru
