// The trigger pass of a physics step: exact overlap tests of every trigger against what its box
// touches, and the Enter and Exit events of the pairs that began or ended since the last step.

#include <algorithm>

#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/bullet/BulletWorld.h"
#include "platform/physics/bullet/ConvexApart.h"
#include "platform/physics/bullet/MeshTouch.h"
#include "platform/physics/Collider.h"

namespace gw::detail {

namespace {

struct CandidateCollector final : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override
    {
        out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// Exact overlap of one pair: Bullet reports contact points up to a small distance apart; only those
// that touch or cut count. For a body it also tells which of the body's shapes touched.
struct TouchCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* other = nullptr;
    std::vector<int>* childIndices = nullptr;
    bool touched = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper*, int, int indexB) override
    {
        if (point.getDistance() > 0) return 0;
        touched = true;
        if (childIndices) childIndices->push_back(a->getCollisionObject() == other ? indexA : indexB);
        return 0;
    }
};

} // namespace

namespace {

// Whether any triangle of a mesh may lie in a world box: the mesh's cells answer that far faster than
// Bullet's convex-against-mesh test, which would build its machinery for every trigger over the
// terrain, arrows high in the air included.
bool TrianglesWithin(const ColliderProxy& mesh, const btVector3& low, const btVector3& high)
{
    btVector3 localLow, localHigh;
    btTransformAabb(low, high, 0, mesh.object.getWorldTransform().inverse(), localLow, localHigh);
    return mesh.mesh->cells->AnyWithin(localLow, localHigh);
}

} // namespace

namespace {

bool SamePose(const btTransform& a, const btTransform& b)
{
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] &&
           a.getBasis()[2] == b.getBasis()[2];
}

} // namespace

std::size_t BulletWorld::PairAnswers::SlotOf(const PairKey& key, std::size_t mask)
{
    const auto part = [](ObjectId id) { return (std::uint64_t{id.slot} << 32) | id.generation; };
    const std::uint64_t mixed = (part(key.trigger) * 0x9E3779B97F4A7C15ULL ^ part(key.other)) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>(mixed >> 32) & mask;
}

const BulletWorld::PairAnswer* BulletWorld::PairAnswers::Find(const PairKey& key) const
{
    if (slots.empty()) return nullptr;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
        if (slots[i] < 0) return nullptr;
        const auto& entry = entries[static_cast<std::size_t>(slots[i])];
        if (entry.first == key) return &entry.second;
    }
}

void BulletWorld::PairAnswers::Add(const PairKey& key, const PairAnswer& answer)
{
    if (2 * (entries.size() + 1) > slots.size()) {
        slots.assign(std::max<std::size_t>(64, 2 * slots.size()), -1);
        const std::size_t mask = slots.size() - 1;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            std::size_t i = SlotOf(entries[e].first, mask);
            while (slots[i] >= 0) i = (i + 1) & mask;
            slots[i] = static_cast<std::int32_t>(e);
        }
    }
    const std::size_t mask = slots.size() - 1;
    std::size_t i = SlotOf(key, mask);
    for (; slots[i] >= 0; i = (i + 1) & mask) {
        if (entries[static_cast<std::size_t>(slots[i])].first == key) return;
    }
    slots[i] = static_cast<std::int32_t>(entries.size());
    entries.emplace_back(key, answer);
}

void BulletWorld::PairAnswers::Clear()
{
    entries.clear();
    std::fill(slots.begin(), slots.end(), -1);
}

bool BulletWorld::Touches(const ColliderProxy& trigger, const ColliderProxy& other, const btVector3& low,
                          const btVector3& high)
{
    const PairKey key{trigger.collider->Id(), other.collider->Id()};
    const btTransform& triggerPose = trigger.object.getWorldTransform();
    const btTransform& otherPose = other.object.getWorldTransform();
    if (const PairAnswer* last = lastAnswers.Find(key)) {
        const PairAnswer& a = *last;
        if (a.triggerShape == trigger.built && a.otherShape == other.built && SamePose(a.trigger, triggerPose) &&
            SamePose(a.other, otherPose)) {
            answers.Add(key, a);
            return a.touched;
        }
    }
    // A mesh with no triangle in the trigger's box is not tested, and no answer is kept: an answer
    // kept is one that this search passed, which it passes again while neither moves.
    if (other.mesh && !TrianglesWithin(other, low, high)) return false;
    TouchCollector touch;
    touch.other = &other.object;
    if (other.mesh) {
        touch.touched = ConvexTouchesMesh(world, trigger.object, other.object, *other.mesh->cells);
    } else if (SurelyTouching(trigger.object, other.object)) {
        touch.touched = true;
    } else if (!SurelyApart(trigger.object, other.object)) {
        world.contactPairTest(const_cast<btCollisionObject*>(&trigger.object),
                              const_cast<btCollisionObject*>(&other.object), touch);
    }
    answers.Add(key, PairAnswer{triggerPose, otherPose, trigger.built, other.built, touch.touched});
    return touch.touched;
}

// What Bullet's box search of the dynamics world would meet, found without walking its tree: the
// mirrors of static solids there are never reported (the query world answers for them), so only the
// controllers, bodies and triggers on bodies are listed. A mover whose leaf lags its pose (see
// MoversLazy) is listed by the box of its pose: a pair whose boxes are apart does not touch, so the
// pass finds the same pairs as by the leaf it will have, which only ever holds more.
void BulletWorld::ListMovers()
{
    movers.Clear();
    for (auto& proxy : proxies) {
        const bool listed = proxy->kind == ProxyKind::Controller || proxy->kind == ProxyKind::BodyTrigger;
        if (!listed || !proxy->inWorld) continue;
        if (proxy->boxStale && proxy->kind == ProxyKind::Controller) {
            movers.AddPosedUpright(proxy->object);
        } else if (proxy->boxStale) {
            movers.AddPosed(proxy->object);
        } else {
            movers.Add(proxy->object);
        }
    }
    for (auto& body : bodies) {
        if (body->inWorld) movers.Add(*body->body);
    }
    movers.Sort();
}

void BulletWorld::TestTriggers()
{
    scratchPairs.clear();
    ListMovers();
    std::vector<btCollisionObject*> candidates;
    std::vector<int> children;
    auto addPair = [&](const Collider& x, const Collider& y) {
        const bool xFirst = x.Id() < y.Id();
        const Collider& first = xFirst ? x : y;
        const Collider& second = xFirst ? y : x;
        scratchPairs.push_back({first.Id(), second.Id(), Ref<Collider>(const_cast<Collider&>(first)),
                                Ref<Collider>(const_cast<Collider&>(second))});
    };
    for (ColliderProxy* trigger : triggers) {
        if (!trigger->inWorld) continue;
        const bool triggerMoves = trigger->body != nullptr;
        btVector3 low, high;
        trigger->object.getCollisionShape()->getAabb(trigger->object.getWorldTransform(), low, high);
        candidates.clear();
        CandidateCollector collect;
        collect.out = &candidates;
        // The query world holds only what stands still, which a trigger that stands still never reports.
        if (triggerMoves) staticCells.AabbTest(queryBroadphase, low, high, collect);
        movers.Gather(low, high, candidates);
        for (btCollisionObject* object : candidates) {
            if (object == &trigger->object) continue;
            if (object->getUserIndex() == TagBody) {
                auto* other = static_cast<BodyProxy*>(object->getUserPointer());
                if (other == trigger->body || other->solids.empty()) continue;
                children.clear();
                TouchCollector touch;
                touch.other = object;
                touch.childIndices = &children;
                world.contactPairTest(&trigger->object, object, touch);
                std::sort(children.begin(), children.end());
                children.erase(std::unique(children.begin(), children.end()), children.end());
                for (int child : children) {
                    const std::size_t at = child < 0 ? 0 : static_cast<std::size_t>(child);
                    if (at < other->solids.size()) addPair(*trigger->collider, *other->solids[at]->collider);
                }
                continue;
            }
            auto* other = static_cast<ColliderProxy*>(object->getUserPointer());
            if (object != &other->object) continue;   // a mesh's walls, a static's copy for the bodies
            if (other->body && other->body == trigger->body) continue;
            const bool otherMoves = other->kind == ProxyKind::Controller || other->body;
            if (!triggerMoves && !otherMoves) continue;
            // Two triggers find each other twice; the one with the smaller id tests the pair.
            if (IsTriggerKind(other->kind) && other->collider->Id() < trigger->collider->Id()) continue;
            if (Touches(*trigger, *other, low, high)) addPair(*trigger->collider, *other->collider);
        }
    }
    lastAnswers.Swap(answers);
    answers.Clear();
    std::sort(scratchPairs.begin(), scratchPairs.end());
    scratchPairs.erase(std::unique(scratchPairs.begin(), scratchPairs.end()), scratchPairs.end());

    // Both lists are sorted: one merge gives the pairs that began and the pairs that ended.
    std::size_t i = 0, j = 0;
    while (i < scratchPairs.size() || j < touching.size()) {
        if (j == touching.size() || (i < scratchPairs.size() && scratchPairs[i] < touching[j])) {
            events.push_back({ContactEvent::Kind::Enter, scratchPairs[i].first, scratchPairs[i].second});
            ++i;
        } else if (i == scratchPairs.size() || touching[j] < scratchPairs[i]) {
            events.push_back({ContactEvent::Kind::Exit, touching[j].first, touching[j].second});
            ++j;
        } else {
            ++i;
            ++j;
        }
    }
    touching.swap(scratchPairs);
}

} // namespace gw::detail
