// Running the real program and the X tools from a test: an argument vector, no
// shell, a time limit.
#pragma once

#include <map>
#include <string>
#include <vector>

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

