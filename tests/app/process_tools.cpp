// The program of this build tree, its environment under a test's X server, and its
// window.
#include "process_tools.h"

#include <filesystem>

namespace minateru {

std::string BuiltProgramPath()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "minateru").string();
}

std::map<std::string, std::string> ProgramEnvironment(const std::string& display, const std::string& configHome,
                                                      const std::string& dataHome)
{
    return {{"DISPLAY", display},
            {"XDG_CONFIG_HOME", configHome},
            {"XDG_DATA_HOME", dataHome},
            {"XDG_CURRENT_DESKTOP", ""},
            {"QT_QPA_PLATFORM", "xcb"}};
}

std::string FindProgramWindow(const std::string& display)
{
    const TToolResult found =
        RunTool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "ナギテラ 1.2"}, {{"DISPLAY", display}});
    return found.output.substr(0, found.output.find('\n'));
}

}  // namespace minateru
