// SPDX-License-Identifier: GPL-2.0-or-later
// Registry calls over the hive file. An open key keeps the hive as it was read at
// opening and the values written through it; they reach the file together, in one
// write read afresh (so that changes made meanwhile survive), when the key is
// flushed or closed.
#include "platform/registry/registry.h"

#include "platform/core/errors.h"
#include "platform/files/files.h"
#include "platform/registry/hive.h"
#include "platform/text/line_end.h"
#include "platform/text/mbstring.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace minateru::win32 {

namespace {

// Serves registry calls from a table of open keys. RegOpenKeyExA loads the hive and hands out a
// number for a TOpenKey; the query, set, flush and close calls look that number up and check the
// granted rights where they read or set a value. A set value waits in Pending, where queries
// through the same handle already see it, until Flush passes the list to WriteHiveValues. The
// public Reg calls on keys hold gLock for their whole work, file access included.
constexpr uint32_t kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY | 0x0020 /* KEY_CREATE_LINK */ |
                                  0x10000 /* DELETE */ | 0x40000 /* WRITE_DAC */ | 0x80000 /* WRITE_OWNER */;

struct TOpenKey {
    std::string HiveFile;
    std::string Path;
    uint32_t Access = 0;
    std::shared_ptr<const TRegHive> Hive;
    // Holds at most one edit for a name, ignoring ASCII case; RegSetValueExA keeps it so, and
    // FindValue relies on it by taking the first match.
    std::vector<TRegValueEdit> Pending;

    // Pending edits come before the hive, so a value just set hides the stored one. The pointer
    // leads into Pending or Hive and holds only until either changes, so use it under gLock.
    const TRegValue* FindValue(std::string_view name) const
    {
        for (const TRegValueEdit& e : Pending)
            if (SameText(e.Value.Name, name))
                return &e.Value;
        const TRegKeyEntry* entry = Hive->FindKey(Path);
        return entry ? entry->FindValue(name) : nullptr;
    }
};

// Guards gKeys and gNextHandle. It is not recursive, so the helpers called under it, such as Flush
// and FindValue, must not lock it again.
std::mutex gLock;
std::map<HKEY, TOpenKey> gKeys;
HKEY gNextHandle = 1;

const char* RootName(HKEY root)
{
    switch (root) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS: return "HKEY_USERS";
    case HKEY_CURRENT_CONFIG: return "HKEY_CURRENT_CONFIG";
    default: return nullptr;
    }
}

int32_t LoadError(THiveLoad load)
{
    return load == THiveLoad::Damaged ? ERROR_BADDB : ERROR_ACCESS_DENIED;
}

// Pending is cleared and the snapshot replaced only after a successful write; on any failure both
// stay, and a later flush tries the same values again. With nothing pending the file is not
// touched.
int32_t Flush(TOpenKey& key)
{
    if (key.Pending.empty())
        return ERROR_SUCCESS;
    std::shared_ptr<const TRegHive> written;
    const THiveWrite result = WriteHiveValues(key.HiveFile, key.Pending, written);
    switch (result) {
    case THiveWrite::Written:
        key.Hive = written;
        key.Pending.clear();
        return ERROR_SUCCESS;
    case THiveWrite::Damaged: return ERROR_BADDB;
    case THiveWrite::KeyDeleted: return ERROR_KEY_DELETED;
    default: return ERROR_ACCESS_DENIED;
    }
}

}  // namespace

// The root may be a predefined one or a handle opened earlier, whose path is then extended. Rights
// are settled here: KEY_READ (0x20019) shares no bit with kWriteRights and opens on a read-only
// file, while KEY_WRITE (0x20006) shares 0x6 and is refused.
int32_t RegOpenKeyExA(HKEY root, const char* subKey, uint32_t options, uint32_t samDesired, HKEY* result)
{
    if (!result || options != 0)
        return ERROR_INVALID_PARAMETER;
    *result = 0;
    std::lock_guard lock(gLock);
    std::string path;
    if (const char* name = RootName(root)) {
        path = name;
    } else if (auto it = gKeys.find(root); it != gKeys.end()) {
        path = it->second.Path;
    } else {
        return ERROR_INVALID_HANDLE;
    }
    std::string_view sub = subKey ? subKey : "";
    if (sub.starts_with('\\'))
        return ERROR_BAD_PATHNAME;
    // One closing backslash is dropped, so "Software\App\" and "Software\App" give the same path.
    // A second one would stay in the path.
    if (EndsWithDelimiter(sub, '\\'))
        sub.remove_suffix(1);
    if (!sub.empty())
        path += "\\" + std::string(sub);

    TOpenKey key{HivePath(), path, samDesired, {}, {}};
    std::string error;
    const THiveLoad load = LoadHive(key.HiveFile, key.Hive, error);
    if (load == THiveLoad::Damaged || load == THiveLoad::Unreadable)
        return LoadError(load);
    // An empty subkey skips this test, so a predefined root opens even when the hive has no entry
    // for it.
    if (!sub.empty() && !key.Hive->KeyExists(path))
        return ERROR_FILE_NOT_FOUND;
    // No owner write bit refuses every write right, for root too.
    if ((samDesired & kWriteRights) != 0 && IsReadOnly(key.HiveFile))
        return ERROR_ACCESS_DENIED;
    // The number is taken only after every check has passed, and it counts up without reuse, so a
    // closed handle does not come to mean another key.
    const HKEY handle = gNextHandle++;
    gKeys.emplace(handle, std::move(key));
    *result = handle;
    return ERROR_SUCCESS;
}

int32_t RegQueryValueExA(HKEY key, const char* valueName, uint32_t* reserved, uint32_t* type,
                         unsigned char* data, uint32_t* cbData)
{
    if (reserved || (data && !cbData))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(gLock);
    const auto it = gKeys.find(key);
    if (it == gKeys.end())
        return ERROR_INVALID_HANDLE;
    // Needs the query right itself: a key opened with KEY_WRITE alone cannot read back even the
    // values it has set.
    if ((it->second.Access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    const TRegValue* value = it->second.FindValue(valueName ? valueName : "");
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->Type;
    const auto size = static_cast<uint32_t>(value->Data.size());
    if (data) {
        // The type has already been stored by now, so a caller with too small a buffer still
        // learns both type and size. The buffer itself is left untouched.
        if (*cbData < size) {
            *cbData = size;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, value->Data.data(), size);
    }
    if (cbData)
        *cbData = size;
    return ERROR_SUCCESS;
}

int32_t RegSetValueExA(HKEY key, const char* valueName, uint32_t reserved, uint32_t type,
                       const unsigned char* data, uint32_t cbData)
{
    if (reserved != 0 || (!data && cbData != 0))
        return ERROR_INVALID_PARAMETER;
    std::lock_guard lock(gLock);
    const auto it = gKeys.find(key);
    if (it == gKeys.end())
        return ERROR_INVALID_HANDLE;
    TOpenKey& open = it->second;
    if ((open.Access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    // What the write at the close would refuse is refused now, for this value.
    const std::string_view bytes(reinterpret_cast<const char*>(data), data ? cbData : 0);
    TRegValueEdit edit{open.Path, TRegValue{valueName ? valueName : "", type, std::string(bytes)}};
    // A scratch line: the value is formatted as a trial, in the form the hive snapshot uses, and
    // only the success of that counts.
    std::string line;
    if (IsReadOnly(open.HiveFile) || !FitsOnOneLine(open.Path) ||
        !AppendRegValue(line, edit.Value, open.Hive->Version5))
        return ERROR_ACCESS_DENIED;
    // Setting a name again replaces the waiting edit in its place, so setting "Size" and then
    // "SIZE" leaves one edit, with the later spelling and data.
    auto same = std::find_if(open.Pending.begin(), open.Pending.end(),
                             [&](const TRegValueEdit& e) { return SameText(e.Value.Name, edit.Value.Name); });
    if (same != open.Pending.end())
        same->Value = std::move(edit.Value);
    else
        open.Pending.push_back(std::move(edit));
    return ERROR_SUCCESS;
}

int32_t RegFlushKey(HKEY key)
{
    std::lock_guard lock(gLock);
    const auto it = gKeys.find(key);
    return it == gKeys.end() ? ERROR_INVALID_HANDLE : Flush(it->second);
}

int32_t RegCloseKey(HKEY key)
{
    std::lock_guard lock(gLock);
    const auto it = gKeys.find(key);
    if (it == gKeys.end())
        return ERROR_INVALID_HANDLE;
    // The entry goes whatever the flush returns, and values that could not be written go with it.
    // A caller that wants to retry must call RegFlushKey first, while the handle still lives.
    const int32_t result = Flush(it->second);
    gKeys.erase(it);
    return result;
}

}  // namespace minateru::win32

namespace minateru {

// Reads the file afresh and uses no open key, so it needs no lock and does not see values still
// pending.
std::string RegHiveFault()
{
    const std::string path = HivePath();
    std::shared_ptr<const TRegHive> hive;
    std::string error;
    switch (LoadHive(path, hive, error)) {
    case THiveLoad::Damaged: return FormatText(kHiveDamagedMessage, {path, error});
    case THiveLoad::Unreadable: return FormatText(Msg::FOpenError, {path});
    default: return {};
    }
}

}  // namespace minateru
