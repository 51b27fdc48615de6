// SPDX-License-Identifier: GPL-2.0-or-later
// A process environment variable changed for one scope and put back as it was
// found, set or unset, when the scope ends.
#pragma once

#include <optional>
#include <string>

namespace minateru {

class TEnvVar {
public:
    // Keeps the present value to put back; changes nothing yet.
    explicit TEnvVar(const char* name);
    // Sets the variable to value, or unsets it for nullopt.
    TEnvVar(const char* name, const std::optional<std::string>& value);
    ~TEnvVar();
    TEnvVar(const TEnvVar&) = delete;
    TEnvVar& operator=(const TEnvVar&) = delete;

    void Set(const std::optional<std::string>& value);
    // A null value unsets the variable.
    void Set(const char* value);

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace minateru
