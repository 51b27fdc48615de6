// SPDX-License-Identifier: GPL-2.0-or-later
// The record of the style applied last: one digit and a line end.
#include "app/applied_style.h"

#include "desktop/desktop_style.h"
#include "platform/files/files.h"
#include "platform/files/safe_save.h"
#include "platform/files/user_folders.h"

namespace minateru {

namespace {

// The style the desktop values give back for style: they tell tiling and
// stretching apart, and nothing else.
TDisplayStyle RecordedAs(TDisplayStyle style)
{
    return style == dsTile || style == dsStretch ? style : dsCenter;
}

}  // namespace

std::string AppliedStylePath()
{
    return ProgramConfigFolder() + "/applied-style";
}

void RecordAppliedStyle(TDisplayStyle style)
{
    MakeFolders(ProgramConfigFolder());
    SaveFileSafely(AppliedStylePath(), std::string(1, static_cast<char>('0' + style)) + "\n");
}

TDisplayStyle StyleToRepeat()
{
    const TDisplayStyle desktop = ReadDesktopStyle();
    std::string record;
    if (!ReadWholeFile(AppliedStylePath(), record) || record.size() != 2 || record[1] != '\n' || record[0] < '0' ||
        record[0] > '4')
        return desktop;
    const TDisplayStyle applied = record[0] - '0';
    return RecordedAs(applied) == desktop ? applied : desktop;
}

}  // namespace minateru
