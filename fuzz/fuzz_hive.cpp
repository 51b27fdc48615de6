// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target of the hive reader: any text is refused with ERegFileError or read;
// what is read must come back the same after writing it out and reading it again,
// and a change made line by line must read back as the changed hive, with the
// places of every line where a fresh read finds them.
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

bool SamePlaces(const TRegHive& a, const TRegHive& b)
{
    for (std::size_t k = 0; k < a.Keys.size(); ++k) {
        if (a.Keys[k].SourceEnd != b.Keys[k].SourceEnd)
            return false;
        for (std::size_t v = 0; v < a.Keys[k].Values.size(); ++v)
            if (a.Keys[k].Values[v].SourceBegin != b.Keys[k].Values[v].SourceBegin ||
                a.Keys[k].Values[v].SourceEnd != b.Keys[k].Values[v].SourceEnd)
                return false;
    }
    return a.Source == b.Source && a.OpenContinuation == b.OpenContinuation;
}

// Sets a new value in the first key, changes the last key's first value and adds a
// key of its own.
void CheckEdit(TRegHive hive)
{
    std::vector<TRegValueEdit> edits;
    if (!hive.Keys.empty()) {
        edits.push_back({hive.Keys.front().Path, TRegValue{"fuzz new", REG_SZ, std::string("x\0", 2)}});
        const TRegKeyEntry& last = hive.Keys.back();
        if (!last.Values.empty())
            edits.push_back({last.Path, TRegValue{last.Values.front().Name, REG_EXPAND_SZ, std::string("%a%\0", 4)}});
    }
    edits.push_back({"HKEY_USERS\\Fuzz\\Added", TRegValue{"", REG_DWORD, std::string("\1\0\0\0", 4)}});
    std::string bytes;
    if (!EditRegFile(hive, edits, bytes))
        return;
    TRegHive again;
    try {
        again = ParseRegFile(bytes);
    } catch (const ERegFileError&) {
        std::abort();  // the change left a file we cannot read
    }
    if (!Same(hive, again) || !SamePlaces(hive, again))
        std::abort();  // the change is not what the file now says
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
    CheckEdit(std::move(hive));
    return 0;
}
