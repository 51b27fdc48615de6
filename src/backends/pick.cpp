// SPDX-License-Identifier: GPL-2.0-or-later
// Choosing the back ends from the session's own names. XDG_CURRENT_DESKTOP lists the
// most specific name first (Budgie:GNOME), so the first known name wins; what shows
// a file without the desktop's program comes after it.
#include "backends/backend.h"

#include "backends/backends.h"
#include "backends/log.h"
#include "backends/reasons.h"
#include "platform/core/errors.h"
#include "platform/text/mbstring.h"

#include <QString>

#include <cstdlib>

namespace minateru {

namespace {

// Turns the session's environment strings into an ordered list of back ends, then offers the
// picture to them one by one until one shows it. A desktop recognised by name leads the list, and
// what can work without its program follows. A back end that is not running may keep the request,
// while a running one that declines may leave a refusal text. Each failure becomes a reason, and
// the reasons reach the report only if nothing was shown. Whether the session keeps its wallpaper
// is judged from the same list, by its first entry alone.
std::unique_ptr<TWallpaperBackend> ByName(const std::string& rawName, bool prefix)
{
    const std::string name = LowerCaseAscii(rawName);
    // With prefix set, "gnome-xorg" counts as gnome; without it only the exact name does.
    auto is = [&](std::string_view known) { return prefix ? name.starts_with(known) : name == known; };
    // Sessions spell some names in their own ways (X-Cinnamon, Budgie-Desktop,
    // budgie-desktop, Deepin/DDE), so those are matched by their start.
    auto starts = [&](std::string_view known) { return name.starts_with(known); };
    // No known name is the start of another, so the order of these tests does not matter; a new
    // name that breaks this would make it matter.
    if (starts("budgie"))
        return std::make_unique<TBudgieBackend>();
    if (is("gnome") || is("unity") || is("ubuntu") || is("pop"))
        return std::make_unique<TGnomeBackend>();
    if (starts("x-cinnamon") || starts("cinnamon"))
        return std::make_unique<TCinnamonBackend>();
    if (is("mate"))
        return std::make_unique<TMateBackend>();
    if (is("kde") || is("plasma"))
        return std::make_unique<TPlasmaBackend>();
    if (is("xfce"))
        return std::make_unique<TXfceBackend>();
    if (is("lxqt"))
        return std::make_unique<TLxqtBackend>();
    if (is("lxde"))
        return std::make_unique<TLxdeBackend>();
    if (is("pantheon"))
        return std::make_unique<TPantheonBackend>();
    if (starts("deepin") || is("dde"))
        return std::make_unique<TDeepinBackend>();
    if (is("sway"))
        return std::make_unique<TSwayBackend>();
    return nullptr;
}

std::unique_ptr<TWallpaperBackend> Named(const TDesktopSession& session)
{
    std::string_view names = session.CurrentDesktop;
    while (!names.empty()) {
        const std::size_t colon = names.find(':');
        // For "Budgie:GNOME" colon is 6 and the name is "Budgie"; with no colon, substr takes the
        // rest. An empty or unknown entry gives null and the walk goes on.
        if (auto backend = ByName(std::string(names.substr(0, colon)), false))
            return backend;
        // After the last name the view must be emptied here: npos + 1 wraps to 0 and would try the
        // same name for ever.
        names = colon == std::string_view::npos ? std::string_view() : names.substr(colon + 1);
    }
    // Asked only when the whole list held no known name, and matched by its start.
    if (!session.DesktopSession.empty())
        return ByName(session.DesktopSession, true);
    return nullptr;
}

}  // namespace

// The result is false in every case, so a back end can record its reason and fail in one
// statement.
bool TWallpaperBackend::Refuse(const std::string& why)
{
    refusal_ = why;
    qCInfo(lcBackends).noquote() << "back end" << LogText(Name()) << "refused:" << LogText(why);
    return false;
}

TDesktopSession TDesktopSession::FromEnvironment()
{
    auto get = [](const char* name) {
        // getenv gives null for an unset variable, which std::string cannot take; unset and empty
        // therefore look alike from here on.
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    // The values are matched to the members by position, and all are strings, so a swapped pair
    // would still compile.
    return TDesktopSession{get("XDG_CURRENT_DESKTOP"), get("DESKTOP_SESSION"), get("DISPLAY"), get("WAYLAND_DISPLAY"),
                           get("XDG_SESSION_TYPE")};
}

bool TDesktopSession::Wayland() const
{
    return !WaylandDisplay.empty() || LowerCaseAscii(SessionType) == "wayland";
}

std::vector<std::unique_ptr<TWallpaperBackend>> PickWallpaperBackends(const TDesktopSession& session)
{
    std::vector<std::unique_ptr<TWallpaperBackend>> backends;
    if (auto named = Named(session))
        backends.push_back(std::move(named));
    // Wayland is tested before DISPLAY because Xwayland sets DISPLAY in a Wayland session too; the
    // X11 root back end is then left out.
    if (session.Wayland()) {
        // At most the named back end is in the list here. The test keeps sway from being added
        // twice, and SWAYSOCK finds a sway whose session name was not recognised.
        if (backends.empty() || backends.front()->Name() != "sway")
            if (!session.WaylandDisplay.empty() && std::getenv("SWAYSOCK"))
                backends.push_back(std::make_unique<TSwayBackend>());
        backends.push_back(std::make_unique<TPortalBackend>());
    } else if (!session.Display.empty()) {
        backends.push_back(std::make_unique<TX11RootBackend>());
    }
    return backends;
}

TShowReport ShowWallpaper(const TDesktopSession& session, const TShowRequest& request)
{
    qCInfo(lcBackends).noquote() << "session: XDG_CURRENT_DESKTOP" << LogText(session.CurrentDesktop)
                                 << "DESKTOP_SESSION" << LogText(session.DesktopSession) << "DISPLAY"
                                 << LogText(session.Display) << "WAYLAND_DISPLAY" << LogText(session.WaylandDisplay);
    TShowReport report;
    std::vector<std::string> reasons;
    for (const auto& backend : PickWallpaperBackends(session)) {
        const QString name = LogText(backend->Name());
        if (!backend->Running()) {
            // Keeping the setting does not count as showing it: the loop goes on, so more than one
            // back end may keep the same request.
            const bool kept = backend->Keep(request);
            qCInfo(lcBackends).noquote() << "back end" << name << "is not running"
                                         << (kept ? "(its setting is kept)" : "") << "; trying the next";
            reasons.push_back(FormatText(Reason::NotRunning, {backend->Name()}));
            continue;
        }
        qCInfo(lcBackends).noquote() << "back end" << name << "picked for" << LogText(request.Picture.File);
        if (backend->Show(request)) {
            // Reasons gathered from earlier back ends are dropped once one succeeds.
            report = {true, backend->Name(), ""};
            break;
        }
        qCInfo(lcBackends).noquote() << "back end" << name << "did not take the picture";
        reasons.push_back(backend->Refusal().empty()
                              ? FormatText(Reason::NotTaken, {backend->Name()})
                              : FormatText(Reason::NotTakenBecause, {backend->Name(), backend->Refusal()}));
    }
    if (!report.Shown) {
        // Each failed turn of the loop adds a reason, so none at all means that the list was
        // empty.
        report.Reason =
            reasons.empty() ? std::string(Reason::NoDesktop) : Reason::Joined(Reason::JoinedReasons, reasons);
        qCInfo(lcBackends).noquote() << "nothing shown:" << LogText(report.Reason);
    }
    return report;
}

bool SessionKeepsWallpaper(const TDesktopSession& session)
{
    const auto backends = PickWallpaperBackends(session);
    // A fallback decides only when no desktop was recognised by name; an empty list gives false.
    return !backends.empty() && backends.front()->KeepsSetting();
}

}  // namespace minateru
