#pragma once
// The device's language as the game sees it, and its mapping from the user's preferred locales.
// Chinese has three values: Simplified and Traditional when the region or script says which
// (mainland China, Singapore, "Hans"; Taiwan, Hong Kong, Macau, "Hant"), plain Chinese otherwise.

#include <span>
#include <string>

namespace gw {

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, ChineseSimplified,
    ChineseTraditional, Croatian, Czech, Danish, Dutch, English, Estonian, Faroese, Finnish, French,
    German, Greek, Hebrew, Hindi, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
    Latvian, Lithuanian, Malay, Norwegian, Persian, Polish, Portuguese, Romanian, Russian, Serbian,
    Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, Unknown,
};

const char* SystemLanguageName(SystemLanguage language);

// One preferred locale: an ISO 639 language code ("zh") and an optional ISO 3166 region or
// ISO 15924 script ("TW", "Hant"); either case.
struct LocaleTag {
    std::string language;
    std::string country;   // may be empty
};

// The first preferred locale decides, as it is the user's first choice. No locales at all (the C
// locale, or a platform that cannot say) gives English; an unlisted language gives Unknown.
SystemLanguage LanguageFromLocales(std::span<const LocaleTag> preferred);

} // namespace gw
