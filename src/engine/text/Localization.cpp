#include "engine/core/JsonReader.h"
#include "engine/text/Localization.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Locale.h"
#include "engine/scene/Resources.h"

namespace eng {

namespace {
std::string gSystemOverride;

struct LocaleName {
    const char* code;
    const char* name;
};
// ISO 639-1 codes of the languages a phone reports, by their platform names.
constexpr LocaleName kLanguages[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},  {"id", "Indonesian"},
    {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"},
    {"nb", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},   {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"hi", "Hindi"},
};
// Chinese is reported by script as well as by language.
constexpr const char* kChinese[] = {"Chinese", "ChineseSimplified", "ChineseTraditional"};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
}  // namespace

Localization& Localization::Get() {
    static Localization loc;
    return loc;
}

void Localization::Reset() {
    ++revision_;
    language_.clear();
    phrases_.clear();
    fallback_.clear();
    reported_.clear();
}

bool Localization::LoadTable(std::string_view name, Table& out) {
    std::string text;
    if (!Resources::ReadText("locale/" + std::string(name), ".json", text)) return false;
    Json j;
    std::string why;
    if (!ReadJson(text, j, why)) {
        log::Error("locale/{}.json: {}", name, why);
        return false;
    }
    if (!j.is_object()) {
        log::Error("locale/{}.json: $: expected a record of phrases", name);
        return false;
    }
    Table t;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it->is_string()) {
            log::Error("locale/{}.json: $.{}: expected a string", name, it.key());
            return false;
        }
        t[it.key()] = it->get<std::string>();
    }
    out = std::move(t);
    return true;
}

bool Localization::SetLanguage(std::string_view name) {
    std::string canonical = CanonicalLanguage(name);
    if (canonical.empty()) canonical = std::string(name);
    Table t;
    if (!LoadTable(canonical, t)) return false;
    phrases_ = std::move(t);
    language_ = std::move(canonical);
    ++revision_;
    if (fallback_.empty() && language_ != "English") LoadTable("English", fallback_);
    reported_.clear();
    return true;
}

bool Localization::Has(std::string_view key) const { return phrases_.count(std::string(key)) > 0; }

std::string Localization::Translate(std::string_view key) {
    std::string k(key);
    if (auto it = phrases_.find(k); it != phrases_.end()) return it->second;
    if (auto it = fallback_.find(k); it != fallback_.end()) return it->second;
    if (reported_.insert(k).second) log::Warn("no translation of \"{}\" in {}", k, language_.empty() ? "(none)" : language_);
    return k;
}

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
        if (c == '.' || c == '@' || c == ':') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.empty() || code == "c" || code == "posix") return "English";
    std::string lang = code.substr(0, code.find_first_of("_-"));
    if (lang == "zh") {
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

uint32_t UpperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c == 0xB5) return 0x39C;                                     // micro sign
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;         // Latin-1
    if (c == 0xFF) return 0x178;
    if (c == 0x131) return 'I';                                       // dotless i
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs capitals and small letters; the run 0x139-0x148 and
        // 0x179-0x17E pair the other way round.
        bool oddSmall = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if (oddSmall) return (c % 2 == 0) ? c - 1 : c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c == 0x3C2) return 0x3A3;                                     // final sigma
    if (c >= 0x3B1 && c <= 0x3C9) return c - 0x20;                    // Greek
    if (c >= 0x3AC && c <= 0x3AF) return c == 0x3AC ? 0x386 : c - 0x25;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;                    // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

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
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<size_t>(len) > text.size()) {
            // Not UTF-8 here: the byte is kept as it is.
            out += text[i++];
            continue;
        }
        uint32_t c = len == 1 ? b : (b & (0x7F >> len));
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out += text[i++];
            continue;
        }
        Append(out, dottedCapitalI && c == 'i' ? 0x130u : UpperOf(c));
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace eng
