// Features: re-marking of over and under stops, resting stops, nudges, re-spin totals and the
// hold-and-respin machines.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "GameRandom.h"
#include "MachineFixtures.h"
#include "Machines.h"
#include "PlayerSettings.h"
#include "TempDir.h"
#include "zPropertyList.h"
#include "zRandom.h"

namespace {

using Reel = std::array<std::string, 22>;

// A machine built from a definition text of three strips, every stop of weight 1.
class TextMachine {
public:
    // Writes the three strips twice, as the 22 lines that define the stops and, after the empty
    // line, as the lines that count weights; one line per stop there gives each weight 1. The id
    // picks the machine class and with it what the tokens mean, so the strips must use that
    // machine's tokens.
    TextMachine(int id, const Reel& a, const Reel& b, const Reel& c) {
        std::string text = "SS:1 Fixture\n";
        for (int i = 0; i < 22; ++i)
            text += "Line #" + std::to_string(i + 1) + " " + a[i] + " " + b[i] + " " + c[i] + "\n";
        text += "\n";
        for (int i = 0; i < 22; ++i)
            text += "Line #" + std::to_string(i + 1) + " " + a[i] + " " + b[i] + " " + c[i] + "\n";
        // The archive has to exist under the machine's own reelFile name before createMachine
        // runs, because the reels are loaded during construction from the current directory.
        EXPECT_TRUE(writeSingleArchive(dir_.path(), machineRow(id)->reelFile, text));
        std::filesystem::path old = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        machine.reset(createMachine(id, nullptr));
        // The current directory belongs to the whole process, so it is put back at once; later
        // tests would otherwise look for their files in this folder.
        std::filesystem::current_path(old);
        EXPECT_TRUE(machine->ReelsLoaded());
    }

    // Picture numbers of one reel by 0-based stop; -1 means that the stop draws nothing.
    std::vector<int> images(int reel) const {
        std::vector<int> out;
        for (int i = 0; i < 22; ++i)
            out.push_back(machine->reelSet.stopAt(reel, i)->image);
        return out;
    }
    // Takes 0-based stop positions, not symbol numbers: show(0, 0, 2) puts the third stop of reel
    // 3 on the centre row.
    void show(int a, int b, int c) {
        machine->reelSet.setStop(0, machine->reelSet.stopAt(0, a));
        machine->reelSet.setStop(1, machine->reelSet.stopAt(1, b));
        machine->reelSet.setStop(2, machine->reelSet.stopAt(2, c));
    }

    // Declared before the machine, so it is destroyed after it and the folder outlives the machine
    // built from it.
    TempDir dir_;
    std::unique_ptr<zSlotMachine> machine;
};

// A strip of filler pictures on even stops (0-based) and blanks on odd ones, with the given
// tokens put at their stops. Neighbours must differ for the one-line-per-stop weights.
Reel strip(std::initializer_list<std::pair<int, const char*>> at, const char* filler) {
    Reel r;
    // 22 is even, so the pattern also alternates where the strip closes: stop 21 is a blank and
    // stop 0 a filler.
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = i % 2 == 0 ? filler : "~~";
    // Applied after the pattern, so a token replaces a filler or a blank alike, and the later of
    // two entries for one stop wins.
    for (auto [i, t] : at)
        r[static_cast<std::size_t>(i)] = t;
    return r;
}

} // namespace

TEST(Remarking, OverAndUnderStopsMoveOntoTheirBars) {
    // SKYE: RB 2, HB 3, BB 4; OR/OH/OB 5-7; UR/UH/UB 8-10.
    Reel r1 = strip({{0, "RB"}, {21, "OR"}, {2, "HB"}, {3, "UH"}, {5, "XS"}}, "R7");
    // The strips place bars on both sides of the strip's end, to test that stops 21 and 0 count as
    // neighbours.
    Reel r2 = strip({{21, "BB"}, {0, "UB"}, {4, "OH"}, {5, "HB"}, {6, "OR"}, {7, "RB"}}, "R7");
    Reel r3 = strip({{1, "OB"}, {2, "BB"}, {3, "UB"}}, "R7");
    TextMachine t(2, r1, r2, r3);
    std::vector<int> a = t.images(0), b = t.images(1), c = t.images(2);
    // The pictures lie in steps of three: a bar's over picture is its own plus 3 and its under
    // picture plus 6. RB is 2, so with OR above it shows 5; HB is 3, so with UH below it shows 9.
    EXPECT_EQ(a[0], 5) << "a bar on stop 1 with its over stop on stop 22";
    EXPECT_EQ(a[21], -1);
    EXPECT_EQ(a[2], 9) << "an under stop below its bar";
    EXPECT_EQ(a[3], -1);
    EXPECT_EQ(a[5], 1) << "other symbols keep their pictures";
    EXPECT_EQ(b[21], 10) << "a bar on stop 22 with its under stop on stop 1";
    EXPECT_EQ(b[0], -1);
    // HB on stop 5 has OH above it and OR below it. It takes 6 from OH, while OR gives its picture
    // to RB on stop 7, the bar beneath it.
    EXPECT_EQ(b[5], 6);
    EXPECT_EQ(b[7], 5) << "two bars re-marked independently";
    EXPECT_EQ(b[4], -1);
    EXPECT_EQ(b[6], -1);
    // BB stands between OB on stop 1 and UB on stop 3. It can show one picture only, so it takes 7
    // and UB keeps 10.
    EXPECT_EQ(c[2], 7) << "the over stop wins over the under stop";
    EXPECT_EQ(c[1], -1);
    EXPECT_EQ(c[3], 10) << "the under stop left in place keeps its picture";
    EXPECT_EQ(c[5], -1) << "blanks stay blank";
    EXPECT_EQ(c[0], 11);
    // The OR stop has lost its picture but still carries symbol 2, the number of RB, so re-marking
    // leaves the symbol numbers as they were.
    EXPECT_EQ(t.machine->reelSet.stopAt(0, 21)->symbol, 2) << "only pictures change";
}

TEST(Remarking, OverOnlyMachinesLeaveUnderPicturesAlone) {
    // BMHP: images 8 and 9 are the cherry and the 7, never under stops.
    Reel r = strip({{0, "1B"}, {1, "CH"}, {3, "O2"}, {4, "2B"}, {5, "7"}}, "XW");
    // CH with picture 8 sits directly below 1B with picture 2, which is where the SKYE numbering
    // would see an under stop. Here 1B must keep 2, and only O2 above 2B moves its picture.
    TextMachine t(31, r, r, r);
    std::vector<int> a = t.images(0);
    EXPECT_EQ(a[0], 2);
    EXPECT_EQ(a[1], 8);
    EXPECT_EQ(a[4], 6);
    EXPECT_EQ(a[3], -1);
    EXPECT_EQ(a[5], 9);
}

TEST(Features, RestingStopsAndNudges) {
    struct Case {
        int id;
        const char* token;
        bool resting;
        int nudge;
    } cases[] = {
        {1, "OR", false, 0x0F},  {1, "UB", false, 0xF0},  {1, "RB", true, 0},
        {28, "U2", false, 0xF0}, {29, "O3", false, 0x0F}, {25, "OB", false, 0x0F},
        {30, "O1", false, 0x0F}, {33, "BB", true, 0},     {39, "US", false, 0xF0},
        {40, "SD", true, 0},     {46, "U2", false, 0xF0}, {46, "O3", false, 0x0F},
        {46, "2B", true, 0},     {24, "XW", true, 0},
    };
    // In these cases a stop either rests with nudge 0 or does not rest and has a direction: 0x0F
    // for over stops, 0xF0 for under stops.
    for (const Case& c : cases) {
        std::unique_ptr<zSlotMachine> m(createMachine(c.id, nullptr));
        std::string centre[3] = {c.token, c.token, c.token};
        // Called for its side effect: it leaves the tokens standing on the reels, where the next
        // two checks read the middle one. The pay is ignored.
        tokenPay(*m, 1, centre, nullptr, nullptr);
        EXPECT_EQ(m->IsRestingStop(m->reelSet.getStop(1)), c.resting) << c.id << " " << c.token;
        EXPECT_EQ(m->NudgeDirection(1), c.nudge) << c.id << " " << c.token;
    }
}

TEST(Features, WhirlNudgesAtRandom) {
    std::unique_ptr<zSlotMachine> m(createMachine(5, nullptr));
    std::string centre[3] = {"KV", "1B", "KV"};
    tokenPay(*m, 1, centre, nullptr, nullptr);
    zRandom rng(5);
    // A twin with the same seed predicts each draw, and equal seeds afterwards prove that the
    // machine drew exactly as often as the twin.
    zRandom twin(5);
    setGameRandom(&rng);
    for (int i = 0; i < 8; ++i) {
        int expected = twin.rand(2) != 0 ? 0x0F : 0xF0;
        EXPECT_EQ(m->NudgeDirection(0), expected);
    }
    // Reel 2 shows 1B, so the answer is 0 without touching the generator; a needless draw would
    // shift every later result of a seeded game.
    EXPECT_EQ(m->NudgeDirection(1), 0);
    EXPECT_EQ(rng.getSeed(), twin.getSeed()) << "no draw for a stop without symbol 1";
    // The game keeps a pointer to the local generator, so it is taken back before rng goes out of
    // scope.
    setGameRandom(nullptr);
}

TEST(Features, FeaturePending) {
    struct Case {
        int id;
        const char *a, *b, *c;
        bool pending;
    } cases[] = {
        {2, "~~", "~~", "XS", true}, {2, "XS", "~~", "~~", false}, {1, "RB", "XS", "XS", true},
        {5, "KV", "~~", "~~", true}, {6, "~~", "~~", "~~", false},
    };
    // On machine 2, XS starts the feature from reel 3 but not from reel 1, and on machine 1 XS on
    // reels 2 and 3 counts as well. Machine 5 needs just KV on reel 1.
    for (const Case& c : cases) {
        std::unique_ptr<zSlotMachine> m(createMachine(c.id, nullptr));
        std::string centre[3] = {c.a, c.b, c.c};
        tokenPay(*m, 1, centre, nullptr, nullptr);
        EXPECT_EQ(m->FeaturePending(), c.pending) << c.id << " " << c.a << c.b << c.c;
    }
}

TEST(Features, SkyburstTotalPayRespinsUntilAWin) {
    // Reel 3: XS on stop 1, B7 on the other even stops; reels 1 and 2 show R7 and H7 or blanks,
    // so a spin pays 5000 (R7 H7 B7 at 2 coins) or nothing.
    Reel r1 = strip({}, "R7");
    Reel r2 = strip({}, "H7");
    Reel r3 = strip({{0, "XS"}}, "B7");
    // All stops weigh 1, so an even draw shows R7 H7 B7 with chance 11/22 * 11/22 * 10/22, about
    // one spin in nine; the re-spins therefore end soon.
    TextMachine t(1, r1, r2, r3);
    t.show(0, 0, 0);
    // The pay is worked out for lastBet, so it has to be set before TotalPay; 5000 is the pay at 2
    // coins.
    t.machine->lastBet = 2;
    zRandom rng(3);
    setGameRandom(&rng);
    EXPECT_EQ(t.machine->TotalPay(), 5000) << "XS on reel 3: re-spun until R7 H7 B7 comes up";
    t.show(0, 0, 2);
    EXPECT_EQ(t.machine->TotalPay(), 5000) << "no XS on reel 3: the spin's own pay";
    t.show(0, 0, 1);
    EXPECT_EQ(t.machine->TotalPay(), 0) << "no XS on reel 3 and no pay: 0 at once";
    setGameRandom(nullptr);
}

TEST(Hold, AHoldCombinationIsShownAndPaidAgain) {
    struct Case {
        int id;
        const char *a, *b, *c;
        int count;
    } cases[] = {
        {3, "3P", "JP", "7", 9},  {4, "3P", "JP", "7", 9},  {3, "JW", "1B", "~P", 4},
        {4, "JW", "1B", "~P", 1}, {3, "~P", "~P", "JW", 1}, {3, "7", "7", "7", 0},
    };
    // The count depends on the machine as well as on the symbols: JW 1B ~P is held 4 times on
    // machine 3 and once on machine 4, while 3P JP 7 gives 9 on both.
    for (const Case& c : cases) {
        std::unique_ptr<zSlotMachine> m(createMachine(c.id, nullptr));
        std::string centre[3] = {c.a, c.b, c.c};
        // This settlement also starts the hold run, and its pay is what each held re-spin has to
        // repeat.
        std::int32_t first = tokenPay(*m, 1, centre, nullptr, nullptr);
        int symbols[3];
        static_cast<zMachineModule&>(*m).centreSymbols(symbols);
        EXPECT_EQ(holdCount(c.id, symbols), c.count) << c.id << " " << c.a << c.b << c.c;
        // The stops themselves are remembered, so the check below fails even if another stop with
        // the same symbol comes up.
        zReelSymbol* shown[3] = {m->reelSet.getStop(0), m->reelSet.getStop(1),
                                 m->reelSet.getStop(2)};
        int respins = 0;
        // Each round of spin and pay uses up one hold. The limit of 20 lies above the largest
        // count, 9, and ends the loop if the feature never stops.
        while (m->FeaturePending() && respins < 20) {
            // Whatever the reels showed in between, the re-spin puts the held stops back.
            for (int r = 0; r < 3; ++r)
                m->reelSet.setStop(r, m->reelSet.stopAt(r, 10));
            m->SpinReelEngine();
            for (int r = 0; r < 3; ++r)
                EXPECT_EQ(m->reelSet.getStop(r), shown[r]);
            EXPECT_EQ(m->CalcPay(), first);
            ++respins;
        }
        EXPECT_EQ(respins, c.count) << c.id << " " << c.a << c.b << c.c;
        EXPECT_FALSE(m->FeaturePending());
    }
}

TEST(Hold, TheEngineSearchForAWinDoesNotCountTheHold) {
    // In the extra-high-payout mode the engine re-draws until the spin pays, asking CalcPay of
    // every draw; only the settlement may start the hold run.
    Reel r1 = strip({{0, "3P"}, {2, "7"}, {5, "~P"}}, "1B");
    Reel r2 = strip({{0, "JP"}, {2, "7"}}, "1B");
    Reel r3 = strip({{0, "7"}, {4, "3B"}}, "2B");
    TextMachine t(3, r1, r2, r3);
    auto& m = static_cast<JMBK2CM&>(*t.machine);
    // The settings are shared by the whole process: cleared here to start from a known state, and
    // again at the end so that the payout mode does not reach other tests.
    playerSettings().clear();
    setPlayerLong("options.payouts.high", 1);
    zRandom rng(11);
    setGameRandom(&rng);
    int holds = 0;
    for (int spin = 0; spin < 400 && holds < 3; ++spin) {
        m.lostTime[0] = 10; // every spin is a guaranteed hit
        m.bet = 1;
        m.SpinReelEngine();
        // Must be read before the CalcPay below, which is the settlement and may rightly set the
        // count.
        EXPECT_EQ(m.holdPending, 0) << "the engine's own pay checks must not start a hold";
        m.lastBet = 1;
        m.CalcPay();
        int symbols[3];
        m.centreSymbols(symbols);
        int count = holdCount(3, symbols);
        EXPECT_EQ(m.holdPending, count);
        if (count > 0) {
            ++holds;
            // Ends the hold by hand; otherwise the next SpinReelEngine would put the held stops
            // back instead of drawing new ones.
            m.holdPending = 0;
        }
    }
    // Without a single hold the comparisons above would only have matched 0 with 0.
    EXPECT_GT(holds, 0) << "the fixture shows 3P JP 7 often enough";
    playerSettings().clear();
    setGameRandom(nullptr);
}
