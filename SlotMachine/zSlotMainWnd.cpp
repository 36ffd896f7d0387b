/*
 * Runs the slot game's top-level window, from the splash through choosing a player and a machine
 * to cashing out and closing. The stages are chained by user messages: splash, first choice,
 * select machine, and quit when a stage ends without a choice. The running machine, the mixer and
 * the common sounds live in the shared GameState, and machine() and releaseSounds() act on them
 * only while this window is registered there as the main one. Winnings and losses gather in the
 * session totals and go to the host in a record together with the player's settings, so a record
 * must be built before the settings are cleared.
 */
#include "zSlotMainWnd.h"

#include <algorithm>
#include <string>
#include <vector>

#include "AllMachinesRun.h"
#include "GameBitmaps.h"
#include "GameColorMode.h"
#include "GameHelp.h"
#include "GameKinds.h"
#include "GameMenus.h"
#include "GameMessageBox.h"
#include "GameModule.h"
#include "GameProfile.h"
#include "GameRandom.h"
#include "GameState.h"
#include "machines/MachineCatalogue.h"
#include "Money.h"
#include "ObjectSounds.h"
#include "PlayerHost.h"
#include "PlayerRecord.h"
#include "PlayerSettings.h"
#include "SessionTotals.h"
#include "zApp.h"
#include "zBitMap.h"
#include "zBottomPanelDlg.h"
#include "zChoosePlayerDlg.h"
#include "zDialog.h"
#include "zDigSound.h"
#include "zError.h"
#include "zIcon.h"
#include "zInputFile.h"
#include "zLogWindow.h"
#include "zMachineDlg.h"
#include "zMenu.h"
#include "zModule.h"
#include "zMsgBox.h"
#include "zNewPlayerDlg.h"
#include "zObjFile.h"
#include "zPalette.h"
#include "zPlayerStatsDlg.h"
#include "zPropertyList.h"
#include "zRandom.h"
#include "zSequence.h"
#include "zSlotAboutDlg.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSlotOptionsDlg.h"
#include "zSndMixer.h"
#include "zSoundDefs.h"
#include "zSplashDlg.h"
#include "zSprite.h"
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
// Enabled by onSize only while the client area is lower than kFullCabinetHeight.
constexpr int kBottomPanelCommand = 4050;
// Below this client height the bottom of the cabinet is cut off.
constexpr int kFullCabinetHeight = 530;
// The same ids as kCommandBetOne to kCommandBetOne + 2, which onCommand passes to the machine; no
// machine exists when the menus are built.
constexpr int kGreyedAtStart[] = {4001, 4002, 4003};
// Records of "common.obl": the cabinet's size and the three spin sounds.
constexpr int kViewSizeRecord = 0;
constexpr int kCommonSoundRecords[3] = {105, 106, 107};
// Mixer format 9: 22050 Hz, 16-bit, mono, with 100 ms of latency.
constexpr zSoundDefs::zSndFormat kMixerFormat = 9;
constexpr unsigned long kMixerLatency = 100;
// The deeper colour mode needs a deep screen and memory to spare.
constexpr unsigned long kHighColorMemory = 12000000;

// Gives an empty string when there is no game module, so titles and error texts need no check of
// their own.
zString moduleString(unsigned short id) {
    zModule* module = gameModule();
    return module ? module->loadString(id) : zString();
}

// Commands.
constexpr int kCommandBetOne = 4001;
constexpr int kCommandCashOut = 4004;
constexpr int kCommandQuit = 4006;
constexpr int kCommandGameHelp = 4026;
constexpr int kCommandHelpContents = 4027;
constexpr int kCommandHowToUseHelp = 4029;
constexpr int kCommandAbout = 4030;
constexpr int kCommandSelectMachine = 4043;
constexpr int kCommandPreferences = 4057;
constexpr int kCommandPlayers = 4061;
constexpr int kCommandPlayerStats = 4063;
// User messages.
constexpr short kCashOutDoneMessage = 4005;
constexpr short kQuitMessage = 4006;
constexpr short kSelectMachineMessage = 4022;
constexpr short kSimulateMessage = 4040;
constexpr short kSequenceDoneMessage = 4045;
constexpr short kPlayCommonSoundMessage = 4046;
constexpr short kStopSoundMessage = 4047;
constexpr short kCountUpMessage = 4048;
constexpr short kFirstChoiceMessage = 4060;
constexpr short kMenuChoiceMessage = 4061;
// Machine commands the main window gives: the end of the win sequence, and the buy-in.
constexpr int kWinSequence = 16435;
constexpr int kWinSequenceDone = 4049;
constexpr int kFeedBuyin = 4008;
constexpr int kSimulateCommand = 4040;
constexpr long kBottomPanelSprite = 16436;
constexpr unsigned short kAboutUserMessage = 0;
constexpr const char* kPictureFile = "slots/splash.bmp";
// The cabinet view's cursor while a machine is made, and otherwise.
constexpr zWindow::SYSCURSOR kWaitCursor = zWindow::CUR_WAIT;
constexpr zWindow::SYSCURSOR kArrowCursor = zWindow::CUR_ARROW;
// Indexed by the stored stake 0 to 2: with stake 1, a buy-in of 20 coins costs 20 * 100 = 2000
// cents.
constexpr int kCoinCents[3] = {25, 100, 500};

// The game's picture as a bitmap with its first use held by the caller; null when the file
// cannot be read.
zBitMap* readPicture(bool& missing) {
    zInputFile file{zString(kPictureFile)};
    // Tells the caller which message fits a null result: true means the file did not open, false
    // means it opened but gave no bytes. Damaged contents can also surface as a zError, which both
    // callers catch.
    missing = !file.OpenFile(true);
    if (missing)
        return nullptr;
    const unsigned long size = file.getFileSize();
    std::string bytes(size, '\0');
    const int got = file.readBytes(bytes.data(), static_cast<int>(size));
    file.close();
    if (got <= 0)
        return nullptr;
    return zBitMap::create(bytes.data(), got, true);
}

// The player must not be null; callers that may hold a null pointer test it first.
bool isReserved(const PlayerInfo* player) {
    return player->name == zString(zSlotMainWnd::kReservedPlayer);
}

} // namespace

zSlotMainWnd::zSlotMainWnd(PlayerHost* host, std::intptr_t hosted, const zRect* bounds)
    : GameWndBase(host, hosted, bounds) {
    // Owned by this window but shared through setGameRandom, so the destructor withdraws it before
    // deleting it.
    m_random = new zRandom(zRandom::startSeed());
    setGameRandom(m_random);
    GameState& state = gameState();
    state.mainWindow = this;
    state.host = host;
    state.appActive = true;
    // A new game is a new run, also when its host runs the game again in one process: the
    // payout dialogs are offered afresh, and the mixer waits for the cabinet's first sound
    // (resumed by the first activation otherwise, it would hold the device the splash plays
    // on).
    state.mixerUsed = false;
    state.payoutChoiceOffered = false;
    state.payoutWarningShown = false;
    m_gameKind = kSlotGameKind;

    zIcon icon(gameModule(), kIcon);
    setIcon(&icon);
    getApp()->registerAccelerators(kAccelerators);
    setDefaultHelp(zString("help/slots.hlp"));
    // The cabinet view opens the device with its first sound.
    state.mixer = new zSndMixer(this, false, kMixerFormat, kMixerLatency);
    // Ids of sounds still playing in the mixer; onActivateApp stops and empties the list, and
    // releaseSounds frees it.
    state.runningSounds = new std::vector<int>();

    // Comes last because it needs the shared state, the mixer and the accelerators set up above.
    // It reports a failed start itself.
    initGame(bounds);
}

zSlotMainWnd::~zSlotMainWnd() {
    // Must run while mainWindow still points here, since machine() returns null for a window that
    // is not the registered one. The same holds for releaseSounds below.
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
    // A newer window may have registered itself in the meantime; its entries are then left alone.
    if (state.mainWindow == this) {
        state.mainWindow = nullptr;
        state.host = nullptr;
    }
}

// Builds the menus, the palette, the common sounds and the cabinet view, then posts the splash
// message that starts the game's flow. A zError from any step ends in the outer handler, which
// shows a message, shuts a stand-alone application down and returns false.
bool zSlotMainWnd::initGame(const zRect* bounds) {
    zObjFile* common = nullptr;
    try {
        // Both conditions must hold for mode 15: a 16-bit screen with 20000000 bytes free gets it,
        // while exactly 12000000 bytes free gives mode 8.
        setGameColorMode(
            zApp::getScreenColorDepth() > 8 && zApp::availMem() > kHighColorMemory ? 15 : 8);
        if (m_standAlone) {
            m_host->onGameStart();
            // A stand-alone game makes the reserved player current first, so that there is a
            // current player before a real one is chosen. That player is created only when the
            // host does not know it yet.
            if (PlayerInfo* reserved = m_host->findPlayer(zString(kReservedPlayer))) {
                m_host->selectPlayer(reserved);
            } else {
                m_host->createPlayer(zString(kReservedPlayer), kReservedPlayerKind);
                if (PlayerInfo* made = m_host->currentPlayer()) {
                    // The bankroll is worked out from the base, so the base is set before
                    // recomputing.
                    made->baseBankroll = SessionTotals::kCapBase;
                    made->recomputeBankroll();
                }
            }
            // Uses the same name under which onClose saves the placement of a stand-alone window.
            setBounds(initialBounds(zString("zSlotMainWnd")));
            setTitle(moduleString(kTitleString));
        } else {
            if (bounds)
                setBounds(*bounds);
            setTitle(moduleString(kHostedTitleString));
        }

        buildMenus();

        zBitMap* tile = zBitMap::create(gameModule(), kTileBitmap, false);
        // Declared outside the inner try so that its handler can delete it; if loading fails it is
        // still null, and deleting null does nothing.
        zPalette* palette = nullptr;
        try {
            palette = new zPalette(dataFilePath("slots.pal"));
            setPalette(palette);
            common = new zObjFile(dataFilePath("common.obl"));
            GameState& state = gameState();
            // Each sound is stored in the shared state as soon as it is made, so if a later one
            // throws, the earlier ones are still freed by releaseSounds.
            for (int i = 0; i < 3; ++i)
                state.commonSounds[i] = new zDigSound(*common, kCommonSoundRecords[i]);

            // This bitmap is loaded only to learn the cabinet's size and is released before the
            // view is made.
            zBitMap* sizer = createResourceBitmap(common, kViewSizeRecord);
            const zSize viewSize = sizer->getSize();
            sizer->free();
            m_view = new zSlotContext(this, kViewId, getClientBounds(), viewSize, palette);
            state.cabinetView = m_view;

            // The tile takes on the game's palette before the view gets it, so that its colours
            // match the cabinet's.
            tile->changePalette(*palette, false);
            m_view->setTile(tile, true);
        } catch (...) {
            // Frees what the inner block holds and passes the error on to the outer handler, which
            // frees the object file and tells the player.
            delete palette;
            tile->free();
            throw;
        }
        delete palette;
        tile->free();

        // Start of the time that buildPlayerRecord turns into seconds played; startWithPlayer sets
        // it again for each player.
        m_startTime = zTimer::getCurTime();
        setVisible(true);
        m_view->show(true);
        m_view->getContext()->update();
        clearWindowPlacement(zString("zMachineDlg"));
        // Posted rather than sent, so that the rest of the setup finishes before the splash and
        // the player dialog run.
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

// Puts the commands at position 1 of the bar and the options at position 2. onMouseUp finds the
// commands by that position, so moving them here means changing it there too.
void zSlotMainWnd::buildMenus() {
    zModule* module = gameModule();
    zMenu* bar = new zMenu(module, kGameMenu);
    // setMenu hands back the menu it replaces, which is deleted here; the bar in use is then
    // fetched again before anything is inserted.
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
    // The setting is stored the other way round: a nonzero "snd.on" means the sound is off. A
    // missing value or 0 ticks the item, 1 clears it.
    checkMenuCommand(this, kSoundCommand, !(getPlayerLong("snd.on", soundOff) && soundOff != 0));
}

// Silences the mixer while the application is in the background and lets it go on afterwards, but
// only once the cabinet has used it.
bool zSlotMainWnd::onActivateApp(bool active) {
    GameState& state = gameState();
    if (state.mixerUsed && state.mixer) {
        state.mixer->quiesce(!active);
        // On return to an idle machine, sounds left over from before the switch are stopped and
        // flushed, so that they do not resume over a standing cabinet. A spinning machine keeps
        // its sounds.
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
    // A size message can arrive before initGame has made the view.
    if (!m_view)
        return;
    m_view->setBounds(getClientBounds());
    // A client height of 529 cuts the cabinet off and enables the bottom panel command; 530
    // disables it.
    enableMenuCommand(this, kBottomPanelCommand, clientSize.height < kFullCabinetHeight);
}

// Copies the machine's four lostTime counters into the player's settings as LOSTTIME0 to
// LOSTTIME3. This must happen before the settings are serialized or the machine is deleted.
void zSlotMainWnd::storeLosingRuns() {
    if (!machine())
        return;
    for (int i = 0; i < 4; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "LOSTTIME%i", i);
        setPlayerLong(key, machine()->lostTime[i]);
    }
}

// Refuses to close while the reels spin. Otherwise it stores what the machine knows, ends the
// session, writes a last record, clears the settings and releases the sounds, in that order. Once
// m_closing is set, further calls go straight to the base class, so nothing is stored twice.
bool zSlotMainWnd::onClose(bool forced) {
    if (m_closing)
        return GameWndBase::onClose(forced);
    if (machine() && machine()->IsSpinning())
        return false;
    m_closing = true;

    PlayerInfo* player = m_host ? m_host->currentPlayer() : nullptr;
    if (machine()) {
        storeLosingRuns();
        // Skipped after the player chose to exit in the machine dialog, where selectMachine has
        // already stored 0. A busy machine leaves 0 too, so its credits are not offered again as a
        // buy-in.
        if (m_storeCredits)
            setPlayerLong("NCreditWhenLeft", machine()->busy ? 0 : machine()->GetCredits());
        if (player)
            m_host->onSessionEnd(this, kSessionEndCode, *m_totals);
        // Comes after the credits and losing runs have been read from the machine and the
        // session's end has been reported.
        deleteMachine();
    }
    if (player) {
        *m_totals = SessionTotals{};
        // The totals have just been zeroed, so this record carries no money. buildPlayerRecord
        // works the seconds out anew, and the settings still hold the values stored above.
        PlayerRecord record;
        buildPlayerRecord(record);
        m_host->storeRecord(record);
        record.freeSettings();
    }
    if (m_standAlone)
        saveWindowPlacement(this, zString("zSlotMainWnd"), true);
    // Only now, because buildPlayerRecord serializes these settings.
    playerSettings().clear();
    releaseSounds();
    return GameWndBase::onClose(forced);
}

// May run twice, from onClose and again from the destructor: every pointer is nulled after it is
// freed, so the second run finds nothing to do.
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

// Handles the messages that move the game from stage to stage. Anything not listed goes to the
// base class first and then to the machine, whose answer decides whether it counts as handled.
bool zSlotMainWnd::onUserMessage(short id, int wParam, long lParam, int& result) {
    switch (id) {
    case kCashOutDoneMessage:
        // Posted because selectMachine may delete the running machine; the current handler returns
        // before that happens.
        postUserMessage(kSelectMachineMessage, 0, 0);
        result = 1;
        return true;
    case kQuitMessage:
        // A refused close, as during a spin, gives 0, and the message counts as not handled.
        result = onClose(false) ? 1 : 0;
        return result != 0;
    case kSelectMachineMessage:
        selectMachine();
        result = 1;
        return true;
    case kSimulateMessage:
        onCommand(kSimulateCommand, 0);
        return false;
    case kSequenceDoneMessage: {
        // The message carries ownership of the finished sequence, which is deleted below.
        auto* finished = reinterpret_cast<zSequence*>(lParam);
        // The machine lets go of its win or big-win sequence before it goes.
        if (machine())
            machine()->SequenceEnded(finished);
        delete finished;
        // The end of the win is reported after the sequence is gone, and only for the win
        // sequence's own id.
        if (machine() && wParam == kWinSequence)
            machine()->HandleCommand(kWinSequenceDone, 0, 0);
        result = 1;
        return true;
    }
    case kPlayCommonSoundMessage:
        // wParam is the sound's record number in the common object file.
        playObjSound(dataFilePath("common.obl"), wParam, false);
        result = 1;
        return true;
    case kStopSoundMessage:
        freeCurrentSound();
        result = 1;
        return true;
    case kCountUpMessage:
        if (machine())
            machine()->HandleCommand(kCountUpMessage, static_cast<unsigned long>(wParam), lParam);
        result = 1;
        return true;
    case kSplashMessage:
        result = runSplash() ? 1 : 0;
        return result != 0;
    case kPlayerStartMessage:
        playerStarted(reinterpret_cast<PlayerInfo*>(lParam));
        result = 1;
        return true;
    case kPlayerLeaveMessage:
        playerLeaves(reinterpret_cast<PlayerInfo*>(lParam));
        result = 1;
        return true;
    case kFirstChoiceMessage:
        // The first choice is compulsory: without a chosen player the game quits.
        postUserMessage(runPlayerDialog() ? kSelectMachineMessage : kQuitMessage, 0, 0);
        result = 1;
        return true;
    case kMenuChoiceMessage: {
        // Cancelling the dialog from the menu normally leaves the game as it was. If the current
        // player is no longer the one from before, as when that player was deleted in the dialog,
        // the running machine has lost its owner and the game quits.
        PlayerInfo* before = m_host ? m_host->currentPlayer() : nullptr;
        if (runPlayerDialog())
            postUserMessage(kSelectMachineMessage, 0, 0);
        else if ((m_host ? m_host->currentPlayer() : nullptr) != before)
            sendUserMessage(kQuitMessage, 0, 0);
        result = 1;
        return true;
    }
    default:
        if (GameWndBase::onUserMessage(id, wParam, lParam, result))
            return true;
        if (!machine())
            return false;
        result = machine()->HandleCommand(id, static_cast<unsigned long>(wParam), lParam) ? 1 : 0;
        return result != 0;
    }
}

bool zSlotMainWnd::onCommand(int id, int code) {
    switch (id) {
    case kCommandBetOne:
    case kCommandBetOne + 1:
    case kCommandBetOne + 2:
    case kCommandCashOut:
        // Without a machine the command is reported as not handled.
        return machine() && machine()->HandleCommand(id, 0, 0);
    case kCommandQuit:
        return onClose(false);
    case kCommandGameHelp:
        if (machine())
            openGameHelp(m_machineId);
        return true;
    case kCommandHelpContents:
        openHelpContents(zString());
        return true;
    case kCommandHowToUseHelp:
        openHelpSystem();
        return true;
    case kCommandAbout:
        openAbout();
        return true;
    case kCommandSelectMachine: {
        bool system = false;
        // The system wait cursor marks a machine that is still being made; choosing another one
        // then is ignored.
        if (m_view && m_view->getCursor(system) == kWaitCursor && system)
            return true;
        // A stored 0 lies outside the range selectMachine accepts for resuming, so the dialog
        // opens instead of the last machine coming back.
        setPlayerLong("LastMachine", 0);
        selectMachine();
        return true;
    }
    case kBottomPanelCommand:
        openBottomPanel();
        return true;
    case kSoundCommand: {
        const bool on = !isMenuCommandChecked(this, kSoundCommand);
        checkMenuCommand(this, kSoundCommand, on);
        // Stored inverted, as buildMenus reads it: 0 for sound on, 1 for off.
        setPlayerLong("snd.on", on ? 0 : 1);
        return true;
    }
    case kCommandPreferences:
        delete new zSlotOptionsDlg(this);
        return true;
    case kCommandPlayers:
        runPlayers();
        return true;
    case kCommandPlayerStats:
        openPlayerStats();
        return true;
    default:
        return GameWndBase::onCommand(id, code);
    }
}

// With a machine running, the right button opens a copy of the commands menu at the mouse. Its
// items keep their ids, labels and states, so a choice acts like the same item in the menu bar.
bool zSlotMainWnd::onMouseUp(int button, int keys, const zPoint& at) {
    if (button != BUTTON_RIGHT || !machine())
        return GameWndBase::onMouseUp(button, keys, at);
    zMenu* bar = getMenu();
    auto* commands = bar ? dynamic_cast<zMenu*>(bar->getItem(1)) : nullptr;
    auto* popup = new zMenu(true, false);
    bool anyEnabled = false;
    // A missing bar or an unexpected item at position 1 leaves commands null, and the loop then
    // copies nothing.
    for (int i = 0; commands && i < commands->getCount(); ++i) {
        zMenuItem* item = commands->getItem(i);
        if (item->isSeparator()) {
            popup->append(new zMenuItem(zMenuItem::SEPARATOR));
            continue;
        }
        auto* copy = new zMenuItem(item->getId(), item->getLabel(), false, false);
        popup->append(copy);
        copy->setState(item->getState());
        anyEnabled = anyEnabled || item->checkFlag(zMenuItem::ENABLED);
    }
    // A menu with every item greyed is not shown at all.
    if (anyEnabled)
        popup->popUp(this, convertToScreen(at), true, zMenu::ALIGN_LEFT, zMenu::ALIGN_LEFT, true);
    delete popup;
    return true;
}

// ---- The commands' dialogs ----

void zSlotMainWnd::openAbout() {
    bool missing = false;
    zBitMap* picture = nullptr;
    try {
        picture = readPicture(missing);
    } catch (const zError&) {
        showMessageBox(zString("The file slots/splash.bmp is corrupted."), zString(""), 0x01);
        return;
    }
    if (!picture) {
        if (missing)
            showMessageBox(zString("Cannot find the file slots/splash.bmp"),
                           zString("Resource file not found"), 0x01);
        else
            showMessageBox(zString("The file slots/splash.bmp is corrupted."), zString(""), 0x01);
        return;
    }
    std::vector<zModule*> modules = {const_cast<zModule*>(zModule::getPellan()), gameModule()};
    // The game module can be null, and the box should list only modules that exist.
    std::erase(modules, nullptr);
    // The box deletes itself with its window; it holds its own use of the picture, so ours
    // goes at once.
    new zSlotAboutDlg(this, zSlotAboutDlg::kTemplate, kAboutUserMessage, zString(""), modules,
                      picture);
    picture->free();
}

void zSlotMainWnd::openBottomPanel() {
    if (!machine() || !m_view)
        return;
    zSprite* sprite = m_view->getContext()->findSprite(kBottomPanelSprite);
    // This bitmap comes with a use of its own, which is given back below once the dialog is done.
    zBitMap* panel = sprite ? sprite->getBitMap() : nullptr;
    if (!panel)
        return;
    // The panel only borrows the palette: the window's own serves (getPalette hands out a
    // copy for its caller to delete).
    delete new zBottomPanelDlg(this, panel, getPalettePtr());
    panel->free();
}

void zSlotMainWnd::openPlayerStats() {
    // One statistics window at most is open at a time; playerStarted refreshes that same window.
    if (zPlayerStatsDlg::openDialog())
        return;
    new zPlayerStatsDlg(this);
}

// Empties the remembered name before the dialog, so that a name found afterwards was written by
// playerStarted. If none was written, the old name is put back: after a cancel, "Ann" is
// remembered as before.
void zSlotMainWnd::runPlayers() {
    zString remembered;
    getProfileString(zString("LastPlayerName"), remembered);
    setProfileString(zString("LastPlayerName"), zString(""));
    sendUserMessage(kMenuChoiceMessage, 0, 0);
    zString now;
    getProfileString(zString("LastPlayerName"), now);
    if (!remembered.empty() && now.empty())
        setProfileString(zString("LastPlayerName"), remembered);
}

bool zSlotMainWnd::runSplash() {
    bool missing = false;
    zBitMap* picture = nullptr;
    try {
        picture = readPicture(missing);
    } catch (const zError&) {
        // A damaged picture only costs the splash: the player still gets to choose.
        picture = nullptr;
    }
    if (picture) {
        showWaitCursor();
        delete new zSplashDlg(this, picture);
        // The splash shows the picture through its own copy; our use ends with it.
        picture->free();
    }
    // The player's choice starts only after the splash is gone. The first-choice handler sets its
    // result to 1 whether a player was chosen or not, so the value only says that the message was
    // handled.
    return sendUserMessage(kFirstChoiceMessage, 0, 0) == 1;
}

bool zSlotMainWnd::runPlayerDialog() {
    if (!m_host)
        return false;
    // Counts the players other than the reserved one. A list holding just the reserved player
    // gives 0 and leads to the new player dialog, as there is nobody to choose from.
    int others = 0;
    for (PlayerInfo* p : m_host->players())
        others += !isReserved(p);
    int chosen = 0;
    if (others == 0)
        delete new zNewPlayerDlg(this, &chosen);
    else
        delete new zChoosePlayerDlg(this, &chosen);
    // The dialog fills this in through the pointer it was given; 0 means that nobody was chosen.
    return chosen != 0;
}

void zSlotMainWnd::playerStarted(PlayerInfo* player) {
    // Must come first, because it loads the settings from which "snd.on" is read below.
    const bool parsed = startWithPlayer(player);
    if (player && !isReserved(player)) {
        char title[256];
        // A longer title is cut to 255 characters rather than running past the buffer.
        std::snprintf(title, sizeof title, "%s - [%s]", moduleString(kTitleString).c_str(),
                      player->name.c_str());
        setTitle(zString(title));
        setProfileString(zString("LastPlayerName"), player->name);
        // Without stored settings the tick stays as it was for the player before.
        if (parsed) {
            long soundOff = 0;
            checkMenuCommand(this, kSoundCommand,
                             !(getPlayerLong("snd.on", soundOff) && soundOff != 0));
        }
    }
    refreshPlayerStats();
    // A player who takes over a standing machine sees their own money under the reels, not
    // the last player's until the next booking.
    showBankroll();
}

void zSlotMainWnd::showWaitCursor() {
    if (m_view)
        m_view->setSysCursor(kWaitCursor);
}

void zSlotMainWnd::showArrowCursor() {
    if (m_view)
        m_view->setSysCursor(kArrowCursor);
}

void zSlotMainWnd::showBankroll() {
    if (m_view)
        m_view->showBankroll(true);
}

void zSlotMainWnd::refreshPlayerStats() {
    if (zPlayerStatsDlg* stats = zPlayerStatsDlg::openDialog())
        stats->refresh();
}

// ---- Machine start ----

void zSlotMainWnd::selectMachine() {
    // Finds the next machine in one of three ways: the next in an automatic run, the player's last
    // one when its stored stake and buy-in are still valid and affordable, or the one picked in
    // the dialog. A valid id replaces the running machine; otherwise the run is reset and the game
    // may quit.
    zSlotMachine* current = machine();
    // With no machine, or a busy one, there is nothing to go back to if no new one is chosen.
    bool quit = !current || current->busy;
    AllMachinesRun& run = allMachinesRun();
    int id = 0;
    int coinValue = 0;
    int buyin = 0;
    PlayerInfo* player = m_host ? m_host->currentPlayer() : nullptr;
    // Looks the player up at each call, since the dialog can change who is current.
    auto bankroll = [this] {
        PlayerInfo* p = m_host ? m_host->currentPlayer() : nullptr;
        return p ? static_cast<std::int64_t>(p->bankroll) : 0;
    };
    if (run.active) {
        coinValue = 100;
        buyin = 100;
        // The id runs one past the last machine at the end; it then fails the range check below,
        // which ends the run and starts the count at 1 again.
        id = run.nextMachine++;
    } else {
        long lastMachine = 0;
        long stake = 0;
        long lastBuyin = 0;
        getPlayerLong("LastMachine", lastMachine);
        getPlayerLong("zMachine.STAKES_COMBO", stake);
        getPlayerLong("zMachineDlg.LastBuyin", lastBuyin);
        const std::int64_t cents = player ? bankroll() : 0;
        // The ranges are tested before stake is used as an index and before the multiplication. A
        // stake of 0 and a buy-in of 40 need 40 * 25 = 1000 cents, so a bankroll of 999 opens the
        // dialog instead.
        if (lastMachine >= 1 && lastMachine <= kMachineCount && stake >= 0 && stake <= 2 &&
            lastBuyin >= 1 && lastBuyin <= zMachineDlg::kMaxBuyin &&
            lastBuyin * kCoinCents[stake] <= cents) {
            coinValue = kCoinCents[stake];
            buyin = static_cast<int>(lastBuyin);
            long left = -1;
            getPlayerLong("NCreditWhenLeft", left);
            // Credits left behind at the last close replace the usual buy-in if they are still
            // affordable. With 1500 cents and 100-cent coins, 12 left credits pass, since 1500 /
            // 100 = 15; 16 do not, and the last buy-in is used.
            if (left > 0 && left <= bankroll() / coinValue)
                buyin = static_cast<int>(left);
            // Marks the left credits as used, so they cannot serve as a buy-in a second time.
            setPlayerLong("NCreditWhenLeft", -1);
            setPlayerLong("zMachine.STAKES_COMBO", stake);
            setPlayerLong("LastMachine", lastMachine);
            setPlayerLong("zMachineDlg.LastBuyin", lastBuyin);
            id = static_cast<int>(lastMachine);
        } else {
            auto* dialog = new zMachineDlg(this, *this);
            dialog->setPreselectedMachine(current ? m_machineId : static_cast<int>(lastMachine));
            const int result = dialog->go(801, false);
            const int chosenCents = dialog->stakeCents();
            const int chosenBuyin = dialog->buyin();
            const bool exit = dialog->exitChosen();
            delete dialog;
            // The dialog was handed this window and may have changed the machine, so the pointer
            // taken at the start is not relied on any more.
            current = machine();
            if (result >= 1 && result <= kMachineCount) {
                coinValue = chosenCents;
                buyin = chosenBuyin;
                id = result;
            } else if (current && current->busy) {
                current->cashOutCoins = 0;
            } else if (current && !exit) {
                setPlayerLong("LastMachine", lastMachine);
                // The machine plays on: a wait cursor left by the dialog must not keep Select
                // Machine dead, nor may the old player's credits be bet on a new bankroll.
                showArrowCursor();
                // Whole coins the current bankroll can cover: 1050 cents at 100 a coin give 10, so
                // 25 credits drop to 10. A negative bankroll gives 0 credits.
                const std::int64_t cap =
                    current->coinValue > 0 ? bankroll() / current->coinValue : 0;
                if (current->credits > cap)
                    current->credits = static_cast<std::int32_t>(std::max<std::int64_t>(cap, 0));
                return;
            }
            if (exit) {
                // The machine is remembered for next time, but with no credits left on it.
                // Clearing m_storeCredits keeps onClose from overwriting that 0.
                setPlayerLong("LastMachine", m_machineId);
                setPlayerLong("NCreditWhenLeft", 0);
                m_storeCredits = false;
                quit = true;
            }
        }
    }
    if (id >= 1 && id <= kMachineCount) {
        // The old machine goes before the new one is made, because setMachine only overwrites the
        // shared pointer and does not free what it pointed to.
        deleteMachine();
        m_machineId = id;
        setPlayerLong("LastMachine", id);
        setMachine(createMachine(id, this), id);
        installMachine(buyin, coinValue);
        return;
    }
    run.active = false;
    run.spins = 0;
    run.nextMachine = 1;
    showArrowCursor();
    if (quit)
        postUserMessage(kQuitMessage, 0, 0);
}

// Gives the machine its coin value and buy-in before starting it, and feeds the coins only once it
// has started and its reels are loaded.
void zSlotMainWnd::installMachine(int buyin, int coinValue) {
    zSlotMachine* current = machine();
    if (!current)
        return;
    current->coinValue = coinValue;
    current->creditTarget = buyin;
    if (current->StartMachine() && current->ReelsLoaded()) {
        current->HandleCommand(kFeedBuyin, 1, 0);
        return;
    }
    // A machine that did not load cannot be played or cashed out: it goes, and the player
    // chooses again instead of resuming it.
    zLogWindow::logit(zLogWindow::LOG_WARN, "Machine %i did not start (%i coins of %i cents)",
                      m_machineId, buyin, coinValue);
    deleteMachine();
    // Covers the three bet commands and the cash-out, ids 4001 to 4004, which need a running
    // machine.
    for (int id = kCommandBetOne; id <= kCommandCashOut; ++id)
        enableMenuCommand(this, id, false);
    // Without this, the selection posted below could resume the machine that has just failed.
    setPlayerLong("LastMachine", 0);
    showArrowCursor();
    postUserMessage(kSelectMachineMessage, 0, 0);
}

// Null for a window that is not the registered main one, so that it cannot act on another window's
// machine.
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
    // Cleared before the delete, so that code running during the machine's destruction finds no
    // machine instead of a half-destroyed one.
    gameState().machine = nullptr;
    m_machineId = 0;
    delete machine;
}

// ---- Money and player records ----

void zSlotMainWnd::bookMoney(std::int32_t lostDelta, std::int32_t wonDelta) {
    // Adds the amounts to the session totals, even without a player, then replaces this game's
    // record at the host with a fresh one and updates the bankroll on show.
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
        // A player without records has a null list rather than an empty one.
        if (list->empty()) {
            delete list;
            player->records = nullptr;
        }
    }
    // Runs after the old record is removed and before the new one is handed over, so this game's
    // money is not counted twice.
    player->recomputeBankroll();
    m_host->storeRecord(record);
    if (m_view)
        m_view->showBankroll(true);
    record.freeSettings();
}

// Fills the record from the session totals and packs the player's settings into it. The settings
// block is a 4-byte big-endian length followed by the body, so a 10-byte body makes a block of 14
// bytes.
void zSlotMainWnd::buildPlayerRecord(PlayerRecord& record) {
    PlayerInfo* player = m_host ? m_host->currentPlayer() : nullptr;
    record.gameKind = static_cast<std::int16_t>(m_gameKind);
    record.playerId = player ? player->id : 0;
    record.kindFlag = static_cast<std::int16_t>(gameKindFlag(m_gameKind));
    // The clock counts milliseconds and the division drops the rest: 90500 give 90 seconds.
    m_totals->seconds = (zTimer::getCurTime() - m_startTime) / 1000;
    record.seconds = m_totals->seconds;
    record.lost = m_totals->lost;
    record.won = m_totals->won;
    // Placed before the serializing, so that the losing runs become part of the stored settings.
    storeLosingRuns();

    unsigned long length = 0;
    // The first call has no buffer and only measures; the second one below writes into the buffer
    // made to fit.
    playerSettings().serialize(nullptr, length);
    record.freeSettings();
    // Four more bytes for the length would overflow 32 bits; the record is then left without
    // settings.
    if (length > 0xFFFFFFFFul - 4)
        return;
    unsigned char* buffer = record.allocateSettings(static_cast<std::uint32_t>(length + 4));
    if (!buffer)
        return;
    writeLongBE(buffer, length);
    playerSettings().serialize(buffer + 4, length);
}

// Starts the clock and totals afresh and takes over the player's earlier money and settings for
// this game. Returns true only when stored settings were parsed, which playerStarted uses to
// decide whether to update the sound tick.
bool zSlotMainWnd::startWithPlayer(PlayerInfo* player) {
    m_startTime = zTimer::getCurTime();
    m_totals->lost = 0;
    m_totals->won = 0;
    if (!player || isReserved(player))
        return false;
    // Done before the record is looked up, so a player without one starts with empty settings and
    // not with those of the previous player.
    playerSettings().clear();
    PlayerRecord* record = player->recordOfKind(static_cast<std::int16_t>(m_gameKind));
    if (!record)
        return false;
    // The sum is made in 64 bits and then limited to the unsigned 32-bit range, so large totals
    // stop at the maximum instead of wrapping round to a small number.
    m_totals->lost = saturateU32(std::int64_t{m_totals->lost} + record->lost);
    m_totals->won = saturateU32(std::int64_t{m_totals->won} + record->won);
    zLogWindow::logit("%ld - %ld = %ld", static_cast<long>(record->won),
                      static_cast<long>(record->lost),
                      static_cast<long>(record->won) - static_cast<long>(record->lost));
    const unsigned char* body = nullptr;
    std::uint32_t bodyLength = 0;
    if (!record->settingsBody(body, bodyLength))
        return false;
    playerSettings().parse(body, bodyLength);
    return true;
}

void zSlotMainWnd::playerLeaves(PlayerInfo* player) {
    // The player who leaves was deleted in the dialog: there is nobody to book.
    if (!player || !m_host || !m_host->currentPlayer() || isReserved(player))
        return;
    *m_totals = SessionTotals{};
    // With the totals just reset, this record brings the host the time played and the settings,
    // but no money. It is built before the settings are cleared, since it is packed from them.
    PlayerRecord record;
    buildPlayerRecord(record);
    m_host->storeRecord(record);
    playerSettings().clear();
    record.freeSettings();
}

// ---- File sounds ----

void zSlotMainWnd::playFileSound(const zString& fileName, zDialog* dialog) {
    // Remembered so that soundComplete can tell this dialog when the sound has ended. A sound
    // still playing is stopped and freed first, as only one file sound is held at a time.
    m_fileSoundDialog = dialog;
    if (m_fileSound) {
        m_fileSound->stop();
        delete m_fileSound;
        m_fileSound = nullptr;
    }
    try {
        auto* sound = new zDigSound(fileName, false);
        // A format the device cannot play is dropped silently and leaves no current file sound.
        if (!zSoundDefs::canPlay(sound->getFreq(), sound->getSampSize(), 1)) {
            delete sound;
            return;
        }
        // Set before playing starts, so that soundComplete can recognize the sound when it ends.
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
    // A completion that still arrives must not call a dialog that may be closed by then.
    m_fileSoundDialog = nullptr;
}

void zSlotMainWnd::soundComplete(zDigSound* sound) {
    // The sound is deleted below whether or not it is the current one; clearing the member keeps
    // stopFileSound and the destructor from deleting it a second time.
    if (sound == m_fileSound)
        m_fileSound = nullptr;
    delete sound;
    if (m_fileSoundDialog)
        m_fileSoundDialog->onCommand(kFileSoundDoneCommand, 0);
}

void zSlotMainWnd::mixerNotify(MIXER_EVENT event, unsigned long a, unsigned long) {
    // For this event the first value is the id of the sound that ended; other mixer events are
    // ignored.
    if (event == MIXER_PROGRAM_DONE)
        forgetEndedSound(static_cast<int>(a));
}
