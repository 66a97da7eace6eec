#pragma once
// The second advertisement network's shape: placements named by id, and listeners. The game
// initialises it with a game id, a test-mode flag and an initialisation listener, then loads and
// shows placements, each call naming the listener that receives its reports.
//
// Threads: calls are made on the main thread. Reports may arrive on any thread, so listeners must
// carry their work over to the main thread (MainThreadQueue) before touching game state. A
// listener must be removed (RemoveListener) before it is destroyed.

#include <string>

namespace gw {

enum class PlacementError {
    NotInitialized,
    InitializationFailed,
    InvalidArgument,
    NoFill,
    Timeout,
    NotReady,
    AlreadyShowing,
    PlaybackFailed,
    Internal,
};

// "NoFill", "NotReady", ...: the error's name for log lines.
const char* PlacementErrorName(PlacementError error);

enum class ShowCompletion { Completed, Skipped, NotDetermined };

const char* ShowCompletionName(ShowCompletion completion);

class PlacementInitListener {
public:
    virtual ~PlacementInitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(PlacementError error, const std::string& message) = 0;
};

class PlacementLoadListener {
public:
    virtual ~PlacementLoadListener() = default;
    virtual void OnPlacementLoaded(const std::string& placementId) = 0;
    virtual void OnPlacementFailedToLoad(const std::string& placementId, PlacementError error,
                                         const std::string& message) = 0;
};

class PlacementShowListener {
public:
    virtual ~PlacementShowListener() = default;
    virtual void OnShowFailed(const std::string& placementId, PlacementError error,
                              const std::string& message) = 0;
    virtual void OnShowStarted(const std::string& placementId) = 0;
    virtual void OnShowClicked(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletion completion) = 0;
};

class PlacementAdNetwork {
public:
    virtual ~PlacementAdNetwork() = default;

    virtual void Initialize(const std::string& gameId, bool testMode, PlacementInitListener* listener) = 0;
    virtual void Load(const std::string& placementId, PlacementLoadListener* listener) = 0;
    virtual void Show(const std::string& placementId, PlacementShowListener* listener) = 0;

    // After this returns, no operation of the object behind `listener` (any of its listener
    // roles) is called again: pending reports to it are dropped, one under way is waited for.
    template <class Listener>
    void RemoveListener(Listener* listener)
    {
        if (listener) ForgetListenerObject(dynamic_cast<const void*>(listener));
    }

protected:
    // `object` is the listener's most-derived address, the same for all of its roles.
    virtual void ForgetListenerObject(const void* object) = 0;
};

} // namespace gw
