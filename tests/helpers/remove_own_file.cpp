// SPDX-License-Identifier: GPL-2.0-or-later
// Started by the module-path test: removes its own file, as an upgrade does to a
// running program, then prints the path it is told for itself.
#include "platform/files/module_path.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2 || unlink(argv[1]) != 0)
        return 2;
    std::fputs(minateru::GetModuleFileName().c_str(), stdout);
    return 0;
}
