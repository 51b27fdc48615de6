// SPDX-License-Identifier: GPL-2.0-or-later
// Waiting for the session's monitors to change: RandR's notices on an X server,
// sway's output events through its own tool.
#pragma once

#include "backends/backend.h"

#include <memory>

namespace minateru {

class TLayoutWatch {
public:
    explicit TLayoutWatch(const TDesktopSession& session);
    ~TLayoutWatch();
    TLayoutWatch(const TLayoutWatch&) = delete;
    TLayoutWatch& operator=(const TLayoutWatch&) = delete;

    // False when this session cannot be watched: a Wayland compositor other than
    // sway, or no display to reach.
    bool Watching() const;
    // Returns once something may have changed and then nothing more for settleMs (a
    // plug-in sends several notices); false when the display or sway went away.
    bool Wait(int settleMs = 500);

private:
    struct TState;
    static bool SubscribeToSway(TState& state);
    std::unique_ptr<TState> state_;
};

}  // namespace minateru
