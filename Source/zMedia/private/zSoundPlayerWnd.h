#pragma once
// The simple player's hidden window: the wave-out device's notices arrive here, and the
// player's own notice of a sound that failed to start (user message 10).
#include "zWindow.h"

class zSoundPlayer;

class zSoundPlayerWnd : public zWindow {
public:
    static constexpr short kFailedMessage = 10;

    explicit zSoundPlayerWnd(zSoundPlayer& player);

    bool process(int msg, unsigned long wParam, unsigned long lParam,
                 unsigned long& result) override;
    bool onUserMessage(short id, int wParam, long lParam, int& result) override;

private:
    zSoundPlayer& m_player;
};
