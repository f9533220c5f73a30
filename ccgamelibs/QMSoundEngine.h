#pragma once

#include <string>

// Settings-store keys of the three sound switches.
extern const char* const data_sound;
extern const char* const data_bgm;
extern const char* const data_effect;

// The one way the game plays sound: three persistent switches (master, music, effects) in
// front of the engine's audio player, and the track each screen asked for, so that switching
// music back on resumes it. Invariant after setBGMEnable/setEffectEnable: the master switch is
// on exactly when music or effects are on.
class QMSoundEngine {
public:
    // Created on the first call, with the switches read from the settings store.
    static QMSoundEngine* getInstance();
    // Drops the instance; the next getInstance reads the store again (a restart in tests).
    static void releaseInstance();

    static void readArguments();
    // Writes the three switches and flushes the store (a save point: false when not written).
    static bool saveArguments();

    // Starts `path` when music and sound are on; remembers it as the screen's track either way.
    static void playBGM(const char* path, bool loop);
    // The effect's id, or all bits set (INVALID_SOUND_ID) when effects are off.
    static unsigned playGameEffect(const char* path, bool loop = false);
    static void stopBGM();
    // Negative ids (such as INVALID_SOUND_ID seen as an int) are ignored.
    static void stopEffectById(int id);
    static void setSoundEnable(bool on);
    static void setBGMEnable(bool on);
    static void setEffectEnable(bool on);
    static bool isSoundEnable();
    static bool isBGMEnable();
    static bool isEffectEnable();

    static constexpr unsigned INVALID_SOUND_ID = 0xFFFFFFFFu;

    virtual ~QMSoundEngine() = default;
    virtual bool getIsSoundEnable() const { return m_isSoundEnable; }
    virtual void setIsSoundEnable(bool v) { m_isSoundEnable = v; }
    virtual bool getIsBGMEnable() const { return m_isBGMEnable; }
    virtual void setIsBGMEnable(bool v) { m_isBGMEnable = v; }
    virtual bool getIsEffectEnable() const { return m_isEffectEnable; }
    virtual void setIsEffectEnable(bool v) { m_isEffectEnable = v; }
    virtual const std::string& getCurBGM() const { return curBGM; }
    virtual void setCurBGM(const std::string& v) { curBGM = v; }
    virtual bool getIsLoop() const { return isLoop; }
    virtual void setIsLoop(bool v) { isLoop = v; }

private:
    QMSoundEngine() = default;
    static void stopMusicIfPlaying();

    // The three switches keep an m_ prefix because the static queries own the plain names.
    bool m_isSoundEnable = true;
    bool m_isBGMEnable = true;
    bool m_isEffectEnable = true;
    std::string curBGM;
    bool isLoop = false;
};
