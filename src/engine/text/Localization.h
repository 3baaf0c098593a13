#pragma once
// Phrase lookup: assets/locale/<Language>.json holds {"phrase key": "translation", ...}.
// A key missing from the current language falls back to English, then to the key itself, so a
// player never sees an empty label; each missing key is logged once.
//
// A phrase that shows a count holds its plural forms instead, in the order of the language's
// gettext plural rule (the order of the translators' PO files):
//   "Cut {0} bands": ["Cut {0} band", "Cut {0} bands"]                            English, 2 forms
//   "Cut {0} bands": ["Разрежь {0} резинку", "Разрежь {0} резинки", "Разрежь {0} резинок"]  Russian, 3
// "{0}" in a phrase stands for the number the game writes into it (Translate(key, n)).
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

class Localization {
public:
    static Localization& Get();

    // Loads the language's phrase file; false (and the language unchanged) when it is missing.
    // The name is matched without regard to case ("german" loads German.json).
    bool SetLanguage(std::string_view name);
    const std::string& language() const { return language_; }
    // Goes up whenever the phrases change (a language set, a reset), so labels that show a
    // translation know when to look it up again without comparing strings every frame.
    unsigned revision() const { return revision_; }
    // The translation of `key`; of a phrase with plural forms, its most general one (the last).
    std::string Translate(std::string_view key);
    // The translation of `key` for the number `n`: the plural form the language gives n, with n
    // written where the phrase says {0} ("Level {0}" -> "Level 12", "Cut {0} bands" -> "Cut 1 band").
    std::string Translate(std::string_view key, long long n);
    bool Has(std::string_view key) const;
    void Reset();

    // The platform's language as a language name ("English", "Japanese", "Spanish",
    // "ChineseSimplified" ...). On desktop it comes from the locale environment (LANGUAGE,
    // LC_ALL, LC_MESSAGES, LANG), unless set with SetSystemLanguage (--language).
    static std::string SystemLanguage();
    // A language name given by hand (--language) is matched without regard to case and kept in
    // its usual spelling; an unknown name is kept as given.
    static void SetSystemLanguage(std::string name);
    // The usual spelling of a language name ("german" -> "German", "chinesetraditional" ->
    // "ChineseTraditional"), or empty when no platform reports such a language.
    static std::string CanonicalLanguage(std::string_view name);
    // Maps a locale code like "pt_BR.UTF-8" or "zh_TW" to a language name.
    static std::string LanguageForLocale(std::string_view locale);
    // The language whose phrase file a language reads: "Chinese" (what a platform reports without
    // a script) reads ChineseSimplified.json; every other language reads its own.
    static std::string_view PhraseFile(std::string_view language);
    // How many plural forms a language has, and which of them (from 0) the number n takes, by
    // the language's gettext rule: English 2 (n != 1), French 2 (n > 1), Russian 3, Japanese 1.
    // A language the platform list does not know counts as English.
    static int PluralForms(std::string_view language);
    static int PluralForm(std::string_view language, long long n);

private:
    // Each phrase's forms: one, or its plural forms in the language's order.
    using Table = std::unordered_map<std::string, std::vector<std::string>>;
    const std::vector<std::string>* Find(const std::string& key, std::string_view& language);
    bool LoadTable(std::string_view name, Table& out);
    std::string language_;
    unsigned revision_ = 0;
    Table phrases_;
    Table fallback_;
    std::unordered_set<std::string> reported_;
};

// `text` (UTF-8) in capitals, for the scripts the game's languages use: Latin with its accents,
// Greek and Cyrillic; every other character (CJK, digits, signs) stays as it is. With
// `dottedCapitalI` (Turkish) a dotted i becomes the dotted capital İ, not I.
std::string UpperCase(std::string_view text, bool dottedCapitalI = false);

}  // namespace eng
