// The simulation dialog over a loaded machine, opened as the machine opens it, driven by real
// keys and clicks on the virtual clock.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "AllMachinesRun.h"
#include "DialogScript.h"
#include "GameProfile.h"
#include "MachineCatalogue.h"
#include "TempDir.h"
#include "zSimulationReport.h"
#include "zSlotMachine.h"
#include "zSlotSimDlg.h"

using namespace dialogtest;

namespace {

using S = zSlotSimDlg;
constexpr int kMachine = 7; // five coins, one line

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The lines a run reports, for comparing with what the dialog's controls show.
struct Lines : zSimulationReport {
    void addLine(const zString& line) override { lines.emplace_back(line.c_str()); }
    void setProgress(const zString& text) override { progress = text.c_str(); }
    std::vector<std::string> lines;
    std::string progress;
};

// Hears the texts set on the status line while a run goes, through a subclass of its window.
struct StatusHook {
    static inline std::function<void(const std::string&)> onText;
    static inline plat::WindowProc original = nullptr;
    static plat::LResult proc(plat::Window w, std::uint32_t msg, plat::WParam wp, plat::LParam lp) {
        const plat::LResult r = plat::callWindowProc(original, w, msg, wp, lp);
        if (msg == plat::Msg::SetText && onText)
            onText(reinterpret_cast<const char*>(lp));
        return r;
    }
    explicit StatusHook(plat::Window status) { original = plat::setWindowProc(status, &proc); }
    ~StatusHook() { onText = nullptr; }
};

class SimDialogTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        const auto old = std::filesystem::current_path();
        std::filesystem::current_path(MACHINES_DATA_DIR);
        machine.reset(createMachine(kMachine, nullptr));
        std::filesystem::current_path(old);
        ASSERT_TRUE(machine && machine->ReelsLoaded());
        allMachinesRun() = AllMachinesRun{};
    }
    void TearDown() override {
        machine.reset();
        allMachinesRun() = AllMachinesRun{};
        DialogTest::TearDown();
    }

    static std::string title() {
        return std::string("SlotMachine Simulation Dialog - [") + machineRow(kMachine)->title +
               " (ss:";
    }
    // The dialog while it is up.
    static plat::Window dialog() {
        plat::Window found = nullptr;
        plat::enumThreadWindows([&](plat::Window w) {
            if (plat::isWindowVisible(w) && plat::windowText(w).rfind(title(), 0) == 0) {
                found = w;
                return false;
            }
            return true;
        });
        return found;
    }
    // Clears the field and types text into it.
    void retype(plat::Window d, int id, const std::string& text) {
        click(d, id);
        key(plat::Key::End);
        for (int i = plat::windowTextLength(item(d, id)); i > 0; --i)
            key(plat::Key::Back);
        typeText(text);
    }
    static std::vector<std::string> listLines(plat::Window d, int id) {
        plat::Window list = item(d, id);
        std::vector<std::string> out;
        const auto n = plat::sendMessage(list, plat::ListMsg::GetCount, 0, 0);
        for (plat::LResult i = 0; i < n; ++i) {
            const auto len =
                plat::sendMessage(list, plat::ListMsg::GetTextLen, static_cast<plat::WParam>(i), 0);
            std::string text(static_cast<std::size_t>(len) + 1, '\0');
            plat::sendMessage(list, plat::ListMsg::GetText, static_cast<plat::WParam>(i),
                              reinterpret_cast<plat::LParam>(text.data()));
            text.resize(static_cast<std::size_t>(len));
            out.push_back(text);
        }
        return out;
    }
    void runDialog() {
        script.start();
        EXPECT_TRUE(machine->OpenSimulation());
        EXPECT_TRUE(script.done());
        EXPECT_EQ(dialog(), nullptr);
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& b : backend.messageBoxes())
            out.push_back(b.text);
        return out;
    }

    std::unique_ptr<zSlotMachine> machine;
    TempDir temp;
};

// What the dialog shows when it opens: the title names the machine as the selection list
// does.
TEST_F(SimDialogTest, Opens) {
    setPlayerString("simulate.fn", zString("kept.txt"));
    script.then([&] {
        plat::Window d = dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(plat::windowText(d),
                  "SlotMachine Simulation Dialog - [Decima Boost - 5 Coin (ss:11470)]");
        EXPECT_EQ(plat::windowText(item(d, S::ID_SPINS)), "100000");
        EXPECT_EQ(plat::windowText(item(d, S::ID_COINS)), std::to_string(machine->maxBet));
        EXPECT_EQ(plat::windowText(item(d, S::ID_FILE)), "kept.txt");
        EXPECT_EQ(plat::sendMessage(item(d, S::ID_EXPECTATIONS), plat::ListMsg::GetCount, 0, 0), 0);
        EXPECT_TRUE(enabled(d, S::ID_COINS));
        // All machines turns the coins off and on again.
        click(d, S::ID_ALL_MACHINES);
    });
    script.then([&] {
        plat::Window d = dialog();
        EXPECT_FALSE(enabled(d, S::ID_COINS));
        click(d, S::ID_ALL_MACHINES);
    });
    script.then([&] {
        plat::Window d = dialog();
        EXPECT_TRUE(enabled(d, S::ID_COINS));
        click(d, S::ID_CLOSE);
    });
    runDialog();

    // Without a stored name the field offers simulate.txt.
    playerSettings().clear();
    script.then([&] {
        EXPECT_EQ(plat::windowText(item(dialog(), S::ID_FILE)), "simulate.txt");
        key(plat::Key::Escape);
    });
    runDialog();
}

// A run from typed fields: the report in the result list and in the file, 100%, Close back.
TEST_F(SimDialogTest, RunsTheMachine) {
    const std::string log = temp / "run.txt";
    const std::int32_t credits = machine->credits = 40;
    machine->lastBet = 3;
    const std::int32_t lost[4] = {machine->lostTime[0], machine->lostTime[1], machine->lostTime[2],
                                  machine->lostTime[3]};
    std::vector<std::string> shown;
    script.then([&] {
        plat::Window d = dialog();
        ASSERT_NE(d, nullptr);
        retype(d, S::ID_SPINS, "2500");
        retype(d, S::ID_COINS, "4");
        retype(d, S::ID_FILE, log);
        key(plat::Key::Return);
    });
    script.then([&] {
        plat::Window d = dialog();
        shown = listLines(d, S::ID_RESULTS);
        EXPECT_EQ(plat::windowText(item(d, S::ID_STATUS)), "100%");
        EXPECT_TRUE(enabled(d, S::ID_CLOSE));
        EXPECT_EQ(plat::windowText(item(d, S::ID_START)), "&Start Simulation");
        key(plat::Key::Escape);
    });
    runDialog();
    ASSERT_GT(shown.size(), 25u);
    EXPECT_EQ(shown[0],
              std::string("---------------") + machineRow(kMachine)->title + "---------------");
    EXPECT_EQ(shown[23].rfind("Input 10000 output ", 0), 0u) << shown[23];
    const std::string file = readFile(log);
    EXPECT_NE(file.find("Spins = 2500, Coins Playd = 4\n"), std::string::npos);
    for (const std::string& line : shown)
        EXPECT_NE(file.find(line + "\n"), std::string::npos) << line;
    // The live machine is as it was; a one-machine run does not name the log in the settings.
    EXPECT_EQ(machine->credits, credits);
    EXPECT_EQ(machine->lastBet, 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(machine->lostTime[i], lost[i]);
    zString fn;
    EXPECT_FALSE(getPlayerString("simulate.fn", fn));
}

// The exact odds through the dialog's controls give the lines of the same walk reported
// directly, and "Spins = N" with N the product of the reels' totals.
TEST_F(SimDialogTest, ExactOddsThroughTheControls) {
    const std::string log = temp / "exact.txt";
    Lines direct;
    machine->ComputeExactOdds(2, &direct, zString());
    std::vector<std::string> shown;
    std::string status;
    script.then([&] {
        plat::Window d = dialog();
        retype(d, S::ID_COINS, "2");
        retype(d, S::ID_FILE, log);
        alt('s'); // &Show Exact Probabilities
    });
    script.then([&] {
        plat::Window d = dialog();
        EXPECT_TRUE(checked(d, S::ID_EXACT));
        click(d, S::ID_START);
    });
    script.then([&] {
        plat::Window d = dialog();
        shown = listLines(d, S::ID_RESULTS);
        status = plat::windowText(item(d, S::ID_STATUS));
        click(d, S::ID_CLOSE);
    });
    runDialog();
    EXPECT_EQ(shown, direct.lines);
    EXPECT_EQ(status, direct.progress);
    const long n = static_cast<long>(machine->reelSet.getTotal(0)) * machine->reelSet.getTotal(1) *
                   machine->reelSet.getTotal(2);
    EXPECT_NE(readFile(log).find("Spins = " + std::to_string(n) + ", Coins Playd = 2\n"),
              std::string::npos);
}

// Coins outside 1..the machine's most give the box and run nothing; so does a log that cannot
// be opened, which also puts the focus on the file field.
TEST_F(SimDialogTest, RefusesWhatCannotRun) {
    const std::string unwritable = temp / "no such folder" + "/x.txt";
    struct Case {
        const char* name;
        std::string coins;
        std::string file;
        std::string box;
        int focus;
    };
    const Case cases[] = {
        {"no coins", "0", temp / "a.txt", "Invalid bet amount (0). Please correct (1-5).",
         S::ID_START},
        {"one coin too many", "6", temp / "a.txt", "Invalid bet amount (6). Please correct (1-5).",
         S::ID_START},
        {"a log that cannot be opened", "5", unwritable,
         "Cannot open file " + unwritable + ", Please correct.", S::ID_FILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = backend.messageBoxes().size();
        script.then([&] {
            plat::Window d = dialog();
            retype(d, S::ID_COINS, c.coins);
            retype(d, S::ID_FILE, c.file);
            click(d, S::ID_START);
        });
        script.then([&] {
            plat::Window d = dialog();
            EXPECT_EQ(plat::sendMessage(item(d, S::ID_RESULTS), plat::ListMsg::GetCount, 0, 0), 0);
            EXPECT_EQ(focusId(d), c.focus);
            key(plat::Key::Escape);
        });
        runDialog();
        const auto all = backend.messageBoxes();
        ASSERT_EQ(all.size(), before + 1);
        EXPECT_EQ(all.back().text, c.box);
        EXPECT_EQ(all.back().title, "");
        EXPECT_FALSE(std::filesystem::exists(temp / "a.txt"));
    }
}

// All machines: with an empty file name the box, the focus on the field and the run state
// active, so the next Start runs the loaded machine and closes the dialog; with a file the
// header, the name kept, 4044 to the main window and the dialog closed. The run ends with
// the dialog.
TEST_F(SimDialogTest, AllMachines) {
    const std::string log = temp / "all.txt";
    script.then([&] {
        plat::Window d = dialog();
        retype(d, S::ID_FILE, "");
        retype(d, S::ID_SPINS, "300");
        alt('a');
    });
    script.then([&] { click(dialog(), S::ID_START); });
    script.then([&] {
        plat::Window d = dialog();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(focusId(d), S::ID_FILE);
        EXPECT_TRUE(allMachinesRun().active);
        retype(d, S::ID_FILE, log);
        key(plat::Key::Return); // runs this machine, then closes
    });
    runDialog();
    ASSERT_FALSE(backend.messageBoxes().empty());
    EXPECT_EQ(backend.messageBoxes().back().text, "Cannot open file , Please correct.");
    EXPECT_EQ(countOf(readFile(log), "Spins = 300, Coins Playd = 5\n"), 1);
    EXPECT_FALSE(allMachinesRun().active);
    pump();
    ASSERT_FALSE(frame->posted.empty());
    EXPECT_EQ(frame->posted.back().msg, zSlotSimDlg::kAllMachinesStep);

    frame->posted.clear();
    const std::string log2 = temp / "all2.txt";
    script.then([&] {
        plat::Window d = dialog();
        retype(d, S::ID_FILE, log2);
        retype(d, S::ID_SPINS, "1234");
        click(d, S::ID_EXACT);
        click(d, S::ID_ALL_MACHINES);
        click(d, S::ID_START);
    });
    runDialog();
    EXPECT_EQ(readFile(log2), "//==========================================================\n"
                              "//     Tavrin Slots Simulation Log\n"
                              "//==========================================================\n");
    zString fn;
    ASSERT_TRUE(getPlayerString("simulate.fn", fn));
    EXPECT_EQ(std::string(fn.c_str()), log2);
    pump();
    ASSERT_EQ(frame->posted.size(), 1u);
    EXPECT_EQ(frame->posted[0].msg, zSlotSimDlg::kAllMachinesStep);
    EXPECT_FALSE(allMachinesRun().active);
    EXPECT_TRUE(allMachinesRun().exactOdds);
}

// Escape keeps the placement, and the dialog opens there again.
TEST_F(SimDialogTest, KeepsItsPlacement) {
    plat::Rect moved{};
    script.then([&] {
        plat::Window d = dialog();
        plat::Rect r = plat::windowRect(d);
        plat::moveWindow(d, r.left - 40, r.top - 30, r.right - r.left, r.bottom - r.top, true);
        moved = plat::windowRect(d);
        key(plat::Key::Escape);
    });
    runDialog();
    long left = 0;
    ASSERT_TRUE(getProfileLong(zString("zSlotSimDlg.left"), left));
    EXPECT_EQ(left, moved.left);
    plat::Rect again{};
    script.then([&] {
        again = plat::windowRect(dialog());
        click(dialog(), S::ID_CLOSE);
    });
    runDialog();
    EXPECT_EQ(again.left, moved.left);
    EXPECT_EQ(again.top, moved.top);
    EXPECT_EQ(again.right, moved.right);
    EXPECT_EQ(again.bottom, moved.bottom);
}

// A long run keeps the dialog answering: Start shows Stop and Close is off while it goes,
// the self-posted start is ignored, and Escape stops it at the next pump, the report covering
// the spins done; the dialog then ends. Stop does the same without ending the dialog.
TEST_F(SimDialogTest, LongRunStops) {
    struct Case {
        const char* name;
        bool byEscape;
    };
    const Case cases[] = {{"Escape", true}, {"Stop", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string log = temp / (std::string(c.name) + ".txt");
        std::unique_ptr<StatusHook> hook;
        bool sawStop = false, closeOff = false;
        std::vector<std::string> texts;
        std::vector<std::string> shown;
        script.then([&] {
            plat::Window d = dialog();
            retype(d, S::ID_SPINS, "5000000");
            retype(d, S::ID_COINS, "1");
            retype(d, S::ID_FILE, log);
            hook = std::make_unique<StatusHook>(item(d, S::ID_STATUS));
            StatusHook::onText = [&](const std::string& text) {
                texts.push_back(text);
                if (text != "1%")
                    return;
                plat::Window dd = dialog();
                sawStop = plat::windowText(item(dd, S::ID_START)) == "&Stop Simulation";
                closeOff = !enabled(dd, S::ID_CLOSE);
                // A second start, as the dialog posts it to itself, then the stop.
                plat::postMessage(dd, 0x8000 + zSlotSimDlg::kStartMessage, 0, 0);
                click(dd, S::ID_START);
                if (c.byEscape)
                    key(plat::Key::Escape);
                else
                    click(dd, S::ID_START);
            };
            click(d, S::ID_START);
        });
        if (!c.byEscape) {
            script.then([&] {
                plat::Window d = dialog();
                ASSERT_NE(d, nullptr);
                shown = listLines(d, S::ID_RESULTS);
                EXPECT_EQ(plat::windowText(item(d, S::ID_START)), "&Start Simulation");
                EXPECT_TRUE(enabled(d, S::ID_CLOSE));
                key(plat::Key::Escape);
            });
        }
        runDialog();
        hook.reset();
        EXPECT_TRUE(sawStop);
        EXPECT_TRUE(closeOff);
        const std::vector<std::string> expectedTexts = {"0%", "1%", "100%"};
        EXPECT_EQ(texts, expectedTexts);
        const std::string file = readFile(log);
        EXPECT_EQ(countOf(file, "Spins = "), 1) << "the second start ran nothing";
        const std::size_t at = file.find("Spins = ");
        ASSERT_NE(at, std::string::npos);
        const long spins = std::stol(file.substr(at + 8));
        // Stopped at the pump of the 1% step, the spins of that step done.
        EXPECT_GE(spins, 50000);
        EXPECT_LT(spins, 50000 + zSimulationReport::kPumpInterval);
        EXPECT_NE(file.find("Input " + std::to_string(spins) + " output "), std::string::npos);
        if (!c.byEscape) {
            ASSERT_GT(shown.size(), 23u);
            EXPECT_EQ(shown[23].rfind("Input " + std::to_string(spins) + " output ", 0), 0u);
        }
    }
}

} // namespace
