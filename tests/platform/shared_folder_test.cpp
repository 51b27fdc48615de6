// SPDX-License-Identifier: GPL-2.0-or-later
// The walk that follows a path's links itself: it ends where the kernel's own walk
// ends, for every shape of path, and stops at a link the shared-folder rule refuses.
#include "platform/files/shared_folder.h"
#include "support/shared_folder.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace minateru {

namespace {

std::string RealPath(const std::string& path)
{
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? buffer : "";
}

TEST(FollowLinksSafely, EndsWhereTheKernelEnds)
{
    TTempDir dir;
    dir.MakeDir("a/b");
    dir.Write("a/b/file", "x");
    symlink("a/b", dir.File("to-b").c_str());
    symlink("../b/file", dir.File("a/b/up-and-back").c_str());
    symlink(dir.File("a").c_str(), dir.File("absolute-a").c_str());
    symlink("to-b", dir.File("chain").c_str());
    symlink("missing/file", dir.File("dangling").c_str());
    const struct {
        const char* path;     // in dir
        const char* missing;  // the part the kernel does not find, "" when all exists
    } cases[] = {
        {"a/b/file", ""},
        {"to-b/file", ""},
        {"to-b/../b/file", ""},  // ".." of the link's target, not of the link
        {"a/b/up-and-back", ""},
        {"absolute-a/./b//file", ""},
        {"chain/up-and-back", ""},
        {"a/b/new", "new"},
        {"to-b/new", "new"},
        {"dangling", "missing/file"},
        {"a/nothing/deeper/x", "nothing/deeper/x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string resolved;
        ASSERT_TRUE(FollowLinksSafely(dir.File(c.path), resolved));
        const std::string missing = c.missing;
        if (missing.empty()) {
            EXPECT_EQ(resolved, RealPath(dir.File(c.path)));
            continue;
        }
        ASSERT_TRUE(resolved.ends_with("/" + missing)) << resolved;
        const std::string found = resolved.substr(0, resolved.size() - missing.size() - 1);
        EXPECT_EQ(found, RealPath(found));
    }
    // A relative path stays relative to the working folder.
    const std::string previous = RealPath(".");
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    std::string resolved;
    EXPECT_TRUE(FollowLinksSafely("to-b/../b/file", resolved));
    EXPECT_EQ(resolved, "a/b/file");
    EXPECT_TRUE(FollowLinksSafely("a/../chain/../../x", resolved));
    EXPECT_EQ(resolved, "x");
    ASSERT_EQ(chdir(previous.c_str()), 0);

    symlink("loop", dir.File("loop").c_str());
    EXPECT_FALSE(FollowLinksSafely(dir.File("loop"), resolved));
    EXPECT_EQ(errno, ELOOP);
}

TEST(FollowLinksSafely, StopsAtALinkAnotherUserLeftInASharedFolder)
{
    if (!MayGiveFilesAway())
        GTEST_SKIP() << "only root may give a link to another user";
    TTempDir dir;
    const std::string shared = MakeSharedFolder(dir);
    OthersLink(dir.Path(), shared + "/theirs");
    std::string resolved;
    EXPECT_FALSE(FollowLinksSafely(shared + "/theirs/x", resolved));
    EXPECT_EQ(errno, EACCES);
    // Only links are judged: their folder, files and what is missing are not.
    dir.Write("shared/file", "x");
    chown(dir.File("shared/file").c_str(), kOtherUser, kOtherUser);
    EXPECT_TRUE(FollowLinksSafely(shared + "/file", resolved));
    EXPECT_TRUE(FollowLinksSafely(shared + "/none", resolved));
}

}  // namespace

}  // namespace minateru
