// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and writing settings files whole.
#include "platform/profile/profile_file.h"

#include "platform/files/file_lock.h"
#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "platform/text/utf16.h"

#include <cerrno>
#include <optional>

namespace minateru {

namespace {

std::optional<TUtf16Order> Utf16OrderOf(std::string_view bytes)
{
    if (bytes.starts_with(kUtf16LeBom))
        return TUtf16Order::Little;
    if (bytes.starts_with(kUtf16BeBom))
        return TUtf16Order::Big;
    return std::nullopt;
}

bool Fail(int err)
{
    errno = err;
    return false;
}

// The file's bytes and, for UTF-16, the byte order it is written in.
bool ReadText(const std::string& fileName, std::string& text, std::optional<TUtf16Order>& order, TCodePage cp)
{
    std::string bytes;
    if (!ReadWholeFile(fileName, bytes))
        return false;
    order = Utf16OrderOf(bytes);
    if (order) {
        if (!Utf16ToCodePage(std::string_view(bytes).substr(2), *order, text, cp))
            return Fail(EILSEQ);
    } else {
        text = std::move(bytes);
    }
    return text.size() <= TProfileDocument::MaxSize ? true : Fail(EFBIG);
}

}  // namespace

bool ReadProfileText(const std::string& fileName, std::string& text, TCodePage cp)
{
    std::optional<TUtf16Order> order;
    return ReadText(fileName, text, order, cp);
}

std::unique_ptr<TProfileDocument> LoadProfile(const std::string& fileName, TCodePage cp)
{
    std::string text;
    if (!ReadProfileText(fileName, text, cp))
        text.clear();
    return std::make_unique<TProfileDocument>(std::move(text), cp);
}

bool UpdateProfile(const std::string& fileName, const std::function<bool(TProfileDocument&)>& edit, TCodePage cp,
                   const TLockWaitHook& waiting, int lockTimeoutMs)
{
    if (fileName.empty())
        return Fail(ENOENT);
    const TFileLock lock(fileName, lockTimeoutMs, waiting);
    // Another writer that never lets go: writing anyway could lose its change or
    // ours, so nothing is written.
    if (lock.Busy())
        return Fail(EWOULDBLOCK);
    std::string text;
    std::optional<TUtf16Order> order;
    if (!ReadText(fileName, text, order, cp)) {
        // Only a file that is not there counts as empty: one that cannot be read
        // must not be replaced by what little we know of it.
        if (errno != ENOENT)
            return false;
        text.clear();
    }
    if (IsReadOnly(fileName))
        return Fail(EACCES);
    TProfileDocument document(text, cp);
    if (!edit(document))
        return Fail(EINVAL);
    std::string updated = document.Text();
    if (updated == text)
        return true;
    if (order) {
        std::string utf16;
        if (!CodePageToUtf16(updated, *order, utf16, cp))
            return Fail(EILSEQ);
        updated = std::string(*order == TUtf16Order::Little ? kUtf16LeBom : kUtf16BeBom) + utf16;
    }
    return SaveFileSafely(fileName, updated);
}

}  // namespace minateru
