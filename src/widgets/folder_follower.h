// SPDX-License-Identifier: GPL-2.0-or-later
// Following the folder a list shows: a change of its entries that the list cares
// about calls the list back, once for a burst of changes and never more often than a
// multiple of what the last call cost, so a busy folder of many entries stays cheap.
#pragma once

#include "platform/files/folder_watch.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>

class QSocketNotifier;

namespace minateru {

class TFolderFollower : public QObject {
public:
    // concerns tells whether a change of that entry can change the list; changed
    // takes the changes in.
    TFolderFollower(QObject* parent, std::function<bool(const TDirEntry&)> concerns, std::function<void()> changed);

    // Follows folder from now on, forgetting what happened in the one before (or in
    // this one: the list has just read it).
    void Follow(const std::string& folder);

private:
    void Take();
    void Run();

    TFolderWatch watch_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer timer_;
    std::function<bool(const TDirEntry&)> concerns_;
    std::function<void()> changed_;
    std::string folder_;
    bool lost_ = false;
    std::chrono::milliseconds delay_;
};

}  // namespace minateru
