// SPDX-License-Identifier: GPL-2.0-or-later
// The hive file: its place under the user's configuration folder, loading it with
// the careful reader, and changing it by the safe save under its lock.
#include "platform/registry/hive.h"

#include "platform/files/file_lock.h"
#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "platform/files/user_folders.h"

#include <cerrno>
#include <mutex>

namespace minateru {

namespace {

// The hive last loaded or written, by its file and bytes.
struct TParsed {
    std::string path;
    // Compared in full, not by time or size, so a change made by another program is noticed.
    std::string bytes;
    std::shared_ptr<const TRegHive> hive;
};

std::mutex gParsedLock;
TParsed gParsed;

}  // namespace

std::string HivePath()
{
    return ProgramConfigFolder() + "/registry.reg";
}

TRegHive DefaultHive()
{
    TRegHive hive;
    hive.AddKey(kDesktopKeyPath);
    return hive;
}

THiveLoad LoadHive(const std::string& path, std::shared_ptr<const TRegHive>& hive, std::string& error)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) {
        // Only a missing file becomes the default hive. Any other read failure must stay an error,
        // or WriteHiveValues would go on to replace a file it could not read.
        if (errno == ENOENT) {
            hive = std::make_shared<const TRegHive>(DefaultHive());
            return THiveLoad::Default;
        }
        error = path;
        return THiveLoad::Unreadable;
    }
    {
        const std::lock_guard lock(gParsedLock);
        if (gParsed.hive && gParsed.path == path && gParsed.bytes == bytes) {
            hive = gParsed.hive;
            return THiveLoad::Loaded;
        }
    }
    // Parsed with the mutex released, so a long parse does not hold up other loads; two threads
    // may parse the same bytes, and the later result stays cached.
    try {
        hive = std::make_shared<const TRegHive>(ParseRegFile(bytes));
    } catch (const ERegFileError& e) {
        error = e.Message();
        return THiveLoad::Damaged;
    }
    const std::lock_guard lock(gParsedLock);
    gParsed = TParsed{path, std::move(bytes), hive};
    return THiveLoad::Loaded;
}

THiveLoad LoadHive(const std::string& path, TRegHive& hive, std::string& error)
{
    std::shared_ptr<const TRegHive> shared;
    const THiveLoad load = LoadHive(path, shared, error);
    // shared is still null after Damaged or Unreadable, so the caller's hive then keeps its former
    // content.
    if (shared)
        hive = *shared;
    return load;
}

THiveWrite WriteHiveValues(const std::string& path, const std::vector<TRegValueEdit>& edits,
                           std::shared_ptr<const TRegHive>& hive)
{
    MakeFolders(FolderOf(path));
    const TFileLock lock(path);
    std::shared_ptr<const TRegHive> current;
    std::string error;
    switch (LoadHive(path, current, error)) {
    case THiveLoad::Damaged: return THiveWrite::Damaged;
    case THiveLoad::Unreadable: return THiveWrite::Unreadable;
    // Default goes on too: its Encoding is None, which makes EditRegFile write a whole new file.
    default: break;
    }
    for (const TRegValueEdit& e : edits)
        if (!current->KeyExists(e.KeyPath))
            return THiveWrite::KeyDeleted;
    if (IsReadOnly(path))
        return THiveWrite::Refused;
    // current may be the cached hive that other callers share, so the edits go into a copy.
    auto changed = std::make_shared<TRegHive>(*current);
    std::string bytes;
    if (!EditRegFile(*changed, edits, bytes) || !SaveFileSafely(path, bytes))
        return THiveWrite::Refused;
    hive = changed;
    const std::lock_guard parsed(gParsedLock);
    // Reached only after a successful save, so the cache matches what was written and the next
    // load of the same bytes needs no parse.
    gParsed = TParsed{path, std::move(bytes), hive};
    return THiveWrite::Written;
}

}  // namespace minateru
