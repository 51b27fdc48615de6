// SPDX-License-Identifier: GPL-2.0-or-later
// The command line's own texts. They are written in English, as command lines'
// usage is; translations/minateru_ja.ts gives their Japanese. "%s" is filled in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace minateru::CommandLineText {

extern const char* const Usage;
extern const char* const UnknownArgument;
extern const char* const GoesAlone;
extern const char* const SetNeedsFile;
extern const char* const SetGoesOnce;
extern const char* const StyleTakes;
extern const char* const StyleGoesOnce;
extern const char* const DestinationNeedsFile;
extern const char* const DestinationGoesOnce;
extern const char* const GoWithSet;
extern const char* const FileGoesWithWindow;
extern const char* const NeedsValue;
extern const char* const StandardOutput;
extern const char* const NotShown;
extern const char* const NotRecorded;
extern const char* const NothingToRestore;
extern const char* const MonitorNeedsName;
extern const char* const MonitorGoesOnce;
extern const char* const MonitorGoesWithSet;
extern const char* const MonitorWithoutDestination;
extern const char* const WatchGoesOnce;
extern const char* const WatchGoesWithRestore;
extern const char* const NoMonitors;
extern const char* const WatchNotFollowed;

// text in the user's language, each "%s" filled with the next of args.
std::string Said(const char* text, std::initializer_list<std::string_view> args = {});

}  // namespace minateru::CommandLineText
