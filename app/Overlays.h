#pragma once
// What the front end shows over the game for the system services: short notices ("Link copied",
// "Screenshot saved to ...") and the full-screen promotional video with its countdown and close
// button. Both are canvas objects of their own canvas above every other, so they are drawn and
// take the pointer like the rest of the interface. A frame system: add it to the Engine, which
// times the notices and refreshes the video's countdown in AfterUpdate.
//
// Attach() builds the objects in the scene; call it once the scene is built, and again after the
// scene was replaced. Main thread only.

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace gw {
class CanvasGroup;
class GameObject;
class Image;
class Scene;
class Text;
} // namespace gw

namespace gw::app {

// The game a promotional video is about, as the player is shown it.
struct PromotedGame {
    std::string name;     // never a package id
    std::string emblem;   // sprite file in the content folder; empty: none
};
// The sibling game's name and emblem; an id that is no sibling game shows the last part of the id
// ("io.example.Skyport": "Skyport") and no emblem.
PromotedGame PromotedGameOf(const std::string& packageId);

struct VideoProgress {
    double elapsedSeconds = 0;
    double durationSeconds = 0;
};

class Overlays final : public FrameSystem {
public:
    static constexpr int SortingOrder = 30000;   // above every canvas of the game
    static constexpr float NoticeFadeSeconds = 0.4f;

    void Attach(Scene& scene);

    // Replaces the notice showing, if any; gone after `seconds` of frame time.
    void ShowNotice(const std::string& text, float seconds);
    bool NoticeShown() const;
    // The text of the notice showing; empty when none is.
    std::string NoticeText() const;

    // The video stays until HideVideo. `progress` is asked every frame (the overlay of the
    // advertisement networks knows how far its video is); `onClose` runs when the close button is
    // clicked, `onTap` when the picture is; either may be empty.
    void ShowVideo(const PromotedGame& game, std::function<VideoProgress()> progress, std::function<void()> onClose,
                   std::function<void()> onTap);
    void HideVideo();
    bool VideoShown() const;

    void AfterUpdate(float deltaSeconds) override;

private:
    void BuildNotice(Scene& scene, GameObject& canvas);
    void BuildVideo(Scene& scene, GameObject& canvas);
    void RefreshVideo();

    Ref<GameObject> notice;
    Ref<CanvasGroup> noticeGroup;
    Ref<Text> noticeText;
    float noticeSecondsLeft = 0;

    Ref<GameObject> video;
    Ref<Image> videoPicture;
    Ref<Image> videoProgressBar;
    Ref<Text> videoTitle;
    Ref<Image> videoEmblem;
    Ref<Text> videoCountdown;
    std::function<VideoProgress()> videoProgress;
    std::function<void()> videoClosed;
    std::function<void()> videoTapped;
    float videoSeconds = 0;   // frame time since shown, for the picture's animation
};

} // namespace gw::app
