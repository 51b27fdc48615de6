// The root window's background pixmap, set the way the established X11 setters
// do it, so compositors and pseudo-transparent programs find it by its atoms.
#include "backends/backends.h"

#include "backends/render.h"
#include "platform/files/files.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

namespace minateru {

namespace {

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

// The shift that puts the top bit of an 8-bit channel at the top of mask.
int MaskShift(unsigned long mask)
{
    int top = 31;
    while (top >= 0 && !(mask & (1UL << top)))
        --top;
    return top - 7;
}

unsigned long PackPixel(uint32_t rgb, const Visual* visual)
{
    auto channel = [](uint32_t value, unsigned long mask) {
        const int shift = MaskShift(mask);
        const unsigned long placed = shift >= 0 ? static_cast<unsigned long>(value) << shift : value >> -shift;
        return placed & mask;
    };
    return channel(rgb >> 16 & 0xFF, visual->red_mask) | channel(rgb >> 8 & 0xFF, visual->green_mask) |
           channel(rgb & 0xFF, visual->blue_mask);
}

Pixmap MakePixmap(Display* dpy, int screen, const TWallpaperImage& image)
{
    Visual* visual = DefaultVisual(dpy, screen);
    const int depth = DefaultDepth(dpy, screen);
    const Window root = RootWindow(dpy, screen);
    XImage* ximage = XCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                  static_cast<unsigned>(image.Width), static_cast<unsigned>(image.Height), 32, 0);
    if (!ximage)
        return None;
    ximage->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(ximage->bytes_per_line), image.Height));
    if (!ximage->data) {
        XDestroyImage(ximage);
        return None;
    }
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            XPutPixel(ximage, x, y, PackPixel(image.At(x, y), visual));
    const Pixmap pixmap = XCreatePixmap(dpy, root, static_cast<unsigned>(image.Width),
                                        static_cast<unsigned>(image.Height), static_cast<unsigned>(depth));
    GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
    XPutImage(dpy, pixmap, gc, ximage, 0, 0, 0, 0, static_cast<unsigned>(image.Width),
              static_cast<unsigned>(image.Height));
    XFreeGC(dpy, gc);
    XDestroyImage(ximage);
    return pixmap;
}

}  // namespace

bool TX11RootBackend::Apply(const std::string& file, TWallpaperMode mode)
{
    std::string bytes;
    TWallpaperImage picture;
    if (!ReadWholeFile(file, bytes) || !ReadWallpaperImage(bytes, picture))
        return false;
    bytes.clear();

    // A connection of our own: the pixmap must outlive it, which RetainPermanent
    // allows, and the toolkit's connection must never be left in that mode.
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    TErrorHandlerScope errors;
    const int screen = DefaultScreen(dpy);
    const Window root = RootWindow(dpy, screen);
    const TWallpaperImage image =
        RenderWallpaper(picture, mode, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen));
    const Pixmap pixmap = MakePixmap(dpy, screen, image);
    if (pixmap == None) {
        XCloseDisplay(dpy);
        return false;
    }

    const Atom rootId = XInternAtom(dpy, "_XROOTPMAP_ID", False);
    const Atom esetrootId = XInternAtom(dpy, "ESETROOT_PMAP_ID", False);
    // When both atoms name one pixmap, a setter like us left it behind on a retained
    // connection; killing that client frees it.
    Pixmap oldRoot = None;
    Pixmap oldEsetroot = None;
    if (ReadPixmapProperty(dpy, root, rootId, oldRoot) && ReadPixmapProperty(dpy, root, esetrootId, oldEsetroot) &&
        oldRoot == oldEsetroot && oldRoot != None)
        XKillClient(dpy, oldRoot);

    XChangeProperty(dpy, root, rootId, XA_PIXMAP, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XChangeProperty(dpy, root, esetrootId, XA_PIXMAP, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pixmap), 1);
    XSetWindowBackgroundPixmap(dpy, root, pixmap);
    XClearWindow(dpy, root);
    XSetCloseDownMode(dpy, RetainPermanent);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return true;
}

}  // namespace minateru
