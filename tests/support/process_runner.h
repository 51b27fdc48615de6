// SPDX-License-Identifier: GPL-2.0-or-later
// Running another program from a test: an argument vector found on PATH, no shell,
// the test's environment plus a few variables, standard error to /dev/null, and a
// time limit.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace minateru {

struct TToolResult {
    int status = -1;  // exit status, -1 when it could not run or was killed
    std::string output;
};

// Runs args[0] with the rest as arguments and the environment of this process plus
// env; its standard output is collected. Waits at most timeoutMs.
TToolResult RunTool(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                    int timeoutMs = 20000);

// Starts a process without waiting for it, in workingDir unless that is empty; its
// pid, or -1. Descriptors not marked close-on-exec are passed on.
int StartProcess(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                 const std::string& workingDir = {});
// Waits for pid to end; its exit status, or -1 after timeoutMs (then it is killed).
int WaitProcess(int pid, int timeoutMs);

// The environment of this process, by name.
std::map<std::string, std::string> ProcessEnvironment();
// env as the "name=value" texts a new process gets.
std::vector<std::string> EnvironmentLines(const std::map<std::string, std::string>& env);
// Pointers to texts' characters, ended by a null pointer, as exec takes them.
std::vector<char*> ExecPointers(std::vector<std::string>& texts);

}  // namespace minateru
