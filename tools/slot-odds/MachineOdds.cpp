#include "MachineOdds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <strings.h>
#include <vector>

#include "MachineArchive.h"
#include "MachineArchiveFormat.h"
#include "MachineCatalogue.h"
#include "Machines.h"
#include "SymbolKinds.h"
#include "WinList.h"
#include "zError.h"
#include "zMachineInfo.h"
#include "zSlotMachine.h"
#include "zString.h"
#include "zSymbolEntry.h"

namespace {

constexpr int kLineRows[9][3] = {
    {0, 0, 0},  {-1, -1, -1}, {1, 1, 1}, {-1, 0, 1},  {1, 0, -1},
    {0, -1, 0}, {0, 1, 0},    {1, 0, 1}, {-1, 0, -1},
};

struct Outcome {
    std::int64_t weight; // exact, and exact as a long double
    std::int32_t pay;
    int hold;     // free re-spins earned (machines 3 and 4)
    bool feature; // FeaturePending after the spin (machines 1, 2, 5, 6)
    bool top;
};

// The sums over the combinations, taken as they are visited. Weights and pays are whole
// numbers and their sums stay far below 2^63, so they are summed exactly as integers: the
// same values a long double, exact for whole numbers below 2^64, would hold.
struct Tally {
    Tally(bool expectation, long double total) : expectation(expectation), total(total) {}

    void add(const Outcome& o) {
        if (o.top)
            topWeight += o.weight;
        if (!expectation) {
            wonExact += o.weight * o.pay;
            if (o.pay > 0)
                hitWeight += o.weight;
            return;
        }
        // The expected return of play. A free re-spin follows every spin whose feature is
        // pending, and every free spin that wins nothing; a run of free spins ends with the
        // first one that wins without a feature pending. So the run is worth
        // E[pay] / P(a spin ends the run), and a paid spin E[pay] + P(feature) x that.
        // On machines 3 and 4 a combination that earns k holds is paid k + 1 times; the run
        // that follows goes on when the held combination pays nothing.
        long double p = static_cast<long double>(o.weight) / total;
        ePay += p * o.pay * (1 + o.hold);
        if (o.pay > 0)
            pWin += p;
        if (o.feature)
            pFeature += p;
        if (!o.feature && o.pay > 0)
            pEnd += p;
        if (o.hold > 0 && o.pay == 0)
            pHoldZero += p;
        if (o.pay > 0 || o.feature || o.hold > 0)
            hitWeight += o.weight;
    }

    long double won() const { return static_cast<long double>(wonExact); }
    long double hits() const { return static_cast<long double>(hitWeight); }
    long double top() const { return static_cast<long double>(topWeight); }

    const bool expectation; // machines 1-6: the expected return of play, not exact odds
    const long double total;
    std::int64_t wonExact = 0, hitWeight = 0, topWeight = 0;
    long double ePay = 0, pFeature = 0, pEnd = 0, pWin = 0, pHoldZero = 0;
};

// The top award of a machine at a number of coins: a trio of symbols on the centre row, or,
// where the row places it by tokens, those tokens on one of the lines the coins pay.
class TopAward {
public:
    TopAward(zSlotMachine& m, const MachineRow& row, int coins)
        : trios_(row.winTop ? parseWinList(row.winTop) : std::vector<WinTrio>()),
          byTokens_(row.topTokens != nullptr), lines_(std::min(coins, row.lines)),
          kinds_(row.symbols) {
        if (!byTokens_) {
            isTop_.assign(static_cast<std::size_t>(kinds_.trioCount()), false);
            for (const WinTrio& t : trios_)
                if (int i = kinds_.trio(t.data()); i >= 0)
                    isTop_[static_cast<std::size_t>(i)] = true;
            return;
        }
        char tokens[3][8] = {};
        if (std::sscanf(row.topTokens, "%7s %7s %7s", tokens[0], tokens[1], tokens[2]) == 1) {
            std::strcpy(tokens[1], tokens[0]);
            std::strcpy(tokens[2], tokens[0]);
        }
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < 22; ++i) {
                const zReelSymbol* stop = m.reelSet.stopAt(r, i);
                named_[r][i] = stop->name && std::strcmp(stop->name, tokens[r]) == 0;
            }
    }

    bool shownBy(zSlotMachine& m) const {
        zReelSymbol* centre[3] = {m.reelSet.getStop(0), m.reelSet.getStop(1), m.reelSet.getStop(2)};
        if (!byTokens_) {
            WinTrio s = {centre[0]->symbol, centre[1]->symbol, centre[2]->symbol};
            if (int i = kinds_.trio(s.data()); i >= 0)
                return isTop_[static_cast<std::size_t>(i)];
            return std::find(trios_.begin(), trios_.end(), s) != trios_.end();
        }
        for (int line = 0; line < lines_; ++line) {
            bool all = true;
            for (int r = 0; r < 3 && all; ++r) {
                int rowOnReel = kLineRows[line][r];
                zReelSymbol* stop = rowOnReel < 0   ? m.reelSet.stopAbove(r, centre[r])
                                    : rowOnReel > 0 ? m.reelSet.stopBelow(r, centre[r])
                                                    : centre[r];
                all = named_[r][stop - m.reelSet.stopAt(r, 0)];
            }
            if (all)
                return true;
        }
        return false;
    }

private:
    std::vector<WinTrio> trios_;
    bool byTokens_;
    int lines_;
    SymbolKinds kinds_;
    std::vector<bool> isTop_; // by trio of kinds: whether it is one of trios_
    bool named_[3][22] = {};  // whether a stop carries the token of its reel
};

} // namespace

MachineOdds machineOdds(zSlotMachine& m, int id, int coins) {
    const MachineRow& row = *machineRow(id);
    const TopAward topAward(m, row, coins);
    // Every combination shows lines that others showed before: each line is evaluated once.
    const bool wasCaching = m.CachingLinePays();
    m.CacheLinePays(true);
    auto* hold2 = dynamic_cast<JMBK2CM*>(&m);
    auto* hold3 = dynamic_cast<JMBK3CM*>(&m);

    // The stops each reel can show: those with a weight.
    std::vector<zReelSymbol*> drawn[3];
    unsigned long long visits = 1;
    for (int r = 0; r < 3; ++r) {
        visits *= static_cast<unsigned long long>(m.reelSet.getTotal(r));
        for (int i = 0; i < 22; ++i)
            if (m.reelSet.stopAt(r, i)->weight > 0)
                drawn[r].push_back(m.reelSet.stopAt(r, i));
    }
    Tally tally(id >= 1 && id <= 6, static_cast<long double>(visits));
    for (zReelSymbol* sa : drawn[0]) {
        for (zReelSymbol* sb : drawn[1]) {
            // Weights are below 2^15: the product of three is exact in 64 bits.
            const std::int64_t wab = std::int64_t{sa->weight} * sb->weight;
            for (zReelSymbol* sc : drawn[2]) {
                m.reelSet.setStop(0, sa);
                m.reelSet.setStop(1, sb);
                m.reelSet.setStop(2, sc);
                m.lastBet = coins;
                Outcome o{};
                o.weight = wab * sc->weight;
                if (hold2)
                    hold2->holdPending = 0;
                if (hold3)
                    hold3->holdPending = 0;
                o.pay = m.CalcPay();
                if (hold2) {
                    o.hold = hold2->holdPending;
                    hold2->holdPending = 0;
                }
                if (hold3) {
                    o.hold = hold3->holdPending;
                    hold3->holdPending = 0;
                }
                if (id == 1 || id == 2 || id == 5 || id == 6)
                    o.feature = m.FeaturePending();
                o.top = topAward.shownBy(m);
                tally.add(o);
            }
        }
    }

    m.CacheLinePays(wasCaching);

    MachineOdds odds;
    odds.id = id;
    odds.coins = coins;
    odds.visits = visits;
    const long double total = tally.total;
    long double won = tally.won();
    if (tally.expectation) {
        long double expected;
        if (id == 3 || id == 4)
            expected =
                tally.ePay + (tally.pWin > 0 ? tally.pHoldZero * tally.ePay / tally.pWin : 0);
        else
            expected = tally.ePay + (tally.pEnd > 0 ? tally.pFeature * tally.ePay / tally.pEnd : 0);
        won = expected * total;
        odds.exact = false;
    }
    odds.coinsWon = won;
    odds.returnRate = total > 0 ? static_cast<double>(won / (total * coins)) : 0;
    odds.hitRate = total > 0 ? static_cast<double>(tally.hits() / total) : 0;
    odds.topOdds = tally.top() > 0 ? static_cast<double>(total / tally.top()) : 0;
    return odds;
}

std::string formatOdds(const MachineOdds& o) {
    char line[200];
    std::snprintf(line, sizeof line, "%d %d %.2f%% %.2f%% 1:%.0f %.0Lf %llu", o.id, o.coins,
                  o.returnRate * 100.0, o.hitRate * 100.0, o.topOdds, std::roundl(o.coinsWon),
                  o.visits);
    return line;
}

std::int32_t tokenPay(zSlotMachine& m, int coins, const std::string centre[3],
                      const std::string* above, const std::string* below) {
    // The pay is evaluated on a reel set made of exactly these stops: each reel holds the
    // centre stop, with the stop above it before and the stop below it after.
    const zSymbolEntry* table = m.info->symbolTable;
    auto bind = [&](zReelSymbol* stop, const std::string& token) {
        stop->setName(token.c_str());
        stop->image = -1;
        stop->symbol = -1;
        stop->weight = 1;
        if (token == "~~")
            return;
        for (const zSymbolEntry* e = table; e->token; ++e) {
            if (token == e->token) {
                stop->image = e->image;
                stop->symbol = e->symbol;
                return;
            }
        }
        throw zError(zString(("unknown token " + token).c_str()), 0, __FILE__, __LINE__);
    };
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < 22; ++i)
            bind(m.reelSet.stopAt(r, i), "~~");
        bind(m.reelSet.stopAt(r, 0), above ? above[r] : "~~");
        bind(m.reelSet.stopAt(r, 1), centre[r]);
        bind(m.reelSet.stopAt(r, 2), below ? below[r] : "~~");
        m.reelSet.setStop(r, m.reelSet.stopAt(r, 1));
    }
    m.lastBet = coins;
    return m.CalcPay();
}

bool writeSingleArchive(const std::string& dir, const char* reelFile, const std::string& text) {
    const char* slash = std::strrchr(reelFile, '/');
    int index = findMachineFile(slash ? slash + 1 : reelFile);
    if (index < 0 || text.size() > machine_archive::kMaxTextLength)
        return false;
    std::string out;
    auto putShort = [&](int v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    for (int i = 0; i <= index; ++i) {
        putShort(i);
        if (i < index) {
            putShort(0);
            continue;
        }
        std::string scrambled = text;
        unscrambleRecord(scrambled.data(), static_cast<int>(scrambled.size()));
        putShort(static_cast<int>(scrambled.size()));
        out += scrambled;
    }
    std::filesystem::create_directories(dir + "/slots");
    std::ofstream file(dir + "/slots/machines.bin", std::ios::binary);
    file << out;
    return static_cast<bool>(file);
}
