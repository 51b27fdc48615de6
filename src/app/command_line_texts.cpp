// SPDX-License-Identifier: GPL-2.0-or-later
// The command line's texts as written; the only source of translations/minateru_ja.ts.
#include "app/command_line_texts.h"

#include "platform/core/errors.h"
#include "widgets/language.h"

#include <QtGlobal>

namespace minateru::CommandLineText {

//: --help. The option names, style names and file names stay as they are; the
//: columns line up in a terminal (a Japanese character takes two columns).
const char* const Usage = QT_TRANSLATE_NOOP("CommandLine",
    "Usage: minateru [FILE]\n"
    "       minateru --set FILE [--style STYLE] [--destination BMP | --monitor NAME]\n"
    "       minateru --restore [--watch] | --list-monitors | --help | --version\n"
    "\n"
    "Without options the window opens; given FILE, with FILE selected in it, as a\n"
    "file dropped on the window is.\n"
    "  --set FILE          compose FILE as the window's apply does, write it to the\n"
    "                      destination and show it on the desktop\n"
    "  --style STYLE       the display style of --set, by its number or its name:\n"
    "                        0 fit         fit to the screen keeping the aspect ratio\n"
    "                        1 centre      the picture as it is, centred (or center)\n"
    "                        2 tile        the picture as it is, tiled\n"
    "                        3 stretch     the picture stretched over the screen\n"
    "                        4 fit-smooth  fit, with the high-quality resampler\n"
    "                      or the name the window shows for it, in either language;\n"
    "                      default: the style applied last, while the desktop values\n"
    "                      still record it, else the one they record\n"
    "  --destination BMP   the wallpaper file; default: the window's default destination\n"
    "  --monitor NAME      show FILE on that monitor alone, the others keeping theirs\n"
    "  --list-monitors     the monitors' names (for --monitor), sizes and places\n"
    "  --restore           show the recorded wallpaper again on desktops that do not\n"
    "                      keep their own (for a window manager's start-up)\n"
    "  --watch             with --restore: stay, and restore again whenever a monitor\n"
    "                      is added, removed or resized (X servers and sway)\n"
    "  --help              this text\n"
    "  --version           the program's version\n"
    "Qt's own options (-platform, -display, -style, ...) are passed on to Qt.\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  failed; why is on standard error\n"
    "  2  the arguments were refused; why and this text are on standard error\n"
    "  3  --set or --restore: the wallpaper file was written and recorded, but no\n"
    "     desktop showed it; why is on standard error\n"
    "\n"
    "Files it writes (~/.config and ~/.local/share stand for $XDG_CONFIG_HOME and\n"
    "$XDG_DATA_HOME):\n"
    "  ~/.local/share/minateru/ミナテル.bmp\n"
    "        the wallpaper, unless --destination names another file\n"
    "  ~/.local/share/minateru/desktop/\n"
    "        copies of the wallpaper for desktops that keep a picture by its name, and\n"
    "        the pictures composed for monitors of other sizes\n"
    "  ~/.config/minateru/registry.reg\n"
    "        the desktop values: the wallpaper file and its display style\n"
    "  ~/.config/minateru/applied-style\n"
    "        the style applied last\n"
    "  ~/.config/minateru/monitors.ini\n"
    "        the picture applied last, what was composed for each monitor size, and\n"
    "        the pictures set for one monitor alone\n"
    "  ~/.config/minateru/apply.lock\n"
    "        held while an apply runs, so that one runs at a time\n"
    "  ~/.config/minateru/minateru.ini\n"
    "        the window's bookmarks and last folder, at its close; a copy of the\n"
    "        program in a folder of the user's own keeps it beside itself\n");

// Filled with the argument as typed. A lone "-" never gets here, as it is taken for a file;
// RunCommandLine fills in an empty text when it is handed the Window action.
const char* const UnknownArgument = QT_TRANSLATE_NOOP("CommandLine", "unknown argument: %s");
// Names the later of two actions: "--set a.png --help" is refused with "--help goes alone", while
// "--help --set a.png" gets SetGoesOnce, because the check runs when the second one is read.
const char* const GoesAlone = QT_TRANSLATE_NOOP("CommandLine", "%s goes alone");
// Covers both a line that ends after --set and an empty value, as in "--set=". This is tested
// before SetGoesOnce, so a second --set without a file gets this text.
const char* const SetNeedsFile = QT_TRANSLATE_NOOP("CommandLine", "--set needs a picture file");
const char* const SetGoesOnce =
    QT_TRANSLATE_NOOP("CommandLine", "--set goes once, without --help, --version or --restore");
// The %s is the refused value, empty when the line ends after --style. An unknown name in a second
// --style is reported with this text rather than with StyleGoesOnce.
const char* const StyleTakes = QT_TRANSLATE_NOOP(
    "CommandLine", "--style takes 0, 1, 2, 3 or 4, or a style's name (fit, centre, tile, stretch, fit-smooth): %s");
const char* const StyleGoesOnce = QT_TRANSLATE_NOOP("CommandLine", "--style goes once");
const char* const DestinationNeedsFile = QT_TRANSLATE_NOOP("CommandLine", "--destination needs a file name");
const char* const DestinationGoesOnce = QT_TRANSLATE_NOOP("CommandLine", "--destination goes once");
// Asked only once all arguments are read, so "--style 1 --set a.png" is accepted in that order
// too.
const char* const GoWithSet = QT_TRANSLATE_NOOP("CommandLine", "--style and --destination go with --set");
//: A picture named without an option: the window opens with it.
const char* const FileGoesWithWindow =
    QT_TRANSLATE_NOOP("CommandLine", "%s: a picture to open in the window goes without --set, --restore, --help "
                                     "or --version");
//: One of Qt's options without its value.
const char* const NeedsValue = QT_TRANSLATE_NOOP("CommandLine", "%s needs a value");
// Shared by WriteOutput and ListMonitors; the %s is the system's text for errno, and the exit
// status is 1.
const char* const StandardOutput = QT_TRANSLATE_NOOP("CommandLine", "standard output: %s");
//: Exit status 3; the reason comes from the desktop's back ends.
const char* const NotShown = QT_TRANSLATE_NOOP("CommandLine", "warning: the desktop did not show the wallpaper (%s)");
// A warning only: the exit status still comes from whether the desktop showed the picture, so it
// can be 0 after this line.
const char* const NotRecorded = QT_TRANSLATE_NOOP("CommandLine", "warning: the desktop values were not recorded (%s)");
// Said only when the registry reports a fault. With no wallpaper recorded and no fault, --restore
// ends silently; the status is 0 in both cases.
const char* const NothingToRestore = QT_TRANSLATE_NOOP("CommandLine", "warning: nothing to restore (%s)");
const char* const MonitorNeedsName =
    QT_TRANSLATE_NOOP("CommandLine", "--monitor needs a monitor's name (--list-monitors gives them)");
const char* const MonitorGoesOnce = QT_TRANSLATE_NOOP("CommandLine", "--monitor goes once");
// Comes after GoWithSet in the checks: "--monitor DP-1 --style 1" without --set is answered with
// GoWithSet, and this text is left for --monitor without --style or --destination.
const char* const MonitorGoesWithSet = QT_TRANSLATE_NOOP("CommandLine", "--monitor goes with --set");
// Reached only when --set is there; without it the same pair is refused with GoWithSet.
const char* const MonitorWithoutDestination =
    QT_TRANSLATE_NOOP("CommandLine", "--monitor and --destination do not go together");
const char* const WatchGoesOnce = QT_TRANSLATE_NOOP("CommandLine", "--watch goes once");
// Any action but --restore brings this, and so does --watch by itself, since the action is then
// still Window.
const char* const WatchGoesWithRestore = QT_TRANSLATE_NOOP("CommandLine", "--watch goes with --restore");
const char* const NoMonitors = QT_TRANSLATE_NOOP("CommandLine", "this session tells nothing of its monitors");
// Said before the first restore, so a session that cannot be followed ends with status 1 and
// nothing restored.
const char* const WatchNotFollowed =
    QT_TRANSLATE_NOOP("CommandLine", "--watch follows the monitors of an X server or of sway only");

// QT_TRANSLATE_NOOP only marks a text for extraction and leaves the literal as it is, so the
// constants need no translator when they are initialised; the lookup happens here, at each call.
// The context must stay "CommandLine", the one the texts are marked with, or no translation is
// found.
std::string Said(const char* text, std::initializer_list<std::string_view> args)
{
    // Translated first, filled second: the lookup key is the text with its %s still in it, and a
    // filled text such as "--foo goes alone" would match no entry. The arguments are views, so
    // what they point to must live until the call returns; temporaries in the caller's braces do.
    return FormatText(TrBytes("CommandLine", text), args);
}

}  // namespace minateru::CommandLineText
