// SPDX-License-Identifier: GPL-2.0-or-later
// A desktop of the test's own: configuration and data folders in a temporary folder,
// no session to reach, every variable put back afterwards.
#pragma once

#include "support/env_var.h"
#include "support/hive_file.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace minateru {

class DesktopTest : public ::testing::Test {
protected:
    TTempDir dir;
    TEnvVar config{"XDG_CONFIG_HOME", dir.Path() + "/config"};
    TEnvVar data{"XDG_DATA_HOME", dir.Path() + "/data"};
    TEnvVar current{"XDG_CURRENT_DESKTOP", std::nullopt};
    TEnvVar session{"DESKTOP_SESSION", std::nullopt};
    TEnvVar display{"DISPLAY", std::nullopt};
    std::string hive = dir.Path() + "/config/minateru/registry.reg";

    void WriteHive(const std::string& text)
    {
        dir.MakeDir("config/minateru");
        dir.Write("config/minateru/registry.reg", text);
    }
    // The desktop key with these value lines.
    void WriteDesktopValues(const std::string& lines)
    {
        WriteHive("REGEDIT4\r\n\r\n" + DesktopSection() + lines);
    }
};

}  // namespace minateru
