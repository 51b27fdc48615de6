// SPDX-License-Identifier: GPL-2.0-or-later
// A settings file read whole into a TProfileDocument, and changed in one write:
// in the file's own encoding (the code page, or UTF-16 after a byte-order mark),
// under the file's lock, so that two writers never interleave.
#pragma once

#include "platform/files/file_lock.h"
#include "platform/profile/profile_document.h"

#include <functional>
#include <memory>
#include <string>

namespace minateru {

// The file's text in the code page. False with errno set when the file cannot be
// read (ENOENT when it is missing), is too large, or is UTF-16 that does not
// convert (EILSEQ).
bool ReadProfileText(const std::string& fileName, std::string& text, TCodePage cp = SystemCodePage());

// The document of the file; an empty one when ReadProfileText fails.
std::unique_ptr<TProfileDocument> LoadProfile(const std::string& fileName, TCodePage cp = SystemCodePage());

// Reads the file afresh, lets edit change it and writes the result once, saved
// safely and in the encoding the file had; an unchanged text is not written. False
// with errno set when the file cannot be read (a missing one is empty) or is
// read-only, when edit returns false, when the text has no form in the file's
// encoding, or when the write fails; the file is then as it was. Another holder of
// the file's lock is waited for, telling waiting; one that keeps it for the whole
// wait gives false with EWOULDBLOCK, and nothing is written.
bool UpdateProfile(const std::string& fileName, const std::function<bool(TProfileDocument&)>& edit,
                   TCodePage cp = SystemCodePage(), const TLockWaitHook& waiting = {},
                   int lockTimeoutMs = kFileLockTimeoutMs);

}  // namespace minateru
