// SPDX-License-Identifier: GPL-2.0-or-later
// The in-memory hive: keys by path ignoring case, values in creation order.
// Key paths compare through the code page's case rules, as registry names do; an
// index of the folded paths keeps a lookup from walking every key.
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

std::size_t TRegHive::Lookup(std::string_view path) const
{
    // Entries are only appended between deletions, which empty the index.
    if (indexed_ > Keys.size()) {
        index_.clear();
        indexed_ = 0;
    }
    for (; indexed_ < Keys.size(); ++indexed_)
        index_.try_emplace(LowerCaseAscii(Keys[indexed_].Path), indexed_);
    const auto it = index_.find(LowerCaseAscii(path));
    return it == index_.end() ? kNoSource : it->second;
}

TRegKeyEntry* TRegHive::FindKey(std::string_view path)
{
    const std::size_t i = Lookup(path);
    return i == kNoSource ? nullptr : &Keys[i];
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
    if (std::erase_if(Keys, [&](const TRegKeyEntry& k) { return IsAtOrBelow(k.Path, path); }) > 0) {
        index_.clear();
        indexed_ = 0;
    }
}

ERegFileError::ERegFileError(int line, const std::string& reason)
    : Exception(FormatText(FormatInt("%d 行目: %s", line), {reason})), line_(line), reason_(reason)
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
