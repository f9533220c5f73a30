#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

#include <cstdint>
#include <vector>

class QMDataChangeListener;

// The library's base player record: the change listeners and two persisted base settings.
// Games derive their record from it and override dataChanged to add their own rules.
class QMGameData {
public:
    QMGameData() = default;
    virtual ~QMGameData() = default;
    QMGameData(const QMGameData&) = delete;
    QMGameData& operator=(const QMGameData&) = delete;

    // Calls every registered listener in registration order, over the list as it stood when
    // the notification began (each listener is kept alive until the walk is over).
    virtual void dataChanged();
    // Writes baseCounter and soundOn, then flushes the settings store (a save point: false
    // when the store could not be written; the failure is reported there).
    virtual bool saveData();
    virtual void readData();
    virtual void addMoneyByIndex(int index);
    // Gated by soundOn only; the game itself plays sound through QMSoundEngine.
    virtual void playSoundEffect(const char* path);
    virtual void playSoundBG(const char* path);

    // Puts baseCounter and soundOn in the store without writing it to disk.
    void writeBaseEntries();

    // Calls l->datachangeHandler() at once so the listener draws the current state, then
    // appends it. A listener that is an engine object is retained while registered.
    void addAListener(QMDataChangeListener* l);
    // Drops l and its reference; an unregistered listener is ignored.
    void removeAListener(QMDataChangeListener* l);
    [[nodiscard]] const std::vector<QMDataChangeListener*>& getListeners() const { return listeners; }

    std::vector<QMDataChangeListener*> listeners;
    // The listeners that are engine objects, each held once per registration.
    engine::RefVector<engine::Ref> heldListeners;
    int32_t baseCounter = 0;
    bool soundOn = true;
};

// Settings-store keys of the base record.
extern const char* const data_base_counter;
extern const char* const data_base_sound;
