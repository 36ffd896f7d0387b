#pragma once
// A player at the real game: the host program's own start-up and loop (GameHost), the real
// plug-in and data tree of the output folder, on the headless backend with its virtual clock,
// the player file and the registry in a temporary folder. The game runs on a thread of its own
// (the user-interface thread); the test, on its thread, is the player (LockstepBackend.h says
// how the two take turns).
//
// The player acts only as a player can: keys (with modifiers, accelerators, mnemonics), text
// typed key by key, mouse clicks and drags at points of the screen. It may look at the game's
// objects to find where something is and to check what happened, never call them to act.
//
// Threading: every member is the test thread's, except those marked "game thread", which may
// only be used inside the functions given to read() and waitFor() (they run there).
//
// The money: the bankroll already holds the credits on the machine. A buy-in moves no money
// (the game books it as equal amounts lost and won, and the coins stay the player's), a re-buy
// and a cash out book nothing either; a spin's bet is booked when the reels start, its win when
// they have settled, and a free re-spin books its bet back with its win and the bet again as it
// starts. So, in cents, after every step of play with no spin under way:
//     bankroll = starting money + money added + wins - bets
// where "money added" is what the $5000 offers the player accepted and the bankroll edits in the
// selection gave, "wins" every pay counted up on the paid meter, and "bets" every bet that went
// into a spin the player started. The read-out under the reels shows that bankroll, and the
// player file holds it. checkMoney() checks all three against the ledger the player keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "ConfigDir.h"
#include "LockstepBackend.h"
#include "plat/geometry.h"
#include "plat/msg.h"
#include "plat/window.h"

class GameHost;
struct PlayerInfo;
class zSlotContext;
class zSlotMachine;
class zSlotMainWnd;

class PlayDriver {
public:
    // A new player's bankroll, in cents.
    static constexpr std::int64_t kStartingMoney = 500000;
    // What the game's offers add.
    static constexpr std::int64_t kOffer = 500000;
    static constexpr const char* kOfferTitle = "Please Confirm";
    static constexpr const char* kOfferText =
        "Do you want me to add $5000 to your Bankroll so you can keep playing?";

    // The ledger the player keeps of the money, in cents (see the top).
    struct Ledger {
        std::int64_t start = kStartingMoney;
        std::int64_t added = 0;
        std::int64_t wins = 0;
        std::int64_t bets = 0;
        std::int64_t bankroll() const { return start + added + wins - bets; }
    };

    // What the cabinet's meters show: -1 for a meter hidden or showing no number (the paid
    // meter is hidden while nothing is paid: paid is then 0).
    struct Meters {
        long credits = -1;
        long bet = -1;
        long paid = 0;
    };

    PlayDriver();
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    // ---- the game's run ----
    // The host's start, as the program runs it, with the given seed for the game's generator;
    // false (with a failure) when it did not start or ended before waiting for the player.
    bool start(std::uint32_t seed = 1);
    bool running() const;
    // Lets the game run until its loop has ended, at most limitMs of virtual time; the host's
    // exit code, or -1 (with a failure) when it still runs.
    int waitForEnd(std::uint32_t limitMs = 60000);
    std::string playerFile() const;
    LockstepBackend& backend() { return backend_; }

    // ---- time ----
    plat::Ticks now();
    // The virtual clock moved on by ms, the game doing what falls due.
    void run(std::uint32_t ms);
    // The game runs until cond holds (game thread: checked whenever its loop would wait), at
    // most limitMs of virtual time; false, with a failure naming what, when it did not.
    bool waitFor(const std::string& what, const std::function<bool()>& cond,
                 std::uint32_t limitMs = 30000);
    // f's value, f run on the game thread; a value-initialised one when the game has ended.
    template <class F>
    auto read(F&& f) -> std::invoke_result_t<F> {
        using R = std::invoke_result_t<F>;
        if constexpr (std::is_void_v<R>) {
            backend_.call([&] { f(); });
        } else {
            R out{};
            backend_.call([&] { out = f(); });
            return out;
        }
    }

    // ---- input (routed by the layer: keys to the focus, the mouse by its screen point) ----
    void key(std::uint32_t vk);
    void keys(std::initializer_list<std::uint32_t> vks);
    // A key with modifiers (plat::Key::Shift, Control, Menu for Alt) held, in order.
    void chord(const std::vector<std::uint32_t>& modifiers, std::uint32_t vk);
    void ctrl(std::uint32_t vk) { chord({plat::Key::Control}, vk); }
    // Alt and a letter, as a mnemonic or a menu is typed.
    void alt(char letter);
    // Text typed key by key: letters, digits, blanks, '-' and '_'.
    void type(const std::string& text);
    void click(plat::Point screen);
    // The left button pressed at from, the mouse moved to to in steps, released there.
    void drag(plat::Point from, plat::Point to, int steps = 8);

    // A click on the main window's maximise box (found by hit testing its caption), then the
    // window fills the screen's work area; false when it does not.
    bool maximizeWindow();

    // ---- what is on the screen ----
    // The titles of the open dialogs (message boxes too), trailing blanks cut, in z-order.
    std::vector<std::string> dialogs();
    bool dialogUp(const std::string& title);
    bool waitForDialog(const std::string& title, std::uint32_t limitMs = 30000);
    bool waitForDialogGone(const std::string& title, std::uint32_t limitMs = 30000);
    // The text of a message box's or dialog's static item that holds words (the box's question).
    std::string dialogText(const std::string& title);
    // The screen as a PNG file name.png in the shot folder (PLAY_SHOT_DIR); false when it could
    // not be written.
    bool screenshot(const std::string& name);
    // Bytes of sound the fake device has played that are not silence (16-bit or 8-bit PCM).
    std::size_t soundHeard();
    // The same, game thread.
    std::size_t heardSoFar();

    // ---- the machine ----
    Meters meters();
    // The bankroll read-out under the reels as shown ("$5,019.50"); empty without a cabinet.
    std::string readout();
    // The current player's bankroll as booked, in cents.
    std::int64_t bankroll();
    int machineId();
    // Nothing of the machine runs: no spin, count, win show, re-spin, coins, button sound.
    bool machineIdle();
    bool waitIdle(std::uint32_t limitMs = 60000);
    // The centre of a cabinet sprite on the screen; false when it is not shown.
    bool spriteOnScreen(int id, plat::Point& out);
    void clickSprite(int id);

    // ---- the money ----
    Ledger money;
    // The booked bankroll, the player file's copy of it and the read-out (while a cabinet
    // stands) all equal the ledger's; and the credit meter shows the machine's credits, which
    // the bankroll holds. Failures name the step.
    void checkMoney(const std::string& step);

    // ---- the first start ----
    // A start with no player file: the splash and its sound, the new-player dialog with name
    // typed and OK, then the machine selection dialog up.
    bool firstStart(const std::string& name, std::uint32_t seed = 1);
    // In the machine selection (up): machine id chosen by arrow keys in the list, the stake
    // (0 Quarter, 1 $1, 2 $5) by arrow keys in its box, the buy-in typed, OK by Return. Then
    // the buy-in counts up and the payouts are chosen (True, by its mnemonic) if asked;
    // true once the machine stands idle with its credits.
    // With ExtraHigh, Extra High is chosen instead: the engine then forces a win after a run
    // of losing games.
    enum class Payouts { True, ExtraHigh };
    bool chooseMachine(int id, int stake, int buyin, Payouts payouts = Payouts::True);

    // ---- play ----
    // Bet Max spins by itself once its coins are on the bet.
    enum class SpinBy { Button, Lever, Keyboard, BetMaxButton, BetMaxKey };
    struct Spin {
        bool ok = false;
        long bet = 0;           // coins bet as the reels started
        std::vector<long> pays; // each run's pay as the machine settled it (0: none)
        bool rebuy = false;     // fewer than a full bet were left: the machine bought in again
        bool offered = false;   // the money left was too little for the buy-in: $5000 taken
        int reelRuns = 0;       // how often the reels turned: 1 and a run for each free re-spin
        bool nudged = false;    // a reel was seen moving by one stop after it had stopped
        bool wildPaid = false;  // a pay came with a wild on a bet line
        int countSteps = 0;     // the distinct numbers the paid meter showed on its way up
        // Each run's reels at rest against the outcome engine's draw for that run: the stop
        // each reel shows on its centre row, at no offset, is the one the engine drew.
        std::vector<std::string> stopFaults;
        long won() const {
            long sum = 0;
            for (long p : pays)
                sum += p;
            return sum;
        }
    };
    // A spin of the bet on the bet meter, started by the Spin button (a click), the lever (a
    // click: it pulls itself) or the keyboard (Ctrl+S), or of the largest bet by Bet Max (its
    // button or Space), and followed until the machine rests:
    // the bet goes into the ledger as the reels start, each run's pay as the reels settle, the
    // paid meter must show the last pay counted up in full, and the credit meter the credits
    // before the spin plus the pays (unless the machine bought in again). watch, when given,
    // runs on the game thread each time the game would wait while the spin is followed (to see
    // its phases as they come).
    // When the money left cannot buy in again the $5000 offer comes: it is accepted (and
    // booked in the ledger as money added).
    Spin spin(SpinBy how, std::uint32_t limitMs = 120000,
              const std::function<void()>& watch = nullptr);
    // The $5000 offer up: Yes, by its mnemonic; the money added to the ledger.
    bool acceptOffer();

    // ---- game thread ----
    GameHost* host() const { return host_.get(); }
    zSlotMainWnd* window() const;
    zSlotMachine* machine() const;
    zSlotContext* view() const;
    PlayerInfo* player() const;
    // Nothing of the machine runs (true without a machine).
    bool atRest() const;
    static std::vector<plat::Window> dialogWindows();
    static std::string titleOf(plat::Window w);
    static plat::Window dialogTitled(const std::string& title);

private:
    void uiMain(std::uint32_t seed);
    void end();
    void joinGame();

    ConfigDir config_;
    LockstepBackend backend_;
    std::unique_ptr<GameHost> host_;
    std::thread ui_;
    int startCode_ = -1;
    int exitCode_ = -1;
};
