// Running the real program and the X tools from a test: an argument vector, no
// shell, a time limit.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace minateru {

struct TToolResult {
    int status = -1;  // exit status, -1 when it could not run or was killed
    std::string output;
};

// Runs program with args and the environment of this process plus env; waits at
// most timeoutMs.
TToolResult RunTool(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                    int timeoutMs = 20000);

// Starts a process without waiting for it; its pid, or -1.
int StartProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                 const std::string& workingDir);
// Waits for pid to end; its exit status, or -1 after timeoutMs (then it is killed).
int WaitProcess(int pid, int timeoutMs);


// The program of this build tree: the test programs live in tests/, it above them.
std::string BuiltProgramPath();

// The environment the program runs in under the test's X server: its own folders for
// the desktop values and the wallpaper, no desktop session, the X11 platform.
std::map<std::string, std::string> ProgramEnvironment(const std::string& display, const std::string& configHome,
                                                      const std::string& dataHome);

// The id of the program's visible main window on display, waiting for it to appear;
// empty when none appeared.
std::string FindProgramWindow(const std::string& display);

}  // namespace minateru
