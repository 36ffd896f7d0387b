/*
 * Shows a picture dialog and brings its several endings together in one place. The constructor
 * asks for the sound and then stays inside go() until the dialog is over; meanwhile onInitDialog()
 * sizes the window, makes it the waiting splash and starts the timer. The timer, mouse and key
 * handlers and two commands end in destroy(), which lets only the first of them through.
 */
#include "zSplashDlg.h"

#include "GameProfile.h"
#include "PlayerHost.h"
#include "StoredSetting.h"
#include "zPictureControl.h"
#include "zSlotMainWnd.h"
#include "zTimer.h"

namespace {

zSplashDlg* g_waiting = nullptr;

constexpr int kCancelId = 2;

} // namespace

zSplashDlg::zSplashDlg(zWindow* parent, zBitMap* bitmap) : zDialog(parent, true), m_bitmap(bitmap) {
    auto* main = dynamic_cast<zSlotMainWnd*>(getMain());
    if (main && soundWanted()) {
        main->playFileSound(zString("slots/opening.wav"), this);
        m_playedSound = true;
    }
    m_result = go(kTemplate, false, nullptr);
}

zSplashDlg::~zSplashDlg() {
    delete m_timer;
    if (g_waiting == this)
        g_waiting = nullptr;
}

zSplashDlg* zSplashDlg::waitingSplash() {
    return g_waiting;
}

// Answers true unless a stored value says otherwise: no name, an empty one, the reserved player or
// a missing entry all give true. The setting works as an "off" switch: 0 plays the sound, any
// other value silences it.
bool zSplashDlg::soundWanted() {
    zString name;
    if (!getProfileString(zString("LastPlayerName"), name) || name.length() == 0 ||
        name == zSlotMainWnd::kReservedPlayer)
        return true;
    auto* main = dynamic_cast<zSlotMainWnd*>(getMain());
    PlayerHost* host = main ? main->host() : nullptr;
    const PlayerInfo* player = host ? host->findPlayer(name) : nullptr;
    long off = 0;
    return !storedPlayerLong(player, "snd.on", off) || off == 0;
}

bool zSplashDlg::onInitDialog() {
    zWindow* parent = getParent();
    zPictureControl::fitDialog(*this, m_bitmap, parent ? parent->getPalettePtr() : nullptr);
    g_waiting = this;
    m_timer = new zTimer(kShowMilliseconds, this, 0, false);
    return true;
}

void zSplashDlg::timerPopped(zTimer&) {
    delete m_timer;
    m_timer = nullptr;
    destroy();
}

bool zSplashDlg::onMouseUp(int, int, const zPoint&) {
    destroy();
    return true;
}

bool zSplashDlg::onChar(int, int) {
    destroy();
    return true;
}

bool zSplashDlg::onCommand(int id, int code) {
    if (id == kCancelId || id == kSoundEndedCommand) {
        destroy();
        return true;
    }
    return zDialog::onCommand(id, code);
}

void zSplashDlg::destroy() {
    if (m_ending)
        return;
    // Set before the sound is stopped, so that an ending command arriving meanwhile returns at the
    // test above instead of closing the dialog a second time.
    m_ending = true;
    delete m_timer;
    m_timer = nullptr;
    if (g_waiting == this)
        g_waiting = nullptr;
    if (auto* main = dynamic_cast<zSlotMainWnd*>(getMain()))
        main->stopFileSound();
    zDialog::destroy(0);
}
