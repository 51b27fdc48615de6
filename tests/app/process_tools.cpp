// SPDX-License-Identifier: GPL-2.0-or-later
// The program of this build tree, its environment under a test's X server, and its
// window.
#include "process_tools.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace minateru {

// Runs the outside programs that the program tests rely on. Short-lived tools such as xprop and
// xdotool go through RunTool, which returns their output and status, while openbox and the drag
// source keep running after StartProcess and are known by their pid. The functions that start
// those two report failure as -1, and the window search as an empty string, so callers must check
// the result. The pid of a window manager that came up passes to the caller, who has to end it.
std::string BuiltProgramPath()
{
    // Two steps up from the running test: /build/tests/some_test gives /build, and so
    // /build/minateru.
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "minateru").string();
}

// Returned by value, so a test can add its own entries, such as a locale, before starting the
// program.
std::map<std::string, std::string> ProgramEnvironment(const std::string& display, const std::string& configHome,
                                                      const std::string& dataHome)
{
    return {{"DISPLAY", display},
            {"XDG_CONFIG_HOME", configHome},
            {"XDG_DATA_HOME", dataHome},
            {"XDG_CURRENT_DESKTOP", ""},
            {"QT_QPA_PLATFORM", "xcb"}};
}

bool HasWindowManager()
{
    return RunTool({"openbox", "--version"}).status == 0;
}

int StartWindowManager(const std::string& display, const std::string& configHome)
{
    const int pid = StartProcess({"openbox"}, {{"DISPLAY", display}, {"XDG_CONFIG_HOME", configHome}}, "");
    if (pid <= 0)
        return -1;
    // It manages the screen once the root window names its check window.
    for (int i = 0; i < 200; ++i) {
        // Asked up to 200 times with 50 ms between, so at least 10 seconds pass before giving up.
        const TToolResult check = RunTool({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, {{"DISPLAY", display}});
        if (check.output.find("window id") != std::string::npos)
            return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    WaitProcess(pid, 1);
    return -1;
}

int DropFromAnotherProgram(const std::string& display, const std::string& file, const std::string& window, int x, int y)
{
    const std::map<std::string, std::string> env{{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}};
    auto xdo = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return RunTool(args, env);
    };
    const int source = StartProcess({MINATERU_HELPER_DRAG_SOURCE, file}, env, "/");
    if (source <= 0)
        return -1;
    // Waits for the source's window, as the button must be pressed over it. The output has one id
    // per line; the first is used.
    const TToolResult found = xdo({"search", "--sync", "--onlyvisible", "--name", "drag source"});
    const std::string from = found.output.substr(0, found.output.find('\n'));
    if (from.empty()) {
        WaitProcess(source, 1);
        return -1;
    }
    xdo({"mousemove", "--window", from, "20", "20", "mousedown", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Ten moves along a diagonal, ending exactly on the target: for 50, 40 they run from 41, 31 to
    // 50, 40. The button is released only after the last one.
    for (int step = 9; step >= 0; --step) {
        xdo({"mousemove", "--window", window, std::to_string(x - step), std::to_string(y - step)});
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
    }
    xdo({"mouseup", "1"});
    return WaitProcess(source, 15000);
}

std::string FindProgramWindow(const std::string& display, const std::string& caption)
{
    const TToolResult found =
        RunTool({"xdotool", "search", "--sync", "--onlyvisible", "--name", caption}, {{"DISPLAY", display}});
    // Without a newline find() returns npos and substr keeps everything, so empty output gives an
    // empty id.
    return found.output.substr(0, found.output.find('\n'));
}

}  // namespace minateru
