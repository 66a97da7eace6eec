/*
 * Runs the life of game objects and their components: creation, deep copying, waking, starting,
 * frame hooks and destruction. Changes of activity go through RefreshActivation, which settles
 * activeInHierarchy over a subtree, then has the components of changed objects update
 * effectiveActive and awakes behaviours that have not awoken yet. Awaken queues a behaviour in
 * waitingForStart, StartPending moves it to ticking, and FixedUpdate and Update walk that list.
 * Destruction only marks and detaches; the memory stays in `objects` until FlushDestroyed, so raw
 * pointers in the lists and in running loops outlive the hooks that destroy their targets.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <functional>

#include "platform/core/Assert.h"

namespace gw {

using detail::ObjectTable;

// ---- Component ----------------------------------------------------------------------------------

Scene& Component::scene() const
{
    return owner->scene();
}

void Component::SetEnabled(bool value)
{
    if (dynamic_cast<Transform*>(this)) return;   // a Transform is always on
    if (enabled == value) return;
    enabled = value;
    RefreshEffectiveActive();
}

// Turns three conditions into one stored flag and runs a hook only when the result flips, so
// repeated calls are harmless. The flag is written before the hook, so a hook that leads back here
// finds the new state and does not run twice.
void Component::RefreshEffectiveActive()
{
    const bool now = !destroyed && owner->activeInHierarchy && enabled;
    if (now == effectiveActive) return;
    effectiveActive = now;
    if (now) {
        OnBecameActive();
    } else {
        OnBecameInactive();
    }
}

// ---- GameObject ---------------------------------------------------------------------------------

GameObject::GameObject(Scene& scene) : owner(&scene) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value)
{
    if (destroyed || activeSelf == value) return;
    activeSelf = value;
    owner->RefreshActivation(*this);
}

// Walks down one name per '/': for "a/b" it looks up "a" at 0, then "b" at 2, and stops at 4, past
// the end. The first child of a name wins, with no return to a later namesake. An empty path, or
// the end of "a/", looks for a child whose name is empty.
GameObject* GameObject::FindChild(const std::string& path) const
{
    const GameObject* node = this;
    std::size_t begin = 0;
    while (node && begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string part = path.substr(begin, end - begin);
        const GameObject* next = nullptr;
        for (const GameObject* child : node->children) {
            if (child->name == part) {
                next = child;
                break;
            }
        }
        node = next;
        begin = end + 1;
    }
    return const_cast<GameObject*>(node);
}

// Starts at the parent, so an object is not a child of itself; SetParent therefore tests that case
// separately.
bool GameObject::IsChildOf(const GameObject& ancestor) const
{
    for (const GameObject* o = parent; o; o = o->parent) {
        if (o == &ancestor) return true;
    }
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays)
{
    if (destroyed || newParent == parent) return;
    GW_ASSERT(newParent != this && !(newParent && newParent->IsChildOf(*this)),
              "SetParent would make an object its own ancestor; pick a parent outside its subtree");
    GW_ASSERT(!newParent || &newParent->scene() == owner, "SetParent across scenes is not supported");
    // The world pose has to be read before the relinking below, since afterwards it would be
    // derived from the new parent.
    const Vector3 worldPosition = transform().Position();
    const Quaternion worldRotation = transform().Rotation();
    const Vector3 worldScale = transform().LossyScale();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) {
        transform().SetPositionAndRotation(worldPosition, worldRotation);
        const Vector3 parentScale = parent ? parent->transform().LossyScale() : Vector3::One();
        // World scale 6 under a parent of scale 2 gives local scale 3. An axis on which the
        // parent's scale is 0 cannot be divided, so it takes the world value as it is.
        auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
        transform().SetLocalScale({divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                   divide(worldScale.z, parentScale.z)});
    }
    // The new parent may differ in activity from the old one, so the whole subtree is worked out
    // again; this can run hooks before SetParent returns.
    owner->RefreshActivation(*this);
}

// Owner and id are set before the scene hears of the component, because the hooks run from
// OnComponentAttached may use both. On an active object a new behaviour has had its Awake when
// this returns.
void GameObject::AttachComponent(std::unique_ptr<Component> component)
{
    GW_ASSERT(!destroyed, "AddComponent on a destroyed object");
    Component& c = *component;
    c.owner = this;
    c.id = ObjectTable::Instance().Register(&c);
    components.push_back(std::move(component));
    owner->OnComponentAttached(c);
}

// ---- Scene: creation ----------------------------------------------------------------------------

Scene::Scene()
{
    clockStart = clock->Now();
}

Scene::~Scene()
{
    // Done in the destructor's body, while services, clock and lists still exist, because
    // OnBecameInactive hooks run during it.
    Clear();
}

// Restarts the count of real time from the new clock's present reading. Only a pointer is kept, so
// the clock must live as long as the scene reads it.
void Scene::SetClock(Clock& newClock)
{
    clock = &newClock;
    clockStart = newClock.Now();
}

// The returned reference stays good while `objects` grows, since the vector moves the owning
// pointers and not the objects.
GameObject& Scene::NewObject(std::string name)
{
    std::unique_ptr<GameObject> object(new GameObject(*this));
    GameObject& o = *object;
    o.id = ObjectTable::Instance().Register(&o);
    o.name = std::move(name);
    objects.push_back(std::move(object));
    return o;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent)
{
    GW_ASSERT(!parent || (&parent->scene() == this && !parent->IsDestroyed()),
              "CreateObject under a destroyed object or one of another scene");
    GameObject& o = NewObject(std::move(name));
    // Set up by hand rather than through AttachComponent, so that it is in place as component 0
    // before any activation runs. Instantiate relies on that position.
    auto transform = std::make_unique<Transform>();
    transform->cloner = &GameObject::CloneAs<Transform>;
    transform->owner = &o;
    transform->id = ObjectTable::Instance().Register(transform.get());
    o.transformComponent = transform.get();
    o.components.push_back(std::move(transform));
    if (parent) {
        o.parent = parent;
        parent->children.push_back(&o);
    }
    RefreshActivation(o);
    return o;
}

// On an inactive object nothing happens yet; RefreshActivation catches up once it becomes active.
// Awake depends on the object's activity alone, so a disabled behaviour awakes too, but its Start
// waits until it is enabled.
void Scene::OnComponentAttached(Component& component)
{
    if (!component.owner->activeInHierarchy) return;
    component.RefreshEffectiveActive();
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component); behaviour && !behaviour->awoken) {
        Awaken(*behaviour);
    }
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent)
{
    GW_ASSERT(!original.destroyed, "Instantiate of a destroyed object; keep templates alive");
    GW_ASSERT(&original.scene() == this, "Instantiate of an object of another scene");
    GW_ASSERT(!detail::activeCloneRemap, "Instantiate from inside a component's copy constructor");

    // Empty copies of every object, and identities for every component, so that the copying of
    // the components knows where each reference into the subtree must point.
    struct Pair {
        const GameObject* from;
        GameObject* to;
        std::vector<ObjectId> componentIds;
    };
    std::vector<Pair> pairs;
    detail::CloneRemap remap;
    // Goes parent first, so the copied root is pairs.front() and children keep their order.
    // Nothing is activated here, so no hook sees a half-built copy.
    std::function<void(const GameObject&, GameObject*)> makeShells = [&](const GameObject& from,
                                                                         GameObject* copyParent) {
        GameObject& to = NewObject(from.name);
        to.layer = from.layer;
        to.activeSelf = from.activeSelf;
        if (copyParent) {
            to.parent = copyParent;
            copyParent->children.push_back(&to);
        }
        remap.Add(from.id, to.id);
        Pair pair{&from, &to, {}};
        for (const auto& c : from.components) {
            // The id is reserved before the component exists, because a component copied earlier
            // may refer to one copied later. Bind ties the id to the copy further down.
            const ObjectId reserved = ObjectTable::Instance().Reserve();
            remap.Add(c->id, reserved);
            pair.componentIds.push_back(reserved);
        }
        pairs.push_back(std::move(pair));
        for (const GameObject* child : from.children) makeShells(*child, &to);
    };
    makeShells(original, nullptr);
    remap.Seal();

    // Copy the components; every Ref copied meanwhile is redirected through the remap.
    detail::activeCloneRemap = &remap;
    for (Pair& pair : pairs) {
        for (std::size_t k = 0; k < pair.from->components.size(); ++k) {
            const Component& source = *pair.from->components[k];
            std::unique_ptr<Component> copy = source.cloner(source);
            copy->id = pair.componentIds[k];
            ObjectTable::Instance().Bind(copy->id, copy.get());
            copy->owner = pair.to;
            if (k == 0) pair.to->transformComponent = static_cast<Transform*>(copy.get());
            pair.to->components.push_back(std::move(copy));
        }
    }
    detail::activeCloneRemap = nullptr;

    // Place the root, then wake what is active.
    GameObject& root = *pairs.front().to;
    if (parent) {
        GW_ASSERT(&parent->scene() == this && !parent->destroyed, "Instantiate under a destroyed parent");
        root.parent = parent;
        parent->children.push_back(&root);
    } else {
        // A root's local pose is its world pose, so the original's world pose is written as local.
        // An original at 1 under an unrotated, unscaled parent at 10 gives a root at 11.
        const Transform& source = original.transform();
        root.transform().SetLocalPositionAndRotation(source.Position(), source.Rotation());
        root.transform().SetLocalScale(source.LossyScale());
    }
    RefreshActivation(root);
    return root;
}

// ---- Scene: activation --------------------------------------------------------------------------

void Scene::RefreshActivation(GameObject& root)
{
    // Collects only objects whose flag flipped, parents before children, because a child's flag is
    // derived from its parent's fresh one. Hooks wait until the whole subtree is settled.
    std::vector<GameObject*> changed;
    std::function<void(GameObject&)> update = [&](GameObject& node) {
        const bool parentActive = node.parent ? node.parent->activeInHierarchy : true;
        const bool now = !node.destroyed && node.activeSelf && parentActive;
        if (now != node.activeInHierarchy) {
            node.activeInHierarchy = now;
            changed.push_back(&node);
        }
        for (GameObject* child : node.children) update(*child);
    };
    update(root);

    // Hooks may activate, deactivate or destroy anything, so each step reads the current state.
    for (GameObject* node : changed) {
        // Walks by index and reads the size anew each time, as a hook may add components and so
        // reallocate the vector.
        for (std::size_t k = 0; k < node->components.size() && !node->destroyed; ++k) {
            Component& c = *node->components[k];
            c.RefreshEffectiveActive();
            auto* behaviour = dynamic_cast<Behaviour*>(&c);
            if (behaviour && !behaviour->awoken && node->activeInHierarchy) Awaken(*behaviour);
        }
    }
}

void Scene::Awaken(Behaviour& behaviour)
{
    // Set before the call, so that an Awake which toggles its own object does not awake the
    // behaviour again.
    behaviour.awoken = true;
    behaviour.Awake();
    if (behaviour.destroyed || behaviour.queuedForStart || behaviour.started) return;
    behaviour.queuedForStart = true;
    waitingForStart.push_back(&behaviour);
}

// ---- Scene: destruction -------------------------------------------------------------------------

void Scene::Destroy(GameObject* object, double delaySeconds)
{
    if (object) Destroy(*object, delaySeconds);
}

void Scene::Destroy(GameObject& object, double delaySeconds)
{
    GW_ASSERT(&object.scene() == this, "Destroy of an object of another scene");
    if (object.destroyed) return;
    if (delaySeconds > 0) {
        // Holds a Ref, not a pointer, since the object may be destroyed and freed before it is
        // due. At game time 10 a delay of 2.5 is due at 12.5; a delay of zero or less destroys at
        // once.
        delayedDestroys.push_back({Ref<GameObject>(object), time.time + delaySeconds});
        return;
    }
    DestroyNow(object);
}

void Scene::DestroyNow(GameObject& object)
{
    if (object.destroyed) return;
    if (object.parent) {
        std::erase(object.parent->children, &object);
        object.parent = nullptr;
    }
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& node) {
        subtree.push_back(&node);
        for (GameObject* child : node.children) collect(*child);
    };
    collect(object);
    // The whole subtree is marked before any component is told, so an OnBecameInactive hook finds
    // no relative that still looks alive.
    for (GameObject* node : subtree) {
        node->destroyed = true;
        node->activeInHierarchy = false;
    }
    for (GameObject* node : subtree) {
        for (const auto& c : node->components) {
            c->destroyed = true;
            c->RefreshEffectiveActive();   // lets platform components leave their services
            ObjectTable::Instance().Retire(c->id);
        }
        ObjectTable::Instance().Retire(node->id);
    }
    anyDestroyed = true;
}

void Scene::RunDelayedDestroys()
{
    // Destroying can schedule more delayed destroys, so walk a snapshot.
    std::vector<DelayedDestroy> due;
    std::erase_if(delayedDestroys, [&](const DelayedDestroy& d) {
        // An entry whose target was destroyed some other way is dropped here. The target is looked
        // up again below, because destroying one due object may take another with it.
        if (!d.target) return true;
        if (d.dueTime > time.time) return false;
        due.push_back(d);
        return true;
    });
    for (const DelayedDestroy& d : due) {
        if (GameObject* target = d.target.Get()) DestroyNow(*target);
    }
}

void Scene::FlushDestroyed()
{
    if (!anyDestroyed) return;
    anyDestroyed = false;
    // The behaviour lists are cleared first: their test reads the behaviours, which are freed
    // along with their objects.
    auto isDestroyed = [](const Behaviour* b) { return b->destroyed; };
    std::erase_if(ticking, isDestroyed);
    std::erase_if(waitingForStart, isDestroyed);
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return o->destroyed; });
}

void Scene::Clear()
{
    // Destroying the roots is enough, as DestroyNow takes the children along. Pending delayed
    // destroys have nothing left to act on.
    for (const auto& o : objects) {
        if (!o->destroyed && !o->parent) DestroyNow(*o);
    }
    delayedDestroys.clear();
    FlushDestroyed();
}

// ---- Scene: queries -----------------------------------------------------------------------------

GameObject* Scene::Find(const std::string& name) const
{
    for (const auto& o : objects) {
        if (!o->destroyed && o->activeInHierarchy && o->name == name) return o.get();
    }
    return nullptr;
}

// Destroyed objects stay in the list until the flush, so its size alone would count too many.
std::size_t Scene::ObjectCount() const
{
    return static_cast<std::size_t>(
        std::count_if(objects.begin(), objects.end(), [](const auto& o) { return !o->destroyed; }));
}

std::vector<GameObject*> Scene::Roots() const
{
    std::vector<GameObject*> roots;
    for (const auto& o : objects) {
        if (!o->destroyed && !o->parent) roots.push_back(o.get());
    }
    return roots;
}

// ---- Scene: frame phases ------------------------------------------------------------------------

void Scene::StartPending()
{
    // The queue is swapped out because a Start hook can awake others, which append to it. With A,
    // B and C queued, B disabled and A's Start awaking D, A and C start now while B then D wait.
    std::vector<Behaviour*> batch;
    batch.swap(waitingForStart);
    std::vector<Behaviour*> stillWaiting;
    for (Behaviour* b : batch) {
        if (b->destroyed) continue;
        if (!b->IsActiveAndEnabled()) {
            stillWaiting.push_back(b);
            continue;
        }
        b->queuedForStart = false;
        b->started = true;
        ticking.push_back(b);
        b->Start();
    }
    // Those that awoke during these Start hooks were queued meanwhile; they keep their place after
    // the ones that still wait.
    stillWaiting.insert(stillWaiting.end(), waitingForStart.begin(), waitingForStart.end());
    waitingForStart.swap(stillWaiting);
}

// A disabled behaviour keeps its place in `ticking` and is passed over, so enabling it resumes its
// hooks without a second Start. A destroyed one is inactive as well and is passed over until the
// flush removes it.
void Scene::FixedUpdate(float deltaSeconds)
{
    for (std::size_t i = 0; i < ticking.size(); ++i) {
        Behaviour* b = ticking[i];
        if (b->effectiveActive) b->FixedUpdate(deltaSeconds);
    }
}

void Scene::Update(float deltaSeconds)
{
    for (std::size_t i = 0; i < ticking.size(); ++i) {
        Behaviour* b = ticking[i];
        if (b->effectiveActive) b->Update(deltaSeconds);
    }
}

void Scene::DeliverTrigger(GameObject& target, TriggerHook hook, const std::function<Collider*()>& other)
{
    for (std::size_t k = 0; k < target.components.size(); ++k) {
        Collider* otherCollider = other();
        if (!otherCollider || target.destroyed) return;
        auto* b = dynamic_cast<Behaviour*>(target.components[k].get());
        if (!b || !b->awoken || !b->effectiveActive) continue;
        if (hook == TriggerHook::Enter) {
            b->OnTriggerEnter(*otherCollider);
        } else {
            b->OnTriggerExit(*otherCollider);
        }
    }
}

void Scene::RunFrame(float deltaSeconds)
{
    // Time moves on before any hook runs, so Start and Update see this frame's values and the
    // first frame has number 1.
    time.deltaTime = deltaSeconds;
    time.time += deltaSeconds;
    time.realtimeSinceStartup = static_cast<float>(clock->Now() - clockStart);
    ++time.frameCount;
    StartPending();
    Update(deltaSeconds);
    RunDelayedDestroys();
    FlushDestroyed();
}

} // namespace gw
