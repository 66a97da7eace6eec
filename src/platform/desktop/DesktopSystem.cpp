/*
 * Carries out the system services through SDL, and hands web addresses to `links` and app look-ups
 * to `packages`. The data path is worked out on first request and kept together with the reason
 * for any failure, so later calls repeat neither the work nor the log line. Failures to open a
 * link or share text reach the player through onNotice; the others are only logged.
 */
#include "platform/desktop/DesktopSystem.h"

#include <vector>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/persistence/DataFolder.h"

namespace gw {

namespace {

std::string WithTrailingSlash(std::string folder)
{
    // An empty path stays empty, since adding a slash would turn it into the root folder.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

DesktopSystem::DesktopSystem(std::string dataFolder, std::string linkOpener)
    : dataFolderOverride(std::move(dataFolder)), links(std::move(linkOpener))
{
}

std::string DesktopSystem::PersistentDataPath() const
{
    if (dataPathResolved) return dataPath;
    // Set before the attempt, so a failure is remembered as well: later calls return the empty
    // path without trying again.
    dataPathResolved = true;
    if (!dataFolderOverride.empty()) {
        if (!MakeDataFolder(dataFolderOverride, dataFolderProblem)) {
            Log::Error("SYSTEM: %s; progress will not be saved", dataFolderProblem.c_str());
            // There is no fallback to the pref path when the chosen folder cannot be made.
            return dataPath;
        }
        dataPath = WithTrailingSlash(dataFolderOverride);
        return dataPath;
    }
    char* pref = SDL_GetPrefPath(PrefOrganisation, PrefApplication);
    if (!pref) {
        dataFolderProblem = std::string("there is no data folder: ") + SDL_GetError();
        Log::Error("SYSTEM: %s; progress will not be saved", dataFolderProblem.c_str());
        return dataPath;
    }
    dataPath = WithTrailingSlash(pref);
    // SDL hands over ownership of this string, which WithTrailingSlash has already copied.
    SDL_free(pref);
    return dataPath;
}

std::string DesktopSystem::DataFolderProblem() const
{
    // Called for its side effect: `dataFolderProblem` is filled in only once the path has been
    // resolved.
    PersistentDataPath();
    return dataFolderProblem;
}

void DesktopSystem::Quit()
{
    quitRequested = true;
    // Without the event subsystem there is no queue to push to, and the flag set above is the only
    // signal.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

std::string DesktopSystem::PlatformName() const
{
    return SDL_GetPlatform();
}

SystemLanguage DesktopSystem::Language() const
{
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::vector<LocaleTag> tags;
    // The list ends at an entry whose language is null, and a null list gives no tags. The country
    // may be null by itself.
    for (const SDL_Locale* l = locales; l && l->language; ++l) {
        tags.push_back({l->language, l->country ? l->country : ""});
    }
    SDL_free(locales);
    return LanguageFromLocales(tags);
}

void DesktopSystem::OpenUrl(const std::string& url)
{
    std::string error;
    if (links.Open(url, error)) return;
    Log::Warn("SYSTEM: cannot open [%s]: %s", url.c_str(), error.c_str());
    onNotice.Invoke(LinkNotOpened(url));
}

void DesktopSystem::PollOpenedLinks()
{
    for (const std::string& url : links.TakeFailures()) {
        Log::Warn("SYSTEM: the opener failed on [%s]", url.c_str());
        onNotice.Invoke(LinkNotOpened(url));
    }
}

SystemNotice DesktopSystem::LinkNotOpened(const std::string& url)
{
    // Long enough to read the address and copy it down.
    return {"No browser could open the link. Its address:\n" + url, 10.0f};
}

void DesktopSystem::SetClipboardText(const std::string& text)
{
    if (SDL_SetClipboardText(text.c_str()) != 0) Log::Warn("SYSTEM: clipboard not set: %s", SDL_GetError());
}

void DesktopSystem::Share(const std::string& text)
{
    // Sharing here means copying to the clipboard, and the player is told the outcome either way.
    const bool copied = SDL_SetClipboardText(text.c_str()) == 0;
    if (!copied) Log::Warn("SYSTEM: nothing shared, clipboard not set: %s", SDL_GetError());
    onNotice.Invoke({copied ? "Copied to the clipboard" : "Could not copy to the clipboard"});
}

PackageManager* DesktopSystem::GetPackageManager(std::string& /*error*/)
{
    // The manager is a member, so the pointer lasts only as long as this object and must not be
    // deleted.
    return &packages;
}

} // namespace gw
