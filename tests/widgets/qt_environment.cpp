// The application object for the widget tests, on Qt's offscreen platform.
#include "widgets/application.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace minateru {

namespace {
class TQtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_widgets";
        static char* argv[] = {name, nullptr};
        app_ = new TApplication(argc, argv);
    }
    void TearDown() override { delete app_; }

private:
    TApplication* app_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new TQtEnvironment);
}  // namespace

}  // namespace minateru
