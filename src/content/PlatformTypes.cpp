// The engine's components, with the values a scene sets on them. Runtime state (what a source is
// playing, a body's physics objects) is never a field.
#include "content/ContentReaders.h"
#include "content/ContentTypes.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/canvas/BarBatch.h"
#include "platform/canvas/Button.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/HealthBar.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RadialDial.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene3d/Camera.h"
#include "platform/scene3d/Light.h"
#include "platform/scene3d/MeshRenderer.h"

namespace gw {

namespace {

// Adds the settings a trigger-capable collider shares to a builder the caller holds. It returns
// nothing, so the caller keeps the builder in a variable and goes on with its own fields. T must
// have a public isTrigger member, or the instantiation does not compile.
template <class T>
void ColliderFields(TypeBuilder<T>& b)
{
    EnabledField(b);
    b.Field("isTrigger", &T::isTrigger);
}

// The same pattern for what is drawn on a canvas: T needs public color and raycastTarget members.
// Image, Text and BarBatch go through here, so a field added here appears on all three.
template <class T>
void GraphicFields(TypeBuilder<T>& b)
{
    EnabledField(b);
    b.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
}

} // namespace

// Each Register call ties a name used in content to a C++ type and returns a builder for its
// fields. Field writes straight to a member; Setter is for values that must go through a method
// (wrapped by Via) or be parsed first, such as an enum given by name. The strings are the names
// content uses, so renaming a C++ member leaves files valid, while renaming a string does not.
void RegisterPlatformTypes(TypeRegistry& types)
{
    // ---- view -----------------------------------------------------------------------------------
    auto camera = types.Register<Camera>("Camera");
    EnabledField(camera);
    camera.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth);

    auto light = types.Register<Light>("Light");
    EnabledField(light);
    light.Field("color", &Light::color).Field("intensity", &Light::intensity).Field("ambientColor", &Light::ambientColor);

    auto renderer = types.Register<MeshRenderer>("MeshRenderer");
    // Only the switch is offered here. Mesh and materials come from code: ShapeMesh and Terrain
    // assign them when they wake.
    EnabledField(renderer);

    // Clips of an animator are written in the file (the cameras' flights), one state each; the
    // first is the default state.
    auto animator = types.Register<Animator>("Animator");
    EnabledField(animator);
    // Entries are added one by one as they are read, so when entry 2 fails, the states of entries
    // 0 and 1 are already on the animator. An empty list adds nothing.
    animator.Setter("states", [](Animator& a, const ContentValue& v, ContentContext&) {
        for (std::size_t i = 0; i < v.Size(); ++i) {
            try {
                const ContentValue state = v[i];
                // Keys are checked before any value is read, so a misspelt "clips" is reported by
                // its own name instead of surfacing later as a missing "clip".
                for (const std::string& key : state.Keys()) {
                    if (key != "name" && key != "clip") throw ContentError("a state has no \"" + key + "\"");
                }
                const std::string name = state.At("name").AsString();
                // HasState asks the animator itself, so this catches a name used earlier in the
                // list and also one the animator already had. It comes before the clip is read, so
                // a duplicate's clip is never parsed.
                if (a.HasState(name)) throw ContentError("state \"" + name + "\" is given twice");
                a.AddState(name, ReadInlineClip(state.At("clip")));
            } catch (const ContentError& e) {
                // Puts the zero-based position in front of the message: a second entry that
                // repeats "fly" gives: entry 1: state "fly" is given twice. Other exception types
                // pass through unchanged.
                throw ContentError("entry " + std::to_string(i) + ": " + e.what());
            }
        }
    });

    // ---- user interface -------------------------------------------------------------------------
    // The canvas root needs its RectTransform before its Canvas: list RectTransform first.
    types.Register<Canvas>("Canvas")
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Setter("referenceResolution", Via(&Canvas::SetReferenceResolution))
        .Setter("matchWidthOrHeight", Via(&Canvas::SetMatchWidthOrHeight));

    // Each setter keeps the anchored positions below it, so the order the fields are read in (by
    // name) does not matter.
    types.Register<RectTransform>("RectTransform")
        .Setter("anchorMin", Via(&RectTransform::SetAnchorMin))
        .Setter("anchorMax", Via(&RectTransform::SetAnchorMax))
        .Setter("pivot", Via(&RectTransform::SetPivot))
        .Setter("sizeDelta", Via(&RectTransform::SetSizeDelta))
        .Setter("anchoredPosition", Via(&RectTransform::SetAnchoredPosition));

    auto image = types.Register<Image>("Image");
    GraphicFields(image);
    image.Field("sprite", &Image::sprite)
        .Setter("fill",
                [](Image& i, const ContentValue& v, ContentContext&) {
                    // The table lists the spellings a file may use; a new ImageFill value needs a
                    // row here before content can name it.
                    i.fill = ReadEnum<ImageFill>(v, {{"None", ImageFill::None},
                                                     {"Horizontal", ImageFill::Horizontal},
                                                     {"Vertical", ImageFill::Vertical},
                                                     {"Radial360", ImageFill::Radial360}});
                })
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise);

    auto text = types.Register<Text>("Text");
    GraphicFields(text);
    text.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Setter("alignment", [](Text& t, const ContentValue& v, ContentContext&) {
            // Row first, then column: Upper, Middle or Lower joined to Left, Center or Right, so
            // "MiddleRight" gives TextAnchor::MiddleRight.
            t.alignment = ReadEnum<TextAnchor>(
                v, {{"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
                    {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
                    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                    {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
                    {"LowerRight", TextAnchor::LowerRight}});
        });

    auto barBatch = types.Register<BarBatch>("BarBatch");
    GraphicFields(barBatch);
    barBatch.Field("backColor", &BarBatch::backColor).Field("borderPixels", &BarBatch::borderPixels);

    auto button = types.Register<Button>("Button");
    // A button is not registered as a graphic: it has no color or raycastTarget of its own here,
    // and names a separate targetGraphic instead.
    EnabledField(button);
    button.Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("pressedTint", &Button::pressedTint);

    auto group = types.Register<CanvasGroup>("CanvasGroup");
    EnabledField(group);
    group.Setter("alpha", Via(&CanvasGroup::SetAlpha))
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);

    // Fields are read by name, so when all three are given, fill comes first, then maxValue, then
    // value. A rename that changes this order also changes what SetValue finds already set.
    types.Register<HealthBar>("HealthBar")
        .Field("fill", &HealthBar::fill)
        .Setter("maxValue", Via(&HealthBar::SetMaxValue))
        .Setter("value", Via(&HealthBar::SetValue));
    types.Register<RadialDial>("RadialDial").Field("fill", &RadialDial::fill).Setter("value", Via(&RadialDial::SetValue));

    // ---- sound ----------------------------------------------------------------------------------
    auto source = types.Register<AudioSource>("AudioSource");
    EnabledField(source);
    source.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Setter("volume", Via(&AudioSource::SetVolume))
        .Setter("group", [](AudioSource& a, const ContentValue& v, ContentContext&) {
            a.group = ReadEnum<AudioGroup>(v, {{"Effects", AudioGroup::Effects}, {"Music", AudioGroup::Music}});
        });

    // ---- physics --------------------------------------------------------------------------------
    auto box = types.Register<BoxCollider>("BoxCollider");
    // The shared fields go on first, then the shape's own; the sphere and capsule below follow the
    // same steps.
    ColliderFields(box);
    box.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);

    auto sphere = types.Register<SphereCollider>("SphereCollider");
    ColliderFields(sphere);
    sphere.Field("center", &SphereCollider::center).Field("radius", &SphereCollider::radius);

    auto capsule = types.Register<CapsuleCollider>("CapsuleCollider");
    ColliderFields(capsule);
    capsule.Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Setter("direction", [](CapsuleCollider& c, const ContentValue& v, ContentContext&) {
            // The axis is written as a letter, not a number: "Z" gives Axis::Z.
            c.direction = ReadEnum<Axis>(v, {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
        });

    // Its triangles come from code (the terrain); a file only switches it.
    auto mesh = types.Register<MeshCollider>("MeshCollider");
    // Terrain::Awake reuses a MeshCollider already on its object instead of adding another, so
    // values set here apply to the collider that receives the ground's triangles.
    ColliderFields(mesh);

    auto body = types.Register<Rigidbody>("Rigidbody");
    // Giving a stage object a Rigidbody has an effect beyond physics: MarkStationaryStages then
    // skips that object and everything below it.
    EnabledField(body);
    body.Field("mass", &Rigidbody::mass)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Setter("velocity", Via(&Rigidbody::SetVelocity));

    auto controller = types.Register<CharacterController>("CharacterController");
    // Takes EnabledField and not ColliderFields, so a controller has no isTrigger in content.
    EnabledField(controller);
    controller.Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset);
}

// Fills one registry with every group in turn. A new group of types needs its call here to be part
// of the full set.
void RegisterAllTypes(TypeRegistry& types)
{
    RegisterPlatformTypes(types);
    RegisterBattleTypes(types);
    RegisterUnitTypes(types);
    RegisterPowerTypes(types);
    RegisterLinkTypes(types);
    RegisterAdTypes(types);
    RegisterContentTypes(types);
}

} // namespace gw
