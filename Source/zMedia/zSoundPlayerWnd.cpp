/*
 * Receives the wave device's notices and the player's own failure message, and passes each to the
 * matching player method. Because they come through the message queue, the player's work runs when
 * messages are dispatched, not inside the device call.
 */
#include "zSoundPlayerWnd.h"

#include "plat/window.h"
#include "zCreateInfo.h"
#include "zSoundPlayer.h"

zSoundPlayerWnd::zSoundPlayerWnd(zSoundPlayer& player) : zWindow(nullptr), m_player(player) {
    zCreateInfo info;
    info.title = "zSound";
    info.style = 0;
    info.keepWindowLong = false;
    // The player hands this peer to the device on opening, so it must exist once the constructor
    // returns.
    createPeer(zRect(0, 0, 1, 1), info);
}

bool zSoundPlayerWnd::process(int msg, unsigned long wParam, unsigned long lParam,
                              unsigned long& result) {
    // Holds a device only for the wave messages; the default case passes wParam on unchanged.
    auto device = reinterpret_cast<plat::WaveOut>(wParam);
    switch (static_cast<std::uint32_t>(msg)) {
    case plat::WaveMsg::Open:
        return true;
    case plat::WaveMsg::Close:
        m_player.startNext(device);
        return true;
    case plat::WaveMsg::Done:
        m_player.onBufferDone(device, reinterpret_cast<plat::WaveHeader*>(lParam));
        return true;
    default:
        return zWindow::process(msg, wParam, lParam, result);
    }
}

bool zSoundPlayerWnd::onUserMessage(short id, int, long, int&) {
    if (id != kFailedMessage)
        return false;
    m_player.onFailed();
    return true;
}
