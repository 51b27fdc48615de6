// SPDX-License-Identifier: GPL-2.0-or-later
// The row split: every row computed once whatever the thread count, the bands handed
// on in order on the caller's thread, an error raised after every thread stopped;
// and the stretch, which splits its rows, the same to the byte at every count.
#include "graphics/rows/row_bands.h"

#include "graphics/stretch/stretch.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace minateru {
namespace {

class RowPool : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { SetRowThreads(GetParam()); }
    void TearDown() override { SetRowThreads(0); }
};

TEST_P(RowPool, EveryRowOnceAndTheBandsHandedOnInOrder)
{
    for (int count : {0, 1, 15, 16, 17, 1000}) {
        SCOPED_TRACE(count);
        std::vector<std::atomic<int>> seen(static_cast<std::size_t>(count));
        std::vector<int> done;
        const std::thread::id caller = std::this_thread::get_id();
        bool doneOnCaller = true;
        ForEachRowBand(
            count, 16,
            [&](int first, int end) {
                for (int y = first; y < end; ++y)
                    ++seen[static_cast<std::size_t>(y)];
            },
            [&](int first, int end) {
                doneOnCaller = doneOnCaller && std::this_thread::get_id() == caller;
                for (int y = first; y < end; ++y)
                    done.push_back(y);
            });
        for (const auto& s : seen)
            EXPECT_EQ(s.load(), 1);
        ASSERT_EQ(done.size(), static_cast<std::size_t>(count));
        for (int y = 0; y < count; ++y)
            EXPECT_EQ(done[static_cast<std::size_t>(y)], y);
        EXPECT_TRUE(doneOnCaller);
    }
}

TEST_P(RowPool, AnErrorIsRaisedOnceAllThreadsStopped)
{
    std::atomic<int> running{0};
    std::atomic<int> bands{0};
    EXPECT_THROW(ForEachRowBand(4000, 1,
                                [&](int first, int) {
                                    ++running;
                                    ++bands;
                                    if (first == 7)
                                        throw std::runtime_error("band 7");
                                    --running;
                                }),
                 std::runtime_error);
    EXPECT_EQ(running.load(), 1);  // only the band that threw never finished
    // On one thread nothing starts after the band that threw; with more, how many
    // others get started before the error is seen depends on the scheduler.
    if (GetParam() == 1) {
        EXPECT_EQ(bands.load(), 8);
    }
    // An error of the hand-on stops the split in the same way.
    int handed = 0;
    EXPECT_THROW(ForEachRowBand(
                     100, 4, [](int, int) {},
                     [&](int first, int) {
                         ++handed;
                         if (first == 8)
                             throw std::runtime_error("done 8");
                     }),
                 std::runtime_error);
    EXPECT_EQ(handed, 3);
}

TEST_P(RowPool, StretchGivesTheBytesOfOneThread)
{
    const QImage source = testpictures::Noise(997, 613, 11);
    struct TSize {
        int w, h;
    } const sizes[] = {{320, 200}, {1920, 1080}, {997, 613}, {13, 701}, {1, 1}};
    for (const TSize& s : sizes) {
        SetRowThreads(1);
        const QImage one = AreaAverageStretch(source, s.w, s.h, QImage::Format_BGR888);
        SetRowThreads(GetParam());
        EXPECT_EQ(AreaAverageStretch(source, s.w, s.h, QImage::Format_BGR888), one) << s.w << "x" << s.h;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, RowPool, ::testing::Values(1, 2, 3, 8));

}  // namespace
}  // namespace minateru
