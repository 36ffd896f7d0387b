/*
 * Plays the game from a test through injected keys and clicks, and reads back its windows, meters
 * and player file. start() runs the game on its own thread; from then on the test reaches it by
 * requests and wait conditions that run on that thread while its loop is idle. firstStart,
 * chooseMachine and spin build on this and follow one another, each leaving the game where the
 * next begins. The money ledger grows from what spin and acceptOffer observe, and checkMoney holds
 * it against the bankroll, the read-out and the file.
 */
#include "PlayDriver.h"
#include "DialogReading.h"
#include "MachineAtRest.h"
#include "TypedKey.h"

#include <algorithm>
#include <filesystem>

#include "GameHost.h"
#include "MachineDlgTemplate.h"
#include "MachineListRows.h"
#include "plat/controls.h"
#include "plat/desktop.h"
#include "plat/dialog.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "PlayerDatabase.h"
#include "PlayerHost.h"
#include "zGlyphSprite.h"
#include "zMachineDlg.h"
#include "zReel.h"
#include "zReelSymbol.h"
#include "zSequence.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSlotMainWnd.h"
#include "zSoundPlayer.h"
#include "zSplashDlg.h"
#include "zSpriteContext.h"
#include "zTimerManager.h"

namespace fs = std::filesystem;

namespace {

// Virtual time between two pointer positions of a drag.
constexpr std::uint32_t kStepMs = 10;

std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The machine the selection's list has selected; 0 for a header or nothing.
int selectedMachine(plat::Window dialog) {
    const int row =
        rowOfListLine(zString(selectedLine(plat::dlgItem(dialog, machinedlg::kList)).c_str()));
    return row < 0 ? 0 : machineListRow(row).id;
}

// The number a cabinet meter shows; -1 when it is hidden or shows none (game thread).
long meterOf(zSlotContext* v, int id) {
    // The cast gives null for a missing sprite as well as for one of another kind, so both read as
    // a meter that shows nothing.
    auto* m = v ? dynamic_cast<zGlyphSprite*>(v->getContext()->findSprite(id)) : nullptr;
    if (!m || !m->isVisible())
        return -1;
    const std::string text = m->getText().c_str();
    // The whole text has to be digits: "125" gives 125, while an empty text or "1,250" gives -1.
    // This keeps stol from throwing on text that is no number.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stol(text);
}

std::string nameOf(const zReelSymbol* stop) {
    return stop && stop->name ? stop->name : "?";
}

// What is wrong with reel r at rest against the stop the engine drew for it; empty when
// nothing is (game thread). The reel shows the drawn stop on its centre row at no offset, and
// the reel set still holds it. A nudge moves only the picture: the reel then shows the next
// stop with a picture in the nudge's direction.
std::string stopFault(zSlotMachine& m, int r, zReelSymbol* drawn) {
    // The checks go from the reel set to the picture and end at the first mismatch, so the nudge
    // walk further down can start from drawn as the stop the set really holds.
    zReel* reel = zReel::reel(r);
    const std::string where = "reel " + std::to_string(r + 1) + ": ";
    if (!reel || !drawn)
        return where + "no reel or no draw";
    if (m.reelSet.getStop(r) != drawn)
        return where + "the reel set holds " + nameOf(m.reelSet.getStop(r)) + ", drawn " +
               nameOf(drawn);
    if (reel->offset != 0)
        return where + "at rest off its row by " + std::to_string(reel->offset);
    zReelSymbol* expected = drawn;
    if (const std::uint8_t code = m.reels[r].nudgeCode) {
        // A picture that moves up brings the stop below it onto the centre row, hence stopBelow
        // for an up nudge. The walk passes stops whose image is negative: if the next stop below
        // has none and the one after it has, the second is expected. The count of kStops ends the
        // walk on a strip without pictures, and expected then stays null.
        expected = nullptr;
        zReelSymbol* at = drawn;
        for (int i = 0; i < zReelSet::kStops && !expected; ++i) {
            at = code == zReel::kNudgeUp ? m.reelSet.stopBelow(r, at) : m.reelSet.stopAbove(r, at);
            if (at && at->image >= 0)
                expected = at;
        }
        // An over or under stop carries the pay symbol of the stop it is nudged onto; other
        // nudges (a machine's random ones) move the picture alone.
        const bool overUnder = drawn->name && (drawn->name[0] == 'O' || drawn->name[0] == 'U');
        if (expected && overUnder && expected->symbol != drawn->symbol)
            return where + "nudged onto " + nameOf(expected) + ", which does not pay as " +
                   nameOf(drawn);
    }
    if (reel->centre != expected)
        return where + "shows " + nameOf(reel->centre) + ", drawn " + nameOf(drawn) +
               (m.reels[r].nudgeCode ? " and nudged" : "");
    return "";
}

} // namespace

PlayDriver::PlayDriver() = default;

PlayDriver::~PlayDriver() {
    // Joins the game's thread; destroying a std::thread that is still joinable would terminate the
    // process.
    end();
}

std::string PlayDriver::playerFile() const {
    return config_.dir() / "players.dat";
}

// ---- the game's run ----

void PlayDriver::uiMain(std::uint32_t seed) {
    backend_.setScreen(plat::ScreenInfo{1280, 960, plat::Rect{0, 0, 1280, 960}, 16});
    plat::installBackend(&backend_);
    plat::resetQueue();
    GameHost::Options o;
    o.folder = PELLAN_OUT_DIR;
    o.playerFile = playerFile();
    o.haveSeed = true;
    o.seed = seed;
    host_ = std::make_unique<GameHost>(o);
    startCode_ = host_->start();
    // A negative start code means the game is up and its loop can run. Zero or more is already the
    // exit code, and the loop is not entered.
    exitCode_ = startCode_ < 0 ? host_->run() : startCode_;
    host_.reset();
    // The library-wide sound player and timer manager outlive the game: they let go of its
    // window and platform timer before the windows go.
    zSoundPlayer::get().shutdown();
    zTimerManager::instance().shutdown();
    plat::resetWindows();
    plat::resetQueue();
    plat::installBackend(nullptr);
    // Comes last because it wakes a script blocked in a request, which may then join this thread;
    // the game and its windows have to be gone by then.
    backend_.loopEnded();
}

bool PlayDriver::start(std::uint32_t seed) {
    // A game that has ended stays joinable until joinGame(), so another start needs waitForEnd()
    // or end() first.
    if (ui_.joinable()) {
        ADD_FAILURE() << "the game was started twice";
        return false;
    }
    ui_ = std::thread([this, seed] { uiMain(seed); });
    // The first hold: the game waits for its player (or has ended).
    backend_.runUntil(nullptr, backend_.now());
    // The deadline passed above is the current time, so that request returns at the first hold.
    // Once ended() is true, startCode_ can be read here: it was written before loopEnded() took
    // the same mutex.
    if (backend_.ended()) {
        ADD_FAILURE() << "the game did not start (code " << startCode_ << ")";
        return false;
    }
    return true;
}

bool PlayDriver::running() const {
    return ui_.joinable() && !backend_.ended();
}

int PlayDriver::waitForEnd(std::uint32_t limitMs) {
    if (!ui_.joinable())
        return exitCode_;
    // The condition is never met, so the request comes back when the game ends or the time is up,
    // and ended() tells which. After a timeout the thread is left running for end() to stop.
    backend_.runUntil([] { return false; }, backend_.now() + limitMs);
    if (!backend_.ended()) {
        ADD_FAILURE() << "the game still runs after " << limitMs << " ms";
        return -1;
    }
    joinGame();
    return exitCode_;
}

void PlayDriver::end() {
    if (!ui_.joinable())
        return;
    if (!backend_.ended()) {
        // Left running (a test that failed on the way): asked to quit, it runs free until it
        // has, as a program asked to quit by its desktop would.
        backend_.call([this] {
            plat::InputEvent quit;
            quit.kind = plat::InputKind::Quit;
            // Twenty quits, due at 0, 1000, 2000 and so on up to 19000 ms from now: if a nested
            // loop, such as a dialog's, uses one up, another follows for the loop around it.
            for (int i = 0; i < 20; ++i)
                backend_.inject(quit, backend_.now() + 1000 * i);
        });
        // Comes after the injection because a released backend refuses further calls. Without it
        // the game's thread would go back to holding for a script that sits in join().
        backend_.release();
    }
    joinGame();
}

void PlayDriver::joinGame() {
    // Afterwards ui_ is no longer joinable, which is how end() and waitForEnd() know that there is
    // nothing left to stop.
    ui_.join();
    // What the library keeps to the end of the process (its unload entry frees it) goes on
    // this thread, as it goes on the program's one thread.
    plat::setUiThread();
}

// ---- time ----

plat::Ticks PlayDriver::now() {
    return backend_.now();
}

void PlayDriver::run(std::uint32_t ms) {
    // If the game ends on the way this returns early and reports nothing; the next waitFor() fails
    // and says that the game has ended.
    backend_.runUntil(nullptr, backend_.now() + ms);
}

bool PlayDriver::waitFor(const std::string& what, const std::function<bool()>& cond,
                         std::uint32_t limitMs) {
    // cond runs on the game's thread, so it can look at game objects directly. It must not make a
    // request of its own, since that would wait for the very thread it is running on.
    if (backend_.runUntil(cond, backend_.now() + limitMs))
        return true;
    ADD_FAILURE() << "not within " << limitMs << " ms: " << what
                  << (backend_.ended() ? " (the game has ended)" : "");
    return false;
}

// ---- input ----

void PlayDriver::key(std::uint32_t vk) {
    // Press and release go in as one request, so no virtual time passes between them, and the game
    // gets to handle both before the next request.
    backend_.call([&] {
        backend_.injectKey(nullptr, vk, true);
        backend_.injectKey(nullptr, vk, false);
    });
}

void PlayDriver::keys(std::initializer_list<std::uint32_t> vks) {
    for (std::uint32_t vk : vks)
        key(vk);
}

void PlayDriver::chord(const std::vector<std::uint32_t>& modifiers, std::uint32_t vk) {
    // The modifiers come up in the reverse of the order they went down, around the key. Control
    // and Shift with S gives Control down, Shift down, S down, S up, Shift up, Control up.
    backend_.call([&] {
        for (std::uint32_t m : modifiers)
            backend_.injectKey(nullptr, m, true);
        backend_.injectKey(nullptr, vk, true);
        backend_.injectKey(nullptr, vk, false);
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            backend_.injectKey(nullptr, *it, false);
    });
}

void PlayDriver::alt(char letter) {
    // The virtual-key code of a letter is that of its capital, so 'y' is sent as 'Y'; other
    // characters go through unchanged.
    chord({plat::Key::Menu},
          static_cast<std::uint32_t>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter));
}

void PlayDriver::type(const std::string& text) {
    // One request per character, so the game can handle each before the next arrives. A character
    // without a key fails the test, but the rest is still typed.
    for (char c : text) {
        const std::optional<TypedKey> k = typedKey(c);
        if (!k) {
            ADD_FAILURE() << "no key types '" << c << "'";
            continue;
        }
        const bool shift = k->shift;
        const std::uint32_t vk = k->vk;
        if (shift)
            chord({plat::Key::Shift}, vk);
        else
            key(vk);
    }
}

void PlayDriver::click(plat::Point screen) {
    // The move goes first, so that the pointer is already over the target when the press is
    // handled.
    backend_.call([&] {
        backend_.injectScreenMove(screen);
        backend_.injectScreenButton(plat::MouseButton::Left, true, screen);
        backend_.injectScreenButton(plat::MouseButton::Left, false, screen);
    });
}

void PlayDriver::drag(plat::Point from, plat::Point to, int steps) {
    backend_.call([&] {
        backend_.injectScreenMove(from);
        backend_.injectScreenButton(plat::MouseButton::Left, true, from);
    });
    // Each position is worked out from the start instead of adding a rounded step, so the last one
    // is exactly the target: x from 10 to 25 in 4 steps gives 13, 17, 21, 25. The run between
    // moves lets the game follow the pointer.
    for (int i = 1; i <= steps; ++i) {
        const plat::Point p{from.x + (to.x - from.x) * i / steps,
                            from.y + (to.y - from.y) * i / steps};
        backend_.call([&] { backend_.injectScreenMove(p); });
        run(kStepMs);
    }
    backend_.call([&] { backend_.injectScreenButton(plat::MouseButton::Left, false, to); });
}

bool PlayDriver::maximizeWindow() {
    plat::Point box;
    const bool found = read([&] {
        zSlotMainWnd* w = window();
        if (!w)
            return false;
        auto native = reinterpret_cast<plat::Window>(w->getPeer());
        const plat::Rect r = plat::windowRect(native);
        // Finds the box by asking the window what lies at each point of its top right corner, 40
        // rows down and 119 columns in from the right edge, so the test needs no frame
        // measurements.
        for (int y = r.top; y < r.top + 40; ++y)
            for (int x = r.right - 1; x > r.right - 120; --x) {
                // The hit test takes screen coordinates packed with y in the high 16 bits and x in
                // the low 16: x 1200 and y 8 give 525488. The 16-bit cast keeps a negative x from
                // spilling into y.
                const plat::LParam at = static_cast<plat::LParam>(
                    (static_cast<std::uint32_t>(y) << 16) | static_cast<std::uint16_t>(x));
                if (plat::sendMessage(native, plat::Msg::NcHitTest, 0, at) ==
                    plat::Hit::MaxButton) {
                    box = plat::Point{x, y};
                    return true;
                }
            }
        return false;
    });
    if (!found) {
        ADD_FAILURE() << "the main window has no maximise box";
        return false;
    }
    // Clicked once the read is over, since click() makes a request of its own and could not do so
    // from inside another.
    click(box);
    return waitFor("the main window maximised", [this] {
        zSlotMainWnd* w = window();
        return w && plat::isZoomed(reinterpret_cast<plat::Window>(w->getPeer()));
    });
}

// ---- what is on the screen ----

std::vector<plat::Window> PlayDriver::dialogWindows() {
    // Belongs on the game's thread, as does dialogTitled(); dialogs() and dialogUp() wrap the two
    // for use from the script.
    std::vector<plat::Window> out;
    plat::enumThreadWindows([&](plat::Window w) {
        if (plat::isDialog(w) && plat::isWindowVisible(w))
            out.push_back(w);
        return true;
    });
    return out;
}

std::string PlayDriver::titleOf(plat::Window w) {
    // Trailing blanks are cut, so a window titled "New Player " is found as "New Player".
    return trimRight(plat::windowText(w));
}

plat::Window PlayDriver::dialogTitled(const std::string& title) {
    for (plat::Window w : dialogWindows())
        if (titleOf(w) == title)
            return w;
    return nullptr;
}

std::vector<std::string> PlayDriver::dialogs() {
    return read([] {
        std::vector<std::string> out;
        for (plat::Window w : dialogWindows())
            out.push_back(titleOf(w));
        return out;
    });
}

bool PlayDriver::dialogUp(const std::string& title) {
    return read([&] { return dialogTitled(title) != nullptr; });
}

bool PlayDriver::waitForDialog(const std::string& title, std::uint32_t limitMs) {
    return waitFor(
        "the dialog \"" + title + "\" up", [&] { return dialogTitled(title) != nullptr; }, limitMs);
}

bool PlayDriver::waitForDialogGone(const std::string& title, std::uint32_t limitMs) {
    return waitFor(
        "the dialog \"" + title + "\" gone", [&] { return dialogTitled(title) == nullptr; },
        limitMs);
}

std::string PlayDriver::dialogText(const std::string& title) {
    return read([&] {
        // Ends up with the last static child whose text contains a space, which passes over empty
        // and one-word labels. It stays empty when no such dialog is up.
        std::string text;
        if (plat::Window d = dialogTitled(title))
            for (plat::Window c : plat::childWindows(d))
                if (plat::windowClassName(c) == "static" &&
                    plat::windowText(c).find(' ') != std::string::npos)
                    text = plat::windowText(c);
        return text;
    });
}

bool PlayDriver::screenshot(const std::string& name) {
    std::error_code ec;
    fs::create_directories(PLAY_SHOT_DIR, ec);
    const std::string path = std::string(PLAY_SHOT_DIR) + "/" + name + ".png";
    return read([&] {
        // fb is a reference, so the picture is written within the same request, before the game
        // can run on and draw over it.
        const plat::Framebuffer& fb = plat::composeDesktop();
        return plat::writePng(path, fb.pixels.data(), fb.width, fb.height, fb.width);
    });
}

std::size_t PlayDriver::soundHeard() {
    return read([this] { return heardSoFar(); });
}

std::size_t PlayDriver::heardSoFar() {
    const std::vector<std::uint8_t> bytes = backend_.audioDevice().played();
    // Silence is 0x80 in unsigned 8-bit sound and 0 in signed 16-bit sound. Bytes are counted, not
    // samples: a 16-bit sample of 0x0100 adds one, one of 0x0101 adds two. The result is good for
    // comparing with zero or with an earlier count.
    const bool eightBit = backend_.audioDevice().format().bitsPerSample == 8;
    std::size_t loud = 0;
    for (std::uint8_t b : bytes)
        loud += eightBit ? b != 0x80 : b != 0;
    return loud;
}

// ---- game thread ----

zSlotMainWnd* PlayDriver::window() const {
    // Null while there is no host, or when its main window is of another kind; machine(), view()
    // and player() likewise answer null when a link is missing, and their callers test for it.
    return host_ ? dynamic_cast<zSlotMainWnd*>(host_->mainWindow()) : nullptr;
}

zSlotMachine* PlayDriver::machine() const {
    zSlotMainWnd* w = window();
    return w ? w->machine() : nullptr;
}

zSlotContext* PlayDriver::view() const {
    zSlotMainWnd* w = window();
    return w ? w->cabinetView() : nullptr;
}

PlayerInfo* PlayDriver::player() const {
    PlayerDatabase* db = host_ ? host_->players() : nullptr;
    return db ? db->currentPlayer() : nullptr;
}

// ---- the machine ----

PlayDriver::Meters PlayDriver::meters() {
    return read([this] {
        Meters out;
        zSlotContext* v = view();
        if (!v)
            return out;
        out.credits = meterOf(v, zSlotMachine::kCreditMeter);
        out.bet = meterOf(v, zSlotMachine::kBetMeter);
        // A hidden paid meter counts as nothing paid, while credits and bet keep the -1, so that a
        // missing meter fails a comparison instead of passing as zero.
        out.paid = std::max(0L, meterOf(v, zSlotMachine::kPaidMeter));
        return out;
    });
}

std::string PlayDriver::readout() {
    return read([this] {
        zSlotContext* v = view();
        zGlyphSprite* r = v ? v->bankrollReadout() : nullptr;
        return r ? std::string(r->getText().c_str()) : std::string();
    });
}

std::int64_t PlayDriver::bankroll() {
    return read([this] {
        PlayerInfo* p = player();
        return p ? static_cast<std::int64_t>(p->bankroll) : std::int64_t{0};
    });
}

int PlayDriver::machineId() {
    return read([this] {
        zSlotMainWnd* w = window();
        return w && w->machine() ? w->machineId() : 0;
    });
}

bool PlayDriver::atRest() const {
    // For use on the game's thread: the conditions in waitIdle() and spin() call this, as
    // machineIdle() would make a request from inside one.
    return machineAtRest(machine(), view());
}

bool PlayDriver::machineIdle() {
    return read([this] { return atRest(); });
}

bool PlayDriver::waitIdle(std::uint32_t limitMs) {
    return waitFor(
        "the machine at rest", [this] { return atRest(); }, limitMs);
}

bool PlayDriver::spriteOnScreen(int id, plat::Point& out) {
    bool shown = false;
    read([&] {
        zSlotContext* v = view();
        zSprite* s = v ? v->getContext()->findSprite(id) : nullptr;
        if (!s || !s->isVisible())
            return;
        // The middle of the sprite is taken to the view's window and from there to the screen,
        // where click() works. Bounds from 100 to 140 and from 50 to 70 give 120, 60 before the
        // translation.
        const zRect b = s->getBounds();
        const zPoint at = v->getContext()->translate2Window(
            zPoint((b.left + b.right) / 2, (b.top + b.bottom) / 2));
        out = plat::clientToScreen(reinterpret_cast<plat::Window>(v->getPeer()),
                                   plat::Point{at.x, at.y});
        shown = true;
    });
    return shown;
}

void PlayDriver::clickSprite(int id) {
    plat::Point at;
    if (!spriteOnScreen(id, at)) {
        ADD_FAILURE() << "sprite " << id << " is not on the screen";
        return;
    }
    click(at);
}

// ---- the money ----

void PlayDriver::checkMoney(const std::string& step) {
    SCOPED_TRACE(step);
    const std::int64_t expected = money.bankroll();
    // The values are copied out in one read, so they belong to the same moment and no game pointer
    // is used on the script's thread.
    struct Seen {
        bool havePlayer = false;
        std::string name;
        std::int64_t booked = 0;
        bool cabinet = false;
        std::string readout;
        bool readoutShown = false;
        // -1 stands for no machine on view, since 0 is a real credit count that has to be checked.
        long machineCredits = -1;
        std::int64_t coinValue = 0;
    };
    const Seen seen = read([this] {
        Seen s;
        if (PlayerInfo* p = player()) {
            s.havePlayer = true;
            s.name = p->name.c_str();
            s.booked = p->bankroll;
        }
        if (zSlotContext* v = view(); v && machine()) {
            if (zGlyphSprite* r = v->bankrollReadout()) {
                s.cabinet = true;
                s.readout = r->getText().c_str();
                // A negative priority counts as not shown, even for a visible sprite, and its text
                // is then not compared.
                s.readoutShown = r->isVisible() && r->getPriority() >= 0;
            }
            // A cash out shows 0 at its end whatever its count reached; the machine is then
            // replaced, and what its count left is never played.
            s.machineCredits = machine()->cashingOut ? 0 : machine()->GetCredits();
            s.coinValue = machine()->coinValue;
        }
        return s;
    });
    ASSERT_TRUE(seen.havePlayer) << "no player";
    EXPECT_EQ(seen.booked, expected) << "booked bankroll against the ledger";

    // The player file, read back as a second start would (from a copy: a database writes its
    // file when it goes).
    const fs::path copy = config_.dir() / "readback.dat";
    std::error_code ec;
    fs::copy_file(playerFile(), copy, fs::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << "no player file: " << ec.message();
    {
        // The block ends this database before the copy is removed; its closing write would
        // otherwise bring the copy back.
        PlayerDatabase second(copy);
        std::string error;
        ASSERT_TRUE(second.load(error)) << error;
        PlayerInfo* p = second.findPlayer(zString(seen.name.c_str()));
        ASSERT_NE(p, nullptr) << seen.name << " is not in the player file";
        EXPECT_EQ(p->bankroll, expected) << "the player file's bankroll against the ledger";
    }
    fs::remove(copy, ec);

    if (seen.cabinet && seen.readoutShown)
        EXPECT_EQ(seen.readout, zSlotContext::bankrollText(expected).c_str()) << "the read-out";
    // With 120 credits of 25 cents, 3000 has to fit into the bankroll. A ledger below zero counts
    // as 0, which leaves room for no credits at all.
    if (seen.machineCredits >= 0) {
        const Meters m = meters();
        EXPECT_EQ(m.credits, seen.machineCredits) << "the credit meter against the machine";
        // The credits are part of the bankroll, never more than it.
        EXPECT_LE(seen.machineCredits * seen.coinValue, std::max<std::int64_t>(expected, 0));
    }
}

// ---- the first start ----

bool PlayDriver::firstStart(const std::string& name, std::uint32_t seed) {
    // The steps below expect to be asked for a new player, so a folder that already has a player
    // file is refused before the game starts.
    if (fs::exists(playerFile())) {
        ADD_FAILURE() << "a player file is there already";
        return false;
    }
    if (!start(seed))
        return false;
    // The splash: the picture, its opening sound on the device.
    if (!waitFor(
            "the splash", [] { return zSplashDlg::waitingSplash() != nullptr; }, 5000))
        return false;
    // Sound is counted once the device has played it, so the virtual clock has to move before the
    // check.
    run(500);
    if (soundHeard() == 0) {
        ADD_FAILURE() << "the splash played no sound";
        return false;
    }
    key(plat::Key::Escape);
    if (!waitFor(
            "the splash gone", [] { return zSplashDlg::waitingSplash() == nullptr; }, 5000))
        return false;
    if (!waitForDialog("New Player"))
        return false;
    type(name);
    key(plat::Key::Return);
    if (!waitForDialog("Select Machine"))
        return false;
    // Compares the name the game took with the one typed, which catches a lost or wrong key before
    // play begins.
    if (read([this] { return player() ? std::string(player()->name.c_str()) : ""; }) != name) {
        ADD_FAILURE() << name << " is not the current player";
        return false;
    }
    return true;
}

bool PlayDriver::chooseMachine(int id, int stake, int buyin, Payouts payouts) {
    const std::string title = "Select Machine";
    if (!waitForDialog(title))
        return false;
    auto focus = [&] { return read([&] { return focusId(dialogTitled(title)); }); };
    auto tabTo = [&](int item) {
        // The focus is read before each press, so no Tab is sent when the item already has it.
        // Sixteen presses are the limit, as Tab would otherwise go round for good past an item
        // that cannot be reached.
        for (int i = 0; i < 16 && focus() != item; ++i)
            key(plat::Key::Tab);
        if (focus() == item)
            return true;
        ADD_FAILURE() << "Tab never reached item " << item << " of the selection";
        return false;
    };
    // The machine, by arrows in the list: to the top, then down row by row.
    if (!tabTo(machinedlg::kList))
        return false;
    key(plat::Key::Home);
    auto selected = [&] { return read([&] { return selectedMachine(dialogTitled(title)); }); };
    // The list holds a line per row, headers and blank separators too.
    for (int i = 0; i < 2 * kMachineListRows && selected() != id; ++i)
        key(plat::Key::Down);
    if (selected() != id) {
        ADD_FAILURE() << "machine " << id << " was not found in the list";
        return false;
    }
    // The stake, by arrows in its box: to the first, then down.
    if (!tabTo(machinedlg::kStakes))
        return false;
    // stake counts from 0 and has to lie within kStakeCents: 2 means two presses of Down, and
    // kStakeCents[2] is the coin value the machine must have at the end.
    keys({plat::Key::Up, plat::Key::Up, plat::Key::Up});
    for (int i = 0; i < stake; ++i)
        key(plat::Key::Down);
    // The buy-in typed over what the box held.
    if (!tabTo(machinedlg::kBuyin))
        return false;
    // Backspace deletes to the left of the caret, so the caret goes to the end first; eight
    // presses clear a number of up to eight digits.
    key(plat::Key::End);
    for (int i = 0; i < 8; ++i)
        key(plat::Key::Back);
    type(std::to_string(buyin));
    key(plat::Key::Return);
    if (!waitForDialogGone(title))
        return false;

    // The start: the buy-in counts up; the first in a run may ask which payouts to use.
    const long coin = zMachineDlg::kStakeCents[stake];
    if (!waitFor(
            "machine " + std::to_string(id) + " counting its buy-in up",
            [&] {
                // The question about payouts may come before the count is over, so either ends the
                // wait. Without it the credits must equal the buy-in and the count-up sequence
                // must be gone.
                zSlotMainWnd* w = window();
                zSlotMachine* m = machine();
                return dialogTitled("Select Payouts") ||
                       (w && m && w->machineId() == id && m->GetCredits() == buyin &&
                        !m->countUpSequence);
            },
            60000))
        return false;
    // Leaves the question time to appear if the count finished first.
    run(200);
    if (dialogUp("Select Payouts")) {
        alt(payouts == Payouts::True ? 't' : 'x');
        if (!waitForDialogGone("Select Payouts"))
            return false;
    } else if (payouts == Payouts::ExtraHigh) {
        // ExtraHigh can be picked only in that dialog, so its absence is a failure here; a caller
        // that wanted True goes on without it.
        ADD_FAILURE() << "the payouts were not offered";
        return false;
    }
    if (!waitIdle())
        return false;
    const bool rightMachine = read([&] {
        zSlotMachine* m = machine();
        // window() needs no test of its own: a machine that is not null came from one.
        return m && window()->machineId() == id && m->coinValue == coin;
    });
    if (!rightMachine) {
        ADD_FAILURE() << "machine " << id << " does not stand with " << coin << "-cent coins";
        return false;
    }
    return true;
}

// ---- play ----

bool PlayDriver::acceptOffer() {
    if (dialogText(kOfferTitle) != kOfferText) {
        ADD_FAILURE() << "the offer reads \"" << dialogText(kOfferTitle) << "\"";
        return false;
    }
    alt('y');
    if (!waitForDialogGone(kOfferTitle))
        return false;
    // Entered after the dialog has gone, so a refusal or a timeout above leaves the ledger as it
    // was.
    money.added += kOffer;
    return true;
}

PlayDriver::Spin PlayDriver::spin(SpinBy how, std::uint32_t limitMs,
                                  const std::function<void()>& watch) {
    Spin out;
    // Taken before the input, because the credits expected at the end are worked out from these.
    const Meters before = meters();
    struct Machine {
        long coinValue = 0;
        long maxBet = 0;
        long buyin = 0;
        long bet = 0;
    };
    const Machine m = read([this] {
        Machine r;
        if (zSlotMachine* sm = machine()) {
            r.coinValue = sm->coinValue;
            r.maxBet = sm->maxBet;
            r.buyin = sm->creditTarget;
            r.bet = sm->bet;
        }
        return r;
    });
    const bool betMax = how == SpinBy::BetMaxButton || how == SpinBy::BetMaxKey;
    // Bet Max puts its own coins on, so it may start from a bet of 0; the other ways need at least
    // one coin on already.
    if ((!betMax && m.bet < 1) || m.coinValue <= 0) {
        ADD_FAILURE() << "nothing to spin: bet " << m.bet << ", coin " << m.coinValue;
        return out;
    }
    if (!betMax)
        EXPECT_EQ(before.bet, m.bet) << "the bet meter";
    switch (how) {
    case SpinBy::Button:
        clickSprite(zSlotMachine::kSpinButton);
        break;
    case SpinBy::Lever:
        clickSprite(zSlotMachine::kLeverId);
        break;
    case SpinBy::Keyboard:
        ctrl('S');
        break;
    case SpinBy::BetMaxButton:
        clickSprite(zSlotMachine::kBetMaxButton);
        break;
    case SpinBy::BetMaxKey:
        key(plat::Key::Space);
        break;
    }
    // The bet the reels start with (Bet Max's coins go on one by one before).
    if (!waitFor(
            "the reels turning",
            [&] {
                // Runs at each check on the game's thread, so it may look at game objects but must
                // not make requests.
                if (watch)
                    watch();
                zSlotMachine* sm = machine();
                if (!sm || !sm->spinning)
                    return false;
                // Read in the same check that first finds the machine spinning, before later play
                // can change the bet.
                out.bet = sm->bet;
                return true;
            },
            10000))
        return out;
    // Bet Max is limited by the coins at hand, those already on included: a maximum of 3 with 1
    // credit and 1 coin on gives 2.
    if (betMax)
        EXPECT_EQ(out.bet, std::min(m.maxBet, before.credits + m.bet)) << "Bet Max's bet";
    EXPECT_EQ(meters().bet, out.bet) << "the bet meter as the reels turn";
    // The cost is entered as soon as the reels turn: 3 coins of 25 cents add 75. The pays follow
    // at the end.
    money.bets += out.bet * m.coinValue;

    // Each run of the reels, from the engine's draw to their rest, and its pay as the machine
    // settles it; the paid meter counting each pay up (a free re-spin's reels may start while
    // it still counts: the rest of that pay then goes onto the credits at the next settlement).
    long lastPaid = 0;
    std::vector<long> pays;
    bool turning = false;
    zReelSymbol* drawn[3] = {nullptr, nullptr, nullptr};
    // An idle reel that has not settled still counts as turning, so the moment between the two
    // does not end the run early.
    auto reelsTurning = [] {
        for (int r = 0; r < 3; ++r)
            if (zReel* reel = zReel::reel(r);
                reel && (reel->state != zReel::Idle || !reel->settled))
                return true;
        return false;
    };
    // One deadline for the whole spin, shared by the waits before and after an offer. What is left
    // is held to at least 1 when passed on, since a negative value would become a huge unsigned
    // limit.
    const plat::Ticks until = now() + limitMs;
    bool rested = false;
    for (;;) {
        rested = waitFor(
            "the spin at rest",
            [&] {
                if (watch)
                    watch();
                zSlotMachine* sm = machine();
                const long p = meterOf(view(), zSlotMachine::kPaidMeter);
                // Counts the rises of the paid meter; a fall just sets the level to compare with.
                // Readings of 2, 5, 0, 1 after a start at 0 make three steps.
                if (p > lastPaid && p > 0)
                    ++out.countSteps;
                lastPaid = std::max(p, 0L);
                const bool moving = sm && reelsTurning();
                // The reels have just begun to move. The stops are noted now, so that the check at
                // rest compares against the draw and not against whatever the set holds by then.
                if (moving && !turning) {
                    ++out.reelRuns;
                    for (int r = 0; r < 3; ++r)
                        drawn[r] = sm->reelSet.getStop(r);
                }
                for (int r = 0; r < 3 && moving; ++r)
                    if (zReel* reel = zReel::reel(r);
                        reel && (reel->state == zReel::NudgeUp || reel->state == zReel::NudgeDown))
                        out.nudged = true;
                // The reels have just come to rest. The win is taken here, before another run can
                // replace it, and a run without a win adds a 0.
                if (!moving && turning && sm) {
                    for (int r = 0; r < 3; ++r)
                        if (std::string f = stopFault(*sm, r, drawn[r]); !f.empty())
                            out.stopFaults.push_back("run " + std::to_string(out.reelRuns) + ", " +
                                                     f);
                    pays.push_back(sm->win);
                    if (sm->win > 0)
                        for (int r = 0; r < 3; ++r) {
                            zReelSymbol* shown[3] = {sm->reelSet.stopAbove(r, drawn[r]), drawn[r],
                                                     sm->reelSet.stopBelow(r, drawn[r])};
                            // With one line only the centre stop counts; with more, the rows above
                            // and below are looked at too. wildPaid therefore says that a wild
                            // stood in view on a paying run, not that it lay on the winning line.
                            const int rows = sm->lineCount > 1 ? 3 : 1;
                            for (int k = 0; k < rows; ++k)
                                if (zReelSymbol* st = rows == 1 ? drawn[r] : shown[k];
                                    st && sm->IsWild(st))
                                    out.wildPaid = true;
                        }
                }
                turning = moving;
                // An offer ends the wait as well: the script has to answer it, and cannot do so
                // from inside the condition.
                return (!moving && atRest()) || dialogTitled(kOfferTitle);
            },
            static_cast<std::uint32_t>(std::max(1, plat::elapsed(now(), until))));
        if (!rested || !dialogUp(kOfferTitle))
            break;
        // Too little money left for the buy-in: the player takes the $5000 offered.
        out.offered = true;
        if (!acceptOffer())
            break;
    }
    out.pays = pays;
    // Entered before the return for a spin that did not come to rest, so the ledger has the pays
    // seen until then.
    money.wins += out.won() * m.coinValue;
    if (!rested)
        return out;
    const Meters after = meters();
    // The meter shows the last run's pay alone, so after pays of 5 and 2 it has to read 2, not 7.
    if (!pays.empty())
        EXPECT_EQ(after.paid, pays.back()) << "the paid meter after the last run's count";
    // The coins already on had left the credits, so they are added back before the final bet is
    // taken off: 20 credits, 1 on, a bet of 3 and pays of 10 make 28.
    const long held = before.credits + m.bet - out.bet + out.won();
    // Fewer credits than a full bet lead to a re-buy of an amount not worked out here, so the
    // credits are then checked against a lower bound only.
    out.rebuy = held < m.maxBet;
    if (!out.rebuy)
        EXPECT_EQ(after.credits, held) << "the credits after the spin: those before and the pays";
    else
        EXPECT_GE(after.credits, held) << "the re-buy took coins away";
    // Says that the spin ran to its end; a failed EXPECT above marks the test but does not change
    // this.
    out.ok = true;
    return out;
}
