// Authoring aid for the definition texts: searches reel strips and stop weights for a machine
// until its exact odds (computed as slot-odds computes them) fall in the wanted bands, then
// writes the text in canonical form.
//
//   slot-strips <id> <ss number> <seed> <iterations> <weight total> <output.txt>
//
// Exit 0 when the odds fall in their bands, 3 when the search stopped short of them (the best
// text found is written all the same).
//
// Strips alternate picture stops with stops that draw nothing (blanks and the over, under and
// special tokens); machine 19 uses dense strips. Every picture symbol of the machine stands
// at least once on every reel. A machine whose row nudges carries the over stops (nudged up)
// and the under stops (nudged down) that its nudges need, weighted so that at least one spin in
// kLeastNudgeSpins draws one on some reel. Machines whose record carries stop weights keep those
// weights, with their top symbol on the run of weight-1 stops that marks its place. A seed of
// 1000 or more also chooses which stops of each reel carry pictures (bits of seed / 1000 - 1).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "MachineCatalogue.h"
#include "MachineOdds.h"
#include "WinList.h"
#include "zMachineInfo.h"
#include "zSlotMachine.h"
#include "zSymbolEntry.h"

namespace {

constexpr int kStops = 22;
// Bounds of the search: a stop weighs 1 to 60 (what the moves keep to), and the iterations are
// capped so that a run ends in minutes; each iteration uses the same memory.
constexpr int kMinWeight = 1;
constexpr int kMaxWeight = 60;
constexpr long kMaxIterations = 20000000;
constexpr double kGoodEnough = 0.02;
constexpr int kMissedBands = 3;
// A player should meet a machine's nudge within a hundred spins on average.
constexpr double kLeastNudgeSpins = 100;

struct Strip {
    std::string token[3][kStops];
    int weight[3][kStops] = {};
};

struct Search {
    int id;
    const MachineRow* row;
    std::unique_ptr<zSlotMachine> machine;
    std::vector<std::string> pictures; // tokens that draw a picture
    std::vector<std::string> freeGaps; // tokens for no-picture stops that need no neighbour
    std::vector<std::pair<std::string, std::string>> overs;  // over token, its bar
    std::vector<std::pair<std::string, std::string>> unders; // under token, its bar
    bool nudgesOver = false;  // the row nudges over stops, which then must stand on the strips
    bool nudgesUnder = false; // the same for under stops
    const std::uint8_t* fixedWeights = nullptr;
    bool dense = false;
    int parity[3] = {0, 0, 0};    // stop index parity of the pictures
    int pinned[3] = {-1, -1, -1}; // stop of the top symbol, or -1
    std::string pinnedToken;
    std::mt19937 rng;

    int pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    bool isPictureStop(int r, int i) const { return dense || (i % 2) == parity[r]; }

    const zSymbolEntry* entry(const std::string& token) const {
        for (const zSymbolEntry* e = row->symbols; e->token; ++e)
            if (token == e->token)
                return e;
        return nullptr;
    }

    void classify() {
        for (const zSymbolEntry* e = row->symbols; e->token; ++e) {
            std::string t = e->token;
            bool overUnder = t.size() == 2 && (t[0] == 'O' || t[0] == 'U');
            if (overUnder) {
                for (const zSymbolEntry* b = row->symbols; b->token; ++b) {
                    std::string bt = b->token;
                    bool barIsOverUnder = bt.size() == 2 && (bt[0] == 'O' || bt[0] == 'U');
                    if (!barIsOverUnder && b->symbol == e->symbol && b->image >= 0) {
                        (t[0] == 'O' ? overs : unders).push_back({t, bt});
                        break;
                    }
                }
            } else if (e->image < 0) {
                freeGaps.push_back(t);
            } else {
                pictures.push_back(t);
            }
        }
    }

    // Whether gap token g fits at stop i of reel r given the stops around it.
    bool gapFits(const Strip& s, int r, int i, const std::string& g) const {
        int above = (i + kStops - 1) % kStops;
        int below = (i + 1) % kStops;
        for (auto& [o, bar] : overs)
            if (g == o) {
                if (s.token[r][below] != bar)
                    return false;
                // The bar must not also carry an under stop below it.
                for (auto& [u, ubar] : unders)
                    if (ubar == bar && s.token[r][(below + 1) % kStops] == u)
                        return false;
                return true;
            }
        for (auto& [u, bar] : unders)
            if (g == u) {
                if (s.token[r][above] != bar)
                    return false;
                for (auto& [o, obar] : overs)
                    if (obar == bar && s.token[r][(above + kStops - 1) % kStops] == o)
                        return false;
                return true;
            }
        return true;
    }

    // Clears over and under stops whose bar has moved away.
    void repair(Strip& s) const {
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < kStops; ++i) {
                const std::string& t = s.token[r][i];
                bool special = false;
                for (auto& p : overs)
                    special |= t == p.first;
                for (auto& p : unders)
                    special |= t == p.first;
                if (special && !gapFits(s, r, i, t))
                    s.token[r][i] = "~~";
            }
    }

    // No-picture tokens that forced wins name (the plum machines' BS) must stand on every reel.
    std::vector<std::string> requiredGaps() const {
        std::vector<std::string> out;
        for (const std::string& g : freeGaps) {
            int symbol = entry(g)->symbol;
            bool named = false;
            for (const char* list : {row->winTop, row->win85, row->win175})
                if (list)
                    for (const WinTrio& t : parseWinList(list))
                        named |= t[0] == symbol || t[1] == symbol || t[2] == symbol;
            if (named)
                out.push_back(g);
        }
        return out;
    }

    static bool holds(const std::vector<std::pair<std::string, std::string>>& kind,
                      const std::string& token) {
        for (auto& p : kind)
            if (token == p.first)
                return true;
        return false;
    }

    // Whether the strips carry a stop of each kind the row nudges, and a spin draws a stop that
    // nudges often enough.
    bool nudgesOften(const Strip& s) const {
        if (!nudgesOver && !nudgesUnder)
            return true;
        bool over = !nudgesOver, under = !nudgesUnder;
        double none = 1; // chance that no reel draws a stop that nudges
        for (int r = 0; r < 3; ++r) {
            int nudging = 0, total = 0;
            for (int i = 0; i < kStops; ++i) {
                bool o = nudgesOver && holds(overs, s.token[r][i]);
                bool u = nudgesUnder && holds(unders, s.token[r][i]);
                over |= o;
                under |= u;
                nudging += o || u ? s.weight[r][i] : 0;
                total += s.weight[r][i];
            }
            none *= 1.0 - static_cast<double>(nudging) / total;
        }
        return over && under && (1.0 - none) * kLeastNudgeSpins >= 1.0;
    }

    bool valid(const Strip& s) const {
        static const std::vector<std::string> gaps = requiredGaps();
        if (!nudgesOften(s))
            return false;
        for (int r = 0; r < 3; ++r) {
            if (pinned[r] >= 0)
                for (int i = 0; i < kStops; ++i)
                    if ((s.token[r][i] == pinnedToken) != (i == pinned[r]))
                        return false;
            for (const std::string& g : gaps) {
                bool found = false;
                for (int i = 0; i < kStops; ++i)
                    found |= s.token[r][i] == g;
                if (!found)
                    return false;
            }
            for (const std::string& p : pictures) {
                bool found = false;
                for (int i = 0; i < kStops; ++i)
                    found |= s.token[r][i] == p;
                if (!found)
                    return false;
            }
            for (int i = 0; i < kStops; ++i)
                if (s.token[r][i] == s.token[r][(i + 1) % kStops])
                    return false;
        }
        return true;
    }

    void initial(Strip& s, int total) {
        for (int r = 0; r < 3; ++r) {
            std::vector<std::string> order = pictures;
            std::shuffle(order.begin(), order.end(), rng);
            int k = 0;
            for (int i = 0; i < kStops; ++i) {
                if (isPictureStop(r, i) && (!dense || i % 2 == 0))
                    s.token[r][i] = k < static_cast<int>(order.size())
                                        ? order[static_cast<std::size_t>(k++)]
                                        : pictures[static_cast<std::size_t>(
                                              pick(static_cast<int>(pictures.size())))];
                else
                    s.token[r][i] = "~~";
            }
            if (fixedWeights) {
                for (int i = 0; i < kStops; ++i)
                    s.weight[r][i] = fixedWeights[r * kStops + i];
            } else {
                for (int i = 0; i < kStops; ++i)
                    s.weight[r][i] = total / kStops;
                for (int i = 0; i < total % kStops; ++i)
                    ++s.weight[r][i];
            }
        }
        for (int r = 0; r < 3; ++r)
            if (pinned[r] >= 0) {
                for (int i = 0; i < kStops; ++i)
                    if (s.token[r][i] == pinnedToken)
                        s.token[r][i] = pictures[0] == pinnedToken ? pictures[1] : pictures[0];
                s.token[r][pinned[r]] = pinnedToken;
            }
        std::vector<std::string> gaps = requiredGaps();
        for (int r = 0; r < 3; ++r) {
            std::size_t k = 0;
            for (int i = 0; i < kStops && k < gaps.size(); ++i)
                if (!isPictureStop(r, i))
                    s.token[r][i] = gaps[k++];
        }
        // One over and one under stop, as the row's nudges need, next to a bar of theirs; each
        // picture stands on every reel, so a bar with a free gap on its side is there.
        if (nudgesOver)
            placeBeside(s, overs, -1);
        if (nudgesUnder)
            placeBeside(s, unders, 1);
        // Dense strips may need a fix-up of equal neighbours.
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < kStops; ++i)
                if (s.token[r][i] == s.token[r][(i + 1) % kStops])
                    s.token[r][(i + 1) % kStops] = "~~";
    }

    // Puts one token of kind on the blank stop on side (-1 above, 1 below) of a stop showing its
    // bar, on a reel chosen at random.
    void placeBeside(Strip& s, const std::vector<std::pair<std::string, std::string>>& kind,
                     int side) {
        if (kind.empty())
            return;
        const auto& [token, bar] =
            kind[static_cast<std::size_t>(pick(static_cast<int>(kind.size())))];
        const int first = pick(3);
        for (int k = 0; k < 3; ++k) {
            const int r = (first + k) % 3;
            for (int i = 0; i < kStops; ++i) {
                const int at = (i + side + kStops) % kStops;
                if (s.token[r][i] == bar && s.token[r][at] == "~~" && gapFits(s, r, at, token)) {
                    s.token[r][at] = token;
                    return;
                }
            }
        }
    }

    void mutate(Strip& s) {
        int r = pick(3);
        int kind = pick(fixedWeights ? 3 : 6);
        if (kind == 0) { // swap two stops of the same kind
            int a = pick(kStops), b = pick(kStops);
            if (isPictureStop(r, a) == isPictureStop(r, b))
                std::swap(s.token[r][a], s.token[r][b]);
        } else if (kind == 1) { // a picture stop shows another picture (or, dense, a blank)
            int a = pick(kStops);
            if (!isPictureStop(r, a))
                return;
            int n = static_cast<int>(pictures.size()) + (dense ? 1 : 0);
            int k = pick(n);
            s.token[r][a] = k < static_cast<int>(pictures.size())
                                ? pictures[static_cast<std::size_t>(k)]
                                : std::string("~~");
        } else if (kind == 2) { // a no-picture stop takes another token
            int a = pick(kStops);
            if (isPictureStop(r, a) && !dense)
                return;
            if (dense && s.token[r][a] != "~~")
                return;
            std::vector<std::string> options = {"~~"};
            for (auto& g : freeGaps)
                options.push_back(g);
            for (auto& p : overs)
                options.push_back(p.first);
            for (auto& p : unders)
                options.push_back(p.first);
            const std::string& g =
                options[static_cast<std::size_t>(pick(static_cast<int>(options.size())))];
            if (gapFits(s, r, a, g))
                s.token[r][a] = g;
        } else { // move weight between two stops of the reel
            int a = pick(kStops), b = pick(kStops);
            int amount = 1 + pick(kind == 5 ? 4 : 1);
            if (a != b && s.weight[r][a] - amount >= kMinWeight &&
                s.weight[r][b] + amount <= kMaxWeight) {
                s.weight[r][a] -= amount;
                s.weight[r][b] += amount;
            }
        }
        repair(s);
    }

    void load(const Strip& s) {
        std::int8_t weights[66];
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < kStops; ++i) {
                zReelSymbol* stop = machine->reelSet.stopAt(r, i);
                const std::string& t = s.token[r][i];
                stop->setName(t.c_str());
                const zSymbolEntry* e = t == "~~" ? nullptr : entry(t);
                stop->image = e ? e->image : -1;
                stop->symbol = e ? e->symbol : -1;
                weights[r * kStops + i] = static_cast<std::int8_t>(s.weight[r][i]);
            }
        machine->reelSet.buildWeights(weights);
    }

    // Multi-line machines whose line pay depends on the line's symbols alone: pays looked up
    // per line from a table filled through the machine's own LinePay.
    bool fast = false;
    std::vector<std::int32_t> linePays; // [line][a][b][c], symbols offset by one
    static constexpr int kAlphabet = 10;

    void prepareFast() {
        fast = true;
        linePays.assign(static_cast<std::size_t>(9 * kAlphabet * kAlphabet * kAlphabet), 0);
        zReelSymbol stops[3];
        for (int line = 0; line < row->lines; ++line)
            for (int a = 0; a < kAlphabet; ++a)
                for (int b = 0; b < kAlphabet; ++b)
                    for (int c = 0; c < kAlphabet; ++c) {
                        stops[0].symbol = static_cast<std::int16_t>(a - 1);
                        stops[1].symbol = static_cast<std::int16_t>(b - 1);
                        stops[2].symbol = static_cast<std::int16_t>(c - 1);
                        zReelSymbol* line3[3] = {&stops[0], &stops[1], &stops[2]};
                        // The line's own symbols stand for those shown on every bet line.
                        std::vector<std::int16_t> shown;
                        for (zReelSymbol* stop : line3)
                            if (!machine->IsWild(stop))
                                shown.push_back(stop->symbol);
                        linePays[static_cast<std::size_t>(
                            ((line * kAlphabet + a) * kAlphabet + b) * kAlphabet + c)] =
                            machine->LinePay(line3, machine->PayTable(line + 1), shown);
                    }
    }

    std::vector<MachineOdds> fastOdds(const Strip& s) {
        static constexpr int kRows[9][3] = {{0, 0, 0},  {-1, -1, -1}, {1, 1, 1},
                                            {-1, 0, 1}, {1, 0, -1},   {0, -1, 0},
                                            {0, 1, 0},  {1, 0, 1},    {-1, 0, -1}};
        int sym[3][kStops];
        long total[3] = {0, 0, 0};
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < kStops; ++i) {
                const zSymbolEntry* e = s.token[r][i] == "~~" ? nullptr : entry(s.token[r][i]);
                sym[r][i] = (e ? e->symbol : -1) + 1;
                total[r] += s.weight[r][i];
            }
        int topSymbol = entry(std::string(row->topTokens).substr(0, 2))->symbol + 1;
        std::vector<long double> lineWon(static_cast<std::size_t>(row->lines), 0);
        std::vector<long double> topUpTo(static_cast<std::size_t>(row->lines), 0);
        for (int a = 0; a < kStops; ++a)
            for (int b = 0; b < kStops; ++b)
                for (int c = 0; c < kStops; ++c) {
                    long double w =
                        static_cast<long double>(s.weight[0][a]) * s.weight[1][b] * s.weight[2][c];
                    int firstTop = -1;
                    const int at[3] = {a, b, c};
                    for (int line = 0; line < row->lines; ++line) {
                        int v[3];
                        for (int r = 0; r < 3; ++r)
                            v[r] = sym[r][(at[r] + kRows[line][r] + kStops) % kStops];
                        lineWon[static_cast<std::size_t>(line)] +=
                            w *
                            linePays[static_cast<std::size_t>(
                                ((line * kAlphabet + v[0]) * kAlphabet + v[1]) * kAlphabet + v[2])];
                        if (firstTop < 0 && v[0] == topSymbol && v[1] == topSymbol &&
                            v[2] == topSymbol)
                            firstTop = line;
                    }
                    if (firstTop >= 0)
                        topUpTo[static_cast<std::size_t>(firstTop)] += w;
                }
        long double visits = static_cast<long double>(total[0]) * total[1] * total[2];
        std::vector<MachineOdds> out;
        long double won = 0, top = 0;
        for (int coins = 1; coins <= row->coins; ++coins) {
            won += lineWon[static_cast<std::size_t>(coins - 1)];
            top += topUpTo[static_cast<std::size_t>(coins - 1)];
            MachineOdds o;
            o.id = id;
            o.coins = coins;
            o.returnRate = static_cast<double>(won / (visits * coins));
            o.topOdds = top > 0 ? static_cast<double>(visits / top) : 0;
            out.push_back(o);
        }
        return out;
    }

    std::vector<MachineOdds> odds(const Strip& s) {
        if (fast)
            return fastOdds(s);
        load(s);
        std::vector<MachineOdds> out;
        for (int c = 1; c <= row->coins; ++c)
            out.push_back(machineOdds(*machine, id, c));
        return out;
    }

    static double outside(double v, double lo, double hi) {
        return v < lo ? lo - v : v > hi ? v - hi : 0;
    }

    double cost(const std::vector<MachineOdds>& o) const {
        double c = 0;
        int n = static_cast<int>(o.size());
        for (int i = 0; i < n; ++i) {
            bool last = i == n - 1;
            c += 100 * outside(o[static_cast<std::size_t>(i)].returnRate, last ? 0.89 : 0.86,
                               last ? 0.96 : 0.97);
            // Machine 35's fixed weights cannot make its lines pay more as more are bet.
            if (i > 0 && id != 35)
                c += 100 * std::max(0.0, o[static_cast<std::size_t>(i - 1)].returnRate -
                                             o[static_cast<std::size_t>(i)].returnRate);
        }
        const MachineOdds& top = o.back();
        c += 2 * std::fabs(top.returnRate - 0.925);
        if (row->lines == 1)
            c += 100 * outside(top.hitRate, 0.085, 0.245);
        double odds = top.topOdds > 0 ? std::log10(top.topOdds) : 9;
        c += 100 * outside(odds, std::log10(12000.0), std::log10(id == 35 ? 3000000.0 : 1800000.0));
        return c;
    }
};

std::string canonicalText(const Search& s, const Strip& strip, int ss) {
    std::string out = "SS:" + std::to_string(ss) + " " + s.row->title + "\n";
    for (int i = 0; i < kStops; ++i)
        out += "Line #" + std::to_string(i + 1) + " " + strip.token[0][i] + " " +
               strip.token[1][i] + " " + strip.token[2][i] + "\n";
    out += "\n";
    int position[3] = {0, 0, 0};
    int used[3] = {0, 0, 0};
    int total = 0;
    for (int i = 0; i < kStops; ++i)
        total += strip.weight[0][i];
    for (int line = 0; line < total; ++line) {
        out += "Line #" + std::to_string(line + 1);
        for (int r = 0; r < 3; ++r) {
            while (used[r] >= strip.weight[r][position[r]]) {
                ++position[r];
                used[r] = 0;
            }
            ++used[r];
            out += " " + strip.token[r][position[r]];
        }
        out += "\n";
    }
    return out;
}

int search(const CommandLine& cl) {
    const std::vector<std::string>& a = cl.args();
    if (a.size() != 6)
        throw UsageError("six arguments are needed");
    Search s;
    s.id = static_cast<int>(CommandLine::number(a[0], 1, kMachineCount, "machine ids"));
    int ss = static_cast<int>(CommandLine::number(a[1], 0, 32767, "ss numbers"));
    unsigned seed = static_cast<unsigned>(CommandLine::number(a[2], 0, 4294967295, "seeds"));
    s.rng.seed(seed);
    long iterations =
        static_cast<long>(CommandLine::number(a[3], 0, kMaxIterations, "iteration counts"));
    int total = static_cast<int>(
        CommandLine::number(a[4], kStops * kMinWeight, kStops * kMaxWeight, "weight totals"));
    const std::string& output = a[5];
    s.row = machineRow(s.id);
    s.machine.reset(createMachine(s.id, nullptr));
    s.fixedWeights = machineInfo(s.id)->stopWeights;
    s.dense = s.id == 19;
    s.nudgesOver = s.row->nudge == OverUnder::Over || s.row->nudge == OverUnder::Both;
    s.nudgesUnder = s.row->nudge == OverUnder::Under || s.row->nudge == OverUnder::Both;
    s.classify();
    if (s.id == 10 || s.id == 19 || s.id == 35 || s.id == 41 || s.id == 47 || s.id == 50)
        s.prepareFast();
    if (s.fixedWeights) {
        // Pictures stand where the record's 1-1-1 runs are, on the parity of the run's middle.
        for (int r = 0; r < 3; ++r)
            for (int i = 1; i + 1 < kStops; ++i)
                if (s.fixedWeights[r * kStops + i - 1] == 1 &&
                    s.fixedWeights[r * kStops + i] == 1 && s.fixedWeights[r * kStops + i + 1] == 1)
                    s.parity[r] = i % 2;
    } else {
        for (int r = 0; r < 3; ++r)
            s.parity[r] = s.pick(2);
    }
    // Seeds from 1000 on choose the parities themselves: bits of seed / 1000 - 1.
    if (seed >= 1000)
        for (int r = 0; r < 3; ++r)
            s.parity[r] = ((seed / 1000 - 1) >> r) & 1;
    // A run of three weights of 1 marks where the top symbol stands: it is pinned to the
    // middle of the run, which fixes that reel's parity.
    if (s.fixedWeights && s.row->topTokens) {
        std::string top = std::string(s.row->topTokens).substr(0, 2);
        for (int r = 0; r < 3; ++r)
            for (int i = 0; i < kStops; ++i) {
                const std::uint8_t* w = s.fixedWeights + r * kStops;
                if (w[(i + kStops - 1) % kStops] == 1 && w[i] == 1 && w[(i + 1) % kStops] == 1) {
                    s.pinned[r] = i;
                    s.parity[r] = i % 2;
                }
            }
        s.pinnedToken = top;
    }
    Strip best;
    s.initial(best, total);
    s.repair(best);
    std::vector<MachineOdds> bestOdds = s.odds(best);
    double bestCost = s.valid(best) ? s.cost(bestOdds) : 1e9;
    Strip cur = best;
    double curCost = bestCost;
    long it = 0;
    for (; it < iterations && bestCost > 0.0005; ++it) {
        Strip next = cur;
        int moves = 1 + s.pick(3);
        for (int m = 0; m < moves; ++m)
            s.mutate(next);
        if (!s.valid(next))
            continue;
        double c = s.cost(s.odds(next));
        double temperature =
            0.05 * (1.0 - static_cast<double>(it) / static_cast<double>(iterations));
        if (c <= curCost || std::uniform_real_distribution<double>(0, 1)(s.rng) <
                                std::exp((curCost - c) / std::max(temperature, 1e-6))) {
            cur = next;
            curCost = c;
            if (c < bestCost) {
                best = next;
                bestCost = c;
            }
        }
    }
    if (s.fast)
        std::printf("line-table cost %.5f\n", bestCost);
    s.fast = false;
    bestOdds = s.odds(best);
    bestCost = s.cost(bestOdds);
    for (const MachineOdds& o : bestOdds)
        std::printf("%s\n", formatOdds(o).c_str());
    std::printf("cost %.5f\n", bestCost);
    writeWholeFile(output, canonicalText(s, best, ss));
    if (bestCost < kGoodEnough)
        return 0;
    std::fprintf(stderr,
                 "%s: stopped after %ld iterations with the odds outside their bands (cost %.5f, "
                 "wanted under %.2f); %s holds the best strips found\n",
                 cl.program().c_str(), it, bestCost, kGoodEnough, output.c_str());
    return kMissedBands;
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cl(argc, argv, {"<id> <ss number> <seed> <iterations> <weight total> <output.txt>"},
                   "Machine ids are 1 to " + std::to_string(kMachineCount) +
                       ", ss numbers 0 to 32767, iterations 0 to " +
                       std::to_string(kMaxIterations) + ",\nweight totals " +
                       std::to_string(kStops * kMinWeight) + " to " +
                       std::to_string(kStops * kMaxWeight) +
                       " (machines with fixed stop weights keep theirs).\nExit 0: the odds are "
                       "in their bands; 1: a failure; 2: a bad argument; 3: the search\nstopped "
                       "with the odds outside their bands (the best text found is written).\n");
    int rc = cl.run(search);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: standard output: cannot be written\n", cl.program().c_str());
        return 1;
    }
    return rc;
}
