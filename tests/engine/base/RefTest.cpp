/*
 * Checks when reference-counted objects die, with a counter that the test object's destructor
 * increments. Clearing the pool gives up the references left to it by autorelease(), while RefPtr
 * takes and drops its own.
 */
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Tracked : Ref {
    explicit Tracked(int* deaths) : deaths(deaths) {}
    ~Tracked() override { ++*deaths; }
    int* deaths;
};
}  // namespace

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    auto* kept = new Tracked(&deaths);
    auto* dropped = new Tracked(&deaths);
    kept->autorelease();
    dropped->autorelease();
    // The count is now 2, so the drain leaves this reference.
    kept->retain();
    EXPECT_EQ(deaths, 0);
    AutoreleasePool::current().clear();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, DestructorThatAutoreleasesWaitsForNextDrain) {
    int deaths = 0;
    struct Owner : Ref {
        explicit Owner(Ref* child) : child(child) {}
        // Runs in the middle of clear(), so the child joins the pool while it drains.
        ~Owner() override { child->autorelease(); }
        Ref* child;
    };
    auto* child = new Tracked(&deaths);
    (new Owner(child))->autorelease();
    AutoreleasePool::current().clear();
    EXPECT_EQ(deaths, 0);
    EXPECT_TRUE(AutoreleasePool::current().contains(child));
    AutoreleasePool::current().clear();
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtr, CopiesRetainAndResetsRelease) {
    int deaths = 0;
    auto p = RefPtr<Tracked>::adopt(new Tracked(&deaths));
    EXPECT_EQ(p->getReferenceCount(), 1u);
    {
        RefPtr<Tracked> q = p;
        EXPECT_EQ(p->getReferenceCount(), 2u);
        // The move hands over q's reference, so the count stays 2.
        RefPtr<Tracked> moved = std::move(q);
        EXPECT_FALSE(q);
        EXPECT_EQ(p->getReferenceCount(), 2u);
    }
    EXPECT_EQ(p->getReferenceCount(), 1u);
    p = p;  // self-assignment keeps the object alive
    // Dropping the old reference before taking the new one would destroy the object here.
    p.reset(p.get());
    EXPECT_EQ(deaths, 0);
    p = nullptr;
    EXPECT_EQ(deaths, 1);
}
