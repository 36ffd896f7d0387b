#pragma once
// The start-up splash: a captionless dialog that is exactly the picture, with the opening
// sound. It closes at the first of: the sound's end (the main window sends command 4051), a
// one-shot 7500 ms timer, a mouse-up, a key, or Escape. The sound plays unless the last
// player's stored settings switch it off ("snd.on" 1); at start-up no player's settings are
// loaded yet, so they are read from that player's stored record.
//
// It runs modally inside the constructor; the creator deletes it. The bitmap is not owned.
// While it waits for its sound it is the waiting splash. User-interface thread only.
#include "zDialog.h"
#include "zTimerListener.h"

class zBitMap;
class zTimer;

class zSplashDlg : public zDialog, public zTimerListener {
public:
    static constexpr unsigned short kTemplate = 806;
    static constexpr unsigned long kShowMilliseconds = 7500;
    static constexpr int kSoundEndedCommand = 4051;

    zSplashDlg(zWindow* parent, zBitMap* bitmap);
    ~zSplashDlg() override;

    // The splash that waits for its sound, or null.
    static zSplashDlg* waitingSplash();
    // Whether the opening sound was asked for.
    bool playedSound() const { return m_playedSound; }
    int result() const { return m_result; }

    bool onInitDialog() override;
    bool onMouseUp(int button, int keys, const zPoint& at) override;
    bool onChar(int qualifiers, int key) override;
    bool onCommand(int id, int code) override;
    void destroy() override;
    using zDialog::destroy;
    void timerPopped(zTimer& timer) override;

private:
    bool soundWanted();

    zBitMap* m_bitmap;
    zTimer* m_timer = nullptr;
    bool m_playedSound = false;
    bool m_ending = false;
    int m_result = 0;
};
