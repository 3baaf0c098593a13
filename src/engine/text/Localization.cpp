/*
 * Looks up translated phrases and picks their plural forms, works out the player's language, and
 * uppercases UTF-8 text. SetLanguage fills the current table through LoadTable, plus an English
 * table to fall back on, and both Translate calls go through Find, which reports the table that
 * answered so that its plural rule is applied. The language table near the top drives plural
 * rules, canonical spellings and locale codes alike, so a language added there reaches all three.
 * UpperCase stands apart: it decodes each character, maps it with UpperOf and encodes it again
 * with Append.
 */
#include "engine/text/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Json.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Resources.h"

namespace eng {

namespace {
// Canonical name set by SetSystemLanguage. While it is empty, SystemLanguage asks the platform
// instead, so setting an empty name undoes an earlier override.
std::string gSystemOverride;

// The plural rules of gettext's Plural-Forms, by how many forms and which n takes which.
enum class Plural {
    Single,
    NotOne,
    MoreThanOne,
    EastSlavic,
    Polish,
    Czech,
    Slovenian,
    Latvian,
    Lithuanian,
    Romanian,
    Arabic
};

// Rows that leave out the third value get the two-form "n != 1" rule. Two codes may share one
// name, as nb and no do; lookups by name then stop at the first such row, so rows sharing a name
// must also share a plural rule.
struct LocaleName {
    const char* code;
    const char* name;
    Plural plural = Plural::NotOne;
};
// ISO 639-1 codes of the languages a phone reports, by their platform names.
constexpr LocaleName kLanguages[] = {
    {"af", "Afrikaans"},
    {"ar", "Arabic", Plural::Arabic},
    {"eu", "Basque"},
    {"be", "Belarusian", Plural::EastSlavic},
    {"bg", "Bulgarian"},
    {"ca", "Catalan"},
    {"cs", "Czech", Plural::Czech},
    {"da", "Danish"},
    {"nl", "Dutch"},
    {"en", "English"},
    {"et", "Estonian"},
    {"fo", "Faroese"},
    {"fi", "Finnish"},
    {"fr", "French", Plural::MoreThanOne},
    {"de", "German"},
    {"el", "Greek"},
    {"he", "Hebrew"},
    {"hu", "Hungarian"},
    {"is", "Icelandic"},
    {"id", "Indonesian", Plural::Single},
    {"it", "Italian"},
    {"ja", "Japanese", Plural::Single},
    {"ko", "Korean", Plural::Single},
    {"lv", "Latvian", Plural::Latvian},
    {"lt", "Lithuanian", Plural::Lithuanian},
    {"nb", "Norwegian"},
    {"no", "Norwegian"},
    {"pl", "Polish", Plural::Polish},
    {"pt", "Portuguese"},
    {"ro", "Romanian", Plural::Romanian},
    {"ru", "Russian", Plural::EastSlavic},
    {"sr", "SerboCroatian", Plural::EastSlavic},
    {"hr", "SerboCroatian", Plural::EastSlavic},
    {"sk", "Slovak", Plural::Czech},
    {"sl", "Slovenian", Plural::Slovenian},
    {"es", "Spanish"},
    {"sv", "Swedish"},
    {"th", "Thai", Plural::Single},
    {"tr", "Turkish"},
    {"uk", "Ukrainian", Plural::EastSlavic},
    {"vi", "Vietnamese", Plural::Single},
    {"hi", "Hindi"},
};
// Chinese is reported by script as well as by language.
constexpr const char* kChinese[] = {"Chinese", "ChineseSimplified", "ChineseTraditional"};

// Must stay one more than the highest index FormOf can return for the same rule, since LoadTable
// checks phrase lists against this count. A new rule without three forms needs its own case here,
// or it falls into the default.
constexpr int FormsOf(Plural p) {
    switch (p) {
        case Plural::Single:
            return 1;
        case Plural::NotOne:
        case Plural::MoreThanOne:
            return 2;
        case Plural::Slovenian:
            return 4;
        case Plural::Arabic:
            return 6;
        default:
            return 3;
    }
}

// gettext's formulas, for whole numbers (a negative count takes the form of its size).
int FormOf(Plural p, long long count) {
    // Negating in unsigned arithmetic keeps the most negative long long well defined, where a
    // plain -count would overflow.
    unsigned long long n =
        count < 0 ? 0ull - static_cast<unsigned long long>(count) : static_cast<unsigned long long>(count);
    unsigned long long n10 = n % 10, n100 = n % 100;
    // True for numbers ending in 2 to 4 except 12 to 14: 22 gives n10 = 2 and n100 = 22, so it
    // holds, while 12 gives n100 = 12 and fails.
    bool fewEnd = n10 >= 2 && n10 <= 4 && (n100 < 10 || n100 >= 20);
    switch (p) {
        case Plural::Single:
            return 0;
        case Plural::NotOne:
            return n != 1;
        case Plural::MoreThanOne:
            return n > 1;
        case Plural::EastSlavic:
            // 21 takes form 0, 11 is kept out by the n100 test and takes form 2, 3 takes form 1,
            // and 5 takes form 2.
            return n10 == 1 && n100 != 11 ? 0 : fewEnd ? 1 : 2;
        case Plural::Polish:
            // Unlike the East Slavic rule, only 1 itself takes form 0, so 21 lands in form 2 here.
            return n == 1 ? 0 : fewEnd ? 1 : 2;
        case Plural::Czech:
            return n == 1 ? 0 : n >= 2 && n <= 4 ? 1 : 2;
        case Plural::Slovenian:
            return n100 == 1 ? 0 : n100 == 2 ? 1 : n100 == 3 || n100 == 4 ? 2 : 3;
        case Plural::Latvian:
            return n10 == 1 && n100 != 11 ? 0 : n != 0 ? 1 : 2;
        case Plural::Lithuanian:
            return n10 == 1 && n100 != 11 ? 0 : n10 >= 2 && (n100 < 10 || n100 >= 20) ? 1 : 2;
        case Plural::Romanian:
            // The middle form covers 0 and endings 01 to 19: 119 takes form 1, 120 takes form 2.
            // The number 1 is caught earlier, but 101 takes form 1.
            return n == 1 ? 0 : n == 0 || (n100 > 0 && n100 < 20) ? 1 : 2;
        case Plural::Arabic:
            // The order of the tests matters: 103 has n100 = 3 and takes form 3, 111 takes form 4,
            // and 100 to 102 leave n100 below 3 and fall through to form 5.
            return n == 0 ? 0 : n == 1 ? 1 : n == 2 ? 2 : n100 >= 3 && n100 <= 10 ? 3 : n100 >= 11 ? 4 : 5;
    }
    return 0;
}

// Compares byte by byte, which suits the plain ASCII language names. The casts to unsigned char
// are required because std::tolower is undefined for negative char values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
// Chinese names are checked separately because they are not in kLanguages; without that loop they
// would get the two-form default meant for unknown languages.
Plural PluralOf(std::string_view language) {
    for (const char* c : kChinese)
        if (SameIgnoringCase(language, c)) return Plural::Single;
    for (auto& l : kLanguages)
        if (SameIgnoringCase(language, l.name)) return l.plural;
    return Plural::NotOne;
}

void WriteNumber(std::string& phrase, long long n) {
    const std::string digits = std::to_string(n);
    // Each search resumes after the digits just written, so every {0} is replaced once. A phrase
    // without the mark is left as it is.
    for (size_t at = phrase.find("{0}"); at != std::string::npos; at = phrase.find("{0}", at + digits.size()))
        phrase.replace(at, 3, digits);
}
}  // namespace

Localization& Localization::Get() {
    static Localization loc;
    return loc;
}

void Localization::Reset() {
    // Counts on rather than returning to zero, so a label that remembers an earlier revision still
    // sees a change.
    ++revision_;
    language_.clear();
    phrases_.clear();
    fallback_.clear();
    reported_.clear();
}

bool Localization::LoadTable(std::string_view name, Table& out) {
    // PhraseFile may return a view into the name itself, so the result is copied into a string of
    // its own before the path and the messages use it.
    std::string file(PhraseFile(name));
    std::string text;
    if (!Resources::ReadText("locale/" + file, ".json", text)) return false;
    Json j;
    std::string why;
    if (!ReadJson(text, j, why)) {
        log::Error("locale/{}.json: {}", file, why);
        return false;
    }
    if (!j.is_object()) {
        log::Error("locale/{}.json: $: expected a record of phrases", file);
        return false;
    }
    const size_t forms = static_cast<size_t>(PluralForms(name));
    // Built aside and moved into out only at the end, so a failure at any entry leaves the
    // caller's table untouched.
    Table t;
    for (auto it = j.begin(); it != j.end(); ++it) {
        std::vector<std::string>& phrase = t[it.key()];
        // A plain string is stored as a single form and skips the count check below, so phrases
        // without a number raise no warning in languages with several forms.
        if (it->is_string()) {
            phrase.push_back(it->get<std::string>());
            continue;
        }
        // An empty list is refused here, which gives the invariant that each stored phrase has at
        // least one form. Both Translate calls rely on it: back() and size() - 1 would be invalid
        // on an empty vector.
        bool list = it->is_array() && !it->empty();
        for (size_t i = 0; list && i < it->size(); ++i) {
            list = (*it)[i].is_string();
            if (list) phrase.push_back((*it)[i].get<std::string>());
        }
        if (!list) {
            log::Error("locale/{}.json: $.{}: expected a string or a list of its plural forms", file, it.key());
            return false;
        }
        // Read anyway: a count past the forms given takes the last one.
        if (phrase.size() != forms)
            log::Warn("locale/{}.json: $.{}: {} plural forms where {} has {}", file, it.key(), phrase.size(), name,
                      forms);
    }
    out = std::move(t);
    return true;
}

bool Localization::SetLanguage(std::string_view name) {
    std::string canonical = CanonicalLanguage(name);
    if (canonical.empty()) canonical = std::string(name);
    // Loading into a local table first is what keeps the old phrases and language in place when
    // the file is missing or malformed.
    Table t;
    if (!LoadTable(canonical, t)) return false;
    phrases_ = std::move(t);
    language_ = std::move(canonical);
    ++revision_;
    // English is loaded once and kept across later language changes until Reset. Its failure does
    // not fail the call; the fallback just stays empty and is tried again at the next change.
    if (fallback_.empty() && language_ != "English") LoadTable("English", fallback_);
    // Missing keys are tracked per language, so a key already logged for the previous one is
    // logged again if this one lacks it too.
    reported_.clear();
    return true;
}

bool Localization::Has(std::string_view key) const { return phrases_.count(std::string(key)) > 0; }

// The returned pointer and the language view refer to this object's own data, so they must be used
// before the next SetLanguage or Reset. On a miss the result is null and language is left unset.
const std::vector<std::string>* Localization::Find(const std::string& key, std::string_view& language) {
    if (auto it = phrases_.find(key); it != phrases_.end()) {
        language = language_;
        return &it->second;
    }
    if (auto it = fallback_.find(key); it != fallback_.end()) {
        // The plural rule has to follow the table that answered. With Russian current, 21 would
        // pick form 0 and show the English singular; the English rule gives form 1.
        language = "English";
        return &it->second;
    }
    if (reported_.insert(key).second)
        log::Warn("no translation of \"{}\" in {}", key, language_.empty() ? "(none)" : language_);
    return nullptr;
}

std::string Localization::Translate(std::string_view key) {
    std::string k(key);
    std::string_view language;
    const std::vector<std::string>* forms = Find(k, language);
    return forms ? forms->back() : k;
}

std::string Localization::Translate(std::string_view key, long long n) {
    std::string k(key);
    std::string_view language;
    // Starting from the key means that a missing phrase still gets its number written in.
    std::string phrase = k;
    // The index is clamped to the last form present: a Russian phrase with only two forms and n =
    // 5 asks for form 2 and gets form 1.
    if (const std::vector<std::string>* forms = Find(k, language))
        phrase = (*forms)[std::min(static_cast<size_t>(PluralForm(language, n)), forms->size() - 1)];
    WriteNumber(phrase, n);
    return phrase;
}

std::string_view Localization::PhraseFile(std::string_view language) {
    // For other languages the result is a view of the argument, valid only as long as the caller's
    // string.
    return SameIgnoringCase(language, "Chinese") ? std::string_view("ChineseSimplified") : language;
}

int Localization::PluralForms(std::string_view language) { return FormsOf(PluralOf(language)); }

int Localization::PluralForm(std::string_view language, long long n) { return FormOf(PluralOf(language), n); }

std::string Localization::CanonicalLanguage(std::string_view name) {
    for (const char* c : kChinese)
        if (SameIgnoringCase(name, c)) return c;
    for (auto& l : kLanguages)
        if (SameIgnoringCase(name, l.name)) return l.name;
    return {};
}

void Localization::SetSystemLanguage(std::string name) {
    std::string canonical = CanonicalLanguage(name);
    gSystemOverride = canonical.empty() ? std::move(name) : std::move(canonical);
}

std::string Localization::LanguageForLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        // Drops the encoding, the modifier and later entries of a colon-separated list, so
        // "de_DE.UTF-8" becomes "de_de" and "de:en" becomes "de".
        if (c == '.' || c == '@' || c == ':') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.empty() || code == "c" || code == "posix") return "English";
    // With no separator find_first_of returns npos, and substr then yields the whole code.
    std::string lang = code.substr(0, code.find_first_of("_-"));
    if (lang == "zh") {
        // The size check keeps substr(3) from throwing on a bare "zh", which ends up as plain
        // "Chinese".
        std::string region = code.size() > 3 ? code.substr(3) : "";
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant") return "ChineseTraditional";
        if (region == "cn" || region == "sg" || region == "hans") return "ChineseSimplified";
        return "Chinese";
    }
    for (auto& l : kLanguages)
        if (lang == l.code) return l.name;
    return "Unknown";
}

std::string Localization::SystemLanguage() {
    if (!gSystemOverride.empty()) return gSystemOverride;
    std::string locale = platform::PreferredLocale();
    return locale.empty() ? "English" : LanguageForLocale(locale);
}

}  // namespace eng

namespace eng {

namespace {

// Maps one code point to one code point, so letters whose capital needs two characters, such as
// the German sharp s, stay as they are. The special cases must come before the ranges that contain
// them.
uint32_t UpperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c == 0xB5) return 0x39C;                               // micro sign
    // 0xF7 is the division sign, which sits among the small letters but has no capital.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // Latin-1
    if (c == 0xFF) return 0x178;
    // Tested ahead of the Latin Extended-A block, whose odd-to-even step would turn 0x131 into
    // 0x130, the dotted capital.
    if (c == 0x131) return 'I';  // dotless i
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capitals and small letters; the run 0x139-0x148 and
        // 0x179-0x17E pair the other way round.
        bool oddSmall = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // These three have no partner in the pairing, so stepping back by one would give an
        // unrelated letter.
        if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if (oddSmall) return (c % 2 == 0) ? c - 1 : c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    // Subtracting 0x20 would give 0x3A2, which is unassigned; the final sigma shares its capital
    // with the ordinary one.
    if (c == 0x3C2) return 0x3A3;                   // final sigma
    if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;  // Greek
    // The accented letters are not at the usual offset: 0x3AD to 0x3AF map to 0x388 to 0x38A, and
    // 0x3AC goes to 0x386 on its own.
    if (c >= 0x3AC && c <= 0x3AF) return c == 0x3AC ? 0x386 : c - 0x25;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

// Encodes a code point as UTF-8, six bits per trailing byte. For example 0x416 gives 0xC0 | 0x10 =
// 0xD0, then 0x80 | 0x16 = 0x96.
void Append(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string UpperCase(std::string_view text, bool dottedCapitalI) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > text.size()) {
            // Not UTF-8 here: the byte is kept as it is.
            out += text[i++];
            continue;
        }
        // The mask strips the length marker from the lead byte. For C3 A9 (é) it leaves 3, the
        // loop makes that 0xE9, and the capital 0xC9 is written as C3 89.
        uint32_t c = len == 1 ? b : (b & (0x7F >> len));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is passed through and decoding restarts at the next one, so a
            // valid character right after a broken sequence is not swallowed.
            out += text[i++];
            continue;
        }
        Append(out, dottedCapitalI && c == 'i' ? 0x130u : UpperOf(c));
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace eng
