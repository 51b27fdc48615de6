// SPDX-License-Identifier: GPL-2.0-or-later
// The back ends' reasons as written; with the command line's texts, the only source
// of translations/minateru_ja.ts.
#include "backends/reasons.h"

#include "platform/core/errors.h"

#include <QtGlobal>

namespace minateru::Reason {

const char* const NotRunning = QT_TRANSLATE_NOOP("Reason", "%s is not running");
const char* const NotTaken = QT_TRANSLATE_NOOP("Reason", "%s did not take the picture");
const char* const NotTakenBecause = QT_TRANSLATE_NOOP("Reason", "%s did not take the picture (%s)");
//: Why each back end tried did not show the picture.
const char* const JoinedReasons = QT_TRANSLATE_NOOP("Reason", "%s; %s");
const char* const NoDesktop = QT_TRANSLATE_NOOP("Reason", "no desktop to show it on");
//: No wallpaper file is recorded.
const char* const NoFile = QT_TRANSLATE_NOOP("Reason", "no file to show");
const char* const FileUnreadable = QT_TRANSLATE_NOOP("Reason", "the file cannot be read");
const char* const PathUnreadable = QT_TRANSLATE_NOOP("Reason", "the file %s cannot be read");
//: One picture over the whole layout, for a desktop that takes one for all monitors.
const char* const NoSpanningPicture = QT_TRANSLATE_NOOP("Reason", "no picture over all monitors could be written: %s");
const char* const OutputNameNotLiteral =
    QT_TRANSLATE_NOOP("Reason", "the output name %s holds characters sway would not take literally");
//: A swaybg the user started, which would cover sway's own picture.
const char* const SwaybgNotEnded =
    QT_TRANSLATE_NOOP("Reason", "a swaybg of the session's own (process %s) draws over sway's and could not be ended");
//: Why no copy of the picture could be handed to the desktop, place by place.
const char* const JoinedNotes = QT_TRANSLATE_NOOP("Reason", "%s, %s");
//: A folder, then what is wrong with its path.
const char* const PlacePathRefused = QT_TRANSLATE_NOOP("Reason", "%s's path %s");
const char* const NoCopyIn = QT_TRANSLATE_NOOP("Reason", "no copy could be written in %s");
//: The last note: the picture's own file cannot be handed over either.
const char* const OwnPathRefused = QT_TRANSLATE_NOOP("Reason", "and the file's own path %s");
//: ~/.local/share/minateru
const char* const DataFolder = QT_TRANSLATE_NOOP("Reason", "the data folder");
//: $XDG_RUNTIME_DIR
const char* const RuntimeFolder = QT_TRANSLATE_NOOP("Reason", "the session's runtime folder");
const char* const NotUtf8 = QT_TRANSLATE_NOOP("Reason", "is not valid UTF-8");
const char* const NotSwayLiteral = QT_TRANSLATE_NOOP("Reason", "holds characters sway would not take literally");

namespace {

// A back end's name, a path or a number is shown as it is.
const TMessagePattern kPatterns[] = {
    {NotRunning, 0},          {NotTaken, 0},
    {NotTakenBecause, 0b10},  {JoinedReasons, 0b11, true},
    {NoDesktop, 0},           {NoFile, 0},
    {FileUnreadable, 0},      {PathUnreadable, 0},
    {NoSpanningPicture, 0b1}, {OutputNameNotLiteral, 0},
    {SwaybgNotEnded, 0},      {JoinedNotes, 0b11, true},
    {PlacePathRefused, 0b11}, {NoCopyIn, 0b1},
    {OwnPathRefused, 0b1},    {DataFolder, 0},
    {RuntimeFolder, 0},       {NotUtf8, 0},
    {NotSwayLiteral, 0},
};

}  // namespace

std::string Joined(const char* pattern, const std::vector<std::string>& parts)
{
    std::string joined = parts.empty() ? std::string() : parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i)
        joined = FormatText(pattern, {joined, parts[i]});
    return joined;
}

std::span<const TMessagePattern> Patterns()
{
    return kPatterns;
}

}  // namespace minateru::Reason
