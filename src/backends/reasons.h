// SPDX-License-Identifier: GPL-2.0-or-later
// Why a desktop did not show the picture, as the back ends compose it: in English,
// which the log keeps; translations/minateru_ja.ts gives the Japanese the command
// line shows. "%s" is filled in.
#pragma once

#include "types/message_pattern.h"

#include <span>
#include <string>
#include <vector>

namespace minateru::Reason {

// The choice of back ends; "%s" a back end's name, the reasons joined by JoinedReasons.
extern const char* const NotRunning;
extern const char* const NotTaken;
extern const char* const NotTakenBecause;
extern const char* const JoinedReasons;
extern const char* const NoDesktop;
extern const char* const NoFile;
// A file the desktop cannot be handed.
extern const char* const FileUnreadable;
extern const char* const PathUnreadable;
extern const char* const NoSpanningPicture;
extern const char* const OutputNameNotLiteral;
extern const char* const SwaybgNotEnded;
// The fresh copies: each place passed over, one note a place, the notes joined by
// JoinedNotes.
extern const char* const JoinedNotes;
extern const char* const PlacePathRefused;
extern const char* const NoCopyIn;
extern const char* const OwnPathRefused;
extern const char* const DataFolder;
extern const char* const RuntimeFolder;
extern const char* const NotUtf8;
extern const char* const NotSwayLiteral;

// The parts joined by one of the patterns above that join two: "a; b; c".
std::string Joined(const char* pattern, const std::vector<std::string>& parts);

// Every text above, for the command line to recognise in a reason.
std::span<const TMessagePattern> Patterns();

}  // namespace minateru::Reason
