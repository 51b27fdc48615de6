// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file and the hive at sizes users reach: 5,000 bookmarks, a 10 MB
// settings file whose Count says 2147483647 with no entries, hives of 10,000 and
// 30,000 keys, and of one key with 10,000, 30,000 or 300,000 values. Each figure is a ratio to reading the same file whole and splitting
// it into lines, measured in the same run.
#include "bench_timing.h"
#include "desktop/desktop_style.h"
#include "platform/files/files.h"
#include "platform/registry/reg_file.h"
#include "settings/settings_file.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace minateru;
namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
}

// The floor: the file read whole and its lines found.
double FloorMs(const std::string& path, int runs)
{
    return MedianMs(runs, [&] {
        std::string data;
        ReadWholeFile(path, data);
        std::size_t lines = 0;
        for (char c : data)
            lines += c == '\n';
        if (lines == static_cast<std::size_t>(-1))
            std::abort();
    });
}

// One timing when runs is 0 (for the slow forms of a path), else a median.
double TimeMs(int runs, const std::function<void()>& run)
{
    if (runs > 0)
        return MedianMs(runs, run);
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Report(const char* what, double ms, double floor)
{
    std::printf("%-44s %10.1f ms  %8.1f x the floor (%.2f ms)\n", what, ms, ms / floor, floor);
}

void Settings5000(const std::string& dir, int runs)
{
    const std::string file = dir + "/bookmarks.ini";
    std::string text = "[BookMarks]\r\nCount=5000\r\n";
    for (int i = 0; i < 5000; ++i)
        text += std::to_string(i) + "=/home/user/Pictures/folder-" + std::to_string(i) + "/\r\n";
    text += "[File]\r\nLastshow=/walls/\r\n";
    Write(file, text);
    const double floor = FloorMs(file, 9);
    TSettingsState state;
    Report("settings, 5,000 bookmarks: start (load)", TimeMs(runs, [&] { state = ReadSettingsFile(file); }), floor);
    Report("settings, 5,000 bookmarks: close (save)", TimeMs(runs, [&] { WriteSettingsFile(file, state); }), floor);
}

void CountFile10Mb(const std::string& dir, int runs)
{
    const std::string file = dir + "/count.ini";
    std::string text = "[BookMarks]\r\nCount=2147483647\r\n[Other]\r\n";
    for (int i = 0; text.size() < 10'000'000; ++i)
        text += "padding" + std::to_string(i) + "=" + std::string(60, 'x') + "\r\n";
    Write(file, text);
    const double floor = FloorMs(file, 5);
    TSettingsState state;
    Report("settings, 10 MB, Count=2147483647: start", TimeMs(runs, [&] { state = ReadSettingsFile(file); }), floor);
    std::printf("  (%zu entries loaded)\n", state.BookMarks.size());
    state.LastShow = "/walls/";
    Report("settings, 10 MB, Count=2147483647: close", TimeMs(runs, [&] { WriteSettingsFile(file, state); }), floor);
}

void Hive(const std::string& dir, int keys, int runs)
{
    const std::string file = dir + "/config/minateru/registry.reg";
    fs::create_directories(dir + "/config/minateru");
    std::string text = "REGEDIT4\r\n\r\n";
    for (int i = 0; i < keys; ++i)
        text += "[HKEY_USERS\\.Default\\Software\\Vendor\\Key" + std::to_string(i) + "]\r\n\"Value\"=\"" +
                std::string(20, 'v') + "\"\r\n\r\n";
    text += "[HKEY_USERS\\.Default\\Control Panel\\Desktop]\r\n\"TileWallpaper\"=\"0\"\r\n\r\n";
    Write(file, text);
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    const double floor = FloorMs(file, 9);
    const std::string label = "hive, " + std::to_string(keys) + " keys (" + std::to_string(text.size() / 1024) + " KB): ";
    Report((label + "parse").c_str(), TimeMs(runs, [&] { ParseRegFile(text); }), floor);
    // What an apply does to the hive: write the style, read it back as the next
    // start does.
    int i = 0;
    Report((label + "style written and read").c_str(), TimeMs(runs, [&] {
               WriteDesktopStyle(++i % 2 ? dsStretch : dsTile);
               ReadDesktopStyle();
           }),
           floor);
}

// One key with many values, as a hive that a tool filled may hold: each value line
// is looked up among the key's values while the file is read.
void HiveValues(const std::string& dir, int values, int runs)
{
    const std::string file = dir + "/config/minateru/registry.reg";
    fs::create_directories(dir + "/config/minateru");
    std::string text = "REGEDIT4\r\n\r\n[HKEY_USERS\\.Default\\Control Panel\\Desktop]\r\n\"TileWallpaper\"=\"0\"\r\n";
    for (int i = 0; i < values; ++i)
        text += "\"Value" + std::to_string(i) + "\"=\"" + std::string(20, 'v') + "\"\r\n";
    Write(file, text);
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    const double floor = FloorMs(file, 9);
    const std::string label =
        "hive, " + std::to_string(values) + " values (" + std::to_string(text.size() / 1024) + " KB): ";
    Report((label + "parse").c_str(), TimeMs(runs, [&] { ParseRegFile(text); }), floor);
    int i = 0;
    Report((label + "style written and read").c_str(), TimeMs(runs, [&] {
               WriteDesktopStyle(++i % 2 ? dsStretch : dsTile);
               ReadDesktopStyle();
           }),
           floor);
}

}  // namespace

int main(int argc, char** argv)
{
    // bench_saving [CASE...] [--slow]: the cases settings, count, hive10k, hive30k,
    // values10k, values30k, values300k (the last not run unless named);
    // --slow times each once, for forms of the code that take minutes.
    std::vector<std::string> cases;
    int runs = 5;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--slow") == 0)
            runs = 0;
        else
            cases.push_back(argv[a]);
    }
    if (cases.empty())
        cases = {"settings", "count", "hive10k", "hive30k", "values10k", "values30k"};
    const char* base = std::getenv("TMPDIR");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/minateru-bench-XXXXXX";
    if (!mkdtemp(dir.data()))
        return 1;
    for (const std::string& c : cases) {
        if (c == "settings")
            Settings5000(dir, runs);
        else if (c == "count")
            CountFile10Mb(dir, runs);
        else if (c == "hive10k")
            Hive(dir, 10000, runs);
        else if (c == "hive30k")
            Hive(dir, 30000, runs);
        else if (c == "values10k")
            HiveValues(dir, 10000, runs);
        else if (c == "values30k")
            HiveValues(dir, 30000, runs);
        else if (c == "values300k")
            HiveValues(dir, 300000, runs);
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
