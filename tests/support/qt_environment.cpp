// SPDX-License-Identifier: GPL-2.0-or-later
// The one application object of a test program that needs Qt: the program's own
// application class, on Qt's offscreen platform unless another is asked for, with
// the desktop's folders in a temporary place. Compiled into each such test program
// itself (tests/CMakeLists.txt): from a static library the linker would drop it, as
// nothing refers to its registration.
#include "support/temp_dir.h"
#include "widgets/application.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

namespace minateru {

namespace {
class TQtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        home_ = new TTempDir;
        setenv("XDG_CONFIG_HOME", home_->MakeDir("config").c_str(), 1);
        setenv("XDG_DATA_HOME", home_->MakeDir("data").c_str(), 1);
        static int argc = 1;
        static char* argv[] = {program_invocation_short_name, nullptr};
        app_ = new TApplication(argc, argv);
    }
    void TearDown() override
    {
        delete app_;
        delete home_;
    }

private:
    TApplication* app_ = nullptr;
    TTempDir* home_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new TQtEnvironment);
}  // namespace

}  // namespace minateru
