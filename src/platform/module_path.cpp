// The executable's path from the process's own link in /proc.
#include "platform/module_path.h"

#include <unistd.h>
#include <vector>

std::string GetModuleFileName()
{
    // readlink reports no length of its own: grow the buffer until the link fits.
    for (std::size_t size = 256; size <= 65536; size *= 2) {
        std::vector<char> buffer(size);
        const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return std::string();
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
    }
    return std::string();
}
