// The game's start as a player meets it: the splash with its opening sound, the player
// dialog answered by keys, then the machine selection, over the real main window and player
// services on the headless backend. Every run ends by the player leaving the selection (or
// the player dialog), which ends the game.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "GameProfile.h"
#include "MainWindowFixture.h"
#include "SlotDialogFixture.h"
#include "zAppListener.h"
#include "zChoosePlayerDlg.h"
#include "zListBox.h"
#include "zSplashDlg.h"

namespace {

// What a player at the keyboard does: each dialog of the start-up, once it shows, is
// looked at and answered; while the splash waits, the virtual clock moves on.
class Player : public zAppListener {
public:
    struct Seen {
        std::string title;
        std::vector<std::string> items; // a list's lines
        std::string mainTitle;          // the main window's title meanwhile
        std::string lastPlayer;         // the profile's "LastPlayerName" meanwhile
    };
    // Answers the dialog of that title by what it is given; the splash is left to end.
    using Answer = std::function<void(plat::Window)>;

    Player(zApp& app, plat::HeadlessBackend& backend) : m_app(app), m_backend(backend) {}
    ~Player() {
        if (m_listening)
            m_app.unregisterIdle(this);
    }
    // From the game's start on: the main frame brings the application state it listens in.
    void listen() {
        m_app.registerIdle(this);
        m_listening = true;
    }
    void answer(const std::string& title, Answer a) { m_answers.push_back({title, std::move(a)}); }

    void onIdle(unsigned long) override {
        const std::vector<plat::Window> open = slotdlg::openDialogs();
        if (open.empty())
            return;
        const plat::Window top = open.front();
        if (top != m_last) {
            m_last = top;
            m_waits = 0;
            Seen s;
            s.title = plat::windowText(top);
            if (zChoosePlayerDlg* choose = zChoosePlayerDlg::openDialog()) {
                zListBox* list = choose->listBox(zChoosePlayerDlg::ID_LIST);
                for (short i = 0; list && i < list->getCount(); ++i)
                    s.items.push_back(list->getText(i).c_str());
            }
            zSlotMainWnd* main = mainWindow();
            if (main) {
                s.mainTitle = main->getTitle().c_str();
                zString last;
                getProfileString(zString("LastPlayerName"), last);
                s.lastPlayer = last.c_str();
            }
            if (s.title.empty()) {
                splashWaiting = zSplashDlg::waitingSplash() != nullptr;
                const plat::Rect r = plat::clientRect(top);
                splashSize = {r.right - r.left, r.bottom - r.top};
                splashSound = main && main->fileSound() != nullptr;
                splashBegan = m_backend.now();
            }
            seen.push_back(s);
            for (auto& [title, a] : m_answers) {
                if (title == s.title && a) {
                    Answer now = std::move(a);
                    a = nullptr;
                    now(top);
                    return;
                }
            }
        }
        if (++m_waits > kPatience) {
            ADD_FAILURE() << "\"" << plat::windowText(top) << "\" still waits";
            plat::postMessage(top, plat::Msg::Close, 0, 0);
            m_waits = 0;
            return;
        }
        // Nothing to do but wait, as the splash does for its sound or its timer.
        if (plat::windowText(top).empty())
            splashEnded = m_backend.now();
        m_backend.advance(10);
    }

    std::vector<Seen> seen;
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (const Seen& s : seen)
            out.push_back(s.title);
        return out;
    }
    bool splashWaiting = false;
    bool splashSound = false;
    std::pair<int, int> splashSize;
    plat::Ticks splashBegan = 0;
    plat::Ticks splashEnded = 0;

private:
    static zSlotMainWnd* mainWindow() {
        return dynamic_cast<zSlotMainWnd*>(gameState().mainWindow);
    }
    static constexpr int kPatience = 1000; // 10 s of the virtual clock: the splash's timer fits
    zApp& m_app;
    plat::HeadlessBackend& m_backend;
    std::vector<std::pair<std::string, Answer>> m_answers;
    plat::Window m_last = nullptr;
    int m_waits = 0;
    bool m_listening = false;
};

class StartupChainTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        startChain = true;
    }
    void key(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
    }
    // Starts the game with the player at the keyboard and lets it run until it waits for
    // nothing more.
    void play(Player& player, const std::function<void()>& beforeTheChain = {}) {
        ASSERT_TRUE(start());
        if (beforeTheChain)
            beforeTheChain();
        player.listen();
        for (int i = 0; i < 20 && alive(); ++i) {
            pump();
            backend.advance(10);
        }
        pump();
    }
};

// The size the game's picture is stored with (its file header), which the splash takes.
std::pair<int, int> pictureSize() {
    std::ifstream in(std::string(DATA_TREE_DIR) + "/slots/splash.bmp", std::ios::binary);
    unsigned char header[26] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    auto at = [&](int o) {
        return static_cast<int>(header[o] | header[o + 1] << 8 | header[o + 2] << 16 |
                                static_cast<std::uint32_t>(header[o + 3]) << 24);
    };
    return {at(18), std::abs(at(22))};
}

constexpr const char* kSplash = "";
constexpr const char* kNewPlayer = "New Player ";
constexpr const char* kChoose = "Choose Player";
constexpr const char* kSelect = "Select Machine";

using Titles = std::vector<std::string>;

TEST_F(StartupChainTest, AFirstStartShowsTheSplashMakesAPlayerByKeysAndOffersTheMachines) {
    Player player(app, backend);
    player.answer(kNewPlayer, [this](plat::Window) {
        slotdlg::typeKeys(backend, "Ann");
        key(plat::Key::Return);
    });
    player.answer(kSelect, [this](plat::Window) { key(plat::Key::Escape); });
    play(player);

    EXPECT_EQ(player.titles(), (Titles{kSplash, kNewPlayer, kSelect}));
    EXPECT_TRUE(player.splashWaiting);
    EXPECT_TRUE(player.splashSound);
    EXPECT_FALSE(backend.audioDevice().played().empty()) << "the opening sound reached the device";
    EXPECT_EQ(player.splashSize, pictureSize()) << "the splash is its picture";
    // The splash lasted as long as its sound: longer than a moment, less than its timer.
    EXPECT_GT(player.splashEnded - player.splashBegan, 1000u);
    EXPECT_LT(player.splashEnded - player.splashBegan, zSplashDlg::kShowMilliseconds);
    ASSERT_EQ(player.seen.size(), 3u);
    EXPECT_EQ(player.seen[1].mainTitle, "Tavrin Slots");
    EXPECT_EQ(player.seen[2].mainTitle, "Tavrin Slots - [Ann]");
    EXPECT_EQ(host->count("createPlayer Ann 21"), 1);
    EXPECT_EQ(player.seen[2].lastPlayer, "Ann");
    // Leaving the selection with no machine ends the game; the new player is in the file.
    EXPECT_FALSE(alive());
    EXPECT_EQ(host->count("onGameEnd"), 1);
    const ReadBack ann = readBack("Ann");
    EXPECT_TRUE(ann.found);
    EXPECT_EQ(ann.bankroll, 500000);
}

// Players there already: the choose dialog lists them newest first and keys choose; with
// "StartPlayer" set the last player starts at once.
struct ChooseCase {
    const char* name;
    bool startPlayer;
    Titles dialogs;
};

void PrintTo(const ChooseCase& c, std::ostream* os) {
    *os << c.name;
}

class StartWithPlayers : public StartupChainTest, public testing::WithParamInterface<ChooseCase> {};

TEST_P(StartWithPlayers, APlayerStartsAndTheMachinesAreOffered) {
    const ChooseCase& c = GetParam();
    db->createPlayer(zString("Ann"), 21);
    db->createPlayer(zString("Bob"), 21);
    Player player(app, backend);
    player.answer(kChoose, [this](plat::Window) {
        key(plat::Key::Down);
        key(plat::Key::Return);
    });
    player.answer(kSelect, [this](plat::Window) { key(plat::Key::Escape); });
    // The profile is the game's: it can be written once the game is there.
    play(player, [&] {
        setProfileLong(zString("StartPlayer"), c.startPlayer ? 1 : 0);
        setProfileString(zString("LastPlayerName"), zString("Ann"));
    });
    EXPECT_EQ(player.titles(), c.dialogs);
    if (!c.startPlayer && player.seen.size() > 1)
        EXPECT_EQ(player.seen[1].items, (Titles{"Bob", "Ann"}));
    ASSERT_FALSE(player.seen.empty());
    EXPECT_EQ(player.seen.back().mainTitle, "Tavrin Slots - [Ann]");
    EXPECT_EQ(host->count("createPlayer Ann 21"), 0);
    EXPECT_FALSE(alive());
}

INSTANTIATE_TEST_SUITE_P(
    Start, StartWithPlayers,
    testing::Values(ChooseCase{"ChosenInTheList", false, {kSplash, kChoose, kSelect}},
                    ChooseCase{"TheLastPlayerAtOnce", true, {kSplash, kSelect}}),
    [](const testing::TestParamInfo<ChooseCase>& info) { return std::string(info.param.name); });

// Cancelling the first player dialog ends the game with nobody started.
struct CancelCase {
    const char* name;
    bool players;
    const char* dialog;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class CancelFirstChoice : public StartupChainTest,
                          public testing::WithParamInterface<CancelCase> {};

TEST_P(CancelFirstChoice, TheGameEnds) {
    const CancelCase& c = GetParam();
    if (c.players)
        db->createPlayer(zString("Ann"), 21);
    Player player(app, backend);
    player.answer(c.dialog, [this](plat::Window) { key(plat::Key::Escape); });
    play(player);
    EXPECT_EQ(player.titles(), (Titles{kSplash, c.dialog}));
    EXPECT_FALSE(alive());
    EXPECT_EQ(host->count("onGameEnd"), 1);
    // Nobody was started or made.
    EXPECT_EQ(player.seen.back().mainTitle, "Tavrin Slots");
    int others = 0;
    for (PlayerInfo* p : db->players())
        others += p->name != zString(zSlotMainWnd::kReservedPlayer);
    EXPECT_EQ(others, c.players ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cancel, CancelFirstChoice,
                         testing::Values(CancelCase{"NewPlayer", false, kNewPlayer},
                                         CancelCase{"ChoosePlayer", true, kChoose}),
                         [](const testing::TestParamInfo<CancelCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
