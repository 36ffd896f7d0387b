/*
 * Sets up machines 8, 13 and 14, pays SPC3BP by a bet-dependent ladder, and picks stops for
 * requested wins. CalcPay works from the centre symbols and lastBet alone and returns the first
 * line that matches. Both MakeWin overrides hand 85 and 175 to zMachineModule, but for -1 SPC3Ln
 * searches its own reels while SPC3BP still defers to the base.
 */
#include "SpcMachines.h"

#include "GameRandom.h"
#include "zLogWindow.h"
#include "zRandom.h"

SPC3Ln::SPC3Ln(zSlotMainWnd* w) : zMachineModule(w, 8) {
    keepSymbolOrder = 1;
}

SPC3CM::SPC3CM(zSlotMainWnd* w) : zMachineModule(w, 13) {}

SPC3BP::SPC3BP(zSlotMainWnd* w) : zMachineModule(w, 14) {}

std::int32_t SPC3BP::CalcPay() {
    // A reel without a stop makes the whole result pay 0.
    for (int r = 0; r < 3; ++r)
        if (!reelSet.getStop(r))
            return 0;
    int s[3];
    centreSymbols(s);
    const int C = lastBet;
    enum { RB = 1, HB = 2, BB = 3, R7 = 4, H7 = 5, B7 = 6 };
    // Counts reels showing a listed symbol; a symbol listed twice would count its reel twice.
    auto count = [&](std::initializer_list<int> of) {
        int n = 0;
        for (int v : s)
            for (int o : of)
                n += v == o;
        return n;
    };
    auto every = [&](std::initializer_list<int> of) { return count(of) == 3; };
    auto reels = [&](int a, int b, int c) { return s[0] == a && s[1] == b && s[2] == c; };
    const bool three = C >= 3;
    const bool two = C >= 2;
    // Order matters from here down: this exact sequence also satisfies the any-order sevens test
    // below, which pays only 50.
    if (three && reels(R7, H7, B7))
        return 10000;
    if (three && count({B7}) == 3)
        return 1000;
    if (two && count({H7}) == 3)
        return 500;
    if (count({R7}) == 3)
        return 100;
    // Only mixes reach this line, as three alike returned above: R7 H7 R7 at bet 2 pays 50.
    if (two && every({R7, H7}))
        return 50;
    if (three && reels(RB, HB, BB))
        return 50;
    if (three && every({R7, H7, B7}))
        return 50;
    if (three && count({BB}) == 3)
        return 40;
    if (two && count({HB}) == 3)
        return 20;
    if (three && (s[0] == RB || s[0] == R7) && (s[1] == HB || s[1] == H7) &&
        (s[2] == BB || s[2] == B7))
        return 20;
    // At bet 2 the B7 lines are skipped, so H7 H7 B7 falls through to the H7 pair and pays 8.
    if (three && count({B7}) == 2)
        return 12;
    if (count({RB}) == 3)
        return 10;
    if (three && every({BB, B7}))
        return 8;
    if (two && count({H7}) == 2)
        return 8;
    // Exactly one B7 is left here, since two and three have returned; below this, a bet of 3 or
    // more has no B7.
    if (three && count({B7}) >= 1)
        return 6;
    if (three && every({RB, HB, BB}))
        return 5;
    if (three && count({R7, H7, B7}) == 2)
        return 5;
    if (two && every({RB, HB}))
        return 5;
    if (two && count({R7, H7}) == 2)
        return 5;
    if (two && every({HB, H7}))
        return 5;
    if (count({R7}) == 2)
        return 5;
    if (two && count({H7}) >= 1)
        return 4;
    if (every({RB, R7}))
        return 3;
    if (count({R7}) >= 1)
        return 2;
    // -1 lies outside the named symbols, and three of them pay 2 at any bet.
    if (count({-1}) == 3)
        return 2;
    return 0;
}

void SPC3BP::MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) {
    zLogWindow::logit("-->SPC3BP::MakeWin(zInt leastWin, zReelSymbol* syms[3]),leastWin=%i",
                      static_cast<int>(leastWin));
    // Other values return with syms untouched.
    if (leastWin != -1 && leastWin != 85 && leastWin != 175) {
        zLogWindow::logit("<--SPC3BP::MakeWin(zInt leastWin, zReelSymbol* syms[3])");
        return;
    }
    zMachineModule::MakeWin(leastWin, syms);
}

void SPC3Ln::MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) {
    static const char kEntry[] =
        "-->SPC3Ln::MakeWin(zInt leastWin, zReelSymbol* syms[3]),leastWin=%i";
    zLogWindow::logit(kEntry, static_cast<int>(leastWin));
    if (leastWin == -1) {
        // k must stay within 0 to 2 because it indexes kLogs and selects the token argument used
        // below.
        int k = gameRandom().rand(3);
        zLogWindow::logit("    OK1, ran=%i", k);
        static const char* const kTokens[3] = {"R7", "H7", "B7"};
        static const char* const kLogs[3][4] = {{"    OK3.1", "    OK3.1", "    OK3.2", "    OK4"},
                                                {"    OK2.1", "    OK2.2", "    OK2.3", "    OK3"},
                                                {"    OK1.1", "    OK1.2", "    OK1.3", "    OK2"}};
        for (int r = 0; r < 3; ++r) {
            zLogWindow::logit("%s", kLogs[k][r]);
            // The reel picks the token and k its argument position: with k = 1, the reels search
            // for R7, H7 and B7 in turn, each as the second token.
            syms[r] = k == 0   ? reelSet.findStopByTokens(r, kTokens[r], "", "")
                      : k == 1 ? reelSet.findStopByTokens(r, "", kTokens[r], "")
                               : reelSet.findStopByTokens(r, "", "", kTokens[r]);
        }
        zLogWindow::logit("%s", kLogs[k][3]);
        return;
    }
    if (leastWin == 85) {
        zLogWindow::logit("    OK6");
        zMachineModule::MakeWin(leastWin, syms);
        return;
    }
    if (leastWin == 175) {
        zLogWindow::logit("    OK7");
        zMachineModule::MakeWin(leastWin, syms);
        return;
    }
    zLogWindow::logit("    OK8");
    zLogWindow::logit("    OK9");
    zLogWindow::logit(kEntry, static_cast<int>(leastWin));
}
