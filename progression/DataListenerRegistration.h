#pragma once

class QMDataChangeListener;

// A listener's place on the player record's list, held as a member of the listener: start()
// registers it (the record calls it at once and holds a reference on it), stop() and the
// destructor take it off again. Starting twice or stopping when not registered does nothing.
class DataListenerRegistration {
public:
    explicit DataListenerRegistration(QMDataChangeListener* owner) : listener(owner) {}
    ~DataListenerRegistration();
    DataListenerRegistration(const DataListenerRegistration&) = delete;
    DataListenerRegistration& operator=(const DataListenerRegistration&) = delete;

    void start();
    // Off the record that is loaded; a record dropped since keeps no listeners, and none is
    // loaded just to be left.
    void stop();
    [[nodiscard]] bool isRegistered() const { return registered; }

private:
    QMDataChangeListener* listener;
    bool registered = false;
};
