#pragma once
// The base class of every slot machine: its state (bet, credits, last win, losing-run
// counters), its reels, and the operations a machine overrides to define how it pays, which
// wins it forces and which features it has.
//
// The logic (pay evaluation, the outcome engine, the state accessors) runs without a main
// window, a cabinet, sprites or sound: the simulation and the tools build machines with no
// main window. The presentation and control operations (reel sprites, meters, buttons,
// sounds, animations, commands) are declared in their virtual-table places. Their bodies are
// kept by job: zSlotMachine.cpp the logic, the simulation and the reels, zSlotMachineSpin.cpp
// the spin cycle, zSlotMachineCoins.cpp credits and coins, zSlotMachineCabinet.cpp the
// cabinet and the start, zSlotMachineCommands.cpp the commands and the view's notices.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "zAlloc.h"
#include "zReelSet.h"

class zLinePayCache;
class zPoint;
class zReel;
class zControl;
class zListBox;
class zSequence;
class zSimulationReport;
class zSlotContext;
class zSlotMainWnd;
class zSprite;
class zSpriteDef;
class zString;
class zTimer;
class zTimerEx;
struct zMachineInfo;
struct zPayTableEntry;

class zSlotMachine {
public:
    Z_ALLOCATOR

    // Losing-run thresholds and the win classes forced at each level.
    static constexpr std::int32_t kLostTimeThreshold[4] = {6, 300, 3000, 15000};
    static constexpr std::int32_t kWinClass[4] = {1, 85, 175, -1};

    // Per-reel state of a spin.
    struct ReelState {
        std::uint8_t nudgeCode = 0; // 0, 0x0F or 0xF0
        std::uint32_t nudgeDelay = 0;
        std::uint8_t nudgeStarted = 0;
        std::uint8_t settled = 0;
        std::uint8_t stopped = 0;
    };

    zSlotMachine(zSlotMainWnd* mainWindow, const zMachineInfo* info, unsigned short lineCount);
    zSlotMachine(const zSlotMachine&) = delete;
    zSlotMachine& operator=(const zSlotMachine&) = delete;

    // Virtual operations in virtual-table order.
    virtual ~zSlotMachine();
    virtual std::int32_t EvaluatePayLines();
    virtual bool IsRestingStop(zReelSymbol* stop);
    virtual void MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) = 0;
    virtual std::int32_t TablePay(zReelSymbol* stops[3], const zPayTableEntry* table);
    virtual std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                                 const std::vector<std::int16_t>& shown);
    virtual std::int32_t CalcPay();
    virtual std::int32_t TotalPay();
    virtual std::int32_t WildMultiplier(int wilds);
    virtual bool IsWild(zReelSymbol* stop);
    virtual bool LoadDigitImages();
    virtual bool LoadMachineImages();
    virtual void MoveCoins();
    virtual std::uint8_t NudgeDirection(int reel);
    virtual bool FeaturePending();
    virtual bool OnReelStop(zReel* reel, int event);
    virtual void SpinReels();
    virtual void SpinReelEngine();
    virtual void SetCredits(std::int32_t coins);
    virtual void PlayBigWin();
    virtual bool IsButtonEnabled(int spriteId);
    virtual void DropCoins();
    virtual void CountUpCredits(std::int32_t from, std::int32_t to, std::int32_t milliseconds);
    virtual int ButtonAtPoint(const zPoint& point);
    virtual std::int32_t GetCredits();
    virtual std::int32_t GetCoinValue();
    virtual bool IsSpinning();
    virtual void CreateButtons();
    virtual void ToggleOverlay();
    virtual void CashOut();
    virtual void BetOne();
    virtual void Spin();
    virtual void BetMax();
    virtual bool LoadCabinet();
    virtual bool OnSpriteNotify(int spriteId);
    virtual bool OnImageSequence(int definitionId);
    virtual bool SkipAnimations();
    virtual bool OnButtonClick(int spriteId);
    virtual void FinishButtonAction(int spriteId);
    virtual bool PrepareSequence(zSpriteDef* definition);
    virtual void ApplyNudges();
    virtual void OnReelsStopped(zReel* reel);
    virtual bool HandleCommand(int id, unsigned long wParam, long lParam);
    virtual bool StartMachine();
    virtual void ShowCredits(std::int32_t value, bool redraw);
    virtual void ShowBet(std::int32_t value, bool redraw);
    virtual void ShowPaid(std::int32_t value, bool redraw);
    virtual bool OpenSimulation();
    // The measuring runs (zSimulation) on a twin of this machine, which stays as it was. The
    // list box and the progress control may be null; so may the file name be empty. Both
    // answer the final credits of a run started at 0x7FFFFFFF, held within 32 bits.
    // ComputeExactOdds ignores count: it visits every combination.
    virtual std::int32_t Simulate(long spins, int coins, zListBox* list, zControl* progress,
                                  const zString& fileName);
    virtual std::int32_t ComputeExactOdds(long count, int coins, zListBox* list, zControl* progress,
                                          const zString& fileName);
    virtual void ClickButton(int spriteId);

    // The same runs into a report of the caller's (null: none), which may also stop them.
    std::int32_t Simulate(long spins, int coins, zSimulationReport* report,
                          const zString& fileName);
    std::int32_t ComputeExactOdds(int coins, zSimulationReport* report, const zString& fileName);

    // Starts the three reel sprites towards the reel set's current stops and arms the nudges
    // the machine asks for: the part of a spin that sets the reels going, once the stops are
    // drawn. Reels 1-3 with a nudge wait 2000, 2800 and 3600 ms after the last reel stopped.
    void StartReels();
    // Stops the spin sound, if one plays.
    void StopSpinSound();

    // The steps the commands, the view's notices and the sequences' messages lead to.
    // The end of Bet One's sound: its coin moves from the credits onto the bet.
    void CompleteBetOne();
    // One coin of Bet Max onto the bet (message 4011).
    void AddBetMaxCoin();
    // A step of the win count: up to coins of the pending win onto the paid meter (4048).
    void CountWinStep(std::int32_t coins);
    // The rest of the pending win at once; later steps do nothing (4049).
    void CollectWin();
    // Stops the win count's sound, if one plays.
    void StopWinSound();
    // The main window has deleted a sequence at its end message: the machine forgets it.
    void SequenceEnded(zSequence* sequence);
    // Ids of the spin cycle's sequences (their end message is 4045 with the id).
    static constexpr int kWinSequenceId = 0x4033;
    static constexpr int kBigWinSequenceId = 0x4052;
    // A tick of the credit count (4013) and of the falling coins (4020).
    void CreditCountTick();
    void CoinTick();
    // The ends of the buy-in's credit count and of the cash out.
    void FinishCreditCount();
    void FinishCashOut();
    // The object of "common.obl" shown as the logo beside side-art picture index (0-99), or -1.
    static int logoFrame(int index);

    // ---- The cabinet, the start and the commands ----
    // Sprites of the cabinet.
    static constexpr int kCreditSoundId = 0x4001; // definition of the buy-in's and count's sound
    static constexpr int kBetOneButton = 0x4008;
    static constexpr int kBetMaxButton = 0x4009;
    static constexpr int kSpinButton = 0x400A;
    static constexpr int kCashOutButton = 0x400B;
    static constexpr int kOverlayButton = 0x4031;
    static constexpr int kLeverId = 0x4016;
    static constexpr int kBetMeter = 0x4022;
    static constexpr int kCreditMeter = 0x4023;
    static constexpr int kPaidMeter = 0x4029;
    static constexpr int kFeatureSpriteId = 0x4021;
    static constexpr int kFeatureBlinkId = 0x4025;
    static constexpr int kFirstLineMarker = 0x4041; // pay line i + 1 is kFirstLineMarker + i
    static constexpr int kBigWinSignId = 0x4050;
    static constexpr int kOverlayId = 0x4051;
    // Menu commands of the machine.
    static constexpr int kBetOneCommand = 4001;
    static constexpr int kBetMaxCommand = 4002;
    static constexpr int kSpinCommand = 4003;
    static constexpr int kCashOutCommand = 4004;
    // Sounds of "common.obl" the buttons play, and the end mark of a sequence's item list.
    static constexpr std::uint16_t kClickSound = 102;
    static constexpr std::uint16_t kCoinSound = 103;
    static constexpr std::uint16_t kEndOfItems = 0xFFFF;
    // The menu commands greyed while a button's action or a spin runs.
    static constexpr int kPlayCommands[] = {4001, 4002, 4003, 4004, 4050, 4006};
    // Messages the machine answers in HandleCommand.
    static constexpr int kBuyinMessage = 4008;
    static constexpr int kCreditCountMessage = 4010;
    static constexpr int kBetMaxCoinMessage = 4011;
    static constexpr int kCreditTickMessage = 4013;
    static constexpr int kCoinTickMessage = 4020;
    static constexpr int kWinStepMessage = 4048;
    static constexpr int kCollectMessage = 4049;
    static constexpr int kBigWinShowMessage = 4053;
    static constexpr int kBigWinHideMessage = 4054;
    static constexpr int kSequenceFinishedMessage = 8082;
    // The game's current cabinet view, and a sprite of it by id; null when there is none.
    static zSlotContext* CabinetView();
    static zSprite* CabinetSprite(int id);

    // Updates the losing-run counters for a settled paid spin that won win coins.
    void UpdateLostTime(std::int32_t win);
    // Whether the reel set loaded: a machine whose reels failed to load must not be started.
    bool ReelsLoaded() const { return reelsLoaded; }
    // The pay table for index 1..maxCoins, or null.
    const zPayTableEntry* PayTable(int index) const;
    // While on, the pay of each distinct line (its table, its symbols and, where they matter,
    // the shown symbols) is evaluated through LinePay once and kept, for runs that visit
    // every stop combination or very many spins. Off by default; turning it off forgets the
    // kept pays. The pay flags and wild rules must not change while it is on.
    void CacheLinePays(bool on);
    bool CachingLinePays() const { return linePays != nullptr; }

    // Machine state. Counts of coins unless said otherwise.
    ReelState reels[3];
    // The coin fall's timer while a cash out runs. It is ended by stopping it: its window then
    // deletes it, and it clears this pointer as it goes (zTimerEx::watch).
    zTimerEx* cashOutSequence = nullptr;
    zTimer* respinTimer = nullptr;
    zSlotMainWnd* mainWindow = nullptr;
    unsigned short lineCount = 1;
    std::int16_t paid = 0;
    std::int32_t bet = 0;
    std::int32_t lastBet = -1; // coins of the spin being settled; -1 before the first spin
    std::int32_t win = 0;
    std::int32_t coinValue = 0; // cents
    std::int32_t credits = 0;
    std::int32_t creditTarget = 0;
    std::int32_t cashOutCoins = 0;
    std::int32_t countStep = 0;
    std::int32_t maxBet = 0;
    std::int32_t pendingCredits = 0;
    std::int32_t lastImageIndex = -1;
    std::int32_t lostTime[4] = {0, 0, 0, 0};
    std::uint8_t keepSymbolOrder = 0;
    std::uint8_t wildAsOwnSymbol = 0;
    std::uint8_t wildSubstitutesShown = 0;
    std::uint8_t busy = 0;
    std::uint8_t spinning = 0;
    std::uint8_t randomBit = 0;
    std::uint8_t countFinished = 0;
    std::uint8_t betOnePending = 0;
    std::uint8_t cashingOut = 0;
    std::uint8_t forcedTopAward = 0;
    std::uint8_t paidSpin = 1;
    zSequence* countUpSequence = nullptr;
    std::list<zSprite*>* coinSprites = nullptr;
    const zMachineInfo* info = nullptr;
    std::vector<int> spriteIds;
    zReelSet reelSet;
    std::uint32_t reelsStoppedTime =
        0;             // a reading of the 32-bit clock: compare by signed difference
    int spinSound = 0; // mixer id of the playing spin sound; 0 when none
    int winSound = 0;  // mixer id of the win count's sound; 0 when none
    zSequence* bigWinSequence = nullptr;
    zSequence* winSequence = nullptr;
    // The pending win has been paid out in full: later count steps move nothing.
    std::uint8_t winCollected = 1;

private:
    // The spin cycle's own steps (zSlotMachineSpin.cpp).
    // Plays a betting button's sound sequence from "common.obl": its items, a notice of
    // message after each one when message is not 0; the five buttons wait meanwhile.
    void PlayButtonSound(int id, const std::uint16_t* items, int itemCount, int delay, int message);
    // A sprite button of the cabinet to state (1 enabled, 3 disabled), redrawn.
    void SetButtonState(int id, int state);
    // The bet-line marker of line (1-9) shown; all of them hidden.
    void ShowBetLine(int line);
    void HideBetLines();
    // Starts the counted win of the spin just settled (win > 0).
    void StartWinSequence();
    // The re-buy after a paid spin that leaves less than a full bet; false when the player
    // declined the $5000 offer.
    bool ReBuy();
    // The settlement of a paid spin once the reels rest: statistics, counters, controls.
    void SettlePaidSpin();

    // The stops of the lines bet on a spin. Which of them are wild and the list of shown
    // symbols are found when first asked for: a line whose pay is kept needs neither, unless
    // a wild on it stands only for shown symbols.
    class BetLines {
    public:
        // lines (0-9) lines read around the centre stops, which must all be there.
        BetLines(zSlotMachine& machine, zReelSymbol* const centre[3], int lines);
        int count() const { return lines_; }
        void stops(int line, zReelSymbol* out[3]) const; // line 0 is pay line 1
        bool hasWild(int line);
        const std::vector<std::int16_t>& shown();

    private:
        bool wild(int row, int reel);

        zSlotMachine& machine_;
        int lines_;
        zReelSymbol* rows_[3][3] = {}; // above, centre, below by reel
        bool wild_[3][3] = {};
        bool wildKnown_ = false;
        bool shownKnown_ = false;
        std::vector<std::int16_t> shown_;
    };

    // Takes the machine's sprites off the cabinet and lets go of the reels' shared state.
    void ReleaseReels();

    // LinePay of a bet line with pay table tableIndex, through the line-pay cache when it is on.
    std::int32_t PayOfLine(BetLines& bet, int line, int tableIndex);

    bool reelsLoaded = false;
    std::unique_ptr<zLinePayCache> linePays;

    // The cabinet and the start: the record the machine was made with (info becomes the
    // view's copy once the cabinet is loaded), whether the last cabinet load made the reels,
    // and the payout dialogs of the first finished buy-in.
    const zMachineInfo* moduleInfo = nullptr;
    bool cabinetImagesLoaded = false;
    // Set while the buy-in's sound replaces the start's: the replaced one's end is no finish.
    bool replacingCreditSound = false;
    void OfferPayouts();

    // ---- credits and coins (zSlotMachineCoins.cpp) ----
    // Sets the five cabinet buttons to their disabled state and greys the machine's menu
    // commands: nothing may be pressed while the coins go.
    void DisableControls();
    // The cash out has ended: its end runs once, however many ways reach it.
    std::uint8_t cashOutFinished = 0;
};
