// SPDX-License-Identifier: GPL-2.0-or-later
// The largest pictures a reader accepts, declared by a few bytes: decoding must need
// one copy of the image, not two, or a 1 GiB picture takes 2 GiB. The
// child measures only the reader: a thread pool started inside the limit would make
// the result depend on the machine's cores and load, so none may be.
#include "graphics/metafile/wmf_reader.h"
#include "graphics/readers/bmp_reader.h"
#include "graphics/readers/icon_reader.h"
#include "platform/process/isolated.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>

namespace minateru {

namespace {
long ThreadCount()
{
    return long(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                              std::filesystem::directory_iterator()));
}

// Runs read in a child that may grow by 1.5 GiB only; the image's size and the
// threads the child had after it, or "" when the child failed. The time limit only
// ends a hang: the decode takes about a second alone, far longer on a machine that
// is busy with the rest of the suite.
std::string SizeWithin1536MiB(QImage (*read)(std::string_view), const std::string& data)
{
    TIsolationLimits limits;
    limits.timeoutMs = 120000;
    limits.extraMemory = std::uint64_t(1536) << 20;
    std::string result;
    const bool done = RunIsolated(
        [&] {
            const QImage image = read(data);
            return std::to_string(image.width()) + "x" + std::to_string(image.height()) + ", threads " +
                   std::to_string(ThreadCount());
        },
        limits, result);
    return done ? result : std::string();
}
}  // namespace

TEST(PictureMemoryFault, LargestRlePictureFitsInOneCopy)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
    EXPECT_EQ(SizeWithin1536MiB(ReadBmp, ReadFileBytes(TestDataDir() + "/bmp-rle4-largest.bmp")),
              "16384x16384, threads 1");
    EXPECT_EQ(SizeWithin1536MiB(ReadIcon, ReadFileBytes(TestDataDir() + "/ico-rle8-largest.ico")),
              "16384x16384, threads 1");
}

// 46 bytes that declare the largest picture: the drawing child, which inherits the
// limit, took 2 GB for it, and the program must receive it as its one copy.
TEST(PictureMemoryFault, LargestMetafileComesBackAsOneCopy)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit allows";
#endif
    EXPECT_EQ(SizeWithin1536MiB(ReadWmf, ReadFileBytes(TestDataDir() + "/wmf-largest.wmf")),
              "16384x16384, threads 1");
}

}  // namespace minateru
