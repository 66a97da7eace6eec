/*
 * Maps the user's first locale to a language value through a table of two-letter codes, and gives
 * each value a printable name. The language code is lowered and looked up in the table; a Chinese
 * match takes one more step, where the region or script picks the variant. The name table is
 * indexed by the enum's numeric value, so the two lists must stay in step.
 */
#include "platform/services/SystemLanguage.h"

#include <cctype>
#include <iterator>
#include <string_view>

namespace gw {

namespace {

struct Code {
    std::string_view iso;
    SystemLanguage language;
};

// ISO 639-1 codes, with the older "iw", "in" and the Norwegian variants that locales still carry.
constexpr Code Codes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},     {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese},    {"hr", SystemLanguage::Croatian},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},      {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hi", SystemLanguage::Hindi},      {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
    {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
    {"ms", SystemLanguage::Malay},      {"no", SystemLanguage::Norwegian},
    {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
    {"fa", SystemLanguage::Persian},    {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sr", SystemLanguage::Serbian},
    {"sk", SystemLanguage::Slovak},     {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view text)
{
    // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
    // and a char above 0x7F can be negative.
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

SystemLanguage ChineseVariant(std::string_view country)
{
    // Regions and scripts share this one field, so both kinds are compared here; an empty or
    // different value, such as "my", stays plain Chinese.
    const std::string c = Lower(country);
    if (c == "cn" || c == "sg" || c == "hans") return SystemLanguage::ChineseSimplified;
    if (c == "tw" || c == "hk" || c == "mo" || c == "hant") return SystemLanguage::ChineseTraditional;
    return SystemLanguage::Chinese;
}

} // namespace

const char* SystemLanguageName(SystemLanguage language)
{
    static const char* const names[] = {
        "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese",
        "ChineseSimplified", "ChineseTraditional", "Croatian", "Czech", "Danish", "Dutch",
        "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew",
        "Hindi", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean",
        "Latvian", "Lithuanian", "Malay", "Norwegian", "Persian", "Polish", "Portuguese",
        "Romanian", "Russian", "Serbian", "Slovak", "Slovenian", "Spanish", "Swedish", "Thai",
        "Turkish", "Ukrainian", "Vietnamese", "Unknown"};
    // Catches a missing or surplus name, but not two names in the wrong order: a new language must
    // go to the same position in the enum and in this list, with Unknown kept last.
    static_assert(std::size(names) == static_cast<std::size_t>(SystemLanguage::Unknown) + 1);
    return names[static_cast<std::size_t>(language)];
}

SystemLanguage LanguageFromLocales(std::span<const LocaleTag> preferred)
{
    if (preferred.empty()) return SystemLanguage::English;
    // Later entries are not consulted: a list of "cy" then "en" gives Unknown, not English.
    const LocaleTag& first = preferred.front();
    const std::string language = Lower(first.language);
    for (const Code& code : Codes) {
        // The whole code must match, so "zh-TW" in the language field finds nothing; the region
        // belongs in the country field.
        if (code.iso != language) continue;
        // {"ZH", "Hant"} matches "zh" and becomes ChineseTraditional, while {"pt", "BR"} is
        // Portuguese with its region ignored.
        return code.language == SystemLanguage::Chinese ? ChineseVariant(first.country) : code.language;
    }
    return SystemLanguage::Unknown;
}

} // namespace gw
