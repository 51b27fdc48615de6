// SPDX-License-Identifier: GPL-2.0-or-later
// The folder watch: what it reports of the entries made, removed and renamed in the
// one folder it watches.
#include "platform/files/folder_watch.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace minateru {

namespace {
// Checks a folder watch against real file operations. The reported entries are flattened to texts,
// with folders in brackets, so one comparison covers kind, order and repeats. The test moves the
// watch from one folder to another, and each taking of changes empties what was gathered.
std::vector<std::string> Names(const TFolderChanges& changes)
{
    std::vector<std::string> names;
    for (const TDirEntry& e : changes.entries)
        names.push_back(e.folder ? "[" + e.name + "]" : e.name);
    return names;
}
}  // namespace

TEST(FolderWatch, ReportsTheVisibleEntriesOfTheOneFolderWatched)
{
    TTempDir dir;
    const std::string shown = dir.MakeDir("shown");
    dir.MakeDir("before");
    TFolderWatch watch;
    EXPECT_EQ(watch.Handle(), -1) << "nothing held before a folder is watched";
    ASSERT_TRUE(watch.Watch(dir.File("before")));
    ASSERT_GE(watch.Handle(), 0);
    // Written while the first folder is still watched, so a change is pending when the watch
    // moves.
    dir.Write("before/old.bmp", "");
    ASSERT_TRUE(watch.Watch(shown));

    EXPECT_TRUE(Names(watch.TakeChanges()).empty()) << "what happened in the folder before is dropped";
    dir.Write("shown/a.bmp", "");
    dir.Write("shown/.hidden.bmp", "");
    dir.MakeDir("shown/sub");
    dir.Write("shown/sub/deeper.bmp", "");
    std::filesystem::rename(shown + "/a.bmp", shown + "/b.bmp");
    std::filesystem::remove(shown + "/b.bmp");
    const TFolderChanges changes = watch.TakeChanges();
    // Creation gives the first a.bmp, the rename gives a.bmp and b.bmp, and the removal gives the
    // last b.bmp. The hidden file and the one inside sub are not reported.
    EXPECT_EQ(Names(changes), (std::vector<std::string>{"a.bmp", "[sub]", "a.bmp", "b.bmp", "b.bmp"}));
    EXPECT_FALSE(changes.folderGone);
    EXPECT_TRUE(Names(watch.TakeChanges()).empty());

    std::filesystem::remove_all(shown);
    EXPECT_TRUE(watch.TakeChanges().folderGone);
    EXPECT_FALSE(watch.Watch(shown));
}

}  // namespace minateru
