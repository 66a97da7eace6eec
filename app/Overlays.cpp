#include "Overlays.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "links/LinkConfig.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/CanvasGroup.h"
#include "UiBuild.h"

namespace gw::app {

namespace {

constexpr Color NoticeBackground{0.02f, 0.02f, 0.03f, 0.78f};
constexpr Color VideoBackground{0, 0, 0, 0.92f};
constexpr Color CloseColor{0.75f, 0.12f, 0.08f, 1};

// Notice widths in canvas units: as wide as its longest line, by a generous mean advance of the
// font, within bounds that keep it inside a 4:3 window (a longer line wraps).
constexpr float NoticeFontSize = 24;
constexpr float NoticeMeanAdvance = 0.6f * NoticeFontSize;
constexpr float NoticePadding = 48;
constexpr float NoticeMinWidth = 400;
constexpr float NoticeMaxWidth = 1000;

float NoticeWidth(const std::string& text)
{
    std::size_t longest = 0, line = 0;
    for (const char c : text) {
        if (c == '\n') {
            line = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {   // one per codepoint
            longest = std::max(longest, ++line);
        }
    }
    return std::clamp(static_cast<float>(longest) * NoticeMeanAdvance + NoticePadding, NoticeMinWidth, NoticeMaxWidth);
}

Button& MakeButton(Scene& scene, GameObject& parent, const std::string& name, const Place& place, Color color,
                   const std::string& label)
{
    Image& image = UiImage(scene, parent, name, place, color);
    auto& button = image.gameObject().AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(image);
    if (!label.empty()) {
        Text& text = UiText(scene, image.gameObject(), name + "Label", FullScreen, label, 26);
        text.color = Color::White();
    }
    return button;
}

} // namespace

PromotedGame PromotedGameOf(const std::string& packageId)
{
    if (const int number = config::SiblingGameNumber(packageId); number > 0) {
        return {std::string(config::SiblingGameNames[static_cast<std::size_t>(number - 1)]),
                "sprites/sibling_" + std::to_string(number) + ".png"};
    }
    const std::size_t dot = packageId.rfind('.');
    return {dot == std::string::npos ? packageId : packageId.substr(dot + 1), ""};
}

void Overlays::Attach(Scene& scene)
{
    GameObject& canvas = UiCanvas(scene, "FrontEndOverlays", SortingOrder);
    BuildNotice(scene, canvas);
    BuildVideo(scene, canvas);
}

void Overlays::BuildNotice(Scene& scene, GameObject& canvas)
{
    // Tall enough for two lines; ShowNotice fits the width to the text.
    Image& panel = UiImage(scene, canvas, "notice", {{0.5f, 0}, {0.5f, 0}, {0, 170}, {NoticeMaxWidth, 96}}, NoticeBackground);
    panel.raycastTarget = false;   // a notice never stands between the player and the game
    Text& text = UiText(scene, panel.gameObject(), "noticeText", FullScreen, "", NoticeFontSize);
    noticeGroup = Ref<CanvasGroup>(panel.gameObject().AddComponent<CanvasGroup>());
    noticeGroup.Get()->blocksRaycasts = false;
    notice = Ref<GameObject>(panel.gameObject());
    noticeText = Ref<Text>(text);
    panel.gameObject().SetActive(false);
}

void Overlays::BuildVideo(Scene& scene, GameObject& canvas)
{
    Image& back = UiImage(scene, canvas, "video", FullScreen, VideoBackground);
    GameObject& root = back.gameObject();
    Image& picture = UiImage(scene, root, "videoPicture", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {960, 540}},
                             {0.2f, 0.3f, 0.6f, 1});
    picture.gameObject().AddComponent<Button>().onClick.Add([this] {
        if (videoTapped) videoTapped();
    });
    // The game's emblem, its name and whose it is, in the middle of the picture.
    Image& emblem = UiImage(scene, picture.gameObject(), "videoEmblem", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 90}, {200, 200}},
                            Color::White());
    emblem.raycastTarget = false;
    Text& title = UiText(scene, picture.gameObject(), "videoTitle", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -60}, {900, 72}},
                         "", 60);
    title.raycastTarget = false;
    Text& tagline = UiText(scene, picture.gameObject(), "videoTagline", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {900, 40}},
                           "A new game from the makers of Gatewarden", 28);
    tagline.raycastTarget = false;
    Image& track = UiImage(scene, root, "videoTrack", {{0.5f, 0.5f}, {0.5f, 1}, {0, -270}, {960, 10}},
                           {1, 1, 1, 0.25f});
    track.raycastTarget = false;
    Image& bar = UiImage(scene, track.gameObject(), "videoProgress", FullScreen, {1, 0.85f, 0.3f, 1});
    bar.fill = ImageFill::Horizontal;
    bar.raycastTarget = false;
    Text& countdown = UiText(scene, root, "videoCountdown", {{0, 1}, {0, 1}, {24, -20}, {600, 48}}, "", 28,
                             TextAnchor::UpperLeft);
    MakeButton(scene, root, "videoClose", {{1, 1}, {1, 1}, {-20, -20}, {150, 56}}, CloseColor, "Close")
        .onClick.Add([this] {
            if (videoClosed) videoClosed();
        });
    video = Ref<GameObject>(root);
    videoPicture = Ref<Image>(picture);
    videoProgressBar = Ref<Image>(bar);
    videoTitle = Ref<Text>(title);
    videoEmblem = Ref<Image>(emblem);
    videoCountdown = Ref<Text>(countdown);
    root.SetActive(false);
}

void Overlays::ShowNotice(const std::string& text, float seconds)
{
    GameObject* panel = notice.Get();
    if (!panel) return;
    noticeText.Get()->text = text;
    if (auto* rect = panel->GetComponent<RectTransform>()) rect->SetSizeDelta({NoticeWidth(text), rect->SizeDelta().y});
    noticeGroup.Get()->SetAlpha(1);
    noticeSecondsLeft = seconds;
    panel->SetActive(true);
}

bool Overlays::NoticeShown() const
{
    const GameObject* panel = notice.Get();
    return panel && panel->ActiveSelf();
}

std::string Overlays::NoticeText() const
{
    return NoticeShown() ? noticeText.Get()->text : std::string();
}

void Overlays::ShowVideo(const PromotedGame& game, std::function<VideoProgress()> progress,
                         std::function<void()> onClose, std::function<void()> onTap)
{
    GameObject* root = video.Get();
    if (!root) return;
    videoTitle.Get()->text = game.name;
    videoEmblem.Get()->sprite.texture = game.emblem;
    videoEmblem.Get()->gameObject().SetActive(!game.emblem.empty());
    videoProgress = std::move(progress);
    videoClosed = std::move(onClose);
    videoTapped = std::move(onTap);
    videoSeconds = 0;
    root->SetActive(true);
    RefreshVideo();
}

void Overlays::HideVideo()
{
    if (GameObject* root = video.Get()) root->SetActive(false);
    videoProgress = nullptr;
    videoClosed = nullptr;
    videoTapped = nullptr;
}

bool Overlays::VideoShown() const
{
    const GameObject* root = video.Get();
    return root && root->ActiveSelf();
}

void Overlays::AfterUpdate(float deltaSeconds)
{
    if (NoticeShown()) {
        noticeSecondsLeft -= deltaSeconds;
        noticeGroup.Get()->SetAlpha(std::min(1.0f, noticeSecondsLeft / NoticeFadeSeconds));
        if (noticeSecondsLeft <= 0) notice.Get()->SetActive(false);
    }
    if (VideoShown()) {
        videoSeconds += deltaSeconds;
        RefreshVideo();
    }
}

void Overlays::RefreshVideo()
{
    const VideoProgress p = videoProgress ? videoProgress() : VideoProgress{};
    const double left = std::max(0.0, p.durationSeconds - p.elapsedSeconds);
    char line[96];
    if (left > 0) {
        std::snprintf(line, sizeof line, "Reward in %d s", static_cast<int>(std::ceil(left)));
    } else {
        std::snprintf(line, sizeof line, "Reward earned");
    }
    videoCountdown.Get()->text = line;
    videoProgressBar.Get()->fillAmount =
        p.durationSeconds > 0 ? static_cast<float>(std::min(1.0, p.elapsedSeconds / p.durationSeconds)) : 0.0f;
    // A slow sweep of colour stands in for the picture of the video.
    const float t = videoSeconds * 0.6f;
    videoPicture.Get()->color = {0.25f + 0.2f * std::sin(t), 0.3f + 0.15f * std::sin(t * 1.3f + 1),
                                 0.6f + 0.25f * std::sin(t * 0.7f + 2), 1};
}

} // namespace gw::app
