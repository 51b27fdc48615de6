// A private X server for the tests that run the real program: Xvfb on a free
// display, and the X tools run against it with an argument vector, no shell.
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

class TXvfbSession {
public:
    TXvfbSession();  // Display() is empty when Xvfb could not start
    ~TXvfbSession();
    TXvfbSession(const TXvfbSession&) = delete;
    TXvfbSession& operator=(const TXvfbSession&) = delete;

    const std::string& Display() const { return display_; }
    // RunTool with DISPLAY set.
    TToolResult Run(const std::vector<std::string>& args) const { return RunTool(args, {{"DISPLAY", display_}}); }

private:
    int pid_ = -1;
    std::string display_;
};
