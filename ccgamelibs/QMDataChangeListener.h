#pragma once

// Everything that shows part of the player record and must redraw when it changes. There is
// no change code: a listener rereads whatever it shows. In the game every listener is also an
// engine node; the record then holds a reference on it while it is registered.
class QMDataChangeListener {
public:
    virtual void datachangeHandler() = 0;

protected:
    ~QMDataChangeListener() = default;
};
