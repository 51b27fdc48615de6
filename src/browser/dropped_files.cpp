// SPDX-License-Identifier: GPL-2.0-or-later
// Dropped files: Qt's URL list in place of the shell's drop data.
#include "browser/dropped_files.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace minateru {

std::vector<std::string> DroppedFilePaths(const QMimeData& data)
{
    std::vector<std::string> paths;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        // The path's own bytes from its percent-encoding: a name that is not UTF-8
        // would not survive the detour through a QString.
        if (url.host().isEmpty())
            paths.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
        else
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return paths;
}

}  // namespace minateru
