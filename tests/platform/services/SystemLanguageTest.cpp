/*
 * Runs a table of locale lists through LanguageFromLocales and compares the resulting language
 * names.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/services/SystemLanguage.h"

namespace gw {
namespace {

TEST(SystemLanguage, PreferredLocalesMapToTheGamesLanguages)
{
    struct Case {
        std::vector<LocaleTag> locales;
        SystemLanguage expected;
    };
    // For Chinese the second field decides the script, whether it holds a region or a script name,
    // and case is ignored: "ZH" with "hant" gives Traditional. A region that implies neither
    // script, such as US, gives plain Chinese. The older code "iw" still means Hebrew.
    const Case cases[] = {
        {{}, SystemLanguage::English},   // C locale: SDL gives none
        {{{"zh", "CN"}}, SystemLanguage::ChineseSimplified},
        {{{"zh", "SG"}}, SystemLanguage::ChineseSimplified},
        {{{"zh", "Hans"}}, SystemLanguage::ChineseSimplified},
        {{{"zh", "TW"}}, SystemLanguage::ChineseTraditional},
        {{{"zh", "HK"}}, SystemLanguage::ChineseTraditional},
        {{{"zh", "MO"}}, SystemLanguage::ChineseTraditional},
        {{{"ZH", "hant"}}, SystemLanguage::ChineseTraditional},
        {{{"zh", ""}}, SystemLanguage::Chinese},
        {{{"zh", "US"}}, SystemLanguage::Chinese},
        {{{"en", "US"}}, SystemLanguage::English},
        {{{"de", "DE"}, {"zh", "CN"}}, SystemLanguage::German},   // the first choice decides
        {{{"pt", "BR"}}, SystemLanguage::Portuguese},
        {{{"nb", "NO"}}, SystemLanguage::Norwegian},
        {{{"iw", ""}}, SystemLanguage::Hebrew},
        {{{"tlh", ""}}, SystemLanguage::Unknown},
        {{{"", ""}}, SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        // Calling front on an empty vector is undefined, so the case without locales gets its own
        // label.
        SCOPED_TRACE(c.locales.empty() ? "none" : c.locales.front().language + "_" + c.locales.front().country);
        EXPECT_STREQ(SystemLanguageName(LanguageFromLocales(c.locales)), SystemLanguageName(c.expected));
    }
}

} // namespace
} // namespace gw
