// Fuzz target of the hive reader: any text is refused with ERegFileError or read;
// what is read must come back the same after writing it out and reading it again.
#include "fuzz_support.h"
#include "platform/registry/reg_file.h"

#include <cstdlib>

using namespace minateru;
using namespace minateru::win32;

namespace {
bool Same(const TRegHive& a, const TRegHive& b)
{
    if (a.Keys.size() != b.Keys.size())
        return false;
    for (std::size_t k = 0; k < a.Keys.size(); ++k) {
        const TRegKeyEntry &x = a.Keys[k], &y = b.Keys[k];
        if (x.Path != y.Path || x.Values.size() != y.Values.size())
            return false;
        for (std::size_t v = 0; v < x.Values.size(); ++v)
            if (x.Values[v].Name != y.Values[v].Name || x.Values[v].Type != y.Values[v].Type ||
                x.Values[v].Data != y.Values[v].Data)
                return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TRegHive hive;
    try {
        hive = ParseRegFile(Bytes(data, size));
    } catch (const ERegFileError&) {
        return 0;
    }
    std::string text;
    if (!WriteRegFile(hive, text))
        return 0;
    TRegHive again;
    try {
        again = ParseRegFile(text);
    } catch (const ERegFileError&) {
        std::abort();  // we wrote a file we cannot read
    }
    if (!Same(hive, again))
        std::abort();  // a value changed on the way through the file
    return 0;
}
