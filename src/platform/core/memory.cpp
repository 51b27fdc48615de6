// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/core/memory.h"

// Any header of the C library defines __GLIBC__, which the test below needs.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace minateru {

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace minateru
