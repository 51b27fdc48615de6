// SPDX-License-Identifier: GPL-2.0-or-later
// The browser's operations: ChangeFolder and CurrentFolder, dropped files, and the
// explore command.
#include "browser_fixture.h"

#include "browser/dropped_files.h"

#include <QMimeData>
#include <QUrl>
#include <chrono>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>

namespace minateru {

namespace {

using NavigationTest = BrowserTest;

TEST_F(NavigationTest, CurrentFolderEndsWithOneDelimiter)
{
    browser->ChangeFolder("/");
    EXPECT_EQ(browser->CurrentFolder(), "/");
    browser->ChangeFolder(pics);
    EXPECT_EQ(browser->CurrentFolder(), pics + "/");
    // A last trail byte 0x5C (Shift-JIS 表) is part of its character.
    const std::string hyo = dir.MakeDir("\x95\x5C");
    // Read byte by byte, 0x5C is a backslash and could pass for a closing delimiter. The folder is
    // entered with a slash, CurrentFolder is told the code page and must still end in that slash,
    // and Directory holds the path without it.
    browser->ChangeFolder(hyo + "/");
    EXPECT_EQ(browser->CurrentFolder(TCodePage::ShiftJis), hyo + "/");
    EXPECT_EQ(dirList->Directory(), hyo);
}

TEST_F(NavigationTest, ChangeFolderToNothingStaysWithoutEvents)
{
    browser->ChangeFolder(pics);
    // Entering pics may itself raise a change, so the count starts again here.
    changes = 0;
    // Four ways to name no folder: a missing one, the same with a closing slash, a path that runs
    // through a file, and an empty text.
    for (const std::string& path : {dir.File("missing"), dir.File("missing/"), pics + "/a.bmp/x", std::string("")}) {
        browser->ChangeFolder(path);
        EXPECT_EQ(dirList->Directory(), pics) << path;
    }
    EXPECT_EQ(changes, 0);
    browser->ChangeFolder(other + "/");
    EXPECT_EQ(fileList->Directory(), other);
    // One move to a real folder counts exactly once, which also shows that the zero above did not
    // come from a dead counter.
    EXPECT_EQ(changes, 1);
}

TEST_F(NavigationTest, DropSelectsTheFirstLocalFileOnly)
{
    QMimeData data;
    // The web address comes first on purpose: it has no local path and must drop out, while the
    // three local files keep their order.
    data.setUrls({QUrl("https://example.org/x.bmp"), QUrl::fromLocalFile(QString::fromStdString(other + "/c.jpg")),
                  QUrl::fromLocalFile(QString::fromStdString(pics + "/a.bmp")),
                  QUrl::fromLocalFile(QString::fromStdString(pics + "/b.bmp"))});
    const std::vector<std::string> paths = DroppedFilePaths(data);
    ASSERT_EQ(paths, (std::vector<std::string>{other + "/c.jpg", pics + "/a.bmp", pics + "/b.bmp"}));
    browser->DropFiles(paths);
    EXPECT_EQ(fileList->SelectedFilePath(), other + "/c.jpg");
    // An empty drop leaves the earlier selection as it was.
    browser->DropFiles({});
    EXPECT_EQ(fileList->SelectedFilePath(), other + "/c.jpg");
}

TEST_F(NavigationTest, DroppedFolderOpensAndLongPathIsCut)
{
    browser->DropFiles({pics});
    EXPECT_EQ(dirList->Directory(), pics);
    EXPECT_EQ(fileList->ItemIndex(), -1);
    // A folder whose path is 255 bytes long: a file in it is dropped as the folder.
    const std::string base = dir.Path() + "/";
    // Keeps the unsigned subtraction below from wrapping. With a base of 20 bytes, the folder's
    // name gets 235, and the path comes to 255.
    ASSERT_LT(base.size(), 200u);
    const std::string deep = dir.MakeDir(std::string(255 - base.size(), 'd'));
    ASSERT_EQ(deep.size(), 255u);
    // Write takes a path relative to the temporary folder, so the base is cut off again. The
    // file's full path is 255 + 12 = 267 bytes.
    dir.Write(deep.substr(base.size()) + "/picture.bmp", "x");
    browser->DropFiles({deep + "/picture.bmp"});
    EXPECT_EQ(dirList->Directory(), deep);
    EXPECT_EQ(fileList->ItemIndex(), -1);
}

// "*" and "?" are legal in a file's name: a dropped path naming such a file selects
// it; a dropped mask that names no file, and a typed text, keep the mask rule.
TEST_F(NavigationTest, DroppedFileWithWildcardsInItsNameIsSelected)
{
    dir.Write("other/a*.bmp", "x");
    dir.Write("pics/what?.gif", "x");
    const std::string filterMask = fileList->Mask();
    struct {
        std::string path;
        bool dropped;
        std::string folder, selected, mask;
    } cases[] = {
        {other + "/a*.bmp", true, other, "a*.bmp", filterMask},
        {pics + "/what?.gif", true, pics, "what?.gif", "what?.gif"},
        {pics + "/*.jpeg", true, pics, "", "*.jpeg"},
        {other + "/a*.bmp", false, other, "", "a*.bmp"},
    };
    // Each case starts from the parent folder and the filter's mask, since the case before may
    // have left its own. a*.bmp already fits that mask, which stays; what?.gif does not, so its
    // name becomes the mask.
    for (const auto& c : cases) {
        browser->ChangeFolder(dir.Path());
        fileList->SetMask(filterMask);
        if (c.dropped)
            browser->DropFiles({c.path});
        else
            fileList->SelectFilePath(c.path);
        EXPECT_EQ(dirList->Directory(), c.folder) << c.path;
        EXPECT_EQ(Selected(), c.selected) << c.path << c.dropped;
        EXPECT_EQ(fileList->Mask(), c.mask) << c.path << c.dropped;
    }
}

TEST_F(NavigationTest, ExploreOpensTheCurrentFolderNotTheHighlightedOne)
{
    const std::string tool = dir.MakeDir("bin") + "/xdg-open";
    dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.tmp\"\nmv \"$0.tmp\" \"$0.args\"\n");
    chmod(tool.c_str(), 0755);
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    // The folder goes in front of the old PATH so that this script is found before an installed
    // xdg-open.
    setenv("PATH", (dir.File("bin") + ":" + saved).c_str(), 1);
    browser->ChangeFolder(pics);
    dirList->setCurrentRow(dirList->count() - 1);  // album.bmp highlighted, not opened
    browser->Explore();
    std::string args;
    // The script runs in a process of its own, so its output is polled for: 500 rounds of 10 ms,
    // about five seconds at most.
    for (int i = 0; i < 500 && args.empty(); ++i) {
        args = ReadFileBytes(tool + ".args");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(args, pics + "/\n");
}

}  // namespace

}  // namespace minateru
