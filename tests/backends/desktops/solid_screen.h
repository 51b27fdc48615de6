// SPDX-License-Identifier: GPL-2.0-or-later
// What the desktop tests with one-colour pictures share: the program of this build
// tree, a one-colour BMP, and whether the whole screen shows a colour.
#pragma once

#include "support/bmp_files.h"
#include "support/desktop_session.h"

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace minateru {

// The program of this build tree: the test programs live in tests/, it above them.
inline std::string ProgramPath()
{
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "minateru").string();
}

inline std::string SolidBmp(uint32_t colour) { return MakeBmp(16, 16, 24, std::vector<uint32_t>(16 * 16, colour)); }

inline bool NearColour(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (d > 24 || d < -24)
            return false;
    }
    return true;
}

// "" once the whole screen shows the colour, else what it showed last.
inline std::string ShowsColour(TTestDesktop& s, uint32_t colour, int timeoutMs = 20000)
{
    std::string last = "no screen shot";
    TTestDesktop::WaitFor(
        [&] {
            const TScreenShot shot = s.Capture();
            if (shot.Width <= 0)
                return false;
            // Away from the edges, where a scaled picture is blended with what lies
            // outside it.
            for (int y = 20; y < shot.Height - 20; y += 20)
                for (int x = 20; x < shot.Width - 20; x += 20)
                    if (!NearColour(shot.At(x, y), colour)) {
                        std::ostringstream why;
                        why << std::hex << "shown " << shot.At(x, y) << " at " << std::dec << x << "," << y;
                        last = why.str();
                        return false;
                    }
            last.clear();
            return true;
        },
        timeoutMs, 200);
    return last;
}

inline bool SessionBusHasName(TTestDesktop& s, const std::string& name)
{
    std::string reply;
    return s.Run({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                  "org.freedesktop.DBus.NameHasOwner", "string:" + name},
                 5000, &reply) == 0 &&
           reply.find("boolean true") != std::string::npos;
}

}  // namespace minateru
