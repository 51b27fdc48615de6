// SPDX-License-Identifier: GPL-2.0-or-later
// The installed program: cmake --install puts every file where a Linux desktop and
// the shells find it, the desktop entries and the metadata pass their validators, the
// manual page and the completions know every option, and the copy runs from a folder
// it cannot write, keeping its settings in the user's config folder.
#include "app/style_names.h"
#include "backends/backend.h"
#include "process_tools.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace minateru {

namespace fs = std::filesystem;

namespace {
std::string BuildDir()
{
    // The test program lives in tests/ of the build tree.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path().string();
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const TToolResult installed = RunTool({"cmake", "--install", BuildDir(), "--prefix", prefix.Path()}, {}, 60000);
        ASSERT_EQ(installed.status, 0) << installed.output;
    }
    std::string Installed(const std::string& name) const { return prefix.File(name); }

    TTempDir prefix;
};

using TNames = std::set<std::string>;

// The long options named in text, where a word starts with "--".
TNames LongOptions(const std::string& text)
{
    static const QRegularExpression option(QStringLiteral(R"((^|[^\w-])(--[a-z][a-z-]*))"));
    TNames names;
    for (const QRegularExpressionMatch& m : option.globalMatch(QString::fromStdString(text)))
        names.insert(m.captured(2).toStdString());
    return names;
}

// The lines of text, each with the part before the first tab only.
TNames FirstFields(const std::string& text)
{
    TNames fields;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            fields.insert(line.substr(0, line.find('\t')));
    return fields;
}

// The words of a ";"-separated list of a desktop entry's key.
TNames EntryList(const std::string& entry, const std::string& key)
{
    const std::size_t at = entry.find("\n" + key + "=");
    if (at == std::string::npos)
        return {};
    const std::size_t from = at + key.size() + 2;
    TNames words;
    std::istringstream list(entry.substr(from, entry.find('\n', from) - from));
    for (std::string word; std::getline(list, word, ';');)
        words.insert(word);
    return words;
}
}  // namespace

TEST_F(InstallTest, FilesGoWhereTheDesktopLooks)
{
    for (const char* name : {"bin/minateru", "share/minateru/readme.txt", "share/minateru/readme_en.txt",
                             "share/icons/hicolor/16x16/apps/minateru.png",
                             "share/icons/hicolor/32x32/apps/minateru.png", "share/applications/minateru.desktop",
                             "share/metainfo/minateru.metainfo.xml", "etc/xdg/autostart/minateru-restore.desktop",
                             "share/man/man1/minateru.1", "share/man/ja/man1/minateru.1",
                             "share/bash-completion/completions/minateru",
                             "share/zsh/vendor-completions/_minateru", "share/fish/vendor_completions.d/minateru.fish"})
        EXPECT_TRUE(fs::is_regular_file(Installed(name))) << name;
    EXPECT_EQ(access(Installed("bin/minateru").c_str(), X_OK), 0);
    EXPECT_EQ(ReadFileBytes(Installed("share/minateru/readme.txt")),
              ReadFileBytes(TestDataDir() + "/../../data/readme.txt"));

    for (const char* entry : {"share/applications/minateru.desktop", "etc/xdg/autostart/minateru-restore.desktop"}) {
        const TToolResult desktop = RunTool({"desktop-file-validate", Installed(entry)});
        EXPECT_EQ(desktop.status, 0) << entry << ": " << desktop.output;
        EXPECT_EQ(desktop.output, "") << entry << ": hints or warnings";
    }
    // At login the entry shows the recorded wallpaper without opening the window.
    EXPECT_NE(ReadFileBytes(Installed("etc/xdg/autostart/minateru-restore.desktop")).find("\nExec=minateru --restore\n"),
              std::string::npos);
    const TToolResult metainfo =
        RunTool({"appstreamcli", "validate", "--no-net", Installed("share/metainfo/minateru.metainfo.xml")});
    EXPECT_EQ(metainfo.status, 0) << metainfo.output;
}

TEST_F(InstallTest, AutostartEntryGoesToTheSystemsConfigurationFolder)
{
    const struct {
        const char* prefix;
        const char* folder;
    } cases[] = {
        {"/usr", "/etc/xdg/autostart"},
        {"/usr/local", "/usr/local/etc/xdg/autostart"},
        {"/opt/minateru", "/etc/opt/minateru/xdg/autostart"},
    };
    for (const auto& c : cases) {
        TTempDir root;
        // The prefix is given at install time only, as a packager's script may do.
        const TToolResult installed =
            RunTool({"cmake", "--install", BuildDir(), "--prefix", c.prefix}, {{"DESTDIR", root.Path()}}, 60000);
        ASSERT_EQ(installed.status, 0) << installed.output;
        EXPECT_TRUE(fs::is_regular_file(root.Path() + c.folder + "/minateru-restore.desktop")) << c.prefix;
        EXPECT_TRUE(fs::is_regular_file(root.Path() + c.prefix + "/bin/minateru")) << c.prefix;
    }
}

// The entry runs at every login where a restore may be needed: also on the desktops
// that keep their own setting until a monitor comes or changes size, where a restore
// then composes for it. It skips only those that keep theirs on every layout.
TEST_F(InstallTest, AutostartEntrySkipsOnlyTheDesktopsThatKeepTheirWallpaperOnEveryLayout)
{
    const TNames notShownIn =
        EntryList(ReadFileBytes(Installed("etc/xdg/autostart/minateru-restore.desktop")), "NotShowIn");
    // Each session as it names itself, on X11, and whether the entry skips it.
    const struct {
        const char* desktop;
        bool skipped;
    } cases[] = {{"GNOME", false},   {"ubuntu:GNOME", false}, {"Unity", false},      {"KDE", false},
                 {"XFCE", false},    {"LXQt", false},         {"LXDE", true},        {"MATE", false},
                 {"X-Cinnamon", false}, {"Cinnamon", false},  {"Budgie:GNOME", false}, {"Pantheon", false},
                 {"Deepin", true},   {"i3", false},           {"openbox", false},    {"sway", false},
                 {"", false}};
    for (const auto& c : cases) {
        bool listed = false;
        std::istringstream names(c.desktop);
        for (std::string name; std::getline(names, name, ':');)
            listed = listed || notShownIn.count(name) > 0;
        EXPECT_EQ(listed, c.skipped) << "XDG_CURRENT_DESKTOP=" << c.desktop;
        // A desktop skipped keeps its wallpaper, so the entry never skips a restore.
        if (listed) {
            EXPECT_TRUE(SessionKeepsWallpaper(TDesktopSession{c.desktop, "", ":0", "", "x11"})) << c.desktop;
        }
    }
}

TEST_F(InstallTest, ManualAndCompletionsNameEveryOptionOfTheHelp)
{
    const TToolResult help = RunTool({Installed("bin/minateru"), "--help"});
    ASSERT_EQ(help.status, 0);
    const TNames options = LongOptions(help.output);
    ASSERT_TRUE(options.count("--set") && options.count("--help")) << help.output;

    // Each manual renders without a warning, and each option has its entry under
    // its options' heading: a line indented as a tag.
    const struct {
        const char *manual, *options, *exitStatus;
    } manuals[] = {
        {"share/man/man1/minateru.1", "OPTIONS", "EXIT STATUS"},
        {"share/man/ja/man1/minateru.1", "オプション", "終了ステータス"},
    };
    for (const auto& m : manuals) {
        SCOPED_TRACE(m.manual);
        const std::string manual = Installed(m.manual);
        const TToolResult warnings = RunTool(
            {"sh", "-c", "man --warnings -E UTF-8 -l \"$1\" 2>&1 >/dev/null", "sh", manual}, {{"MANWIDTH", "80"}});
        EXPECT_EQ(warnings.status, 0);
        EXPECT_EQ(warnings.output, "");
        const std::string page = RunTool({"man", "-E", "UTF-8", "-l", manual}, {{"MANWIDTH", "80"}}).output;
        const std::size_t from = page.find("\n" + std::string(m.options) + "\n"),
                          to = page.find("\n" + std::string(m.exitStatus) + "\n");
        ASSERT_TRUE(from != std::string::npos && to != std::string::npos) << page;
        static const QRegularExpression tag(QStringLiteral(R"(\n {7}(-[^\n]*))"));
        std::string tags;
        const QString section = QString::fromStdString(page.substr(from, to - from));
        for (const QRegularExpressionMatch& match : tag.globalMatch(section))
            tags += match.captured(1).toStdString() + "\n";
        EXPECT_EQ(LongOptions(tags), options) << "the manual's entries:\n" << tags;
    }

    // What each shell offers after "minateru --".
    TTempDir home;
    const std::map<std::string, std::string> shellEnv{{"HOME", home.Path()}, {"XDG_CONFIG_HOME", home.Path()}};
    const TToolResult bash =
        RunTool({"bash", "-c",
                 "source /usr/share/bash-completion/bash_completion && source \"$1\" && COMP_WORDS=(minateru --) && "
                 "COMP_CWORD=1 && COMP_LINE='minateru --' && COMP_POINT=11 && _minateru minateru -- minateru && "
                 "printf '%s\\n' \"${COMPREPLY[@]}\"",
                 "bash", Installed("share/bash-completion/completions/minateru")},
                shellEnv);
    EXPECT_EQ(bash.status, 0);
    EXPECT_EQ(FirstFields(bash.output), options) << "bash";
    const TToolResult fish = RunTool({"fish", "-c", "source $argv[1]; complete -C'minateru --'",
                                      Installed("share/fish/vendor_completions.d/minateru.fish")},
                                     shellEnv);
    EXPECT_EQ(fish.status, 0);
    EXPECT_EQ(FirstFields(fish.output), options) << "fish";
    // zsh's completion needs a terminal; the specs the completion hands to
    // _arguments name what it offers.
    const TToolResult zsh = RunTool({"zsh", "-f", "-c", "_arguments() { print -rl -- \"$@\" }; source \"$1\"", "zsh",
                                     Installed("share/zsh/vendor-completions/_minateru")},
                                    shellEnv);
    EXPECT_EQ(zsh.status, 0);
    TNames zshOptions;
    static const QRegularExpression spec(QStringLiteral(R"(^(\([^)]*\))?(--[a-z][a-z-]*))"));
    std::istringstream specs(zsh.output);
    for (std::string line; std::getline(specs, line);)
        if (const QRegularExpressionMatch m = spec.match(QString::fromStdString(line)); m.hasMatch())
            zshOptions.insert(m.captured(2).toStdString());
    EXPECT_EQ(zshOptions, options) << "zsh:\n" << zsh.output;
}

// After --style each shell offers every number and short name the command line takes;
// in place of an option, a picture for the window, unless an option that goes alone
// or --set came first.
TEST_F(InstallTest, CompletionsOfferEveryStyleAndPictures)
{
    TNames styles;
    for (TDisplayStyle style = 0; style < kStyleCount; ++style) {
        styles.insert(std::to_string(style));
        for (const std::string_view name : StyleNames(style))
            styles.insert(std::string(name));
    }
    TTempDir home;
    const std::map<std::string, std::string> shellEnv{{"HOME", home.Path()}, {"XDG_CONFIG_HOME", home.Path()}};
    const TToolResult bash =
        RunTool({"bash", "-c",
                 "source /usr/share/bash-completion/bash_completion && source \"$1\" && "
                 "COMP_WORDS=(minateru --style '') && COMP_CWORD=2 && COMP_LINE='minateru --style ' && "
                 "COMP_POINT=17 && _minateru minateru '' --style && printf '%s\\n' \"${COMPREPLY[@]}\"",
                 "bash", Installed("share/bash-completion/completions/minateru")},
                shellEnv);
    EXPECT_EQ(bash.status, 0);
    EXPECT_EQ(FirstFields(bash.output), styles) << "bash";
    const TToolResult fish = RunTool({"fish", "-c", "source $argv[1]; complete -C'minateru --style '",
                                      Installed("share/fish/vendor_completions.d/minateru.fish")},
                                     shellEnv);
    EXPECT_EQ(fish.status, 0);
    EXPECT_EQ(FirstFields(fish.output), styles) << "fish";
    // zsh's spec of --style names its values as ((value\:description ...)).
    const TToolResult zsh = RunTool({"zsh", "-f", "-c", "_arguments() { print -rl -- \"$@\" }; source \"$1\"", "zsh",
                                     Installed("share/zsh/vendor-completions/_minateru")},
                                    shellEnv);
    EXPECT_EQ(zsh.status, 0);
    static const QRegularExpression spec(QStringLiteral(R"(^--style=\[[^]]*\]:[^:]*:\(\((.*)\)\)$)"),
                                         QRegularExpression::MultilineOption);
    static const QRegularExpression value(QStringLiteral(R"((\S+)\\:("[^"]*"|\S+))"));
    const QRegularExpressionMatch values = spec.match(QString::fromStdString(zsh.output));
    ASSERT_TRUE(values.hasMatch()) << zsh.output;
    TNames zshStyles;
    for (const QRegularExpressionMatch& m : value.globalMatch(values.captured(1)))
        zshStyles.insert(m.captured(1).toStdString());
    EXPECT_EQ(zshStyles, styles) << "zsh:\n" << zsh.output;

    TTempDir pictures;
    pictures.Write("p.bmp", "");
    for (const auto& [words, offered] : std::vector<std::pair<std::vector<std::string>, TNames>>{
             {{}, {"p.bmp"}}, {{"--"}, {"p.bmp"}}, {{"--help"}, {}}, {{"--set", "p.bmp"}, {}}}) {
        std::string line = "minateru ";
        for (const std::string& word : words)
            line += word + " ";
        SCOPED_TRACE(line);
        std::vector<std::string> bashCommand = {
            "bash", "-c",
            "cd \"$2\" && source /usr/share/bash-completion/bash_completion && source \"$1\" && shift 2 && "
            "COMP_WORDS=(minateru \"$@\" '') && COMP_CWORD=${#COMP_WORDS[@]}-1 && COMP_LINE=\"${COMP_WORDS[*]}\" && "
            "COMP_POINT=${#COMP_LINE} && _minateru minateru '' \"${COMP_WORDS[COMP_CWORD-1]}\" && "
            "printf '%s\\n' \"${COMPREPLY[@]}\"",
            "bash", Installed("share/bash-completion/completions/minateru"), pictures.Path()};
        bashCommand.insert(bashCommand.end(), words.begin(), words.end());
        EXPECT_EQ(FirstFields(RunTool(bashCommand, shellEnv).output), offered) << "bash";
        const TToolResult fishFiles =
            RunTool({"fish", "-c", "cd $argv[2]; source $argv[1]; complete -C$argv[3]",
                     Installed("share/fish/vendor_completions.d/minateru.fish"), pictures.Path(), line},
                    shellEnv);
        EXPECT_EQ(FirstFields(fishFiles.output), offered) << "fish";
    }
}

TEST_F(InstallTest, RunsFromAFolderItCannotWrite)
{
    TXvfbServer xvfb;
    if (!xvfb.Start(1024, 768, 24))
        GTEST_SKIP() << "Xvfb could not start";
    auto X = [&](const std::vector<std::string>& args) { return RunTool(args, {{"DISPLAY", xvfb.Display()}}); };
    TTempDir home, pictures;
    // The help command's xdg-open, recording what it was asked to open.
    const std::string tools = home.MakeDir("tools");
    const std::string opened = home.File("opened");
    home.Write("tools/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened + "'\n");
    chmod((tools + "/xdg-open").c_str(), 0755);
    const std::string bin = Installed("bin");
    ASSERT_EQ(chmod(bin.c_str(), 0555), 0);

    std::map<std::string, std::string> env =
        ProgramEnvironment(xvfb.Display(), home.File("config"), home.File("data"));
    env["HOME"] = home.Path();
    env["PATH"] = tools + ":" + std::getenv("PATH");
    const int pid = StartProcess({bin + "/minateru"}, env, pictures.Path());
    ASSERT_GT(pid, 0);
    const std::string window = FindProgramWindow(xvfb.Display());
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(X({"xdotool", "windowfocus", "--sync", window}).status, 0);
    for (const char* key : {"alt+h", "alt+c"}) {
        EXPECT_EQ(X({"xdotool", "key", "--window", window, "--delay", "50", key}).status, 0) << key;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    EXPECT_EQ(WaitProcess(pid, 10000), 0);
    chmod(bin.c_str(), 0755);

    EXPECT_TRUE(fs::is_regular_file(home.File("config/minateru/minateru.ini")));
    EXPECT_FALSE(fs::exists(bin + "/minateru.ini"));
    std::error_code error;
    EXPECT_TRUE(fs::equivalent(ReadFileBytes(opened), Installed("share/minateru/readme.txt"), error))
        << ReadFileBytes(opened);
}

}  // namespace minateru
