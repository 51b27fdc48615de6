// SPDX-License-Identifier: GPL-2.0-or-later
// RandR 1.5 monitors (what xrandr --listmonitors shows, virtual monitors included)
// and RandR outputs, each read on a connection the caller gives or opens here.
#include "backends/x11_monitors.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

namespace minateru {

// Asks the X server for its monitors, its connected outputs and the workspace count. The overloads
// taking a Display use the caller's connection and leave it open; those without arguments work on
// one opened and closed within the call, so their results are copies that outlive it. X11Monitors
// supplies the area functions, which therefore share its fallback to a single area covering the
// whole screen when no usable monitor is found.
std::vector<TMonitor> X11Monitors(Display* dpy, int screen)
{
    std::vector<TMonitor> layout;
    int event = 0, error = 0, major = 0, minor = 0;
    // The monitor request needs RandR 1.5, so a server at 1.4 goes straight to the fallback below.
    if (XRRQueryExtension(dpy, &event, &error) && XRRQueryVersion(dpy, &major, &minor) &&
        (major > 1 || (major == 1 && minor >= 5))) {
        int count = 0;
        if (XRRMonitorInfo* monitors = XRRGetMonitors(dpy, RootWindow(dpy, screen), True, &count)) {
            for (int i = 0; i < count; ++i) {
                const XRRMonitorInfo& m = monitors[i];
                // Skipped entries do not count against the fallback: if each one has an empty
                // size, the whole screen is still returned.
                if (m.width <= 0 || m.height <= 0)
                    continue;
                TMonitor monitor;
                // XGetAtomName allocates the string, so it is copied before being freed; an entry
                // with no name atom keeps an empty name.
                if (char* name = m.name != None ? XGetAtomName(dpy, m.name) : nullptr) {
                    monitor.Name = name;
                    XFree(name);
                }
                monitor.Area = {m.x, m.y, m.width, m.height};
                monitor.Primary = m.primary != 0;
                layout.push_back(monitor);
            }
            XRRFreeMonitors(monitors);
        }
    }
    if (layout.empty())
        layout.push_back({"", {0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)}, 1, true});
    return layout;
}

std::vector<TMonitor> X11Monitors()
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return {};
    std::vector<TMonitor> layout = X11Monitors(dpy, DefaultScreen(dpy));
    XCloseDisplay(dpy);
    return layout;
}

std::vector<TScreenArea> X11MonitorAreas(Display* dpy, int screen)
{
    std::vector<TScreenArea> areas;
    for (const TMonitor& monitor : X11Monitors(dpy, screen))
        areas.push_back(monitor.Area);
    return areas;
}

std::vector<TScreenArea> X11MonitorAreas()
{
    std::vector<TScreenArea> areas;
    for (const TMonitor& monitor : X11Monitors())
        areas.push_back(monitor.Area);
    return areas;
}

std::vector<std::string> X11ConnectorNames(Display* dpy, int screen)
{
    std::vector<std::string> names;
    int event = 0, error = 0;
    if (!XRRQueryExtension(dpy, &event, &error))
        return names;
    // The Current variant returns what the server already knows, without a hardware probe that can
    // take noticeable time.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(dpy, RootWindow(dpy, screen));
    if (!resources)
        return names;
    for (int i = 0; i < resources->noutput; ++i) {
        XRROutputInfo* info = XRRGetOutputInfo(dpy, resources, resources->outputs[i]);
        if (!info)
            continue;
        // A connected output without a CRTC is switched off, so its name is left out.
        if (info->connection == RR_Connected && info->crtc != 0)
            names.emplace_back(info->name, static_cast<std::size_t>(info->nameLen));
        XRRFreeOutputInfo(info);
    }
    XRRFreeScreenResources(resources);
    return names;
}

std::vector<std::string> X11ConnectorNames()
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return {};
    std::vector<std::string> names = X11ConnectorNames(dpy, DefaultScreen(dpy));
    XCloseDisplay(dpy);
    return names;
}

int X11WorkspaceCount()
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return 1;
    int count = 1;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // True looks the atom up without creating it: if the name was never interned, None comes back
    // and the count stays 1.
    const Atom atom = XInternAtom(dpy, "_NET_NUMBER_OF_DESKTOPS", True);
    if (atom != None &&
        XGetWindowProperty(dpy, DefaultRootWindow(dpy), atom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                           &after, &data) == Success &&
        data && format == 32 && items == 1) {
        // Xlib hands over format 32 items as longs, even where a long has 64 bits.
        const long value = *reinterpret_cast<long*>(data);
        // A window manager's own number, bounded so a wild value cannot flood the settings.
        if (value > 1 && value <= 64)
            count = static_cast<int>(value);
    }
    if (data)
        XFree(data);
    XCloseDisplay(dpy);
    return count;
}

}  // namespace minateru
