#include "MachineOdds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <strings.h>
#include <vector>

#include "MachineArchive.h"
#include "MachineArchiveFormat.h"
#include "MachineCatalogue.h"
#include "Machines.h"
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
    long double weight;
    std::int32_t pay;
    int hold;     // free re-spins earned (machines 3 and 4)
    bool feature; // FeaturePending after the spin (machines 1, 2, 5, 6)
    bool top;
};

bool isTopAward(zSlotMachine& m, const MachineRow& row, const std::vector<WinTrio>& topTrios,
                int coins) {
    zReelSymbol* centre[3] = {m.reelSet.getStop(0), m.reelSet.getStop(1), m.reelSet.getStop(2)};
    if (!row.topTokens) {
        WinTrio s = {centre[0]->symbol, centre[1]->symbol, centre[2]->symbol};
        return std::find(topTrios.begin(), topTrios.end(), s) != topTrios.end();
    }
    char tokens[3][8] = {};
    if (std::sscanf(row.topTokens, "%7s %7s %7s", tokens[0], tokens[1], tokens[2]) == 1) {
        std::strcpy(tokens[1], tokens[0]);
        std::strcpy(tokens[2], tokens[0]);
    }
    int lines = std::min(coins, row.lines);
    for (int line = 0; line < lines; ++line) {
        bool all = true;
        for (int r = 0; r < 3 && all; ++r) {
            int rowOnReel = kLineRows[line][r];
            zReelSymbol* stop = rowOnReel < 0   ? m.reelSet.stopAbove(r, centre[r])
                                : rowOnReel > 0 ? m.reelSet.stopBelow(r, centre[r])
                                                : centre[r];
            all = stop->name && std::strcmp(stop->name, tokens[r]) == 0;
        }
        if (all)
            return true;
    }
    return false;
}

} // namespace

MachineOdds machineOdds(zSlotMachine& m, int id, int coins) {
    const MachineRow& row = *machineRow(id);
    std::vector<WinTrio> topTrios = row.winTop ? parseWinList(row.winTop) : std::vector<WinTrio>();
    auto* hold2 = dynamic_cast<JMBK2CM*>(&m);
    auto* hold3 = dynamic_cast<JMBK3CM*>(&m);

    std::vector<Outcome> outcomes;
    unsigned long long visits = 1;
    for (int r = 0; r < 3; ++r)
        visits *= static_cast<unsigned long long>(m.reelSet.getTotal(r));
    for (int a = 0; a < 22; ++a) {
        zReelSymbol* sa = m.reelSet.stopAt(0, a);
        if (sa->weight <= 0)
            continue;
        for (int b = 0; b < 22; ++b) {
            zReelSymbol* sb = m.reelSet.stopAt(1, b);
            if (sb->weight <= 0)
                continue;
            for (int c = 0; c < 22; ++c) {
                zReelSymbol* sc = m.reelSet.stopAt(2, c);
                if (sc->weight <= 0)
                    continue;
                m.reelSet.setStop(0, sa);
                m.reelSet.setStop(1, sb);
                m.reelSet.setStop(2, sc);
                m.lastBet = coins;
                Outcome o{};
                o.weight = static_cast<long double>(sa->weight) * sb->weight * sc->weight;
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
                o.top = isTopAward(m, row, topTrios, coins);
                outcomes.push_back(o);
            }
        }
    }

    MachineOdds odds;
    odds.id = id;
    odds.coins = coins;
    odds.visits = visits;
    long double total = static_cast<long double>(visits);
    long double won = 0, hits = 0, top = 0;
    if (id >= 1 && id <= 6) {
        // The expected return of play. A free re-spin follows every spin whose feature is
        // pending, and every free spin that wins nothing; a run of free spins ends with the
        // first one that wins without a feature pending. So the run is worth
        // E[pay] / P(a spin ends the run), and a paid spin E[pay] + P(feature) x that.
        // On machines 3 and 4 a combination that earns k holds is paid k + 1 times; the run
        // that follows goes on when the held combination pays nothing.
        long double ePay = 0, pFeature = 0, pEnd = 0, pWin = 0, pHoldZero = 0;
        for (const Outcome& o : outcomes) {
            long double p = o.weight / total;
            ePay += p * o.pay * (1 + o.hold);
            if (o.pay > 0)
                pWin += p;
            if (o.feature)
                pFeature += p;
            if (!o.feature && o.pay > 0)
                pEnd += p;
            if (o.hold > 0 && o.pay == 0)
                pHoldZero += p;
            if (o.top)
                top += o.weight;
            if (o.pay > 0 || o.feature || o.hold > 0)
                hits += o.weight;
        }
        long double expected;
        if (id == 3 || id == 4)
            expected = ePay + (pWin > 0 ? pHoldZero * ePay / pWin : 0);
        else
            expected = ePay + (pEnd > 0 ? pFeature * ePay / pEnd : 0);
        won = expected * total;
        odds.exact = false;
    } else {
        for (const Outcome& o : outcomes) {
            won += o.weight * o.pay;
            if (o.pay > 0)
                hits += o.weight;
            if (o.top)
                top += o.weight;
        }
    }
    odds.coinsWon = won;
    odds.returnRate = total > 0 ? static_cast<double>(won / (total * coins)) : 0;
    odds.hitRate = total > 0 ? static_cast<double>(hits / total) : 0;
    odds.topOdds = top > 0 ? static_cast<double>(total / top) : 0;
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
