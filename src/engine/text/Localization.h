#pragma once
// Phrase lookup: assets/locale/<Language>.json holds {"phrase key": "translation", ...}.
// A key missing from the current language falls back to English, then to the key itself, so a
// player never sees an empty label; each missing key is logged once.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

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
    // The translation of `key`.
    std::string Translate(std::string_view key);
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

private:
    using Table = std::unordered_map<std::string, std::string>;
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
