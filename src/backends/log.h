// SPDX-License-Identifier: GPL-2.0-or-later
// The back ends' log: which back end was picked, each tool run with its exit status
// and stderr, and why a desktop did not take the picture. Quiet unless asked for,
// as the window says nothing: QT_LOGGING_RULES="minateru.backends=true".
#pragma once

#include <QLoggingCategory>
#include <QString>

#include <string>

namespace minateru {

Q_DECLARE_LOGGING_CATEGORY(lcBackends)

// A path, a name or a tool's output for the log, from its 8-bit bytes.
inline QString LogText(const std::string& text)
{
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace minateru
