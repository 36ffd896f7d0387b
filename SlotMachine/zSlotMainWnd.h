#pragma once
// The game's main window: what the host's CreateRuntimeObject call builds. It makes the
// game-wide state (random generator, mixer, common sounds, palette and cabinet view), books
// every change of money into the play session's totals and the current player's record, and
// takes the game down again when it closes.
//
// User-interface thread only.
#include <cstdint>

#include "GameWndBase.h"
#include "MainWindowServices.h"
#include "zMixerListener.h"
#include "zSoundListener.h"

struct PlayerInfo;
class PlayerRecord;
class zDialog;
class zDigSound;
class zRandom;
class zSlotContext;
class zSlotMachine;

class zSlotMainWnd : public GameWndBase,
                     public MainWindowServices,
                     public zSoundListener,
                     public zMixerListener {
public:
    // The name the game keeps for itself in the player list; it is never shown.
    static constexpr const char* kReservedPlayer = "__tAVriNsLot__";
    static constexpr int kReservedPlayerKind = 21;
    static constexpr int kSessionEndCode = 8017;
    static constexpr int kViewId = 1;
    // The start-up's first message (the splash) and the player start and leave, each with
    // the player as the long parameter.
    static constexpr short kSplashMessage = 4052;
    static constexpr short kPlayerStartMessage = 4058;
    static constexpr short kPlayerLeaveMessage = 4059;
    // What the dialog waiting for a file sound is told when it ends.
    static constexpr int kFileSoundDoneCommand = 4051;

    zSlotMainWnd(PlayerHost* host, std::intptr_t hosted, const zRect* bounds);
    ~zSlotMainWnd() override;

    // False, after a "Fatal Error" box (and, stand-alone, the application's shutdown), when
    // the game cannot start.
    bool initGame(const zRect* bounds) override;
    void buildMenus();

    bool onActivateApp(bool active) override;
    // The cabinet view fills the client area; Show Bottom Panel is offered only while the
    // cabinet's bottom is cut off.
    void onSize(ShowState state, const zSize& clientSize) override;
    // Refused while the reels spin; a second close goes straight to the base close.
    bool onClose(bool forced) override;
    bool onUserMessage(short id, int wParam, long lParam, int& result) override;
    // Menu commands and accelerators; the machine's own go to the machine.
    bool onCommand(int id, int code) override;
    // A right click over a loaded machine opens its commands at the mouse.
    bool onMouseUp(int button, int keys, const zPoint& at) override;

    // Resumes the player's last machine or lets the player choose one, and starts it; ends the
    // game when nothing is left to play.
    void selectMachine();
    // Starts the current machine with buy-in coins of coinValue cents; a machine that does not
    // start is deleted and the selection offered again.
    void installMachine(int buyin, int coinValue);

    // The services the game's dialogs ask of the main window.
    PlayerHost& playerHost() override { return *m_host; }
    SessionTotals& sessionTotals() override { return *m_totals; }
    void setSessionStart(std::uint32_t now) override { m_startTime = now; }
    zSlotMachine* loadedMachine() override { return machine(); }
    void showWaitCursor() override;
    void showBankroll() override;
    void refreshPlayerStats() override;

    // Money deltas in cents, booked into the totals and the current player's record.
    void bookMoney(std::int32_t lostDelta, std::int32_t wonDelta) override;
    // Fills record for the current player from the totals and the settings.
    void buildPlayerRecord(PlayerRecord& record) override;
    // The record steps of a player's start and leave; the start answers whether the player's
    // settings were read from the stored record.
    bool startWithPlayer(PlayerInfo* player);
    void playerLeaves(PlayerInfo* player);

    // A sound played from a file for dialog, which is told (command 4051) when it ends.
    void playFileSound(const zString& fileName, zDialog* dialog);
    void stopFileSound();
    void soundComplete(zDigSound* sound) override;
    void mixerNotify(MIXER_EVENT event, unsigned long a, unsigned long b) override;

    int machineId() const { return m_machineId; }
    // The machine the player sits at (kept in the game-wide state, owned by this window).
    zSlotMachine* machine() const;
    // Takes ownership; the previous machine is the caller's to have deleted.
    void setMachine(zSlotMachine* machine, int id);
    zSlotContext* cabinetView() const { return m_view; }
    bool isClosing() const { return m_closing; }
    bool storesCredits() const { return m_storeCredits; }
    void setStoreCredits(bool store) { m_storeCredits = store; }
    bool isAppActive() const { return m_appActive; }
    zDigSound* fileSound() const { return m_fileSound; }

private:
    void storeLosingRuns();
    // The common sounds, the running-sound list and the mixer go; each only once.
    void releaseSounds();

    void deleteMachine();
    void showArrowCursor();

    void openAbout();
    void openBottomPanel();
    void openPlayerStats();
    void runPlayers();
    // The splash, then the first player choice; answers what the choice answered.
    bool runSplash();
    // The choose-player dialog, or the new-player dialog when there is nobody to choose;
    // answers whether a player was chosen or made.
    bool runPlayerDialog();
    void playerStarted(PlayerInfo* player);

    int m_machineId = 0;
    zSlotContext* m_view = nullptr;
    bool m_closing = false;
    bool m_storeCredits = true;
    bool m_appActive = true;
    zRandom* m_random = nullptr;
    zDigSound* m_fileSound = nullptr;
    zDialog* m_fileSoundDialog = nullptr;
};
