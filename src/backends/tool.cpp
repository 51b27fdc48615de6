// SPDX-License-Identifier: GPL-2.0-or-later
// Desktop tools and the session bus, logged under the back ends' category.
#include "backends/tool.h"

#include "backends/log.h"
#include "backends/render.h"
#include "platform/process/process.h"

#include <QString>

namespace minateru {

// Runs external programs for the back ends and prepares or reads the text they exchange.
// RunDesktopTool passes an argument list to RunProcess and logs the outcome under the category
// defined here, which is silent below warnings unless logging rules enable it. SessionBusNameOwned
// is built on it; the other functions are plain text conversions.
Q_LOGGING_CATEGORY(lcBackends, "minateru.backends", QtWarningMsg)

namespace {

QString Quoted(const std::vector<std::string>& argv)
{
    QString text;
    for (const std::string& arg : argv) {
        if (!text.isEmpty())
            text += ' ';
        text += '"' + LogText(arg) + '"';
    }
    return text;
}

}  // namespace

const char* ModeWord(TWallpaperMode mode)
{
    return mode == TWallpaperMode::Tile ? "tile" : mode == TWallpaperMode::Stretch ? "stretch" : "center";
}

// Quotes and backslashes get a backslash in front, so the literal cannot end early: it's becomes
// 'it\'s'.
std::string VariantString(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        if (c == '\'' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "'";
}

std::vector<std::string> TextLines(const std::string& text)
{
    // A final newline adds no empty line, but a blank line in the middle is kept: "a\n\nb\n" gives
    // "a", "" and "b".
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

int RunDesktopTool(const std::vector<std::string>& argv, std::string* output)
{
    std::string errors;
    const int status = RunProcess(argv, kToolTimeoutMs, output, &errors);
    qCInfo(lcBackends).noquote() << "ran" << Quoted(argv) << "exit status" << status;
    if (!errors.empty())
        qCInfo(lcBackends).noquote() << "  stderr:" << LogText(errors).trimmed();
    return status;
}

bool SessionBusNameOwned(const std::string& name)
{
    // A dbus-send that fails or times out counts as not owned, the same as a reply of false.
    std::string reply;
    return RunDesktopTool({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                           "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name},
                          &reply) == 0 &&
           reply.find("boolean true") != std::string::npos;
}

}  // namespace minateru
