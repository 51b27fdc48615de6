// SPDX-License-Identifier: GPL-2.0-or-later
// The root window's background pixmap, set the way the established X11 setters
// do it, so compositors and pseudo-transparent programs find it by its atoms.
#include "backends/backends.h"

#include "backends/reasons.h"
#include "backends/render.h"
#include "backends/x11_monitors.h"
#include "backends/x11_pack.h"
#include "platform/core/errors.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace minateru {

namespace {

constexpr int kBandRows = 64;

// Xlib's default handler ends the process; a stale pixmap id must not do that.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class TErrorHandlerScope {
public:
    TErrorHandlerScope() : previous_(XSetErrorHandler(IgnoreXError)) {}
    ~TErrorHandlerScope() { XSetErrorHandler(previous_); }

private:
    int (*previous_)(Display*, XErrorEvent*);
};

bool ReadPixmapProperty(Display* dpy, Window root, Atom atom, Pixmap& pixmap)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool ok = XGetWindowProperty(dpy, root, atom, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                                       &data) == Success &&
                    type == XA_PIXMAP && format == 32 && count == 1 && data;
    if (ok)
        pixmap = static_cast<Pixmap>(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return ok;
}

// A drawable that is no window is a pixmap.
bool IsPixmap(Display* dpy, XID id)
{
    Window root;
    int x, y;
    unsigned width, height, border, depth;
    if (!XGetGeometry(dpy, id, &root, &x, &y, &width, &height, &border, &depth))
        return false;
    XWindowAttributes attributes;
    return !XGetWindowAttributes(dpy, id, &attributes);
}

// A setter that left its pixmap in the retained close-down mode is a client that
// holds no window. Without the X-Resource extension the pixmap test alone decides.
bool OwnerHoldsNoWindow(Display* dpy, XID id)
{
    int event = 0, error = 0;
    if (!XResQueryExtension(dpy, &event, &error))
        return true;
    int clientCount = 0;
    XResClient* clients = nullptr;
    if (!XResQueryClients(dpy, &clientCount, &clients) || !clients)
        return false;
    bool found = false;
    bool windowless = false;
    for (int i = 0; i < clientCount && !found; ++i) {
        if ((id & ~clients[i].resource_mask) != clients[i].resource_base)
            continue;
        found = true;
        int typeCount = 0;
        XResType* types = nullptr;
        if (XResQueryClientResources(dpy, clients[i].resource_base, &typeCount, &types) && types) {
            windowless = true;
            const Atom window = XInternAtom(dpy, "WINDOW", True);
            for (int t = 0; t < typeCount; ++t)
                if (types[t].resource_type == window && types[t].count > 0)
                    windowless = false;
            XFree(types);
        }
    }
    XFree(clients);
    return found && windowless;
}

// The image a band of rows goes to the server through: the screen's width, rows
// rows, its data ours to free with it. Null when it cannot be had.
XImage* BandImage(Display* dpy, Visual* visual, int depth, int width, int rows)
{
    XImage* image = XCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(width), static_cast<unsigned>(rows), 32, 0);
    if (!image)
        return nullptr;
    image->data = static_cast<char*>(std::malloc(static_cast<std::size_t>(image->bytes_per_line) * rows));
    if (!image->data) {
        XDestroyImage(image);
        return nullptr;
    }
    return image;
}

// Each monitor's picture rendered into a new screen-sized pixmap, a band of rows at a
// time through one small image, so no screen-sized buffer is made. None when the
// image cannot be had.
Pixmap RenderScreen(Display* dpy, int screen, const std::vector<TAreaPicture>& monitors)
{
    const int width = DisplayWidth(dpy, screen);
    const int height = DisplayHeight(dpy, screen);
    Visual* visual = DefaultVisual(dpy, screen);
    const int depth = DefaultDepth(dpy, screen);
    const int bandRows = std::min(height, kBandRows);
    XImage* image = BandImage(dpy, visual, depth, width, bandRows);
    if (!image)
        return None;
    const Pixmap pixmap = XCreatePixmap(dpy, RootWindow(dpy, screen), static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), static_cast<unsigned>(depth));
    GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    // The screen's own pixel words are rendered straight into the image; any other
    // layout through a band of pixels that is then packed.
    const bool direct = DirectPixelLayout(image, visual);
    std::vector<TPixel> pixels(direct ? 0 : static_cast<std::size_t>(width) * bandRows);
    TPixel* const band = direct ? reinterpret_cast<TPixel*>(image->data) : pixels.data();
    const std::size_t stride =
        direct ? static_cast<std::size_t>(image->bytes_per_line) / 4 : static_cast<std::size_t>(width);
    for (int first = 0; first < height; first += bandRows) {
        const int count = std::min(bandRows, height - first);
        image->height = count;
        RenderAreasBand(monitors, width, height, first, first + count, band, stride);
        if (!direct)
            PackWallpaperRows(band, stride, image, visual);
        XPutImage(dpy, pixmap, gc, image, 0, 0, 0, first, static_cast<unsigned>(width), static_cast<unsigned>(count));
    }
    XFreeGC(dpy, gc);
    XDestroyImage(image);
    return pixmap;
}

// The pixmap made the root window's background and named by both atoms, the one a
// setter like us left behind freed, and the connection left retained so the pixmap
// outlives it.
void ShowOnRoot(Display* dpy, Window root, Pixmap pixmap)
{
    const Atom rootId = XInternAtom(dpy, "_XROOTPMAP_ID", False);
    const Atom esetrootId = XInternAtom(dpy, "ESETROOT_PMAP_ID", False);
    // From reading the old pixmap to retaining ours no other client runs: a second
    // setter would read the same old pixmap and free it again, leaving the first
    // one's pixmap held by nobody for good; and nobody sees the atoms name a pixmap
    // already freed. Closing the connection ends the grab, after the retain.
    XGrabServer(dpy);
    // When both atoms name one pixmap that a windowless client left behind, a setter
    // like us kept it on a retained connection; killing that client frees it. Any
    // other resource (another program's window, a live client's pixmap) is left alone.
    Pixmap oldRoot = None;
    Pixmap oldEsetroot = None;
    if (ReadPixmapProperty(dpy, root, rootId, oldRoot) && ReadPixmapProperty(dpy, root, esetrootId, oldEsetroot) &&
        oldRoot == oldEsetroot && oldRoot != None && IsPixmap(dpy, oldRoot) && OwnerHoldsNoWindow(dpy, oldRoot))
        XKillClient(dpy, oldRoot);

    XChangeProperty(dpy, root, rootId, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XChangeProperty(dpy, root, esetrootId, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XSetWindowBackgroundPixmap(dpy, root, pixmap);
    XClearWindow(dpy, root);
    XSetCloseDownMode(dpy, RetainPermanent);
    XSync(dpy, False);
}

}  // namespace

bool TX11RootBackend::Running()
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    XCloseDisplay(dpy);
    return true;
}

bool TX11RootBackend::Show(const TShowRequest& request)
{
    // Each file once, however many monitors show it.
    const std::vector<std::string> files = request.Files();
    std::vector<std::unique_ptr<TWallpaperFile>> pictures;
    for (const std::string& file : files) {
        pictures.push_back(std::make_unique<TWallpaperFile>());
        if (!pictures.back()->Open(file))
            return Refuse(FormatText(Reason::PathUnreadable, {file}));
    }
    // A connection of our own: the pixmap must outlive it, which RetainPermanent
    // allows, and the toolkit's connection must never be left in that mode.
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    TErrorHandlerScope errors;
    const int screen = DefaultScreen(dpy);
    std::vector<TAreaPicture> monitors;
    for (const TMonitor& monitor : X11Monitors(dpy, screen)) {
        const TMonitorPicture& shown = request.For(monitor.Name);
        const auto file = std::find(files.begin(), files.end(), shown.File);
        monitors.push_back({monitor.Area, &pictures[static_cast<std::size_t>(file - files.begin())]->Rows(), shown.Mode});
    }
    Pixmap pixmap = RenderScreen(dpy, screen, monitors);
    // A file that became shorter meanwhile is not shown with black rows.
    if (pixmap != None &&
        !std::all_of(pictures.begin(), pictures.end(), [](const auto& picture) { return picture->RowsRead(); })) {
        XFreePixmap(dpy, pixmap);
        pixmap = None;
    }
    if (pixmap != None)
        ShowOnRoot(dpy, RootWindow(dpy, screen), pixmap);
    XCloseDisplay(dpy);
    return pixmap != None;
}

}  // namespace minateru
