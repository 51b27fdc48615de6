// SPDX-License-Identifier: GPL-2.0-or-later
// The program's language from the locale, and its translators: the program's own
// built into it, Qt's from Qt's translations folder.
#include "widgets/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

namespace minateru {

namespace {

// Picks Japanese or English from locale settings and looks texts up in the translators loaded for
// that language. One shared TTranslators holds the current language and its translators; it starts
// in Japanese on first use, and SetProgramLanguage replaces its contents. Tr reads the program's
// translator directly, while Qt's has to be installed in an application object to take effect.
// TrIn keeps separate translators for the language not in use.
bool Set(const char* value) { return value && *value; }

bool IsPlainLocale(std::string_view locale)
{
    return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// "ja_JP.UTF-8@x" → "ja".
std::string_view LanguagePart(std::string_view locale)
{
    return locale.substr(0, locale.find_first_of("_.@"));
}

// The first language of the program in a LANGUAGE list ("fr:en_GB:ja"), if any.
std::optional<TLanguage> FirstListedLanguage(std::string_view list)
{
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        // For "fr:en_GB:ja", "fr" matches nothing, then "en_GB" is cut to "en" and English is
        // returned before "ja" is reached.
        const std::string_view entry = LanguagePart(list.substr(0, colon));
        if (entry == "ja")
            return TLanguage::Japanese;
        if (entry == "en")
            return TLanguage::English;
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return std::nullopt;
}

const char* ProgramTranslation(TLanguage language)
{
    return language == TLanguage::English ? ":/translations/minateru_en.qm" : ":/translations/minateru_ja.qm";
}

QString Translated(const QTranslator* translator, const char* context, const char* source)
{
    // A translator that failed to load is null here, and an unknown text comes back empty; both
    // fall back to source.
    if (translator) {
        const QString translated = translator->translate(context, source);
        if (!translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(source);
}

struct TTranslators {
    TLanguage language = TLanguage::Japanese;
    std::unique_ptr<QTranslator> program, qt;
    // Only compared with the running application, not followed, as that object may be gone.
    const QObject* qtInstalledIn = nullptr;  // the application that has qt
};

// Leaves t.qt untouched for English, so the caller must have emptied it when switching from
// Japanese.
void Load(TTranslators& t, TLanguage language)
{
    t.language = language;
    t.program = std::make_unique<QTranslator>();
    if (!t.program->load(QString::fromLatin1(ProgramTranslation(language))))
        t.program.reset();
    // Qt speaks the window's language: its own English needs no translation. Without
    // Qt's translations installed its texts stay English.
    if (language != TLanguage::English) {
        t.qt = std::make_unique<QTranslator>();
        if (!t.qt->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            t.qt.reset();
    }
}

TTranslators& Translators()
{
    static TTranslators gTranslators = [] {
        TTranslators t;
        Load(t, TLanguage::Japanese);
        return t;
    }();
    return gTranslators;
}

}  // namespace

TLanguage LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang, const char* language)
{
    // The first non-empty variable decides alone: an empty LC_ALL is passed over, but LC_ALL "C"
    // hides a LANG of "ja_JP.UTF-8".
    const char* locale = Set(lcAll) ? lcAll : Set(lcMessages) ? lcMessages : Set(lang) ? lang : "C";
    if (IsPlainLocale(locale))
        return TLanguage::Japanese;
    // With the locale "de_DE.UTF-8", a LANGUAGE of "fr:ja" gives Japanese; without LANGUAGE the
    // result is English.
    if (const std::optional<TLanguage> listed = FirstListedLanguage(Set(language) ? language : ""))
        return *listed;
    return LanguagePart(locale) == "ja" ? TLanguage::Japanese : TLanguage::English;
}

TLanguage UserLanguage()
{
    return LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"),
                            std::getenv("LANGUAGE"));
}

void SetProgramLanguage(TLanguage language)
{
    TTranslators& t = Translators();
    // The old translator is taken out before it is destroyed, and only from the application it was
    // installed in.
    if (t.qt && t.qtInstalledIn && t.qtInstalledIn == QCoreApplication::instance())
        QCoreApplication::removeTranslator(t.qt.get());
    t.qtInstalledIn = nullptr;
    t.program.reset();
    t.qt.reset();
    Load(t, language);
    if (QCoreApplication::instance())
        InstallQtTranslation();
}

TLanguage ProgramLanguage()
{
    return Translators().language;
}

void InstallQtTranslation()
{
    TTranslators& t = Translators();
    const QObject* app = QCoreApplication::instance();
    // The application is noted only when the installation succeeds, so repeated calls do not
    // install twice and a failed one can be tried again.
    if (t.qt && app && t.qtInstalledIn != app && QCoreApplication::installTranslator(t.qt.get()))
        t.qtInstalledIn = app;
}

QString Tr(const char* context, const char* source)
{
    return Translated(Translators().program.get(), context, source);
}

std::string TrBytes(const char* context, const char* source)
{
    return Tr(context, source).toStdString();
}

QString TrIn(TLanguage language, const char* context, const char* source)
{
    if (language == ProgramLanguage())
        return Tr(context, source);
    // Loaded once: a name is looked up in both languages for each style.
    static std::unique_ptr<QTranslator> gOtherTranslators[2];
    static bool gOtherLoaded[2] = {};
    // The enum's values 0 and 1 index both arrays, so a further language needs larger ones.
    const int index = static_cast<int>(language);
    std::unique_ptr<QTranslator>& other = gOtherTranslators[index];
    if (!gOtherLoaded[index]) {
        // Set before the load, so that a failed one, which leaves a null translator, is not
        // repeated on each call.
        gOtherLoaded[index] = true;
        other = std::make_unique<QTranslator>();
        if (!other->load(QString::fromLatin1(ProgramTranslation(language))))
            other.reset();
    }
    return Translated(other.get(), context, source);
}

}  // namespace minateru
