/*
 * Decides what a spin shows, works out what it pays and runs the three reel sprites that show it.
 * SpinReelEngine leaves a stop per reel in the reel set; StartReels sends the sprites to those
 * stops, so it has to come after the draw, and CalcPay reads the same stops against the pay
 * tables. As the sprites come to rest OnReelStop collects them, and once the third is in it claims
 * the nudge role for this machine so that ApplyNudges can move reels that still have a step to
 * make. The lostTime counters link one spin to the next: UpdateLostTime advances or clears them by
 * the amount won, and SpinReelEngine reads them to decide whether a win is due. Simulations run
 * the same code on a twin of the machine.
 */
#include "zSlotMachine.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>

#include "AllMachinesRun.h"
#include "GameBitmaps.h"
#include "GameColorMode.h"
#include "GameRandom.h"
#include "GameState.h"
#include "ObjectSounds.h"
#include "PlayerSettings.h"
#include "zApp.h"
#include "zBitMap.h"
#include "zControlReport.h"
#include "zError.h"
#include "zLinePayCache.h"
#include "zLogWindow.h"
#include "zMachineInfo.h"
#include "zObjFile.h"
#include "zPayTableEntry.h"
#include "zRandom.h"
#include "zReel.h"
#include "zSequence.h"
#include "zSimulation.h"
#include "zSlotContext.h"
#include "zSlotSimDlg.h"
#include "zSndMixer.h"
#include "zSymbolEntry.h"
#include "zTimer.h"
#include "zTimerEx.h"

namespace {

// Rows of the nine pay lines on reels 1-3: 0 the centre, -1 the row above, +1 the row below.
constexpr int kLineRows[9][3] = {
    {0, 0, 0},  {-1, -1, -1}, {1, 1, 1}, {-1, 0, 1},  {1, 0, -1},
    {0, -1, 0}, {0, 1, 0},    {1, 0, 1}, {-1, 0, -1},
};

bool contains(const std::vector<std::int16_t>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// A null info is accepted: the bet limit becomes 0, no strips are loaded, and PayTable then
// returns null, so lines pay 0.
zSlotMachine::zSlotMachine(zSlotMainWnd* mainWindow, const zMachineInfo* info,
                           unsigned short lineCount)
    : mainWindow(mainWindow), lineCount(lineCount), maxBet(info ? info->maxCoins : 0), info(info) {
    // The droughts carry over from the player's settings, LOSTTIME0 to LOSTTIME3. A missing key
    // leaves its counter as it was, and a negative value counts as 0.
    for (int i = 0; i < 4; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "LOSTTIME%i", i);
        long value = 0;
        if (getPlayerLong(key, value))
            lostTime[i] = value < 0 ? 0 : static_cast<std::int32_t>(value);
    }
    moduleInfo = info;
    randomBit = gameRandom().rand(2) != 0;
    if (info) {
        // Stop weights apply to loaded strips, hence the order. When loading fails, reelsLoaded
        // stays false, which makes LoadMachineImages refuse and SpinReelEngine skip its redraw for
        // a guaranteed hit.
        reelsLoaded = reelSet.load(info->reelFile, info->symbolTable);
        if (reelsLoaded && info->stopWeights)
            reelSet.buildWeights(reinterpret_cast<const std::int8_t*>(info->stopWeights));
    }
}

namespace {

// Stops a sequence whose end message deletes it (the win and big-win sequences at the main
// window's 4045, a timer at 8082); one that nobody deleted is deleted here.
void endSequence(zSequence* sequence) {
    if (!sequence)
        return;
    sequence->stop();
    // After stop() the pointer may already be dangling, so it is compared with the live sequences
    // by address and not dereferenced. Deleting without this search would free a sequence twice
    // when its end message had already deleted it.
    for (zSequence* live : zSequence::getSequences(nullptr, INT_MIN, INT_MAX))
        if (live == sequence) {
            delete sequence;
            return;
        }
}

} // namespace

zSlotMachine::~zSlotMachine() {
    // What still runs of this machine ends first, so that no count step, big-win flash or
    // coin tick of it reaches the machine that comes next.
    for (zSequence** running : {&winSequence, &bigWinSequence}) {
        // The member is nulled before the sequence is stopped, so that code run by its end message
        // finds no sequence here.
        zSequence* sequence = *running;
        *running = nullptr;
        endSequence(sequence);
    }
    if (zTimerEx* coins = cashOutSequence) {
        // Forgotten first: the timer must not clear a pointer of a machine that is going.
        cashOutSequence = nullptr;
        coins->watch(nullptr);
        endSequence(coins);
    }
    delete respinTimer;
    respinTimer = nullptr;
    // Unlike the sequences above, this one is deleted without looking whether it is still alive,
    // so nothing that stop() sets off may delete it.
    if (zSequence* count = countUpSequence) {
        countUpSequence = nullptr;
        count->stop();
        delete count;
    }
    freeCurrentSound();
    ReleaseReels();
}

// Tables are numbered by coins from 1 to maxCoins; index 0 is refused. The null given for a number
// out of range is passed on to TablePay, which pays 0 for it.
const zPayTableEntry* zSlotMachine::PayTable(int index) const {
    if (!info || !info->payTables || index < 1 || index > info->maxCoins)
        return nullptr;
    return info->payTables[index];
}

// ---- pay evaluation ----

std::int32_t zSlotMachine::CalcPay() {
    if (lineCount > 1)
        return EvaluatePayLines();
    // A reel without a stop makes the whole spin worth 0, since LinePay dereferences the three
    // stops unchecked.
    zReelSymbol* stops[3] = {reelSet.getStop(0), reelSet.getStop(1), reelSet.getStop(2)};
    if (!stops[0] || !stops[1] || !stops[2])
        return 0;
    // The single line is the centre row, read with the table of the coins played.
    BetLines bet(*this, stops, 1);
    return PayOfLine(bet, 0, lastBet);
}

// On a multi-line machine each coin buys a line, and line n is read with table n, so the tables
// can pay differently by line. With lastBet 5 and lineCount 3, three lines are evaluated with
// tables 1, 2 and 3. The limit of 9 keeps the line number inside kLineRows.
std::int32_t zSlotMachine::EvaluatePayLines() {
    zReelSymbol* centre[3] = {reelSet.getStop(0), reelSet.getStop(1), reelSet.getStop(2)};
    if (!centre[0] || !centre[1] || !centre[2])
        return 0;
    BetLines bet(*this, centre, std::min<int>({lastBet, lineCount, 9}));
    std::int32_t sum = 0;
    for (int line = 0; line < bet.count(); ++line)
        sum += PayOfLine(bet, line, line + 1);
    return sum;
}

// Turning the cache on while it is on keeps the pays already gathered; turning it off discards
// them.
void zSlotMachine::CacheLinePays(bool on) {
    if (!on)
        linePays.reset();
    else if (!linePays)
        // Without memory for it the lines are evaluated as ever.
        linePays.reset(new zLinePayCache(info ? info->symbolTable : nullptr));
}

std::int32_t zSlotMachine::PayOfLine(BetLines& bet, int line, int tableIndex) {
    zReelSymbol* stops[3];
    bet.stops(line, stops);
    // Wrapped in a lambda so that the cache can ask for the evaluation when it needs one. Without
    // a cache it runs at once.
    auto evaluate = [&] { return LinePay(stops, PayTable(tableIndex), bet.shown()); };
    if (!linePays)
        return evaluate();
    // Only a wild is tried as the shown symbols.
    const bool shownMatters = wildSubstitutesShown && bet.hasWild(line);
    // The cache sees the table number, the three symbols and, where it matters, the shown list.
    // While it is on, a line's pay must therefore depend on nothing else, such as a stop's image
    // or position. Leaving out the shown list for lines without a wild lets equal lines share a
    // pay across different screens.
    const int symbols[3] = {stops[0]->symbol, stops[1]->symbol, stops[2]->symbol};
    return linePays->pay(tableIndex, symbols, shownMatters ? &bet.shown() : nullptr, evaluate);
}

// rows_ holds the row above at index 0, the centre at 1 and the row below at 2. The centre stops
// must not be null; a negative line count is taken as 0.
zSlotMachine::BetLines::BetLines(zSlotMachine& machine, zReelSymbol* const centre[3], int lines)
    : machine_(machine), lines_(std::max(lines, 0)) {
    // Line 1 reads the centre row only, line 2 also the row above, the others all three.
    for (int r = 0; r < 3; ++r) {
        rows_[1][r] = centre[r];
        if (lines_ >= 2)
            rows_[0][r] = machine.reelSet.stopAbove(r, centre[r]);
        if (lines_ >= 3)
            rows_[2][r] = machine.reelSet.stopBelow(r, centre[r]);
    }
}

// The row offsets -1, 0 and 1 become indexes 0, 1 and 2. Line index 3 has {-1, 0, 1}, so it takes
// the upper stop of the first reel, the centre of the second and the lower stop of the third: a
// falling diagonal.
void zSlotMachine::BetLines::stops(int line, zReelSymbol* out[3]) const {
    for (int r = 0; r < 3; ++r)
        out[r] = rows_[kLineRows[line][r] + 1][r];
}

// The first question settles all nine positions, as the same stop lies on several lines. A row
// that the bet did not fetch counts as not wild.
bool zSlotMachine::BetLines::wild(int row, int reel) {
    if (!wildKnown_) {
        for (int w = 0; w < 3; ++w)
            for (int r = 0; r < 3; ++r)
                wild_[w][r] = rows_[w][r] && machine_.IsWild(rows_[w][r]);
        wildKnown_ = true;
    }
    return wild_[row][reel];
}

bool zSlotMachine::BetLines::hasWild(int line) {
    for (int r = 0; r < 3; ++r)
        if (wild(kLineRows[line][r] + 1, r))
            return true;
    return false;
}

// Built on the first call and kept for the life of the bet. With two lines, centre 5, 7, 5 and
// upper row 7, 9, 5 and no wilds, the first line gives 5 and 7, the second adds 9, and the list is
// 5, 7, 9.
const std::vector<std::int16_t>& zSlotMachine::BetLines::shown() {
    if (!shownKnown_) {
        // One list covers every bet line: the symbols of its stops that are not wild, each
        // once, in the order the lines show them.
        shown_.reserve(static_cast<std::size_t>(3 * lines_));
        for (int line = 0; line < lines_; ++line)
            for (int r = 0; r < 3; ++r) {
                const int row = kLineRows[line][r] + 1;
                if (!wild(row, r) && !contains(shown_, rows_[row][r]->symbol))
                    shown_.push_back(rows_[row][r]->symbol);
            }
        shownKnown_ = true;
    }
    return shown_;
}

// A line with no wild, or with nothing but wilds, is read from the table as it stands. With one or
// two wilds the other symbols are tried in their place and the best pay counts, not the sum of the
// pays.
std::int32_t zSlotMachine::LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                                   const std::vector<std::int16_t>& shown) {
    // Trial substitutions work on copies, never on the reel set's stops.
    zReelSymbol copies[3] = {*stops[0], *stops[1], *stops[2]};
    zReelSymbol* line[3] = {&copies[0], &copies[1], &copies[2]};
    zReelSymbol* wilds[3] = {};
    int count = 0;
    for (zReelSymbol* stop : line)
        if (IsWild(stop))
            wilds[count++] = stop;
    if (count == 0 || count == 3)
        return TablePay(line, table);

    // Without a symbol table nothing is tried, best stays 0 and the last line of the method
    // decides.
    const zSymbolEntry* symbols = info ? info->symbolTable : nullptr;
    // A wild is not tried as itself here, because that reading belongs to the fallback at the end.
    // With wildSubstitutesShown it can also become only a symbol that some bet line shows, not
    // just this one.
    auto candidate = [&](const zSymbolEntry* entry, const zReelSymbol* wild) {
        return entry->symbol != wild->symbol &&
               (!wildSubstitutesShown || contains(shown, entry->symbol));
    };
    // The table has no length; it ends at an entry with a null token or with symbol -1.
    auto endOfTable = [](const zSymbolEntry* entry) {
        return !entry->token || entry->symbol == -1;
    };
    std::int32_t best = 0;
    if (symbols && count == 1) {
        zReelSymbol* wild = wilds[0];
        std::int16_t own = wild->symbol;
        for (const zSymbolEntry* e = symbols; !endOfTable(e); ++e) {
            if (!candidate(e, wild))
                continue;
            // The copy takes the trial symbol for one lookup and gets its own back at once, since
            // candidate() compares the next entry with the wild's current symbol.
            wild->symbol = e->symbol;
            std::int32_t pay = TablePay(line, table) * WildMultiplier(1);
            wild->symbol = own;
            best = std::max(best, pay);
        }
    } else if (symbols && count == 2) {
        zReelSymbol* first = wilds[0];
        zReelSymbol* second = wilds[1];
        std::int16_t firstOwn = first->symbol;
        std::int16_t secondOwn = second->symbol;
        // Pairs are tried in full: with ten different symbols in the table, the two wilds' own
        // among them and no limit to shown symbols, that makes 9 x 9 = 81 lookups. The first wild
        // keeps its trial symbol through the inner loop and is restored after it.
        for (const zSymbolEntry* e1 = symbols; !endOfTable(e1); ++e1) {
            if (!candidate(e1, first))
                continue;
            first->symbol = e1->symbol;
            for (const zSymbolEntry* e2 = symbols; !endOfTable(e2); ++e2) {
                // The second wild is judged by its own symbol, whatever the first became.
                if (e2->symbol == secondOwn ||
                    (wildSubstitutesShown && !contains(shown, e2->symbol)))
                    continue;
                second->symbol = e2->symbol;
                std::int32_t pay = TablePay(line, table) * WildMultiplier(2);
                second->symbol = secondOwn;
                best = std::max(best, pay);
            }
            first->symbol = firstOwn;
        }
    }
    // No substitution paid. The wilds have their own symbols again by now, so the table can be
    // asked for the line as it lies, such as for a record that names the wild itself.
    // WildMultiplier does not apply to this reading.
    if (best > 0)
        return best;
    return wildAsOwnSymbol ? TablePay(line, table) : 0;
}

// Returns the pay of the first record that matches, so where several fit, their order in the table
// decides. A record with pay -1 ends the table, and a null or empty table pays 0.
std::int32_t zSlotMachine::TablePay(zReelSymbol* stops[3], const zPayTableEntry* table) {
    if (!table || table[0].pay == -1)
        return 0;
    // Unless the order counts, the stops are sorted upwards before the comparison. Stops 7, 3, 5
    // become 3, 5, 7, so a plain record for that trio must list its symbols in rising order to be
    // found.
    int s[3] = {stops[0]->symbol, stops[1]->symbol, stops[2]->symbol};
    if (!keepSymbolOrder)
        std::sort(s, s + 3);
    for (const zPayTableEntry* record = table;; ++record) {
        const std::int16_t* want = record->symbols;
        bool match;
        // Every stop has to be one of the three wanted symbols, but repeats are allowed: a record
        // wanting 1, 2, 3 is also met by 1, 1, 2.
        if (record->flags & zPayTableEntry::AnyOrder) {
            match = true;
            for (int v : s)
                match = match && (v == want[0] || v == want[1] || v == want[2]);
        } else if (record->flags & (zPayTableEntry::ExactlyTwo | zPayTableEntry::ExactlyOne)) {
            // These records look at the first wanted symbol alone. For a wanted 4, stops 4, 4, 6
            // count 2 and meet ExactlyTwo, while 4, 4, 4 count 3 and meet neither flag. If both
            // flags are set, ExactlyTwo decides.
            int equal = int(s[0] == want[0]) + int(s[1] == want[0]) + int(s[2] == want[0]);
            match = equal == ((record->flags & zPayTableEntry::ExactlyTwo) ? 2 : 1);
        } else {
            match = s[0] == want[0] && s[1] == want[1] && s[2] == want[2];
        }
        if (match)
            return record->pay;
        // Looking ahead stops the loop before it reads the end record's symbols as a match.
        if (record[1].pay == -1)
            return 0;
    }
}

std::int32_t zSlotMachine::TotalPay() {
    return CalcPay();
}

// Gets the number of wilds being substituted, 1 or 2. A factor of 1 leaves the table's pay
// unchanged.
std::int32_t zSlotMachine::WildMultiplier(int) {
    return 1;
}

// With no symbol wild, LinePay goes straight to the table.
bool zSlotMachine::IsWild(zReelSymbol*) {
    return false;
}

// LoadMachineImages draws a reel's first stop from those accepted here; accepting all of them
// means the first draw stands.
bool zSlotMachine::IsRestingStop(zReelSymbol*) {
    return true;
}

// 0 means the reel has no nudge: StartReels then marks the nudge as already started, and
// OnReelStop returns false for the reel.
std::uint8_t zSlotMachine::NudgeDirection(int) {
    return 0;
}

bool zSlotMachine::FeaturePending() {
    return false;
}

// ---- outcome engine ----

void zSlotMachine::SpinReelEngine() {
    zLogWindow::logit("-->zSlotMachine::SpinReelEngine(void)");
    long high = 0;
    bool highPayouts = getPlayerLong("options.payouts.high", high) && high == 1;
    zLogWindow::logit("    OK1 ");

    bool forced = false;
    if (highPayouts) {
        zLogWindow::logit("    OK2 ");
        int level = -1;
        // The search runs from the highest class down, so when several droughts are over their
        // thresholds the biggest win is served first.
        for (int i = 3; i >= 0 && level < 0; --i)
            if (lostTime[i] >= kLostTimeThreshold[i])
                level = i;
        zLogWindow::logit("    OK3 ");
        // Level 0 is not placed by MakeWin; it is met further down by drawing again until
        // something pays.
        if (level >= 1) {
            // A win class of -1 is the top award. The mark outlasts this call, so that
            // UpdateLostTime can book the coming win as that award whatever its amount.
            forcedTopAward = kWinClass[level] == -1;
            zLogWindow::logit("    OK5 ");
            zReelSymbol* syms[3] = {nullptr, nullptr, nullptr};
            MakeWin(kWinClass[level], syms);
            zLogWindow::logit("    OK6 ");
            if (syms[0] && syms[1] && syms[2]) {
                for (int r = 0; r < 3; ++r)
                    reelSet.setStop(r, syms[r]);
                zLogWindow::logit("    OK7 ");
                // A forced win also ends the droughts of the smaller classes: level 2 clears
                // counters 0, 1 and 2 and leaves counter 3 running.
                for (int i = 0; i <= level; ++i)
                    lostTime[i] = 0;
                zLogWindow::logit("    OK8 ");
                forced = true;
            } else {
                // A machine that cannot show its forced win must not stop the game in the
                // middle of a spin: this spin is drawn as usual and the counters stay.
                forcedTopAward = 0;
                zLogWindow::logit(zLogWindow::LOG_WARN,
                                  "zSlotMachine::SpinReelEngine: NULL symbol for class %i, "
                                  "ordinary draw",
                                  static_cast<int>(kWinClass[level]));
            }
        }
    }

    if (!forced) {
        zLogWindow::logit("    OK10");
        reelSet.spin();
        // Re-drawing reels that have nothing to draw would never find a win.
        bool drawable = reelsLoaded;
        for (int r = 0; r < 3; ++r)
            drawable = drawable && reelSet.getTotal(r) > 0;
        // This is also reached when a higher class was due but could not be placed, so the player
        // may still get the small guaranteed hit.
        if (highPayouts && lostTime[0] >= kLostTimeThreshold[0] && drawable) {
            // The hit is guaranteed for the coins at stake on this spin, which the settlement
            // moves to lastBet only afterwards.
            std::int32_t settledBet = lastBet;
            if (bet > 0)
                lastBet = bet;
            // Losing draws are thrown away whole and the first paying one is kept; no particular
            // win is picked. CalcPay reads lastBet, which is why the coins at stake had to be put
            // there first.
            while (CalcPay() < 1)
                reelSet.spin();
            lastBet = settledBet;
            lostTime[0] = 0;
        }
    }
    zLogWindow::logit("<--zSlotMachine::SpinReelEngine(void)");
}

// Books one settled spin. Counters 0 to 2 measure the spins since a win of at least their size,
// and counter 3 the spins since a forced top award.
void zSlotMachine::UpdateLostTime(std::int32_t won) {
    if (won <= 0) {
        // A forced top award that paid nothing (placed on a line the bet does not pay, or a
        // trio the coins played do not pay) is over: the next win must not be booked as it.
        forcedTopAward = 0;
        for (std::int32_t& counter : lostTime)
            ++counter;
        return;
    }
    // The award clears all four counters by its mark, not its amount, so even a small pay for it
    // ends the long drought.
    if (forcedTopAward) {
        for (std::int32_t& counter : lostTime)
            counter = 0;
        forcedTopAward = 0;
        return;
    }
    // A win ends the drought of its own class and of those below. A win of 100 clears counters 0
    // and 1 and adds one to 2; a win of 500 clears 0, 1 and 2.
    if (won < 85) {
        lostTime[0] = 0;
        ++lostTime[1];
        ++lostTime[2];
    } else if (won < 175) {
        lostTime[0] = lostTime[1] = 0;
        ++lostTime[2];
    } else {
        lostTime[0] = lostTime[1] = lostTime[2] = 0;
    }
    // Ordinary wins of whatever size leave the top award's drought running.
    ++lostTime[3];
}

// ---- state accessors ----

void zSlotMachine::SetCredits(std::int32_t coins) {
    credits = coins;
}

std::int32_t zSlotMachine::GetCredits() {
    return credits;
}

std::int32_t zSlotMachine::GetCoinValue() {
    return coinValue;
}

bool zSlotMachine::IsSpinning() {
    return spinning != 0;
}

// ---- simulation ----

bool zSlotMachine::OpenSimulation() {
    // The runs go on a twin of this machine; credits and the last bet are put back all the
    // same, and the all-machines run, which nothing carries on once the dialog is gone, ends.
    const std::int32_t keptCredits = credits;
    const std::int32_t keptLastBet = lastBet;
    // The destructor does the restoring, so it also happens when the dialog throws. As the dialog
    // is declared after this object, it is destroyed first, and the values are put back once it is
    // gone.
    struct Restore {
        zSlotMachine& m;
        std::int32_t credits, lastBet;
        ~Restore() {
            m.credits = credits;
            m.lastBet = lastBet;
            allMachinesRun().active = false;
            allMachinesRun().spins = 0;
        }
    } restore{*this, keptCredits, keptLastBet};
    zApp* app = zApp::getCurrentApp();
    std::unique_ptr<zSlotSimDlg> dialog(
        new zSlotSimDlg(app ? app->getMainWindow() : nullptr, *this));
    dialog->maxCoins = maxBet;
    dialog->go(zSlotSimDlg::kTemplate, false);
    return true;
}
std::int32_t zSlotMachine::Simulate(long spins, int coins, zListBox* list, zControl* progress,
                                    const zString& fileName) {
    zControlReport report(list, progress);
    return Simulate(spins, coins, &report, fileName);
}
// Exact odds need no number of spins, so the first argument is ignored; it merely keeps the call
// in the same form as Simulate.
std::int32_t zSlotMachine::ComputeExactOdds(long, int coins, zListBox* list, zControl* progress,
                                            const zString& fileName) {
    zControlReport report(list, progress);
    return ComputeExactOdds(coins, &report, fileName);
}
// A negative number of spins is run as 0. The work is done on a twin, so this machine's own reels
// and counters are not what gets spun, and the result is the credits of the run.
std::int32_t zSlotMachine::Simulate(long spins, int coins, zSimulationReport* report,
                                    const zString& fileName) {
    const std::uint64_t n = spins > 0 ? static_cast<std::uint64_t>(spins) : 0;
    return zSimulation::onTwin(*this,
                               [&](zSlotMachine& m) {
                                   return zSimulation::simulate(m, n, coins, report, fileName);
                               })
        .credits;
}
std::int32_t zSlotMachine::ComputeExactOdds(int coins, zSimulationReport* report,
                                            const zString& fileName) {
    return zSimulation::onTwin(
               *this,
               [&](zSlotMachine& m) { return zSimulation::exactOdds(m, coins, report, fileName); })
        .credits;
}

// ---- reels ----

namespace {

// Reel windows on the cabinet, reels 1-3.
const zRect kReelWindows[zReel::kReels] = {
    zRect(407, 345, 465, 423),
    zRect(483, 345, 541, 423),
    zRect(559, 345, 617, 423),
};
constexpr int kReelPriority = 20;
constexpr std::uint32_t kFirstNudgeDelay = 2000;
constexpr std::uint32_t kNudgeSpacing = 800;

} // namespace

// Without a cabinet view there are no sprites to remove, but the list of ids is emptied all the
// same.
void zSlotMachine::ReleaseReels() {
    // Whatever the machine put on the cabinet leaves with it; so does its claim on the reels.
    if (zSlotContext* view = gameState().cabinetView)
        for (int id : spriteIds)
            view->removeSprite(id);
    spriteIds.clear();
    // The coins themselves lie in the tray until the view unloads the cabinet.
    delete coinSprites;
    coinSprites = nullptr;
    // The claim is given up only if it is this machine's; one held by another machine must stay.
    if (zReel::nudgeMachine() == this)
        zReel::setNudgeMachine(nullptr);
    zReel::releaseSymbolImages();
    lastImageIndex = -1;
}

// Removes earlier reels, loads the pictures the strips name, picks a resting stop for each reel
// and then makes the sprites. The sprites come last, so a return of false leaves no reel on the
// cabinet and no pictures loaded.
bool zSlotMachine::LoadMachineImages() {
    // A second load replaces the reels of the first.
    for (long id = zReel::kFirstId; id < zReel::kFirstId + zReel::kReels; ++id) {
        auto made = std::find(spriteIds.begin(), spriteIds.end(), static_cast<int>(id));
        if (made == spriteIds.end())
            continue;
        spriteIds.erase(made);
        if (zSlotContext* view = gameState().cabinetView)
            view->removeSprite(id);
    }
    lastImageIndex = -1;
    zReel::releaseSymbolImages();
    // Without its strips the machine has nothing to show, and nothing to draw the first
    // stops from.
    if (!reelsLoaded || !info)
        return false;
    int highest = 0;
    for (int r = 0; r < zReelSet::kReels; ++r)
        for (int i = 0; i < zReelSet::kStops; ++i)
            highest = std::max<int>(highest, reelSet.stopAt(r, i)->image);
    // The pictures are stored under their image numbers, so the list must reach past the highest
    // one: a highest image of 11 gives 13 places, 0 to 12.
    std::vector<zBitMap*>& images = zReel::symbolImages();
    images.assign(static_cast<std::size_t>(highest) + 2, nullptr);

    try {
        zObjFile library(dataFilePath(info->libraryName));
        for (int r = 0; r < zReelSet::kReels; ++r)
            for (int i = 0; i < zReelSet::kStops; ++i) {
                // Many stops can share an image; the first one loads it and the rest find it
                // there. Negative numbers stand for no picture and must not be used as an index.
                const int n = reelSet.stopAt(r, i)->image;
                if (n < 0 || images[static_cast<std::size_t>(n)])
                    continue;
                zBitMap* picture = nullptr;
                try {
                    picture = createResourceBitmap(&library, n);
                } catch (const zError&) {
                    // A record that is no picture draws nothing.
                }
                images[static_cast<std::size_t>(n)] = picture;
                if (picture && n > lastImageIndex)
                    lastImageIndex = n;
            }
    } catch (const zError& e) {
        // A library that cannot be opened ends here with no picture loaded, and the check below
        // turns that into a return of false.
        zLogWindow::logit(zLogWindow::LOG_WARN, "%s", e.getMessage().c_str());
    }
    if (lastImageIndex < 0) {
        zReel::releaseSymbolImages();
        return false;
    }

    for (int r = 0; r < zReelSet::kReels; ++r) {
        const int total = reelSet.getTotal(r);
        // The random draw below repeats until it hits a resting stop, so it must first be certain
        // that the reel has one. A total of 0 fails here too, before it could reach rand().
        bool anyResting = false;
        for (int n = 0; n < total && !anyResting; ++n)
            anyResting = IsRestingStop(reelSet.getPick(r, n));
        if (!anyResting) {
            zReel::releaseSymbolImages();
            lastImageIndex = -1;
            return false;
        }
        zReelSymbol* stop;
        do
            stop = reelSet.getPick(r, gameRandom().rand(total));
        while (!IsRestingStop(stop));
        reelSet.setStop(r, stop);
    }
    for (int r = 0; r < zReelSet::kReels; ++r) {
        const long id = zReel::kFirstId + r;
        // The pointer is not kept: the reel is found again through zReel::reel, and its id in
        // spriteIds is what later removes it.
        new zReel(kReelPriority, id, kReelWindows[r], reelSet.getStop(r));
        spriteIds.push_back(static_cast<int>(id));
    }
    return true;
}

// Starts the sprites towards the stops already drawn. The nudge claim is dropped first, so that
// ApplyNudges does not work on the records while they are being reset for the new spin.
void zSlotMachine::StartReels() {
    zReel::setNudgeMachine(nullptr);
    std::uint32_t delay = kFirstNudgeDelay;
    for (int r = 0; r < zReelSet::kReels; ++r) {
        ReelState& record = reels[r];
        record = ReelState{};
        // A reel without a nudge counts as started from the outset; otherwise ApplyNudges would
        // wait for it and keep its claim. If reels 1 and 3 have nudges, their delays are 2000 and
        // 2800, because a reel without one takes no place in the spacing.
        record.nudgeStarted = 1;
        record.nudgeCode = NudgeDirection(r);
        if (record.nudgeCode) {
            record.nudgeDelay = delay;
            delay += kNudgeSpacing;
            record.nudgeStarted = 0;
        }
        if (zReel* sprite = zReel::reel(r))
            sprite->start(reelSet.getStop(r));
    }
}

void zSlotMachine::StopSpinSound() {
    if (!spinSound)
        return;
    if (zSndMixer* mixer = gameState().mixer)
        mixer->stop(spinSound);
    // The id is forgotten even without a mixer; 0 means that no spin sound is playing.
    spinSound = 0;
}

// Handles event 1 of a valid reel and returns whether that reel still has a nudge to come.
bool zSlotMachine::OnReelStop(zReel* reel, int event) {
    if (event != 1 || !reel)
        return false;
    const int r = reel->reelIndex();
    if (r < 0 || r >= zReelSet::kReels)
        return false;
    reels[r].stopped = 1;
    // The reel that completes the set gives the time from which the nudge delays are counted,
    // whichever of the three it is.
    if (reels[0].stopped && reels[1].stopped && reels[2].stopped) {
        reelsStoppedTime = reel->stopTime;
        zReel::setNudgeMachine(this);
    }
    // The spin sound is tied to the third reel, even if another one is still turning.
    if (r == zReelSet::kReels - 1)
        StopSpinSound();
    return reels[r].nudgeCode != 0;
}

void zSlotMachine::ApplyNudges() {
    const std::uint32_t now = zTimer::getCurTime();
    // Unsigned subtraction stays right when the clock wraps: stopped at 4294967196 and now at 100,
    // the difference is 200.
    const std::uint32_t since = now - reelsStoppedTime;
    bool earlierSettled = true;
    for (int r = 0; r < zReelSet::kReels; ++r) {
        ReelState& record = reels[r];
        // The delay alone is not enough: the reels before this one must also have settled. A
        // second reel due at 2800 therefore waits beyond that time while the first is still
        // moving.
        if (record.nudgeCode && !record.nudgeStarted && since >= record.nudgeDelay &&
            earlierSettled) {
            if (zReel* sprite = zReel::reel(r)) {
                sprite->setNudge(record.nudgeCode);
                sprite->windUp = 100;
                sprite->lastTick = now;
                sprite->setState(record.nudgeCode == zReel::kNudgeUp ? zReel::NudgeUp
                                                                     : zReel::NudgeDown);
            }
            // Marked even if the reel has no sprite, so that a missing one cannot hold up the
            // release of the claim.
            record.nudgeStarted = 1;
        }
        earlierSettled = earlierSettled && record.settled;
    }
    // The claim ends once the last nudge has been started, not when it has come to rest; from then
    // on there is nothing left to trigger here.
    if (reels[0].nudgeStarted && reels[1].nudgeStarted && reels[2].nudgeStarted)
        zReel::setNudgeMachine(nullptr);
}
