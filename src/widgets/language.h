// SPDX-License-Identifier: GPL-2.0-or-later
// The language the program speaks, chosen by the user's locale, and the translators
// that give its texts in that language: Japanese is the program's own, English comes
// from the program's translation, Qt's own texts from Qt's Japanese translation.
#pragma once

#include <QString>

#include <string>

namespace minateru {

enum class TLanguage {
    Japanese,  // the program's own: every text Japanese, Qt's and the command line's too
    English,   // every text English
};

// The locale's language as gettext reads it: LC_ALL, else LC_MESSAGES, else LANG;
// outside C and POSIX, the first entry of LANGUAGE (a ":" list) that names
// Japanese or English comes first. Japanese, C and POSIX locales give Japanese,
// every other language English. Null and empty texts count as unset.
TLanguage LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang, const char* language);
// The same, of this process's environment.
TLanguage UserLanguage();

// Loads the translations of language; the texts of the program follow it at once,
// Qt's own texts once an application object exists (InstallQtTranslation). Until
// it is called the program speaks Japanese.
void SetProgramLanguage(TLanguage language);
TLanguage ProgramLanguage();
// Gives the running application Qt's translation of the program's language.
void InstallQtTranslation();

// The text source of context in the program's language; source itself when it has
// no translation. source is UTF-8.
QString Tr(const char* context, const char* source);
// The same as UTF-8 bytes.
std::string TrBytes(const char* context, const char* source);
// The text in language, whichever language the program speaks.
QString TrIn(TLanguage language, const char* context, const char* source);

}  // namespace minateru
