/*
 * Checks an object that adds a listener to the shared GameData record on start and takes it out on
 * stop or on destruction. The tests read the record's listener list and the watcher's reference
 * count to see who holds whom. TearDown drops the shared record, so no listener is carried into
 * the next test.
 */
#include "progression/DataListenerRegistration.h"

#include "ccgamelibs/QMDataChangeListener.h"
#include "engine/base/Ref.h"
#include "progression/GameData.h"
#include "tests/support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A listener that is also an engine object, as the game's listeners are.
class Watcher : public engine::Ref, public QMDataChangeListener {
public:
    void datachangeHandler() override { ++calls; }
    int calls = 0;
    DataListenerRegistration registration{this};
};

class DataListenerRegistrationTest : public ::testing::Test {
protected:
    void TearDown() override { GameData::releaseData(); }
    SettingsSandbox sandbox;
};

TEST_F(DataListenerRegistrationTest, StartsAndStopsOnceWhateverTheCallsAre) {
    auto* watcher = new Watcher();
    GameData* record = GameData::shareData();
    watcher->registration.start();
    watcher->registration.start();
    ASSERT_EQ(record->getListeners().size(), 1u);
    EXPECT_EQ(watcher->calls, 1) << "registering draws once, at once";
    EXPECT_EQ(watcher->getReferenceCount(), 2u) << "the record holds the listener while registered";
    record->dataChanged();
    EXPECT_EQ(watcher->calls, 2);

    watcher->registration.stop();
    watcher->registration.stop();
    EXPECT_TRUE(record->getListeners().empty());
    EXPECT_EQ(watcher->getReferenceCount(), 1u);
    record->dataChanged();
    EXPECT_EQ(watcher->calls, 2);
    // The count is back to 1, the hold from new, so this release ends the watcher.
    watcher->release();
}

TEST_F(DataListenerRegistrationTest, GoingOutOfScopeLeavesTheRecord) {
    struct Plain : QMDataChangeListener {
        void datachangeHandler() override {}
    } plain;
    {
        // Plain is not an engine::Ref, so no count keeps it alive; the registration has to end
        // before plain does.
        DataListenerRegistration registration(&plain);
        registration.start();
        ASSERT_EQ(GameData::shareData()->getListeners().size(), 1u);
    }
    EXPECT_TRUE(GameData::shareData()->getListeners().empty());
}

TEST_F(DataListenerRegistrationTest, LeavingADroppedRecordLoadsNoNewOne) {
    auto* watcher = new Watcher();
    watcher->retain();  // the test's own hold, so the record's release on dropping leaves it alive
    watcher->registration.start();
    GameData::releaseData();
    EXPECT_EQ(watcher->getReferenceCount(), 2u) << "the dropped record let go of its listener";
    watcher->registration.stop();
    EXPECT_FALSE(watcher->registration.isRegistered());
    // This has to be asked before the shareData() below, which makes a record again and would hide
    // one loaded by stop().
    EXPECT_EQ(GameData::loadedData(), nullptr);
    EXPECT_TRUE(GameData::shareData()->getListeners().empty());
    // Two holds are left, from new and from retain(), so two releases are needed.
    watcher->release();
    watcher->release();
}

}  // namespace
