// The searches of CanvasUI against the linear scan in roster order they stand for: on random crowds
// small enough to be walked in order, large enough to be searched through the grid and growing from
// one to the other, the same unit, the same float distance and the same walk orders finished, search
// after search, while units move, join, leave, swap places in the roster, climb the walls, ride on
// a moving carrier and take shared walk orders, before they join or while they serve, between the
// searches.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "powers/Gate.h"
#include "units/TargetScan.h"
#include "units/UnitFixture.h"

using namespace gw;
using namespace gw::testing;

namespace {

std::uint32_t Bits(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

class Crowds {
public:
    // Stir() lets units leave a roster only while it holds more than `fewest`.
    Crowds(unsigned seed, std::size_t fewest) : random(seed), fewest(fewest)
    {
        carrier = &f.scene.CreateObject("Carrier");
        for (int i = 0; i < 4; ++i) {
            auto order = std::make_shared<TargetForWalk>();
            order->isLess = i % 2 == 0;
            orders.push_back(order);
        }
    }

    // Somewhere on a lattice of whole metres (so that distances tie), or anywhere in a wider field.
    Vector3 Somewhere()
    {
        if (Chance(0.5)) return {Lattice(-12, 12), Lattice(0, 2), Lattice(-12, 12)};
        return {Real(-150, 150), Real(-2, 12), Real(-150, 150)};
    }

    void Populate(int warriors, int orcs)
    {
        for (int i = 0; i < warriors; ++i) AddWarrior();
        for (int i = 0; i < orcs; ++i) AddOrc();
    }

    void AddWarrior()
    {
        f.Place(Chance(0.5) ? *f.archer : *f.swordsman, Somewhere(), [&](Warrior& w) {
            UnitFixture::Inert(w);
            if (Chance(0.2)) {
                w.SetOnGate(true);
                w.SetOnTower(Chance(0.5));
            }
            if (Chance(0.25)) w.targetForWalk = orders[Index(orders.size())];
            w.isOnlyWalk = Chance(0.1);
        });
    }

    void AddOrc()
    {
        f.Spawn(Chance(0.4) ? *f.orcArcher : *f.orc, Somewhere(), [](EnemyWarrior& e) { UnitFixture::Inert(e); });
    }

    // What may happen between two searches of one frame, or between frames.
    void Stir()
    {
        auto& warriors = f.ui->listWarrior;
        auto& orcs = f.ui->listEnemyWarrior;
        for (int n = Whole(0, 6); n > 0; --n) {
            if (Warrior* w = warriors.empty() ? nullptr : warriors[Index(warriors.size())].Get()) {
                w->transform().SetPosition(Chance(0.7) ? w->transform().Position() + Vector3(Real(-2, 2), 0, Real(-2, 2))
                                                        : Somewhere());
            }
            if (EnemyWarrior* e = orcs.empty() ? nullptr : orcs[Index(orcs.size())].Get()) {
                e->transform().SetPosition(Chance(0.7) ? e->transform().Position() + Vector3(Real(-2, 2), 0, Real(-2, 2))
                                                        : Somewhere());
            }
        }
        if (Chance(0.2) && warriors.size() > fewest) warriors.erase(warriors.begin() + Index(warriors.size()));
        if (Chance(0.2) && orcs.size() > fewest) orcs.erase(orcs.begin() + Index(orcs.size()));
        if (Chance(0.2)) AddWarrior();
        if (Chance(0.2)) AddOrc();
        if (Chance(0.1) && warriors.size() > 1) {
            // [A, B] becomes [B, A].
            const std::size_t a = Index(warriors.size() - 1);
            std::swap(warriors[a], warriors[a + 1]);
        }
        if (Chance(0.1) && orcs.size() > 1) {
            const std::size_t a = Index(orcs.size() - 1);
            std::swap(orcs[a], orcs[a + 1]);
        }
        if (Chance(0.1)) {
            if (Warrior* w = warriors[Index(warriors.size())].Get()) w->isOnlyWalk = !w->isOnlyWalk;
        }
        if (Chance(0.05)) {
            // A unit climbs onto the walls or comes down, where it stands.
            if (Warrior* w = warriors[Index(warriors.size())].Get()) w->SetOnGate(!w->isOnGate);
        }
        if (Chance(0.05)) {
            // A unit already in the roster takes a walk order, and walks on with it.
            if (Warrior* w = warriors[Index(warriors.size())].Get(); w && !w->targetForWalk) {
                w->targetForWalk = orders[Index(orders.size())];
                w->transform().SetPosition(w->transform().Position() + Vector3(Real(-1, 1), 0, Real(-1, 1)));
            }
        }
        if (Chance(0.05)) {
            // A unit gets on or off the carrier, which moves its riders without their transforms
            // hearing of it.
            Component* unit = Chance(0.5) ? static_cast<Component*>(warriors[Index(warriors.size())].Get())
                                          : static_cast<Component*>(orcs[Index(orcs.size())].Get());
            if (unit) unit->gameObject().SetParent(unit->gameObject().Parent() ? nullptr : carrier);
        }
        if (Chance(0.1)) carrier->transform().SetPosition(Somewhere());
        for (const auto& order : orders) {
            // Orders are crossed somewhere in the crowd, and sometimes given anew.
            if (Chance(0.2)) {
                order->isBreakTarget = false;
                order->targetVector3.z = Real(-20, 20);
            }
        }
    }

    std::vector<bool> OrderStates() const
    {
        std::vector<bool> states;
        for (const auto& order : orders) states.push_back(order->isBreakTarget);
        return states;
    }
    void Restore(const std::vector<bool>& states)
    {
        for (std::size_t i = 0; i < orders.size(); ++i) orders[i]->isBreakTarget = states[i];
    }

    bool Chance(double p) { return std::bernoulli_distribution(p)(random); }
    int Whole(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    float Lattice(int low, int high) { return static_cast<float>(Whole(low, high)); }
    float Real(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    std::size_t Index(std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size - 1)(random); }

    UnitFixture f;
    std::mt19937 random;
    std::size_t fewest;
    GameObject* carrier = nullptr;
    std::vector<std::shared_ptr<TargetForWalk>> orders;
};

} // namespace

TEST(TargetGrid, FindsWhatTheLinearScanFindsWithTheSameSideEffects)
{
    struct Case {
        int warriors, orcs;
        std::size_t fewest;
    };
    // Walked in order, searched in cells, and crossing from the one to the other as units join.
    const Case cases[] = {{90, 90, 70}, {14, 22, 4}, {58, 60, 54}};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const Case& c = cases[(seed - 1) % std::size(cases)];
        SCOPED_TRACE(seed);
        Crowds crowds(seed, c.fewest);
        crowds.Populate(c.warriors, c.orcs);
        CanvasUI& ui = *crowds.f.ui;
        // Half the crowds stand before a castle that faces x, as on the side-view stages, where the
        // tower archers' blind band runs along x.
        if (seed % 2 == 0) ui.GetGate()->transform().SetRotation(Quaternion::Euler(0, 90, 0));
        int found = 0;
        for (int round = 0; round < 12; ++round) {
            // Copies: the rosters change between the searches.
            const std::vector<Ref<EnemyWarrior>> orcs = ui.listEnemyWarrior;
            for (const Ref<EnemyWarrior>& entry : orcs) {
                EnemyWarrior* seeker = entry.Get();
                if (!seeker) continue;
                const std::vector<bool> before = crowds.OrderStates();
                const TargetWarrior grid = ui.FindWarrior(*seeker);
                const std::vector<bool> afterGrid = crowds.OrderStates();
                crowds.Restore(before);
                const TargetWarrior scan = targets::ScanForWarrior(ui.listWarrior, *seeker, ui.fightDistance);
                ASSERT_EQ(grid.Warrior_, scan.Warrior_) << "round " << round;
                ASSERT_EQ(Bits(grid.Distance), Bits(scan.Distance));
                ASSERT_EQ(afterGrid, crowds.OrderStates());
                found += scan.Warrior_ ? 1 : 0;
                crowds.Stir();
            }
            const std::vector<Ref<Warrior>> warriors = ui.listWarrior;
            for (const Ref<Warrior>& entry : warriors) {
                Warrior* seeker = entry.Get();
                if (!seeker) continue;
                const std::vector<bool> before = crowds.OrderStates();
                const TargetEnemyWarrior grid = ui.FindEnemyWarrior(*seeker);
                const std::vector<bool> afterGrid = crowds.OrderStates();
                crowds.Restore(before);
                const TargetEnemyWarrior scan = targets::ScanForEnemyWarrior(ui.listEnemyWarrior, *seeker, ui.fightDistance,
                                                                         ui.GetGate());
                ASSERT_EQ(grid.EnemyWarrior_, scan.EnemyWarrior_) << "round " << round;
                ASSERT_EQ(Bits(grid.Distance), Bits(scan.Distance));
                ASSERT_EQ(afterGrid, crowds.OrderStates());
                crowds.Stir();
            }
        }
        EXPECT_GT(found, 0);
    }
}

TEST(TargetGrid, ATowerArcherAmongOrcsRightBelowItIsNotAsked)
{
    // Every orc within 5 of the archer's z: none passes the tower filter, so the seeker's crossed
    // order stays unfinished; one orc further out and it is asked, which finishes it. In a roster
    // searched through cells and in one walked in order.
    for (const int orcs : {80, 20}) {
        for (const bool oneFurther : {false, true}) {
            SCOPED_TRACE(orcs);
            SCOPED_TRACE(oneFurther);
            Crowds crowds(7, 70);
            UnitFixture& f = crowds.f;
            for (int i = 0; i < orcs; ++i) {
                f.Spawn(*f.orc, {static_cast<float>(i % 20), 0, static_cast<float>(i / 20)}, UnitFixture::Inert);
            }
            if (oneFurther) f.Spawn(*f.orc, {0, 0, 30}, UnitFixture::Inert);
            auto order = std::make_shared<TargetForWalk>();
            order->targetVector3 = {0, 0, -10};   // crossed: the archer's z is above it
            Warrior& archer = f.Place(*f.archer, {0, 8, 0}, [&](Warrior& w) {
                UnitFixture::Inert(w);
                w.SetOnGate(true);
                w.SetOnTower(true);
                w.targetForWalk = order;
            });
            const TargetEnemyWarrior found = f.ui->FindEnemyWarrior(archer);
            EXPECT_EQ(static_cast<bool>(found.EnemyWarrior_), oneFurther);
            EXPECT_EQ(order->isBreakTarget, oneFurther);
        }
    }
}
