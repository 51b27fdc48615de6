// The in-memory hive: keys by path ignoring case, values in creation order.
// Key paths compare through the code page's case rules, as registry names do.
#include "platform/registry/reg_file.h"

#include "platform/text/mbstring.h"

#include <algorithm>

namespace minateru {

namespace {

// path equals parent or lies below it
bool IsAtOrBelow(std::string_view path, std::string_view parent)
{
    if (path.size() == parent.size())
        return SameText(path, parent);
    return path.size() > parent.size() && path[parent.size()] == '\\' &&
           SameText(path.substr(0, parent.size()), parent);
}

}  // namespace

TRegValue* TRegKeyEntry::FindValue(std::string_view name)
{
    for (auto& v : Values)
        if (SameText(v.Name, name))
            return &v;
    return nullptr;
}

const TRegValue* TRegKeyEntry::FindValue(std::string_view name) const
{
    return const_cast<TRegKeyEntry*>(this)->FindValue(name);
}

void TRegKeyEntry::SetValue(std::string_view name, uint32_t type, std::string_view data)
{
    if (TRegValue* v = FindValue(name)) {
        v->Type = type;
        v->Data = data;
        return;
    }
    Values.push_back(TRegValue{std::string(name), type, std::string(data)});
}

bool TRegHive::KeyExists(std::string_view path) const
{
    return std::any_of(Keys.begin(), Keys.end(), [&](const TRegKeyEntry& k) { return IsAtOrBelow(k.Path, path); });
}

TRegKeyEntry* TRegHive::FindKey(std::string_view path)
{
    for (auto& k : Keys)
        if (SameText(k.Path, path))
            return &k;
    return nullptr;
}

const TRegKeyEntry* TRegHive::FindKey(std::string_view path) const
{
    return const_cast<TRegHive*>(this)->FindKey(path);
}

TRegKeyEntry& TRegHive::AddKey(std::string_view path)
{
    if (TRegKeyEntry* k = FindKey(path))
        return *k;
    Keys.push_back(TRegKeyEntry{std::string(path), {}});
    return Keys.back();
}

void TRegHive::DeleteKey(std::string_view path)
{
    std::erase_if(Keys, [&](const TRegKeyEntry& k) { return IsAtOrBelow(k.Path, path); });
}

ERegFileError::ERegFileError(int line, const std::string& reason)
    : Exception(FormatInt("%d 行目: ", line) + reason), line_(line), reason_(reason)
{
}

std::string CanonicalRootName(std::string_view root)
{
    static const char* const roots[] = {"HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_CURRENT_USER",
                                        "HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG"};
    for (const char* r : roots)
        if (SameText(root, r))
            return r;
    return {};
}

}  // namespace minateru
