// SPDX-License-Identifier: GPL-2.0-or-later
// The watch is read as soon as the system signals it; the list is called back from
// a timer, and not while a modal box runs its own event loop inside a handler.
#include "widgets/folder_follower.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>

#include <algorithm>

namespace minateru {

namespace {
// Soon enough to look immediate; and a call back costs at most a twentieth of the time.
constexpr std::chrono::milliseconds kShortestDelay(200);
constexpr std::chrono::milliseconds kLongestDelay(10000);
constexpr int kCostShare = 20;
}  // namespace

TFolderFollower::TFolderFollower(QObject* parent, std::function<bool(const TDirEntry&)> concerns,
                                 std::function<void()> changed)
    : QObject(parent), concerns_(std::move(concerns)), changed_(std::move(changed)), delay_(kShortestDelay)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TFolderFollower::Run);
}

void TFolderFollower::Follow(const std::string& folder)
{
    if (folder != folder_ || lost_) {
        folder_ = folder;
        lost_ = !watch_.Watch(folder);
        if (!notifier_ && watch_.Handle() >= 0) {
            notifier_ = new QSocketNotifier(watch_.Handle(), QSocketNotifier::Read, this);
            connect(notifier_, &QSocketNotifier::activated, this, &TFolderFollower::Take);
        }
    }
    watch_.TakeChanges();
    timer_.stop();
}

void TFolderFollower::Take()
{
    const TFolderChanges changes = watch_.TakeChanges();
    // A folder that is gone keeps what the list showed of it.
    if (changes.folderGone) {
        lost_ = true;
        timer_.stop();
        return;
    }
    const bool concerned = changes.overflow || std::any_of(changes.entries.begin(), changes.entries.end(), concerns_);
    if (concerned && !timer_.isActive())
        timer_.start(delay_);
}

void TFolderFollower::Run()
{
    if (QApplication::activeModalWidget()) {
        timer_.start(delay_);
        return;
    }
    QElapsedTimer cost;
    cost.start();
    changed_();
    const auto spent = std::chrono::milliseconds(cost.elapsed());
    delay_ = std::clamp(spent * kCostShare, kShortestDelay, kLongestDelay);
}

}  // namespace minateru
