/*
 * Checks the owning handle, the owning list and the autoreleasing factory by reading reference
 * counts after each step. A new object starts with one reference that belongs to its creator, and
 * handles and lists add their own on top. Destruction is observed through a counter passed to the
 * probe, because a destroyed object can no longer be asked. There is no frame loop here, so tests
 * that use the pool clear it by hand.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"

#include <gtest/gtest.h>

#include <utility>

using engine::Ref;
using engine::RefPtr;
using engine::RefVector;

namespace {

// A plain counted object that reports its own destruction.
class Probe : public Ref {
public:
    explicit Probe(int* destroyed = nullptr) : destroyed(destroyed) {}
    ~Probe() override {
        // The counter is borrowed and must outlive the object; with null the destruction goes
        // uncounted.
        if (destroyed) ++*destroyed;
    }

private:
    int* destroyed;
};

class Derived : public Probe {
public:
    using Probe::Probe;
};

// Two-step creation with a named initialiser that fails on a negative size.
class Sized : public Ref {
public:
    bool initWithSize(int value) {
        size = value;
        return value >= 0;
    }
    int size = 0;
};

// Holds the creator's reference for the length of a test and checks nothing leaked.
class RefPtrTest : public ::testing::Test {
protected:
    void SetUp() override { liveAtStart = Ref::liveCount(); }
    // Runs after the test body's handles have gone out of scope, so a difference means a lost or
    // surplus release. Comparing with the starting count keeps objects that were already alive out
    // of it.
    void TearDown() override { EXPECT_EQ(Ref::liveCount(), liveAtStart); }

    int64_t liveAtStart = 0;
};

TEST_F(RefPtrTest, CopyRetainsMoveHandsOverResetReleases) {
    int destroyed = 0;
    auto* object = new Probe(&destroyed);
    {
        RefPtr<Probe> first(object);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        RefPtr<Probe> copy = first;
        EXPECT_EQ(object->getReferenceCount(), 3u);
        RefPtr<Probe> moved = std::move(copy);
        EXPECT_EQ(copy.get(), nullptr);
        EXPECT_EQ(moved.get(), object);
        EXPECT_EQ(object->getReferenceCount(), 3u);
        moved.reset();
        EXPECT_EQ(moved.get(), nullptr);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        RefPtr<Probe> assigned;
        assigned = first;
        // Before this line both handles hold the object and the count is 3. The move drops the
        // reference assigned already had and takes over the one in first, which leaves 2.
        assigned = std::move(first);
        EXPECT_EQ(first.get(), nullptr);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        RefPtr<Ref> base = RefPtr<Derived>(new Derived(&destroyed));  // the handle adopts nothing
        // One reference is the creator's and one the handle's; converting from the temporary adds
        // none. After the release below, the end of the scope destroys the object.
        EXPECT_EQ(base->getReferenceCount(), 2u);
        base->release();  // the creator's reference
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(RefPtrTest, SelfAssignmentKeepsTheOnlyReference) {
    int destroyed = 0;
    auto* object = new Probe(&destroyed);
    RefPtr<Probe> handle(object);
    object->release();  // the handle now holds the only reference
    RefPtr<Probe>& alias = handle;
    handle = alias;
    // Assigning the pointer already held is the risky case: releasing the old value before
    // retaining the new one would destroy the object, since this is its only reference.
    handle = handle.get();
    handle = std::move(alias);
    // An assertion rather than an expectation, because the next line reads through the handle and
    // the object must still exist.
    ASSERT_EQ(destroyed, 0);
    EXPECT_EQ(handle->getReferenceCount(), 1u);
    handle = nullptr;
    EXPECT_EQ(destroyed, 1);
}

TEST_F(RefPtrTest, HandleOutlivesTheCreatorsReleaseAndThePoolsDrain) {
    int destroyed = 0;
    RefPtr<Probe> kept;
    {
        auto* object = new Probe(&destroyed);
        object->autorelease();
        kept = object;
        // The count is 2 here, one for the pool and one for the handle; clearing the pool leaves
        // the handle's.
        engine::AutoreleasePool::getInstance()->clear();
    }
    ASSERT_EQ(destroyed, 0);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    // Replacing the value releases the old one only after the new one is held.
    auto* next = new Probe(&destroyed);
    kept = next;
    next->release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(kept.get(), next);
    // Handing the reference over and adopting it back moves it without a count.
    Probe* given = kept.handOver();
    EXPECT_EQ(kept.get(), nullptr);
    EXPECT_EQ(given->getReferenceCount(), 1u);
    {
        // Adopting takes over the existing reference without a retain, so the end of this scope
        // destroys the object. An ordinary handle would raise the count to 2 and leak it.
        RefPtr<Probe> adopted = RefPtr<Probe>::adopt(given);
        EXPECT_EQ(given->getReferenceCount(), 1u);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST_F(RefPtrTest, RefVectorHoldsOneReferencePerEntry) {
    int destroyed = 0;
    auto* a = new Probe(&destroyed);
    auto* b = new Probe(&destroyed);
    {
        RefVector<Probe> list;
        list.pushBack(a);
        list.pushBack(b);
        list.pushBack(a);
        list.pushBack(nullptr);
        EXPECT_EQ(list.size(), 3u);
        // The creator's reference plus two entries for a; the null pushed last is not stored.
        // Copying the list adds two more, which makes 5.
        EXPECT_EQ(a->getReferenceCount(), 3u);
        RefVector<Probe> copy = list;
        EXPECT_EQ(a->getReferenceCount(), 5u);
        RefVector<Probe>& alias = copy;
        copy = alias;
        EXPECT_EQ(a->getReferenceCount(), 5u);
        RefVector<Probe> moved = std::move(copy);
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(a->getReferenceCount(), 5u);
        moved.clear();
        EXPECT_EQ(a->getReferenceCount(), 3u);

        EXPECT_TRUE(list.eraseObject(a));  // the first entry only
        EXPECT_EQ(list[0], b);
        EXPECT_EQ(list[1], a);
        EXPECT_FALSE(moved.eraseObject(a));
        list.eraseIf([&](Probe* p) { return p == b; });
        EXPECT_EQ(list.size(), 1u);
        EXPECT_EQ(b->getReferenceCount(), 1u);
        list.pushBack(b);
        b->release();  // the list now holds b alone
        // Removes the second entry, b, whose last reference is the list's, so it is destroyed at
        // once.
        list.erase(1);
        EXPECT_EQ(destroyed, 1);
        EXPECT_TRUE(list.contains(a));
    }
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->release();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(RefPtrTest, NamedInitialiserAutoreleasesOnSuccessAndDestroysOnFailure) {
    engine::AutoreleasePool* pool = engine::AutoreleasePool::getInstance();
    const int64_t before = Ref::liveCount();
    Sized* made = engine::createAutoreleased<Sized>(&Sized::initWithSize, 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->size, 3);
    EXPECT_TRUE(pool->contains(made));
    EXPECT_EQ(made->getReferenceCount(), 1u);
    EXPECT_EQ(engine::createAutoreleased<Sized>(&Sized::initWithSize, -1), nullptr);
    // Counted before the pool is cleared, so the failed object must have been destroyed directly
    // and not left to the pool.
    EXPECT_EQ(Ref::liveCount(), before + 1);  // the failed one is gone already
    RefPtr<Sized> kept = made;
    pool->clear();
    EXPECT_EQ(kept->getReferenceCount(), 1u);
}

}  // namespace
