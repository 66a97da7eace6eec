#pragma once
// The full-screen promotional video that both local advertisement networks show: a state the
// front end draws over the game each frame (with a close button), advanced by frame time so the
// headless runner and tests never wait in real time. One video at a time. Playing to the end
// earns the reward; the close button is there throughout, and closing early forfeits it.
// Main thread only; add it to the Engine as a frame system.

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace gw {

class PromoOverlay final : public FrameSystem {
public:
    // What the network that opened the overlay hears back.
    struct Session {
        const void* owner = nullptr;
        std::function<void()> onFinished;            // played to the end
        std::function<void()> onClicked;             // the player tapped the video
        std::function<void(bool finished)> onClosed;
    };

    bool IsOpen() const { return open; }
    // The sibling game the video promotes (what the front end shows); empty when closed.
    const std::string& PromotedPackageId() const { return promotedPackageId; }
    double ElapsedSeconds() const { return elapsedSeconds; }
    double DurationSeconds() const { return durationSeconds; }
    bool Finished() const { return finished; }

    // The front end's close button (or a test, or a scripted player).
    void Close();
    // A tap on the video itself.
    void Click();

    // Raised on the main thread: the front end starts and stops drawing the overlay.
    Event<const PromoOverlay&> onOpened;
    Event<const PromoOverlay&> onClosed;

    // For the networks: false when a video is already open.
    bool Open(std::string packageId, double seconds, Session session);
    // The owner is going away: the overlay closes without calling it back.
    void Abandon(const void* owner);

    void BeforeUpdate(float deltaSeconds) override;

private:
    bool open = false;
    bool finished = false;
    std::string promotedPackageId;
    double elapsedSeconds = 0;
    double durationSeconds = 0;
    Session session;
};

} // namespace gw
