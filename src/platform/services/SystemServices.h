#pragma once
// The operating system as the game reaches it: where to save, quitting, what the device is and
// speaks, web addresses, the clipboard, sharing and the package manager. DesktopSystem serves the
// desktop game, ScriptedSystemServices the tests. Main thread only.

#include <string>

#include "platform/core/Event.h"
#include "platform/services/PackageManager.h"
#include "platform/services/SystemLanguage.h"

namespace gw {

// The line separator of texts the game builds for the system (share text, clipboard lines).
inline constexpr const char* PlatformNewLine = "\n";

// A short message the front end shows over the game (for example "Link copied").
struct SystemNotice {
    std::string text;
    float durationSeconds = 2.5f;
};

class SystemServices {
public:
    virtual ~SystemServices() = default;

    // The folder for saved data, ending with '/'. Empty when the platform gives none.
    virtual std::string PersistentDataPath() const = 0;
    // The progress file: that folder followed by "gm.dat". Empty when there is no folder.
    std::string ProgressFilePath() const;

    // Asks the front end to end the application after the current frame. Nothing is saved.
    virtual void Quit() = 0;
    // "Linux", "Android", ...
    virtual std::string PlatformName() const = 0;
    // Asked of the system on every call, so a change of the system's setting is seen.
    virtual SystemLanguage Language() const = 0;

    // Hands the address to the browser or store. Reports nothing back, by design.
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // The system's share sheet with one text. The desktop has none: it copies the text to the
    // clipboard and raises a notice saying so.
    virtual void Share(const std::string& text) = 0;

    // nullptr with `error` set when the package manager cannot be reached.
    virtual PackageManager* GetPackageManager(std::string& error) = 0;

    // Raised on the main thread; the front end shows each notice for its duration.
    Event<const SystemNotice&> onNotice;
};

} // namespace gw
