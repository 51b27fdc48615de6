// SPDX-License-Identifier: GPL-2.0-or-later
// Files that never end: a FIFO with no writer and a device, under a picture's or a
// settings file's name, are refused at once instead of hanging the reader.
#include "platform/files/files.h"
#include "platform/profile/profile.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace minateru {

using namespace win32;

TEST(FilesFault, FifoAndDeviceAreNotRead)
{
    TTempDir dir;
    const std::string fifo = dir.File("wait.bmp");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string zero = dir.File("zero.jpg");
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    for (const std::string& path : {fifo, zero}) {
        std::string data = "old";
        errno = 0;
        EXPECT_FALSE(ReadWholeFile(path, data)) << path;
        EXPECT_EQ(errno, EINVAL) << path;
        EXPECT_EQ(data, "") << path;
    }
    std::string data;
    EXPECT_FALSE(ReadWholeFile(dir.Path(), data));
    EXPECT_EQ(errno, EISDIR);

    // A settings file that is a FIFO reads as the default and is not replaced.
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileString("File", "Lastshow", "none", buffer, sizeof buffer, fifo), 4u);
    EXPECT_STREQ(buffer, "none");
    EXPECT_EQ(WritePrivateProfileString("File", "Lastshow", "/", fifo), 0);
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace minateru
