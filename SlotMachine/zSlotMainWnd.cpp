#include "zSlotMainWnd.h"

#include <algorithm>
#include <vector>

#include "GameBitmaps.h"
#include "GameColorMode.h"
#include "GameKinds.h"
#include "GameMenus.h"
#include "GameModule.h"
#include "GameProfile.h"
#include "GameRandom.h"
#include "GameState.h"
#include "Money.h"
#include "PlayerHost.h"
#include "PlayerRecord.h"
#include "PlayerSettings.h"
#include "SessionTotals.h"
#include "zApp.h"
#include "zBitMap.h"
#include "zDialog.h"
#include "zDigSound.h"
#include "zError.h"
#include "zIcon.h"
#include "zLogWindow.h"
#include "zMenu.h"
#include "zModule.h"
#include "zMsgBox.h"
#include "zObjFile.h"
#include "zPalette.h"
#include "zPropertyList.h"
#include "zRandom.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSndMixer.h"
#include "zSoundDefs.h"
#include "zSpriteContext.h"
#include "zTimer.h"

namespace {

constexpr unsigned short kIcon = 102;
constexpr unsigned short kTileBitmap = 101;
constexpr unsigned short kAccelerators = 2001;
constexpr unsigned short kGameMenu = 2003;
constexpr unsigned short kCommandsMenu = 2004;
constexpr unsigned short kHelpMenu = 2005;
constexpr unsigned short kOptionsMenu = 2006;
constexpr unsigned short kStartErrorString = 1;
constexpr unsigned short kFatalTitleString = 2;
constexpr unsigned short kHostedTitleString = 7;
constexpr unsigned short kTitleString = 8;
constexpr int kSoundCommand = 4056;
constexpr int kBottomPanelCommand = 4050;
// Below this client height the bottom of the cabinet is cut off.
constexpr int kFullCabinetHeight = 530;
constexpr int kGreyedAtStart[] = {4001, 4002, 4003};
// Records of "common.obl": the cabinet's size and the three spin sounds.
constexpr int kViewSizeRecord = 0;
constexpr int kCommonSoundRecords[3] = {105, 106, 107};
// Mixer format 9: 22050 Hz, 16-bit, mono, with 100 ms of latency.
constexpr zSoundDefs::zSndFormat kMixerFormat = 9;
constexpr unsigned long kMixerLatency = 100;
// The deeper colour mode needs a deep screen and memory to spare.
constexpr unsigned long kHighColorMemory = 12000000;

zString moduleString(unsigned short id) {
    zModule* module = gameModule();
    return module ? module->loadString(id) : zString();
}

bool isReserved(const PlayerInfo* player) {
    return player->name == zString(zSlotMainWnd::kReservedPlayer);
}

} // namespace

zSlotMainWnd::zSlotMainWnd(PlayerHost* host, std::intptr_t hosted, const zRect* bounds)
    : GameWndBase(host, hosted, bounds) {
    m_random = new zRandom(zRandom::startSeed());
    setGameRandom(m_random);
    GameState& state = gameState();
    state.mainWindow = this;
    state.host = host;
    state.appActive = true;
    m_gameKind = kSlotGameKind;

    zIcon icon(gameModule(), kIcon);
    setIcon(&icon);
    getApp()->registerAccelerators(kAccelerators);
    setDefaultHelp(zString("help/slots.hlp"));
    // The cabinet view opens the device with its first sound.
    state.mixer = new zSndMixer(this, false, kMixerFormat, kMixerLatency);
    state.runningSounds = new std::vector<int>();

    initGame(bounds);
}

zSlotMainWnd::~zSlotMainWnd() {
    deleteMachine();
    delete m_fileSound;
    m_fileSound = nullptr;
    m_fileSoundDialog = nullptr;
    // Reached without a close (a failed start, a host that deletes the game): the
    // mixer must not outlive its listener, and the common sounds are freed here.
    releaseSounds();
    setGameRandom(nullptr);
    delete m_random;
    GameState& state = gameState();
    if (state.mainWindow == this) {
        state.mainWindow = nullptr;
        state.host = nullptr;
    }
}

bool zSlotMainWnd::initGame(const zRect* bounds) {
    zObjFile* common = nullptr;
    try {
        setGameColorMode(
            zApp::getScreenColorDepth() > 8 && zApp::availMem() > kHighColorMemory ? 15 : 8);
        if (m_standAlone) {
            m_host->onGameStart();
            if (PlayerInfo* reserved = m_host->findPlayer(zString(kReservedPlayer))) {
                m_host->selectPlayer(reserved);
            } else {
                m_host->createPlayer(zString(kReservedPlayer), kReservedPlayerKind);
                if (PlayerInfo* made = m_host->currentPlayer()) {
                    made->baseBankroll = SessionTotals::kCapBase;
                    made->recomputeBankroll();
                }
            }
            setBounds(initialBounds(zString("zSlotMainWnd")));
            setTitle(moduleString(kTitleString));
        } else {
            if (bounds)
                setBounds(*bounds);
            setTitle(moduleString(kHostedTitleString));
        }

        buildMenus();

        zBitMap* tile = zBitMap::create(gameModule(), kTileBitmap, false);
        zPalette* palette = new zPalette(dataFilePath("slots.pal"));
        setPalette(palette);
        try {
            common = new zObjFile(dataFilePath("common.obl"));
            GameState& state = gameState();
            for (int i = 0; i < 3; ++i)
                state.commonSounds[i] = new zDigSound(*common, kCommonSoundRecords[i]);

            zBitMap* sizer = createResourceBitmap(common, kViewSizeRecord);
            const zSize viewSize = sizer->getSize();
            sizer->free();
            m_view = new zSlotContext(this, kViewId, getClientBounds(), viewSize, palette);
            state.cabinetView = m_view;

            tile->changePalette(*palette, false);
            m_view->setTile(tile, true);
        } catch (...) {
            delete palette;
            tile->free();
            throw;
        }
        delete palette;
        tile->free();

        m_startTime = zTimer::getCurTime();
        setVisible(true);
        m_view->show(true);
        m_view->getContext()->update();
        clearWindowPlacement(zString("zMachineDlg"));
        postUserMessage(kSplashMessage, 0, 0);
        setLimits(zSize(kMinWidth, kMinHeight), zApp::getScreenSize(false));
        update(false);
        delete common;
        return true;
    } catch (const zError& e) {
        delete common;
        zMsgBox::ok(e.text(moduleString(kStartErrorString), true), moduleString(kFatalTitleString));
        if (m_standAlone)
            getApp()->shutdown(0);
        return false;
    }
}

void zSlotMainWnd::buildMenus() {
    zModule* module = gameModule();
    zMenu* bar = new zMenu(module, kGameMenu);
    delete setMenu(bar);
    bar = getMenu();
    zMenu* commands = new zMenu(module, kCommandsMenu);
    if (!commands->isPopup())
        commands->convertPopup(true);
    commands->setLabel(zString("&Commands"));
    bar->insert(commands, 1);
    zMenu* options = new zMenu(module, kOptionsMenu);
    if (!options->isPopup())
        options->convertPopup(true);
    options->setLabel(zString("&Options"));
    bar->insert(options, 2);
    delete setHelpMenu(new zMenu(module, kHelpMenu));
    updateMenu();

    for (int id : kGreyedAtStart)
        enableMenuCommand(this, id, false);
    long soundOff = 0;
    checkMenuCommand(this, kSoundCommand, !(getPlayerLong("snd.on", soundOff) && soundOff != 0));
}

bool zSlotMainWnd::onActivateApp(bool active) {
    GameState& state = gameState();
    if (state.mixerUsed && state.mixer) {
        state.mixer->quiesce(!active);
        if (active && machine() && !machine()->IsSpinning()) {
            machine()->StopSpinSound();
            if (state.runningSounds) {
                for (int id : *state.runningSounds)
                    state.mixer->stop(id);
                state.runningSounds->clear();
            }
            state.mixer->flush();
        }
    }
    m_appActive = active;
    state.appActive = active;
    zLogWindow::logit("Main window is now %s", active ? "active" : "inactive");
    return false;
}

void zSlotMainWnd::onSize(ShowState state, const zSize& clientSize) {
    GameWndBase::onSize(state, clientSize);
    if (!m_view)
        return;
    m_view->setBounds(getClientBounds());
    enableMenuCommand(this, kBottomPanelCommand, clientSize.height < kFullCabinetHeight);
}

void zSlotMainWnd::storeLosingRuns() {
    if (!machine())
        return;
    for (int i = 0; i < 4; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "LOSTTIME%i", i);
        setPlayerLong(key, machine()->lostTime[i]);
    }
}

bool zSlotMainWnd::onClose(bool forced) {
    if (m_closing)
        return GameWndBase::onClose(forced);
    if (machine() && machine()->IsSpinning())
        return false;
    m_closing = true;

    PlayerInfo* player = m_host ? m_host->currentPlayer() : nullptr;
    if (machine()) {
        storeLosingRuns();
        if (m_storeCredits)
            setPlayerLong("NCreditWhenLeft", machine()->busy ? 0 : machine()->GetCredits());
        if (player)
            m_host->onSessionEnd(this, kSessionEndCode, *m_totals);
        deleteMachine();
    }
    if (player) {
        *m_totals = SessionTotals{};
        PlayerRecord record;
        buildPlayerRecord(record);
        m_host->storeRecord(record);
        record.freeSettings();
    }
    if (m_standAlone)
        saveWindowPlacement(this, zString("zSlotMainWnd"), true);
    playerSettings().clear();
    releaseSounds();
    return GameWndBase::onClose(forced);
}

void zSlotMainWnd::releaseSounds() {
    GameState& state = gameState();
    if (state.mainWindow != this)
        return;
    delete state.runningSounds;
    state.runningSounds = nullptr;
    for (zDigSound*& sound : state.commonSounds) {
        delete sound;
        sound = nullptr;
    }
    if (state.mixer) {
        state.mixer->destroy();
        state.mixer = nullptr;
    }
}

bool zSlotMainWnd::onUserMessage(short id, int wParam, long lParam, int& result) {
    switch (id) {
    case kPlayerStartMessage:
        startWithPlayer(reinterpret_cast<PlayerInfo*>(lParam));
        result = 1;
        return true;
    case kPlayerLeaveMessage:
        playerLeaves(reinterpret_cast<PlayerInfo*>(lParam));
        result = 1;
        return true;
    default:
        return GameWndBase::onUserMessage(id, wParam, lParam, result);
    }
}

zSlotMachine* zSlotMainWnd::machine() const {
    return gameState().mainWindow == this ? gameState().machine : nullptr;
}

void zSlotMainWnd::setMachine(zSlotMachine* machine, int id) {
    gameState().machine = machine;
    m_machineId = machine ? id : 0;
}

void zSlotMainWnd::deleteMachine() {
    zSlotMachine* machine = this->machine();
    if (!machine)
        return;
    gameState().machine = nullptr;
    m_machineId = 0;
    delete machine;
}

// ---- Money and player records ----

void zSlotMainWnd::bookMoney(std::int32_t lostDelta, std::int32_t wonDelta) {
    PlayerInfo* player = m_host ? m_host->currentPlayer() : nullptr;
    m_totals->book(lostDelta, wonDelta);
    if (!player)
        return;
    PlayerRecord record;
    buildPlayerRecord(record);
    // The host keeps the record handed to it: this game's old one goes first.
    if (std::vector<PlayerRecord*>* list = player->records) {
        auto it = std::find_if(list->begin(), list->end(),
                               [this](const PlayerRecord* r) { return r->gameKind == m_gameKind; });
        if (it != list->end()) {
            delete *it;
            list->erase(it);
        }
        if (list->empty()) {
            delete list;
            player->records = nullptr;
        }
    }
    player->recomputeBankroll();
    m_host->storeRecord(record);
    if (m_view)
        m_view->showBankroll(true);
    record.freeSettings();
}

void zSlotMainWnd::buildPlayerRecord(PlayerRecord& record) {
    PlayerInfo* player = m_host ? m_host->currentPlayer() : nullptr;
    record.gameKind = static_cast<std::int16_t>(m_gameKind);
    record.playerId = player ? player->id : 0;
    record.kindFlag = static_cast<std::int16_t>(gameKindFlag(m_gameKind));
    m_totals->seconds = (zTimer::getCurTime() - m_startTime) / 1000;
    record.seconds = m_totals->seconds;
    record.lost = m_totals->lost;
    record.won = m_totals->won;
    storeLosingRuns();

    unsigned long length = 0;
    playerSettings().serialize(nullptr, length);
    record.freeSettings();
    if (length > 0xFFFFFFFFul - 4)
        return;
    unsigned char* buffer = record.allocateSettings(static_cast<std::uint32_t>(length + 4));
    if (!buffer)
        return;
    writeLongBE(buffer, length);
    playerSettings().serialize(buffer + 4, length);
}

void zSlotMainWnd::startWithPlayer(PlayerInfo* player) {
    m_startTime = zTimer::getCurTime();
    m_totals->lost = 0;
    m_totals->won = 0;
    if (!player || isReserved(player))
        return;
    playerSettings().clear();
    PlayerRecord* record = player->recordOfKind(static_cast<std::int16_t>(m_gameKind));
    if (!record)
        return;
    m_totals->lost = saturateU32(std::int64_t{m_totals->lost} + record->lost);
    m_totals->won = saturateU32(std::int64_t{m_totals->won} + record->won);
    zLogWindow::logit("%ld - %ld = %ld", static_cast<long>(record->won),
                      static_cast<long>(record->lost),
                      static_cast<long>(record->won) - static_cast<long>(record->lost));
    const unsigned char* body = nullptr;
    std::uint32_t bodyLength = 0;
    if (record->settingsBody(body, bodyLength))
        playerSettings().parse(body, bodyLength);
}

void zSlotMainWnd::playerLeaves(PlayerInfo* player) {
    // The player who leaves was deleted in the dialog: there is nobody to book.
    if (!player || !m_host || !m_host->currentPlayer() || isReserved(player))
        return;
    *m_totals = SessionTotals{};
    PlayerRecord record;
    buildPlayerRecord(record);
    m_host->storeRecord(record);
    playerSettings().clear();
    record.freeSettings();
}

// ---- File sounds ----

void zSlotMainWnd::playFileSound(const zString& fileName, zDialog* dialog) {
    m_fileSoundDialog = dialog;
    if (m_fileSound) {
        m_fileSound->stop();
        delete m_fileSound;
        m_fileSound = nullptr;
    }
    try {
        auto* sound = new zDigSound(fileName, false);
        if (!zSoundDefs::canPlay(sound->getFreq(), sound->getSampSize(), 1)) {
            delete sound;
            return;
        }
        m_fileSound = sound;
        m_fileSound->play(zDigSound::PLAY_STOP_OTHERS, this);
    } catch (const zError&) {
        // A missing or damaged file plays nothing.
    }
}

void zSlotMainWnd::stopFileSound() {
    if (m_fileSound) {
        m_fileSound->stop();
        delete m_fileSound;
        m_fileSound = nullptr;
    }
    m_fileSoundDialog = nullptr;
}

void zSlotMainWnd::soundComplete(zDigSound* sound) {
    if (sound == m_fileSound)
        m_fileSound = nullptr;
    delete sound;
    if (m_fileSoundDialog)
        m_fileSoundDialog->onCommand(kFileSoundDoneCommand, 0);
}

void zSlotMainWnd::mixerNotify(MIXER_EVENT, unsigned long, unsigned long) {}
