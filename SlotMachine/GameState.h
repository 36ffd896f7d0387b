#pragma once
// The state the game keeps once for the whole plug-in: what the main window creates at start
// (the window itself, the player host, the mixer and its running sounds, the three common
// sounds, whether the application is active) and what the cabinet view shares with the reels
// and the machine (the current view, the digit glyphs, the shared "common.obl" library, the
// two reel-stop sounds and the view's flags).
//
// The main window fills its part in when it is built and clears it when it goes; the view
// fills and releases its own part. Readers find null where nothing is there yet. The random
// generator is GameRandom.h's, the colour mode GameColorMode.h's and the player's settings
// PlayerSettings.h's: each has one place of its own. User-interface thread only.
#include <vector>

class PlayerHost;
class zBitMap;
class zDigSound;
class zMainFrame;
class zObjFile;
class zSlotContext;
class zSlotMachine;
class zSndMixer;

struct GameState {
    static constexpr int kDigitGlyphs = 14;

    // Made by the main window.
    zMainFrame* mainWindow = nullptr;
    PlayerHost* host = nullptr;
    // The machine the player sits at (the main window owns it); null when none.
    zSlotMachine* machine = nullptr;
    zSndMixer* mixer = nullptr;
    // Mixer ids of the sounds started through the game's object sounds and the reel stops;
    // null when the main window keeps no list.
    std::vector<int>* runningSounds = nullptr;
    zDigSound* commonSounds[3] = {nullptr, nullptr, nullptr}; // records 105, 106, 107
    // Mixer id of the sound playObjSound started last; 0 when none.
    int currentSound = 0;
    bool appActive = true;
    // Set while the simulation dialog runs its spins: they play no sound.
    bool simulationActive = false;
    // The payout choice and the payout warning are offered once in a run of the game.
    bool payoutChoiceOffered = false;
    bool payoutWarningShown = false;

    // Kept by the cabinet view.
    zSlotContext* cabinetView = nullptr;
    // '0'-'9', '$', '-', ',', '.' (records 48-61 of "common.obl"); the meters share them.
    zBitMap* digitImages[kDigitGlyphs] = {};
    zObjFile* commonLibrary = nullptr;
    zDigSound* reelStopSound = nullptr;  // record 108
    zDigSound* nudgeStopSound = nullptr; // record 111
    bool mixerUsed = false;              // the first sound sequence has resumed the mixer
    bool firstCreditSound = false;       // the first credit count-up after a load has been played
    bool blink = false;
    bool layoutGuard = false; // set while the view moves its own display area
};

GameState& gameState();
