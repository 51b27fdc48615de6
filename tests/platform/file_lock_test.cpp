// SPDX-License-Identifier: GPL-2.0-or-later
// The lock of a saved file against another holder: the wait is told as it starts
// and ends, a holder that never lets go is told apart, and a settings file under
// such a lock is not written.
#include "platform/files/file_lock.h"
#include "platform/profile/profile_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace minateru {

namespace {

TEST(FileLock, TellsTheWaitAndAHolderThatKeepsIt)
{
    TTempDir dir;
    const std::string file = dir.Write("minateru.ini", "[File]\r\n");
    struct Case {
        const char* what;
        bool held;
        int releaseAfterMs;  // -1: the holder keeps it
        bool locked, busy;
        std::vector<bool> told;
    };
    const Case cases[] = {
        {"free", false, -1, true, false, {}},
        {"let go during the wait", true, 150, true, false, {true, false}},
        {"kept for the whole wait", true, -1, false, true, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<TFileLock> holder;
        if (c.held) {
            holder.emplace(file);
            ASSERT_TRUE(holder->Locked());
        }
        std::thread release;
        if (c.releaseAfterMs >= 0)
            release = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.releaseAfterMs));
                holder.reset();
            });
        std::vector<bool> told;
        const TFileLock lock(file, c.releaseAfterMs >= 0 ? 5000 : 200, [&](bool waiting) { told.push_back(waiting); });
        if (release.joinable())
            release.join();
        EXPECT_EQ(lock.Locked(), c.locked);
        EXPECT_EQ(lock.Busy(), c.busy);
        EXPECT_EQ(told, c.told);
    }
}

TEST(FileLock, ASettingsFileLockedForEverIsNotWritten)
{
    TTempDir dir;
    const std::string before = "[BookMarks]\r\nCount=0\r\n";
    const std::string file = dir.Write("minateru.ini", before);
    const TFileLock holder(file);
    ASSERT_TRUE(holder.Locked());
    std::vector<bool> told;
    errno = 0;
    EXPECT_FALSE(UpdateProfile(
        file, [](TProfileDocument& document) { return document.SetValue("BookMarks", "Count", "1"); },
        SystemCodePage(), [&](bool waiting) { told.push_back(waiting); }, 200));
    EXPECT_EQ(errno, EWOULDBLOCK);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(ReadFileBytes(file), before);
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"minateru.ini"}));
}

}  // namespace

}  // namespace minateru
