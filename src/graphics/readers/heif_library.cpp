// SPDX-License-Identifier: GPL-2.0-or-later
// libheif by dlopen: the library of the package's dependency, by its soname.
#include "graphics/readers/heif_library.h"

#include <dlfcn.h>

namespace minateru {

namespace {

const THeifLibrary* Open()
{
    // Kept open for the life of the process, as a library linked in would be.
    void* handle = dlopen("libheif.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    static THeifLibrary library;
    bool complete = true;
#define MINATERU_HEIF_RESOLVE(name)                                                                                    \
    library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));                                          \
    complete = complete && library.name;
    MINATERU_HEIF_FUNCTIONS(MINATERU_HEIF_RESOLVE)
#undef MINATERU_HEIF_RESOLVE
    if (!complete)
        return nullptr;
    library.heif_init(nullptr);
    return &library;
}

}  // namespace

const THeifLibrary* HeifLibrary()
{
    static const THeifLibrary* const library = Open();
    return library;
}

}  // namespace minateru
