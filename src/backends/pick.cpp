// Choosing the back end from the session's own names. XDG_CURRENT_DESKTOP lists the
// most specific name first (Budgie:GNOME), so the first known name wins.
#include "backends/backend.h"

#include "platform/text/mbstring.h"
#include "backends/backends.h"

#include <cstdlib>

namespace minateru {

namespace {

std::unique_ptr<TWallpaperBackend> ByName(const std::string& rawName, bool prefix)
{
    const std::string name = LowerCaseAscii(rawName);
    auto is = [&](std::string_view known) { return prefix ? name.starts_with(known) : name == known; };
    if (is("budgie"))
        return std::make_unique<TBudgieBackend>();
    if (is("gnome") || is("unity") || is("ubuntu") || is("pop"))
        return std::make_unique<TGnomeBackend>();
    if (is("x-cinnamon") || is("cinnamon"))
        return std::make_unique<TCinnamonBackend>();
    if (is("mate"))
        return std::make_unique<TMateBackend>();
    if (is("kde") || is("plasma"))
        return std::make_unique<TPlasmaBackend>();
    if (is("xfce"))
        return std::make_unique<TXfceBackend>();
    if (is("lxqt"))
        return std::make_unique<TLxqtBackend>();
    return nullptr;
}

}  // namespace

TDesktopSession TDesktopSession::FromEnvironment()
{
    auto get = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return TDesktopSession{get("XDG_CURRENT_DESKTOP"), get("DESKTOP_SESSION"), get("DISPLAY")};
}

std::unique_ptr<TWallpaperBackend> PickWallpaperBackend(const TDesktopSession& session)
{
    std::string_view names = session.CurrentDesktop;
    while (!names.empty()) {
        const std::size_t colon = names.find(':');
        if (auto backend = ByName(std::string(names.substr(0, colon)), false))
            return backend;
        names = colon == std::string_view::npos ? std::string_view() : names.substr(colon + 1);
    }
    if (!session.DesktopSession.empty())
        if (auto backend = ByName(session.DesktopSession, true))
            return backend;
    if (!session.Display.empty())
        return std::make_unique<TX11RootBackend>();
    return nullptr;
}

}  // namespace minateru
