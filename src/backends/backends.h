// The back ends, one class per desktop: the GNOME family through gsettings, Plasma
// through its scripting interface, XFCE, LXQt, and the bare X11 root window.
#pragma once

#include "backends/backend.h"

namespace minateru {

// How long a desktop's own tool may take before it counts as not answering.
inline constexpr int kToolTimeoutMs = 5000;

// Desktops whose settings cache the picture by its path: each apply hands them a
// fresh copy, so the same destination file shows its new content.
class TGSettingsBackend : public TWallpaperBackend {
public:
    bool Apply(const std::string& file, TWallpaperMode mode) override;

protected:
    TGSettingsBackend(const char* schema, const char* pictureKey, bool uri, const char* darkKey)
        : schema_(schema), pictureKey_(pictureKey), uri_(uri), darkKey_(darkKey)
    {
    }

private:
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

// Budgie draws the background GNOME's settings name.
class TBudgieBackend : public TGSettingsBackend {
public:
    TBudgieBackend() : TGSettingsBackend("org.gnome.desktop.background", "picture-uri", true, "picture-uri-dark") {}
    std::string Name() const override { return "Budgie"; }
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
    bool Apply(const std::string& file, TWallpaperMode mode) override;
};

class TXfceBackend : public TWallpaperBackend {
public:
    std::string Name() const override { return "XFCE"; }
    bool Apply(const std::string& file, TWallpaperMode mode) override;
};

class TLxqtBackend : public TWallpaperBackend {
public:
    std::string Name() const override { return "LXQt"; }
    bool Apply(const std::string& file, TWallpaperMode mode) override;
};

// The root window's background pixmap, for window managers that draw no desktop.
class TX11RootBackend : public TWallpaperBackend {
public:
    std::string Name() const override { return "X11"; }
    bool Apply(const std::string& file, TWallpaperMode mode) override;
};

}  // namespace minateru
