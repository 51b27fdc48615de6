// SPDX-License-Identifier: GPL-2.0-or-later
// The floor of a styles-0-and-4 apply as a whole process (jpeg_floor_decode.h).
// Usage: jpeg_floor PICTURE.jpg
#include "jpeg_floor_decode.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PICTURE.jpg\n", argv[0]);
        return 2;
    }
    FILE* file = std::fopen(argv[1], "rb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<unsigned char> data;
    unsigned char chunk[1 << 16];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        data.insert(data.end(), chunk, chunk + n);
    std::fclose(file);
    const unsigned sum = DecodeJpegIntoOneRow(data.data(), data.size());
    return sum == 0xFFFFFFFFu ? 3 : 0;  // the rows are used, so the decode cannot be left out
}
