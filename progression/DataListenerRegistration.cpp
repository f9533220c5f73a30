/*
 * Guards a listener's registration on the player record with a flag.
 */
#include "progression/DataListenerRegistration.h"

#include "progression/GameData.h"

DataListenerRegistration::~DataListenerRegistration() { stop(); }

void DataListenerRegistration::start() {
    if (registered) return;
    // Set before the record calls the listener back, so a nested start() returns.
    registered = true;
    GameData::shareData()->addAListener(listener);
}

void DataListenerRegistration::stop() {
    if (!registered) return;
    registered = false;
    if (GameData* record = GameData::loadedData()) record->removeAListener(listener);
}
