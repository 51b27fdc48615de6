// SPDX-License-Identifier: GPL-2.0-or-later
// The command line's arguments as they are read: styles by name, pictures for the
// window, Qt's own options; and the style a --set repeats.
#include "app/applied_style.h"
#include "app/command_line.h"
#include "app/command_line_texts.h"
#include "app/wallpaper_apply.h"
#include "graphics/display/display.h"
#include "graphics/readers/picture.h"
#include "platform/files/files.h"
#include "support/bmp_files.h"
#include "support/hive_file.h"
#include "support/temp_dir.h"
#include "widgets/language.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <unistd.h>

namespace minateru {

namespace {
// Builds an argument array as main receives it and returns what the parser makes of it. The
// strings are taken by value because the parser gets writable pointers into them, which hold until
// this function returns.
TCommandLine Parse(std::vector<std::string> args)
{
    // The program's name goes in before the pointers are collected, since inserting may move the
    // strings.
    args.insert(args.begin(), "minateru");
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    // The closing null is not part of the count: for {"-h"} the parser is given a count of 2 and
    // three pointers.
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(args.size()), argv.data());
}
}  // namespace

TEST(CommandLine, StyleByNumberNameOrCaptionInEitherLanguage)
{
    // Case is ignored, but the rest must match whole: "fits", " tile", "00" and the partial
    // caption "中央" are refused, so nothing is trimmed, shortened or read as a number.
    struct {
        const char* given;
        int style;  // -1: refused
    } cases[] = {
        {"0", 0}, {"4", 4}, {"fit", 0}, {"FIT", 0}, {"centre", 1}, {"center", 1}, {"Center", 1}, {"tile", 2},
        {"stretch", 3}, {"fit-smooth", 4}, {"Fit-Smooth", 4},
        {"中央に表示（アスペクト比固定で拡大）", 0}, {"中央に表示", 1}, {"並べて表示", 2}, {"拡大して表示", 3},
        {"中央に表示（アスペクト比固定で拡大、高画質）", 4},
        {"Centre, fit to the screen (keep the aspect ratio)", 0}, {"centre", 1}, {"TILE", 2},
        {"Centre, fit to the screen (keep the aspect ratio, high quality)", 4},
        {"5", -1}, {"-1", -1}, {"", -1}, {"00", -1}, {"fits", -1}, {" tile", -1}, {"中央", -1}, {"smooth", -1},
    };
    // The captions of both languages must be taken under either setting; only the text of the
    // refusal follows the language.
    for (TLanguage language : {TLanguage::Japanese, TLanguage::English}) {
        SetProgramLanguage(language);
        const char* refused =
            language == TLanguage::English ? "--style takes 0, 1, 2, 3 or 4" : "--style には 0、1、2、3、4";
        for (const auto& c : cases) {
            // Each value is given as an argument of its own and after "=". For the empty one that
            // makes --style "" and --style=, both refused.
            for (const std::vector<std::string>& args :
                 {std::vector<std::string>{"--set", "a.bmp", "--style", c.given},
                  std::vector<std::string>{"--set", "a.bmp", std::string("--style=") + c.given}}) {
                const TCommandLine command = Parse(args);
                if (c.style < 0) {
                    EXPECT_EQ(command.Action, TCommandAction::Usage) << c.given;
                    EXPECT_NE(command.Error.find(refused), std::string::npos) << c.given << ": " << command.Error;
                } else {
                    ASSERT_EQ(command.Action, TCommandAction::Set) << c.given << ": " << command.Error;
                    EXPECT_EQ(command.Style, c.style) << c.given;
                }
            }
        }
    }
    // The language is program-wide and outlasts the test, so it is put back for whatever runs
    // next.
    SetProgramLanguage(TLanguage::Japanese);
}

TEST(CommandLine, PicturesForTheWindowAreFullPathsAndQtsOptionsGoToQt)
{
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    const std::string here = cwd;
    // Relative names are joined to the current folder and tidied: "./d/../c.bmp" becomes "/c.bmp"
    // below it, though nothing here creates d. After "--" even "--help" is a picture, and so is a
    // lone "-". An option of Qt's that takes a value also takes the next argument, so "offscreen"
    // is not mistaken for a picture.
    struct {
        std::vector<std::string> args;
        std::vector<std::string> files, qt;
    } cases[] = {
        {{"a.bmp"}, {here + "/a.bmp"}, {}},
        {{"/写真/b.jpg"}, {"/写真/b.jpg"}, {}},
        {{"./d/../c.bmp", "/e.bmp"}, {here + "/c.bmp", "/e.bmp"}, {}},
        {{"--", "-x.bmp", "--help"}, {here + "/-x.bmp", here + "/--help"}, {}},
        {{"-"}, {here + "/-"}, {}},
        {{"-platform", "offscreen", "p.bmp", "-style=fusion", "-reverse", "-display", ":1", "-geometry", "10x10"},
         {here + "/p.bmp"},
         {"-platform", "offscreen", "-style=fusion", "-reverse", "-display", ":1", "-geometry", "10x10"}},
    };
    for (const auto& c : cases) {
        const TCommandLine command = Parse(c.args);
        ASSERT_EQ(command.Action, TCommandAction::Window) << c.args.front() << ": " << command.Error;
        EXPECT_EQ(command.Files, c.files) << c.args.front();
        EXPECT_EQ(command.QtArguments, c.qt) << c.args.front();
    }
    // Qt's options go with the other actions too.
    const TCommandLine set = Parse({"--set", "a.bmp", "-platform", "offscreen"});
    EXPECT_EQ(set.Action, TCommandAction::Set);
    EXPECT_EQ(set.QtArguments, (std::vector<std::string>{"-platform", "offscreen"}));
}

TEST(CommandLine, RefusesWhatItCannotTakeInTheUsersLanguage)
{
    // The texts are fragments of the messages. A single dash decides whose option it is:
    // "-platform" is Qt's and lacks its value, while "--platform" is unknown. Where two options
    // exclude each other, the later one is named.
    struct {
        std::vector<std::string> args;
        const char* english;
        const char* japanese;
    } cases[] = {
        {{"--set", "a.bmp", "b.bmp"}, "b.bmp: a picture to open in the window goes without",
         "b.bmp: ウィンドウで開く画像は"},
        {{"a.bmp", "--restore"}, "a.bmp: a picture to open", "a.bmp: ウィンドウで開く画像は"},
        {{"-platform"}, "-platform needs a value", "-platform には値を指定してください"},
        {{"--platform", "xcb"}, "unknown argument: --platform", "不明な引数です: --platform"},
        {{"--version", "--help"}, "--help goes alone", "--help はほかのオプションと一緒に指定できません"},
        {{"--style", "tile"}, "--style and --destination go with --set", "--style と --destination は --set"},
    };
    for (const auto& c : cases) {
        for (TLanguage language : {TLanguage::English, TLanguage::Japanese}) {
            SetProgramLanguage(language);
            const TCommandLine command = Parse(c.args);
            EXPECT_EQ(command.Action, TCommandAction::Usage) << c.args.front();
            const char* expected = language == TLanguage::Japanese ? c.japanese : c.english;
            // A search and not a comparison, because the full message is longer than the fragment.
            EXPECT_NE(command.Error.find(expected), std::string::npos) << command.Error;
        }
    }
    SetProgramLanguage(TLanguage::Japanese);
}

// Each refusal, and which one wins when several apply: the arguments are read in
// order and the first that cannot be taken is named; what needs another option is
// asked only once all are read, in a fixed order.
TEST(CommandLine, RefusesWithTheFirstReasonThatHolds)
{
    using namespace CommandLineText;
    // Two orders can be read from the rows. A bad value is refused before a repetition: after
    // "--style 1", "--style 9" gives StyleTakes but "--style=tile" gives StyleGoesOnce. Of the
    // checks left to the end, GoWithSet comes before MonitorGoesWithSet, MonitorWithoutDestination
    // before WatchGoesWithRestore, and that before FileGoesWithWindow.
    struct {
        std::vector<std::string> args;
        const char* text;
        std::optional<std::string> filled;  // what fills the text's %s
    } cases[] = {
        {{"--frobnicate"}, UnknownArgument, "--frobnicate"},
        {{"-x"}, UnknownArgument, "-x"},
        {{"--set", "a.bmp", "--frobnicate", "--help"}, UnknownArgument, "--frobnicate"},
        {{"--style", "1", "--frobnicate"}, UnknownArgument, "--frobnicate"},
        {{"-display"}, NeedsValue, "-display"},
        {{"--help", "-h"}, GoesAlone, "-h"},
        {{"--restore", "--version"}, GoesAlone, "--version"},
        {{"--set", "a.bmp", "--restore"}, GoesAlone, "--restore"},
        {{"--set", "a.bmp", "--list-monitors"}, GoesAlone, "--list-monitors"},
        {{"--list-monitors", "--list-monitors"}, GoesAlone, "--list-monitors"},
        {{"--restore", "--watch", "--watch"}, WatchGoesOnce, {}},
        {{"--watch", "--watch", "--frobnicate"}, WatchGoesOnce, {}},
        {{"--set", "a.bmp", "--monitor"}, MonitorNeedsName, {}},
        {{"--set", "a.bmp", "--monitor="}, MonitorNeedsName, {}},
        {{"--monitor", "A", "--monitor="}, MonitorNeedsName, {}},
        {{"--monitor=A", "--monitor", "B"}, MonitorGoesOnce, {}},
        {{"--set"}, SetNeedsFile, {}},
        {{"--set="}, SetNeedsFile, {}},
        {{"--help", "--set"}, SetNeedsFile, {}},
        {{"--set", "a.bmp", "--set", "b.bmp"}, SetGoesOnce, {}},
        {{"--restore", "--set=a.bmp"}, SetGoesOnce, {}},
        {{"--list-monitors", "--set", "a.bmp"}, SetGoesOnce, {}},
        {{"--set", "a.bmp", "--style"}, StyleTakes, ""},
        {{"--set", "a.bmp", "--style=9"}, StyleTakes, "9"},
        {{"--set", "a.bmp", "--style", "1", "--style", "9"}, StyleTakes, "9"},
        {{"--set", "a.bmp", "--style", "1", "--style=tile"}, StyleGoesOnce, {}},
        {{"--set", "a.bmp", "--destination"}, DestinationNeedsFile, {}},
        {{"--set", "a.bmp", "--destination="}, DestinationNeedsFile, {}},
        {{"--destination=b.bmp", "--destination", "c.bmp"}, DestinationGoesOnce, {}},
        {{"--style", "1"}, GoWithSet, {}},
        {{"--restore", "--destination", "b.bmp"}, GoWithSet, {}},
        {{"--style", "1", "--monitor", "A", "--watch"}, GoWithSet, {}},
        {{"--monitor", "A", "--destination", "b.bmp"}, GoWithSet, {}},
        {{"--restore", "--monitor", "A", "--watch"}, MonitorGoesWithSet, {}},
        {{"--set", "a.bmp", "--destination", "b.bmp", "--monitor", "A", "--watch"}, MonitorWithoutDestination, {}},
        {{"--watch"}, WatchGoesWithRestore, {}},
        {{"--set", "a.bmp", "--watch", "c.bmp"}, WatchGoesWithRestore, {}},
        {{"--restore", "--watch", "c.bmp", "d.bmp"}, FileGoesWithWindow, "c.bmp"},
        {{"c.bmp", "--list-monitors"}, FileGoesWithWindow, "c.bmp"},
    };
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    for (TLanguage language : {TLanguage::English, TLanguage::Japanese}) {
        SetProgramLanguage(language);
        for (const auto& c : cases) {
            // A copy, since the expected text for a picture needs the path and the row is const:
            // "c.bmp" becomes the current folder plus "/c.bmp". The row is recognised by comparing
            // pointers, which works because the table holds the constants themselves.
            std::optional<std::string> filled = c.filled;
            // A picture for the window is named by its full path.
            if (c.text == FileGoesWithWindow)
                filled = std::string(cwd) + "/" + *filled;
            // No value and an empty value differ: {} means a text without a %s, while "" fills the
            // %s with nothing, as when --style ends the line. The text is made inside the language
            // loop so that it follows the language just set.
            const std::string expected = filled ? Said(c.text, {*filled}) : Said(c.text);
            const TCommandLine command = Parse(c.args);
            EXPECT_EQ(command.Action, TCommandAction::Usage) << testing::PrintToString(c.args);
            EXPECT_EQ(command.Error, expected) << testing::PrintToString(c.args);
        }
    }
    SetProgramLanguage(TLanguage::Japanese);
}

// What each option leaves for the run: the action, and the values that go with it.
TEST(CommandLine, TakesEachOptionsValueSpelledEitherWay)
{
    const TCommandLine set = Parse({"--set=a.bmp", "--style", "tile", "--destination=/d/b.bmp"});
    EXPECT_EQ(set.Action, TCommandAction::Set);
    // The file for --set stays as it was given, unlike the pictures for the window, which become
    // full paths.
    EXPECT_EQ(set.File, "a.bmp");
    EXPECT_EQ(set.Style, dsTile);
    EXPECT_EQ(set.Destination, "/d/b.bmp");
    // An option that was not given leaves its value unset, so the run can tell that from a name.
    EXPECT_FALSE(set.Monitor);

    // --monitor comes before the --set it depends on, and is still taken; the pairing does not
    // depend on the order.
    const TCommandLine monitor = Parse({"--monitor", "HDMI-1", "--set", "a.bmp", "--style=4"});
    EXPECT_EQ(monitor.Action, TCommandAction::Set);
    EXPECT_EQ(monitor.Monitor, "HDMI-1");
    EXPECT_EQ(monitor.Style, dsFitCenterHQ);
    EXPECT_FALSE(monitor.Destination);

    // The same holds for --watch, which is only valid with --restore but may come first.
    const TCommandLine watch = Parse({"--watch", "--restore"});
    EXPECT_EQ(watch.Action, TCommandAction::Restore);
    EXPECT_TRUE(watch.Watch);

    struct {
        const char* arg;
        TCommandAction action;
    } alone[] = {
        {"--help", TCommandAction::Help},       {"-h", TCommandAction::Help},
        {"--version", TCommandAction::Version}, {"--restore", TCommandAction::Restore},
        {"--list-monitors", TCommandAction::ListMonitors},
    };
    for (const auto& c : alone) {
        // Qt's options do not count against an action that must go alone, so each one is tried
        // with such a pair beside it.
        const TCommandLine command = Parse({c.arg, "-platform", "offscreen"});
        EXPECT_EQ(command.Action, c.action) << c.arg << ": " << command.Error;
        EXPECT_FALSE(command.Watch) << c.arg;
    }
}

// Styles 0, 1 and 4 record the same desktop values; the program's own record tells
// them apart for as long as the values are still the ones it recorded.
TEST(AppliedStyle, ASetRepeatsTheStyleAppliedLastWhileTheValuesStillRecordIt)
{
    // In these values WallpaperStyle 0 stands for both centred and tiled, and TileWallpaper tells
    // the two apart.
    const std::string centred = "\"TileWallpaper\"=\"0\"\r\n\"WallpaperStyle\"=\"0\"";
    const std::string tiled = "\"TileWallpaper\"=\"1\"\r\n\"WallpaperStyle\"=\"0\"";
    const std::string stretched = "\"TileWallpaper\"=\"0\"\r\n\"WallpaperStyle\"=\"2\"";
    // The record counts only where it agrees with the values: "4" with the centred values gives
    // dsFitCenterHQ, but with the tiled values dsTile. A record that is not one known digit and a
    // line break, such as "9\n", "4" or "44\n", is ignored, and the centred values alone mean
    // dsCenter. Empty values under an existing key still let the record speak.
    struct {
        std::string values;
        const char* record;  // nullptr: none
        TDisplayStyle repeated;
    } cases[] = {
        {centred, nullptr, dsCenter},     {centred, "4\n", dsFitCenterHQ}, {centred, "0\n", dsFitCenter},
        {centred, "1\n", dsCenter},       {tiled, "4\n", dsTile},          {tiled, "2\n", dsTile},
        {stretched, "0\n", dsStretch},    {stretched, "3\n", dsStretch},   {centred, "2\n", dsCenter},
        {centred, "9\n", dsCenter},       {centred, "4", dsCenter},        {centred, "44\n", dsCenter},
        {"", "4\n", dsFitCenterHQ},
    };
    for (const auto& c : cases) {
        WriteHive(c.values);
        // The record is kept apart from the hive, so writing a new hive does not clear it; without
        // this a case with no record would see the previous one's. Removing a file that is not
        // there is no error.
        std::filesystem::remove(AppliedStylePath());
        if (c.record) {
            ASSERT_TRUE(SaveFileSafely(AppliedStylePath(), c.record));
        }
        EXPECT_EQ(StyleToRepeat(), c.repeated) << c.values << " / " << (c.record ? c.record : "none");
    }
    // Without the desktop key nothing is recorded, and style 0 it is, as at start-up.
    WriteHive("", false);
    // The last case left the record "4\n" behind. Without the key it must not count, or this would
    // be dsFitCenterHQ.
    EXPECT_EQ(StyleToRepeat(), dsFitCenter);
    RemoveHive();
}

TEST(AppliedStyle, AnApplyRecordsItsStyleOnceTheValuesAreRecorded)
{
    // Fixes the screen size the apply works with, so the result does not hang on the machine
    // running the test. The call with 0, 0 at the end undoes it.
    SetScreenSizeOverride(32, 24);
    TTempDir dir;
    const std::string picture = dir.Write("p.bmp", SolidBmp(4, 3, 0x3060C0));
    TPicture loaded;
    loaded.LoadFromFile(picture);
    // Starts without hive and record, so the record read after the first apply can only come from
    // that apply.
    RemoveHive();
    std::filesystem::remove(AppliedStylePath());
    // dsFitCenterHQ and dsCenter leave the same desktop values, so only a rewritten record can
    // make StyleToRepeat change from the first to the second.
    for (TDisplayStyle style : {dsFitCenterHQ, dsCenter, dsTile}) {
        ApplyWallpaperFile(picture, loaded.Graphic(), style, dir.File("w.bmp"), {}, {});
        std::string record;
        ASSERT_TRUE(ReadWholeFile(AppliedStylePath(), record));
        // One digit and a line break, for example "4\n" for dsFitCenterHQ; the sum with '0' relies
        // on the styles being numbered 0 to 4.
        EXPECT_EQ(record, std::string(1, static_cast<char>('0' + style)) + "\n");
        EXPECT_EQ(StyleToRepeat(), style);
    }
    // A hive that cannot be read records nothing: the record stays as it was.
    SaveFileSafely(HivePath(), "REGEDIT4\r\n\r\n" + DesktopSection() + "\"TileWallpaper\"=\"1\r\n");
    // The hive just written has a string without its closing quote. The apply must return without
    // throwing, as nothing here catches, and must not write "3\n".
    ApplyWallpaperFile(picture, loaded.Graphic(), dsStretch, dir.File("w.bmp"), {}, {});
    std::string record;
    ASSERT_TRUE(ReadWholeFile(AppliedStylePath(), record));
    // Still the record of dsTile, the last style of the loop.
    EXPECT_EQ(record, "2\n");
    RemoveHive();
    SetScreenSizeOverride(0, 0);
}

}  // namespace minateru
