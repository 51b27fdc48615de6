// SPDX-License-Identifier: GPL-2.0-or-later
// The scoped environment variable.
#include "support/env_var.h"

#include <cstdlib>

namespace minateru {

// Keeps a variable's old value at construction and sends every change, the destructor's restore
// included, through one Set that picks setenv or unsetenv. Only the name's pointer is kept, so its
// text must outlive the object.
TEnvVar::TEnvVar(const char* name) : name_(name)
{
    if (const char* old = std::getenv(name))
        old_ = old;
}

TEnvVar::TEnvVar(const char* name, const std::optional<std::string>& value) : TEnvVar(name)
{
    Set(value);
}

TEnvVar::~TEnvVar()
{
    Set(old_);
}

void TEnvVar::Set(const std::optional<std::string>& value)
{
    if (value)
        setenv(name_, value->c_str(), 1);
    else
        unsetenv(name_);
}

void TEnvVar::Set(const char* value)
{
    Set(value ? std::optional<std::string>(value) : std::nullopt);
}

}  // namespace minateru
