// The spin cycle of zSlotMachine: the three betting operations, the spin itself from the bet
// to the reels' start, and the settlement once the reels have come to rest (pay, the counted
// win, free re-spins, the re-buy, statistics and the losing-run counters).
//
// Money: the bet leaves the bankroll when the reels start; a free re-spin gives back the bet
// and its win at once; a paid spin's win is booked when it settles. The counted win moves the
// coins onto the meters afterwards, step by step, and books nothing more.
#include "zSlotMachine.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "GameMenus.h"
#include "GameMessageBox.h"
#include "GameRandom.h"
#include "GameState.h"
#include "ObjectSounds.h"
#include "PlayerHost.h"
#include "PlayerSettings.h"
#include "SoundOptions.h"
#include "zDigSound.h"
#include "zError.h"
#include "zLogWindow.h"
#include "zMainFrame.h"
#include "zMixerProgLoopTo.h"
#include "zMixerProgram.h"
#include "zMixerSound.h"
#include "zObjFile.h"
#include "zRandom.h"
#include "zReel.h"
#include "zReelSet.h"
#include "zSequence.h"
#include "zSequenceDef.h"
#include "zSlotContext.h"
#include "zSlotMainWnd.h"
#include "zSndMixer.h"
#include "zSpriteButton.h"
#include "zSpriteContext.h"
#include "zSpriteDef.h"
#include "zStepHRTimeout.h"
#include "zStepLabel.h"
#include "zStepLoop.h"
#include "zStepNotify.h"
#include "zTimer.h"

namespace {

constexpr int kCommandSelectMachine = 4043;
constexpr int kBetLines = 9;

// Fanfares of "common.obl" for a top award.
constexpr int kFirstFanfare = 112; // 112-114

// Messages.
constexpr int kSequenceDoneMessage = 4045;

// The counted win moves at most a 26th of the win per step.
constexpr int kWinSteps = 26;
constexpr int kBigWin = 500;
constexpr int kBigWinFlashes = 20;
constexpr int kBigWinFlashMs = 200;
constexpr std::uint32_t kRespinDelayMs = 300;
constexpr int kDefaultBuyin = 100;
constexpr std::int32_t kTopUpCents = 500000;
constexpr int kButtonDelayMs = 40;

const char* const kLoopLabel = "start";

void addToSetting(const char* key, long delta) {
    long value = 0;
    getPlayerLong(key, value);
    setPlayerLong(key, value + delta);
}

// A sound of "common.obl", or null when it cannot be loaded.
std::unique_ptr<zDigSound> commonSound(int record) {
    zObjFile* common = zSlotContext::commonLibrary();
    if (!common)
        return nullptr;
    try {
        return std::make_unique<zDigSound>(*common, record);
    } catch (const zError&) {
        return nullptr;
    }
}

// The mixer when it can play a program; a program given to a mixer without its device
// would stay unplayed and unowned.
zSndMixer* playingMixer() {
    zSndMixer* mixer = gameState().mixer;
    return mixer && mixer->getDevice() ? mixer : nullptr;
}

zSpriteContext* cabinetContext() {
    zSlotContext* view = zSlotMachine::CabinetView();
    return view ? view->getContext() : nullptr;
}

} // namespace

// ---- betting ----

void zSlotMachine::PlayButtonSound(int id, const std::uint16_t* items, int itemCount, int delay,
                                   int message) {
    zSlotContext* view = CabinetView();
    if (!view)
        return;
    // The definition lives as long as the view takes to build the sequence from it.
    zSequenceDef record{};
    std::fill(std::begin(record.items), std::end(record.items), kEndOfItems);
    std::fill(std::begin(record.buttons), std::end(record.buttons), kEndOfItems);
    const int n = std::min<int>(itemCount, static_cast<int>(std::size(record.items)) - 1);
    std::copy(items, items + n, record.items);
    const std::uint16_t waiting[] = {kLeverId, kCashOutButton, kBetOneButton, kBetMaxButton,
                                     kSpinButton};
    std::copy(std::begin(waiting), std::end(waiting), record.buttons);
    record.delay = static_cast<std::int16_t>(delay);
    record.count = 1; // one pass over the items
    record.message = message;

    zSpriteDef definition;
    definition.id = id;
    definition.soundSequence = &record;
    definition.flags = zSpriteDef::FromCommonLibrary | (message ? zSpriteDef::NotifyEachSound : 0);
    // Nothing that starts a spin or moves a coin may be pressed until the sequence ends.
    view->enableButtonList(record.buttons, false);
    view->playSoundSequence(&definition);
}

void zSlotMachine::SetButtonState(int id, int state) {
    if (auto* button = dynamic_cast<zSpriteButton*>(CabinetSprite(id)))
        button->setState(state, true);
}

void zSlotMachine::ShowBetLine(int line) {
    if (zSprite* marker = CabinetSprite(kFirstLineMarker + line - 1)) {
        marker->setVisible(true);
        marker->update();
    }
}

void zSlotMachine::HideBetLines() {
    for (int k = 0; k < kBetLines; ++k)
        if (zSprite* marker = CabinetSprite(kFirstLineMarker + k))
            marker->setVisible(false);
}

void zSlotMachine::BetOne() {
    betOnePending = 1;
    if (bet + 1 >= maxBet || credits == 1) {
        SetButtonState(kBetOneButton, zSpriteButton::Disabled);
        enableMenuCommand(gameState().mainWindow, kBetOneCommand, false);
    }
    enableMenuCommand(gameState().mainWindow, kSpinCommand, true);
    const std::uint16_t items[] = {kClickSound, kCoinSound};
    PlayButtonSound(kBetOneButton, items, 2, kButtonDelayMs, 0);
}

void zSlotMachine::CompleteBetOne() {
    betOnePending = 0;
    // A coin moves only while the bet has room and the credits still hold one.
    if (bet >= maxBet || credits < 1)
        return;
    ++bet;
    --credits;
    ShowCredits(credits, true);
    ShowBet(bet, true);
    zMainFrame* main = gameState().mainWindow;
    if (zSlotContext* view = CabinetView())
        view->enableButtons(true);
    SetButtonState(kSpinButton, zSpriteButton::Normal);
    enableMenuCommand(main, kSpinCommand, true);
    if (lineCount > 1)
        ShowBetLine(bet);
    if (auto* b = dynamic_cast<zSpriteButton*>(CabinetSprite(kBetOneButton)))
        b->setActive(true);
    if (bet == maxBet) {
        SetButtonState(kBetOneButton, zSpriteButton::Disabled);
        enableMenuCommand(main, kBetOneCommand, false);
    }
}

void zSlotMachine::BetMax() {
    DisableControls();
    // The click, then one coin sound per coin still to go on; each sound's notice adds a
    // coin while the bet has room (AddBetMaxCoin).
    const int coins = std::clamp(std::min(maxBet - bet, credits), 0, 13);
    std::uint16_t items[14];
    items[0] = kClickSound;
    for (int i = 1; i <= coins; ++i)
        items[i] = kCoinSound;
    PlayButtonSound(kBetMaxButton, items, coins + 1, 0, kBetMaxCoinMessage);
    enableMenuCommand(gameState().mainWindow, kBetMaxCommand, false);
}

void zSlotMachine::AddBetMaxCoin() {
    if (bet >= maxBet || credits < 1)
        return;
    ++bet;
    --credits;
    ShowCredits(credits, true);
    ShowBet(bet, true);
    if (lineCount > 1 && bet <= maxBet)
        ShowBetLine(bet);
}

void zSlotMachine::Spin() {
    DisableControls();
    const std::uint16_t items[] = {kClickSound};
    PlayButtonSound(kSpinButton, items, 1, kButtonDelayMs, 0);
}

// ---- the spin ----

void zSlotMachine::SpinReels() {
    zLogWindow::logit("-->zSlotMachine::SpinReels()");
    DisableControls();

    spinning = 1;
    ShowPaid(0, true);
    reelsStoppedTime = 0;
    zReel::setNudgeMachine(nullptr);
    zLogWindow::logit("    OK 1");

    if (lastBet == -1)
        lastBet = bet;
    SpinReelEngine();
    zLogWindow::logit("    OK 2");

    // The spin sound is the third distinct value of three draws and more.
    bool seen[3] = {false, false, false};
    int distinct = 0;
    int pick = 0;
    while (distinct < 3) {
        pick = gameRandom().rand(3);
        if (pick >= 0 && pick < 3 && !seen[pick]) {
            seen[pick] = true;
            ++distinct;
        }
    }
    zSlotContext::commonLibrary();
    zMixerProgram* program = nullptr;
    zSndMixer* mixer = playingMixer();
    zDigSound* spinSoundData = gameState().commonSounds[pick];
    if (isSoundEnabled(SoundKind::Spinning) && mixer && spinSoundData) {
        program = new zMixerProgram();
        program->append(new zMixerSound(spinSoundData, 1, 255, 0));
        program->append(new zMixerProgLoopTo(0, -1)); // until the reels stop it
    }

    addToSetting("coins won", -bet);
    if (mainWindow)
        mainWindow->bookMoney(0, -(coinValue * bet));

    if (zSlotContext* view = CabinetView())
        view->enableButtons(false);
    StartReels();

    if (program) {
        StopSpinSound();
        spinSound = mixer->play(program);
    }
    zLogWindow::logit("<--zSlotMachine::SpinReels()");
}

// ---- the counted win ----

void zSlotMachine::StartWinSequence() {
    GameState& state = gameState();
    pendingCredits = win;
    winCollected = 0;
    const int step = std::max(1, win / kWinSteps);
    const int steps = win / step;
    zSpriteContext* context = cabinetContext();
    zMainFrame* main = state.mainWindow;
    if (!context || !main) {
        // Nothing to show the count on: the coins go onto the meters at once.
        CollectWin();
        return;
    }

    // A forced top award worth the count is announced by a fanfare instead of coin sounds.
    const bool fanfare = forcedTopAward && win >= kWinSteps;
    const int fanfareSound = fanfare ? kFirstFanfare + gameRandom().rand(3) : 0;
    std::unique_ptr<zDigSound> coin = commonSound(kCoinSound);
    const unsigned long coinMs = coin ? coin->getLength() : 0;

    auto* sequence = new zSequence(context, kWinSequenceId, main, kSequenceDoneMessage);
    zMixerProgram* program = nullptr;
    zSndMixer* mixer = playingMixer();
    if (isSoundEnabled(SoundKind::Other) && mixer) {
        sequence->append(new zStepHRTimeout(static_cast<int>(mixer->getLatency())));
        std::unique_ptr<zDigSound> sound = fanfare ? commonSound(fanfareSound) : std::move(coin);
        if (sound) {
            program = new zMixerProgram();
            program->append(new zMixerSound(sound.get(), fanfare ? 1 : steps, 255, 0));
        }
    }
    sequence->append(new zStepLabel(zString(kLoopLabel)));
    sequence->append(new zStepNotify(main, kWinStepMessage, step));
    sequence->append(new zStepHRTimeout(static_cast<int>(coinMs)));
    sequence->append(new zStepLoop(steps, zString(kLoopLabel)));

    if (win >= kBigWin)
        PlayBigWin();
    if (program) {
        StopWinSound();
        winSound = mixer->play(program);
        if (winSound && state.runningSounds)
            state.runningSounds->push_back(winSound);
    }
    // Kept before it starts: a count that ends at once is forgotten at its end message.
    winSequence = sequence;
    sequence->start(zString(""));
}

void zSlotMachine::PlayBigWin() {
    zSpriteContext* context = cabinetContext();
    zMainFrame* main = gameState().mainWindow;
    if (!context || !main)
        return;
    // A sign still flashing ends first; its end message makes the main window delete it.
    if (zSequence* running = bigWinSequence) {
        running->stop();
        if (bigWinSequence == running)
            bigWinSequence = nullptr;
    }
    auto* sequence = new zSequence(context, kBigWinSequenceId, main, kSequenceDoneMessage);
    sequence->append(new zStepLabel(zString(kLoopLabel)));
    sequence->append(new zStepNotify(main, kBigWinShowMessage, 0));
    sequence->append(new zStepHRTimeout(kBigWinFlashMs));
    sequence->append(new zStepNotify(main, kBigWinHideMessage, 0));
    sequence->append(new zStepHRTimeout(kBigWinFlashMs));
    sequence->append(new zStepLoop(kBigWinFlashes, zString(kLoopLabel)));
    bigWinSequence = sequence;
    sequence->start(zString(""));
}

void zSlotMachine::CountWinStep(std::int32_t coins) {
    const std::int32_t n = std::min(coins, pendingCredits);
    if (n <= 0 || winCollected)
        return;
    paid = static_cast<std::int16_t>(paid + n);
    pendingCredits -= n;
    credits += n;
    ShowPaid(paid, true);
    ShowCredits(credits, true);
    IsButtonEnabled(kBetMaxButton);
}

void zSlotMachine::CollectWin() {
    if (winCollected)
        return;
    winCollected = 1;
    zSequence* running = winSequence;
    winSequence = nullptr;
    if (pendingCredits > 0) {
        paid = static_cast<std::int16_t>(paid + pendingCredits);
        credits += pendingCredits;
        pendingCredits = 0;
    }
    ShowPaid(paid, true);
    ShowCredits(credits, true);
    freeCurrentSound();
    if (zSpriteContext* context = cabinetContext())
        context->update();
    // A count collected before its end is stopped: its end message would otherwise come
    // later and collect the next spin's win early. The main window deletes it.
    if (running)
        running->stop();
}

void zSlotMachine::StopWinSound() {
    if (!winSound)
        return;
    if (zSndMixer* mixer = gameState().mixer)
        mixer->stop(winSound);
    winSound = 0;
}

void zSlotMachine::SequenceEnded(zSequence* sequence) {
    if (!sequence)
        return;
    if (sequence == winSequence)
        winSequence = nullptr;
    if (sequence == bigWinSequence)
        bigWinSequence = nullptr;
}

// ---- the settlement ----

void zSlotMachine::OnReelsStopped(zReel* reel) {
    if (!reel)
        return;
    const int r = reel->reelIndex();
    if (r < 0 || r >= zReelSet::kReels)
        return;
    reels[r].settled = 1;
    if (!reels[0].settled || !reels[1].settled || !reels[2].settled)
        return;
    zReel::stopAll();

    // A count still running from the spin before is paid out now: its coins are not lost
    // to this spin's count, and its end cannot collect this spin's win.
    if (winSequence || !winCollected) {
        StopWinSound();
        CollectWin();
    }

    lastBet = bet;
    bet = 0;
    win = CalcPay();
    paid = 0;
    if (win > 0)
        StartWinSequence();

    if (FeaturePending() || (!paidSpin && win == 0)) {
        // A free re-spin: the bet comes back with the win, and the reels go again.
        bet = lastBet;
        paidSpin = 0;
        addToSetting("coins won", bet + win);
        if (mainWindow)
            mainWindow->bookMoney(0, (bet + win) * coinValue);
        // Its award has been presented; a later win is not the forced one.
        forcedTopAward = 0;
        delete respinTimer;
        respinTimer = nullptr;
        if (zSlotContext* view = CabinetView())
            respinTimer = new zTimer(kRespinDelayMs, view, 0, false);
        return;
    }
    paidSpin = 1;
    SettlePaidSpin();
}

bool zSlotMachine::ReBuy() {
    // What the player holds here: the credits and what the count has still to bring.
    const auto held = [this] { return static_cast<std::int64_t>(GetCredits()) + pendingCredits; };
    if (held() >= maxBet)
        return true;
    PlayerHost* host = gameState().host;
    PlayerInfo* player = host ? host->currentPlayer() : nullptr;
    std::int64_t money =
        static_cast<std::int64_t>(coinValue) * win + (player ? player->bankroll : 0);
    long stored = 0;
    std::int64_t buyin = getPlayerLong("zMachineDlg.LastBuyin", stored) && stored >= 1
                             ? static_cast<std::int64_t>(stored)
                             : kDefaultBuyin;
    const std::int64_t value = static_cast<std::int64_t>(coinValue) * buyin;
    if (money < value) {
        if (showMessageBox(
                zString("Do you want me to add $5000 to your Bankroll so you can keep playing?"),
                zString("Please Confirm"), 0x0C) != 1)
            return false;
        if (mainWindow)
            mainWindow->bookMoney(0, kTopUpCents);
        money += kTopUpCents;
    }
    if (coinValue > 0 && value > money)
        buyin = std::max<std::int64_t>(money / coinValue, 0);
    // The coins held stay the player's: a re-buy fills up to the buy-in and never takes any
    // away, nor leaves the credits below 0 with the win still to come.
    const std::int64_t coins = std::min<std::int64_t>(std::max(buyin, held()), INT32_MAX);
    SetCredits(static_cast<std::int32_t>(coins - pendingCredits));
    return true;
}

void zSlotMachine::SettlePaidSpin() {
    const bool accepted = ReBuy();

    addToSetting("games played", 1);
    UpdateLostTime(win);
    if (win > 0) {
        addToSetting("games won", 1);
        addToSetting("coins won", win);
        if (mainWindow)
            mainWindow->bookMoney(0, coinValue * win);
    }

    ShowCredits(GetCredits(), true);
    if (accepted && mainWindow)
        mainWindow->refreshPlayerStats();

    spinning = 0;
    for (int id : {kOverlayButton, kCashOutButton, kBetOneButton})
        SetButtonState(id, zSpriteButton::Normal);
    IsButtonEnabled(kBetMaxButton);
    if (auto* b = dynamic_cast<zSpriteButton*>(CabinetSprite(kBetOneButton)))
        b->setActive(true);
    for (int id : kPlayCommands)
        enableMenuCommand(gameState().mainWindow, id, true);
    HideBetLines();
    if (zSlotContext* view = CabinetView())
        view->enableButtons(true);

    // The selection opens once the settlement has returned: it may replace this machine,
    // whose reel is still ticking below.
    if (!accepted)
        if (zMainFrame* main = gameState().mainWindow)
            main->postCommand(kCommandSelectMachine, 0);
}
