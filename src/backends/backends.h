// SPDX-License-Identifier: GPL-2.0-or-later
// The back ends, one class per desktop: the GNOME family through gsettings, Plasma
// through its scripting interface, XFCE, LXQt, LXDE, Deepin, sway, the desktop
// portal for other Wayland sessions, and the bare X11 root window per monitor.
#pragma once

#include "backends/backend.h"
#include "backends/fresh_copy.h"
#include "backends/tool.h"

namespace minateru {

// Desktops whose settings cache the picture by its path: each apply hands them a
// fresh copy, so the same destination file shows its new content.
class TGSettingsBackend : public TWallpaperBackend {
public:
    bool Show(const TShowRequest& request) override;
    // The setting is kept whether or not the desktop runs.
    bool Keep(const TShowRequest& request) override { return Show(request); }
    // Not while it shows the program's picture, made for the layout of the time.
    bool KeepsSetting() const override;

protected:
    TGSettingsBackend(const char* schema, const char* pictureKey, bool uri, const char* darkKey)
        : schema_(schema), pictureKey_(pictureKey), uri_(uri), darkKey_(darkKey)
    {
    }

private:
    // One picture over the whole layout, each monitor's part placed in it.
    TFreshCopy SpanningPicture(const TShowRequest& request, TFreshCopies& copies) const;

    const char* schema_;
    const char* pictureKey_;
    bool uri_;            // the key takes a file URI, not a path
    const char* darkKey_;  // set too where the schema has it; null when none
};

class TGnomeBackend : public TGSettingsBackend {
public:
    TGnomeBackend() : TGSettingsBackend("org.gnome.desktop.background", "picture-uri", true, "picture-uri-dark") {}
    std::string Name() const override { return "GNOME"; }
};

// Budgie and Pantheon draw the background GNOME's settings name.
class TBudgieBackend : public TGSettingsBackend {
public:
    TBudgieBackend() : TGSettingsBackend("org.gnome.desktop.background", "picture-uri", true, "picture-uri-dark") {}
    std::string Name() const override { return "Budgie"; }
};

class TPantheonBackend : public TGSettingsBackend {
public:
    TPantheonBackend() : TGSettingsBackend("org.gnome.desktop.background", "picture-uri", true, "picture-uri-dark") {}
    std::string Name() const override { return "Pantheon"; }
};

class TCinnamonBackend : public TGSettingsBackend {
public:
    TCinnamonBackend() : TGSettingsBackend("org.cinnamon.desktop.background", "picture-uri", true, nullptr) {}
    std::string Name() const override { return "Cinnamon"; }
};

class TMateBackend : public TGSettingsBackend {
public:
    TMateBackend() : TGSettingsBackend("org.mate.background", "picture-filename", false, nullptr) {}
    std::string Name() const override { return "MATE"; }
};

class TPlasmaBackend : public TWallpaperBackend {
public:
    std::string Name() const override { return "KDE"; }
    bool Running() override { return SessionBusNameOwned("org.kde.plasmashell"); }
    // Every desktop of every activity, also one that has not run yet.
    bool Show(const TShowRequest& request) override;
    bool KeepsSetting() const override;
};

// Every monitor by its connector name, on every workspace it has.
class TXfceBackend : public TWallpaperBackend {
public:
    std::string Name() const override { return "XFCE"; }
    bool Running() override { return SessionBusNameOwned("org.xfce.xfdesktop"); }
    bool Show(const TShowRequest& request) override;
    // xfconfd keeps the properties without xfdesktop.
    bool Keep(const TShowRequest& request) override { return Show(request); }
    bool KeepsSetting() const override;
};

class TLxqtBackend : public TWallpaperBackend {
public:
    std::string Name() const override { return "LXQt"; }
    bool Running() override { return SessionBusNameOwned("org.pcmanfm.PCManFM"); }
    bool Show(const TShowRequest& request) override;
    bool Keep(const TShowRequest& request) override;
    bool KeepsSetting() const override;
};

// LXDE's desktop is the GTK pcmanfm.
class TLxdeBackend : public TWallpaperBackend {
public:
    std::string Name() const override { return "LXDE"; }
    bool Show(const TShowRequest& request) override;
};

class TDeepinBackend : public TWallpaperBackend {
public:
    std::string Name() const override { return "Deepin"; }
    bool Running() override { return SessionBusNameOwned("com.deepin.daemon.Appearance"); }
    bool Show(const TShowRequest& request) override;
};

// Every output, through sway's own IPC; kept for the session, not over a login.
class TSwayBackend : public TWallpaperBackend {
public:
    std::string Name() const override { return "sway"; }
    bool Running() override;
    bool Show(const TShowRequest& request) override;
    bool KeepsSetting() const override { return false; }
};

// Any other Wayland session: the desktop portal's wallpaper interface, where one answers.
class TPortalBackend : public TWallpaperBackend {
public:
    std::string Name() const override { return "portal"; }
    bool Show(const TShowRequest& request) override;
};

// The root window's background pixmap, placed per RandR monitor, for window
// managers that draw no desktop.
class TX11RootBackend : public TWallpaperBackend {
public:
    std::string Name() const override { return "X11"; }
    bool Running() override;
    bool Show(const TShowRequest& request) override;
    bool KeepsSetting() const override { return false; }
};

}  // namespace minateru
