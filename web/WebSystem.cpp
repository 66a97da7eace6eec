/*
 * Answers the game's requests to its surroundings through JavaScript in the page: the save folder,
 * languages, links, the clipboard and the end of the game. Text from the page arrives as an
 * allocated copy that Taken must release; text to the page is read during the call. Installed
 * games are answered for without asking the page.
 */
#include "WebSystem.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace gw::web {

namespace {

// The folder storage.js mounted and filled from IndexedDB, or "" when the browser refused storage.
EM_JS(char*, PageSaveFolder, (), {
    const folder = Module.gwSaveFolder || "";
    return stringToNewUTF8(folder);
});

// navigator.languages as "en-GB,fr" (the first is the one the browser prefers).
EM_JS(char*, PageLanguages, (), {
    const list = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
    return stringToNewUTF8(list.join(","));
});

EM_JS(void, PageOpenUrl, (const char* url), {
    // A new tab, with no way back into the game's page.
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

// Returns 1 once the write has been requested, not when it is done: the browser settles it later,
// and a refusal shows up only in the console.
EM_JS(int, PageCopyText, (const char* text), {
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) { console.warn("clipboard: " + e); });
    return 1;
});

EM_JS(void, PageGameEnded, (), {
    if (Module.gwOnQuit) Module.gwOnQuit();
});

// Takes ownership of a string made by stringToNewUTF8, so pass each pointer once. Null gives an
// empty string.
std::string Taken(char* text)
{
    std::string copy = text ? text : "";
    std::free(text);
    return copy;
}

} // namespace

std::string WebSystem::PersistentDataPath() const
{
    std::string folder = Taken(PageSaveFolder());
    // An empty path stays empty, as it means no storage; adding the slash would turn it into the
    // root folder.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

void WebSystem::Quit()
{
    PageGameEnded();
}

SystemLanguage WebSystem::Language() const
{
    std::vector<LocaleTag> tags;
    const std::string list = Taken(PageLanguages());
    std::size_t start = 0;
    // For "en-GB,fr" the start goes 0, 6, 9 and the loop ends past the size of 8. An empty list
    // takes one pass, whose empty tag is skipped.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string tag = list.substr(start, end - start);
        const std::size_t dash = tag.find('-');
        // Splits at the first dash only: "en-GB" gives "en" and "GB", "zh-Hant-TW" gives "zh" and
        // "Hant-TW", and "fr" has an empty second part.
        if (!tag.empty()) tags.push_back({tag.substr(0, dash), dash == std::string::npos ? "" : tag.substr(dash + 1)});
        start = end + 1;
    }
    return LanguageFromLocales(tags);
}

void WebSystem::OpenUrl(const std::string& url)
{
    PageOpenUrl(url.c_str());
}

void WebSystem::SetClipboardText(const std::string& text)
{
    if (!PageCopyText(text.c_str())) Log::Warn("SYSTEM: clipboard not set: this browser gives the page no clipboard");
}

void WebSystem::Share(const std::string& text)
{
    const bool copied = PageCopyText(text.c_str()) != 0;
    if (!copied) Log::Warn("SYSTEM: nothing shared, this browser gives the page no clipboard");
    // Sent in both cases, so the player gets an answer even when there is no clipboard.
    onNotice.Invoke({copied ? "Copied to the clipboard" : "Could not copy to the clipboard"});
}

PackageManager* WebSystem::GetPackageManager(std::string& /*error*/)
{
    // The manager stays owned here; callers must not delete it.
    return &packages;
}

LaunchIntentResult NoInstalledGames::GetLaunchIntentForPackage(const std::string& /*packageId*/)
{
    return {};
}

bool NoInstalledGames::StartActivity(const LaunchIntent& intent, std::string& error)
{
    // Every request is refused, with the reason left in `error` for the caller.
    error = "a web page cannot start " + intent.packageId;
    return false;
}

} // namespace gw::web
