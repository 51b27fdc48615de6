// SPDX-License-Identifier: GPL-2.0-or-later
// TIniFile: access to one settings file through the profile functions, holding
// nothing but its path; a failed write raises EIniFileException.
#pragma once

#include <cstdint>
#include <string>

namespace minateru {

class TIniFile {
public:
    // Only records the path: a missing file is no error.
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    // Writes out what the platform may still hold for the file; the result is ignored.
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const std::string& FileName() const { return fileName_; }

    // The value, at most 2047 bytes; defaultValue for a missing file, section or key.
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // The value as an integer (StrToIntDef); defaultValue for any other text.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t defaultValue) const;

    // Raise EIniFileException "<path> に書き込めません" when the value is not written.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);

    void UpdateFile();

private:
    std::string fileName_;
};

}  // namespace minateru
