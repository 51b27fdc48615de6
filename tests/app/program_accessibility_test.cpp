// SPDX-License-Identifier: GPL-2.0-or-later
// The real program as a screen reader finds it over the accessibility bus (AT-SPI, in
// a session bus of its own): every control named, and the information line and the
// status line told when they change.
#include "process_tools.h"
#include "support/bmp_files.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace minateru {

namespace {
struct TAccessible {
    std::string role, name, description;
    std::string parentRole;
};

struct TProbe {
    std::vector<TAccessible> tree;  // in the order found, every dump
    std::vector<std::pair<std::string, std::string>> renamed;  // role, name, as heard
    int exitStatus = -1;
};

// A Python that has the AT-SPI bindings, or "" when none has.
std::string AtspiPython()
{
    for (const char* python : {"python3", "/usr/bin/python3"})
        if (RunTool({python, "-c", "import pyatspi"}).status == 0)
            return python;
    return {};
}

TProbe Parse(const std::string& output)
{
    TProbe probe;
    std::vector<std::string> roles;  // by depth, of the dump being read
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() >= 4 && fields[0] == "tree") {
            const std::size_t depth = std::stoul(fields[1]);
            roles.resize(depth);
            probe.tree.push_back({fields[2], fields[3], fields.size() > 4 ? fields[4] : "",
                                  depth > 0 ? roles[depth - 1] : ""});
            roles.push_back(fields[2]);
        } else if (fields.size() >= 2 && fields[0] == "name")
            probe.renamed.emplace_back(fields[1], fields.size() > 2 ? fields[2] : "");
        else if (fields.size() == 2 && fields[0] == "exit")
            probe.exitStatus = std::stoi(fields[1]);
    }
    return probe;
}

bool Has(const TProbe& probe, const std::string& role, const std::string& name, const std::string& description = "")
{
    for (const TAccessible& a : probe.tree)
        if (a.role == role && a.name == name && (description.empty() || a.description == description))
            return true;
    return false;
}
}  // namespace

TEST(ProgramAccessibility, ScreenReaderFindsEveryControlAndHearsTheLinesChange)
{
    const std::string python = AtspiPython();
    if (python.empty() || RunTool({"dbus-run-session", "--version"}).status != 0)
        GTEST_SKIP() << "no AT-SPI bindings for Python or no dbus-run-session";
    TXvfbServer xvfb;
    if (!xvfb.Start(1024, 768, 24))
        GTEST_SKIP() << "Xvfb could not start";
    TTempDir home, pictures;
    const std::string first = pictures.Write("a.bmp", SolidBmp(60, 40, 0xC81E1E));
    pictures.Write("b.bmp", SolidBmp(20, 10, 0x1E1EC8));
    const std::string config = home.MakeDir("config"), data = home.MakeDir("data");

    struct {
        const char* locale;
        std::vector<std::pair<const char*, const char*>> named;  // role, name
        const char *information, *done;
    } cases[] = {
        {"C.UTF-8",
         {{"push button", "ミナテル"}, {"push button", "ファイルを追加"}, {"push button", "フォルダを追加"},
          {"push button", "削除"}, {"push button", "ヘルプ"}, {"push button", "閉じる"}, {"text", "保存ファイル名"},
          {"list", "ファイル一覧"}, {"list", "フォルダ一覧"}, {"label", "表示方法(S)"}, {"label", "ブックマーク(B)"}},
         "選択されている画像のファイル名と大きさ", "完了"},
        {"en_GB.UTF-8",
         {{"push button", "Set wallpaper"}, {"push button", "Add file"}, {"push button", "Add folder"},
          {"push button", "Delete"}, {"push button", "Help"}, {"push button", "Close"}, {"text", "Save file name"},
          {"list", "File list"}, {"list", "Folder list"}, {"label", "Style"}, {"label", "Bookmarks"}},
         "The selected picture's file name and size", "Done"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        std::map<std::string, std::string> env = ProgramEnvironment(xvfb.Display(), config, data);
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1";
        env["LC_ALL"] = c.locale;
        // Open with the first picture, click the second, apply it in the high-quality
        // style (whose status line tells its progress), close.
        const TToolResult run = RunTool(
            {"dbus-run-session", "--", python, TestDataDir() + "/../helpers/accessible_tree.py", "60",
             BuiltProgramPath(), first, "--", "xdotool search --name " + std::string(c.locale[0] == 'C' ? "ナギテラ" : "Nagitera") +
             " windowfocus --sync", "click b.bmp", "tree", "xdotool key alt+s End alt+r", "xdotool sleep 1",
             "xdotool key alt+c"},
            env, 90000);
        const TProbe probe = Parse(run.output);
        ASSERT_FALSE(probe.tree.empty()) << run.output;
        EXPECT_EQ(probe.exitStatus, 0) << run.output;
        for (const auto& [role, name] : c.named)
            EXPECT_TRUE(Has(probe, role, name)) << role << " " << name << "\n" << run.output;
        // Every control a user can act on has a name; a combo box's open list is its own.
        for (const TAccessible& a : probe.tree) {
            if (a.role == "push button" || (a.role == "list" && a.parentRole != "combo box") || a.role == "text" ||
                a.role == "combo box") {
                EXPECT_FALSE(a.name.empty()) << a.role;
            }
        }
        EXPECT_TRUE(Has(probe, "status bar", ""));
        EXPECT_TRUE(Has(probe, "label", "a.bmp  60 X 40", c.information)) << run.output;
        EXPECT_TRUE(Has(probe, "label", "b.bmp  20 X 10", c.information)) << run.output;
        const auto heard = [&](const std::string& role, const std::string& name) {
            return std::find(probe.renamed.begin(), probe.renamed.end(), std::pair{role, name}) != probe.renamed.end();
        };
        EXPECT_TRUE(heard("label", "b.bmp  20 X 10")) << run.output;
        EXPECT_TRUE(heard("status bar", c.done)) << run.output;
    }
}

}  // namespace minateru
