// SPDX-License-Identifier: GPL-2.0-or-later
// Where one composition's time goes, for the gap between compose_one and the decode
// floor: compose_phases STYLE SCREEN_WIDTH SCREEN_HEIGHT PICTURE OUT.bmp does what
// compose_one does and prints, in ms, opening the file, the load, the composition
// (with the rows written as they are made, where that is done) and putting the file
// in place (the sync, the rename, the folder's sync). The process's start-up is
// compose_one's time without arguments.
#include "composition/bmp_writer.h"
#include "composition/composer.h"
#include "graphics/readers/picture.h"
#include "platform/core/errors.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace minateru;

namespace {
double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s STYLE SCREEN_WIDTH SCREEN_HEIGHT PICTURE OUT.bmp\n", argv[0]);
        return 2;
    }
    try {
        const double t0 = Now();
        auto file = std::make_shared<TFileReader>();
        if (!file->Open(argv[4])) {
            std::perror(argv[4]);
            return 1;
        }
        const double t1 = Now();
        TPicture picture;
        picture.LoadFromFile(argv[4], std::move(file));
        const double t2 = Now();
        TBitmapEx bitmap;
        // The writer, noting when its first band came.
        struct TTimedStream : TBMPRowStream {
            using TBMPRowStream::TBMPRowStream;
            void Rows(const QImage& result, int first, int end) override
            {
                if (firstBand == 0)
                    firstBand = Now();
                TBMPRowStream::Rows(result, first, end);
            }
            double firstBand = 0;
        } stream(argv[5]);
        ComposeWallpaperBitmap(bitmap, picture.Graphic(), static_cast<TDisplayStyle>(std::atoi(argv[1])),
                               std::atoi(argv[2]), std::atoi(argv[3]), nullptr, &stream);
        const double t3 = Now();
        const double firstBand = stream.firstBand;
        const bool streamed = stream.Finish(bitmap);
        if (!streamed)
            SaveBitmapFile(bitmap, argv[5]);
        const double t4 = Now();
        std::printf("open %.1f, load %.1f, compose %.1f (first band written at %.1f), %s %.1f\n", t1 - t0, t2 - t1,
                    t3 - t2, firstBand > 0 ? firstBand - t2 : 0.0, streamed ? "put in place" : "whole save", t4 - t3);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    return 0;
}
