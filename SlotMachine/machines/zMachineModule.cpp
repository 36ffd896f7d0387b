/*
 * Turns a catalogue row into the behaviour of a machine. The constructor looks up the row and its
 * schedules once, and the pay, wild and nudge methods then consult them, falling back to
 * zSlotMachine where the row has no schedule or no wild. Forced wins take one of two paths: a trio
 * drawn from a win list, or a token placed on a drawn pay line. Both only fill syms with stops.
 */
#include "zMachineModule.h"

#include <cstring>
#include <string>
#include <vector>

#include "GameRandom.h"
#include "PaySchedule.h"
#include "WinList.h"
#include "zLogWindow.h"
#include "zRandom.h"

namespace {

// Rows of the nine pay lines on reels 1-3: 0 the centre, -1 the row above, +1 the row below.
constexpr int kLineRows[9][3] = {
    {0, 0, 0},  {-1, -1, -1}, {1, 1, 1}, {-1, 0, 1},  {1, 0, -1},
    {0, -1, 0}, {0, 1, 0},    {1, 0, 1}, {-1, 0, -1},
};

// Gives the log a printable string for a stop that was not found.
const char* tokenOf(const zReelSymbol* stop) {
    return stop && stop->name ? stop->name : "--";
}

// Splits at blanks; runs of blanks give no empty words, and null text gives an empty list.
std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    std::string word;
    for (const char* p = text ? text : "";; ++p) {
        if (*p && *p != ' ') {
            word += *p;
            continue;
        }
        // Runs at the terminating zero as well, so the last word is kept before the return.
        if (!word.empty())
            out.push_back(word);
        word.clear();
        if (!*p)
            return out;
    }
}

bool tokenBegins(const zReelSymbol* stop, char first) {
    return stop && stop->name && stop->name[0] == first;
}

bool isOver(OverUnder which) {
    return which == OverUnder::Over || which == OverUnder::Both;
}

bool isUnder(OverUnder which) {
    return which == OverUnder::Under || which == OverUnder::Both;
}

} // namespace

// The id must have a catalogue row, as it is dereferenced here. The base class is built before
// row_ is set, which is why machineRow(id) is called again for the line count.
zMachineModule::zMachineModule(zSlotMainWnd* mainWindow, int id)
    : zSlotMachine(mainWindow, machineInfo(id), static_cast<unsigned short>(machineRow(id)->lines)),
      row_(machineRow(id)), schedule_(paySchedule(id)), lineSchedule_(lineSchedule(id)) {
    // Over pictures are moved for every setting but None; Under and Both add the under pictures.
    if (row_->remark != OverUnder::None)
        remarkOverUnder(isUnder(row_->remark));
}

void zMachineModule::centreSymbols(int out[3]) {
    for (int r = 0; r < 3; ++r) {
        zReelSymbol* stop = reelSet.getStop(r);
        out[r] = stop ? stop->symbol : -1;
    }
}

std::int32_t zMachineModule::CalcPay() {
    if (!schedule_)
        return zSlotMachine::CalcPay();
    // A reel without a stop pays nothing, so the schedule never sees the -1 of centreSymbols.
    for (int r = 0; r < 3; ++r)
        if (!reelSet.getStop(r))
            return 0;
    int s[3];
    centreSymbols(s);
    return schedule_->pay(s, lastBet);
}

std::int32_t zMachineModule::LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                                     const std::vector<std::int16_t>& shown) {
    // The line schedule is asked only when the table pays 0, so the two never add up. All three
    // stops must exist by then, since their symbols are read unchecked.
    std::int32_t pay = zSlotMachine::LinePay(stops, table, shown);
    if (pay != 0 || !lineSchedule_)
        return pay;
    // The line schedules pay alike on every line, whatever the bet.
    int s[3] = {stops[0]->symbol, stops[1]->symbol, stops[2]->symbol};
    return lineSchedule_->pay(s, 1);
}

bool zMachineModule::IsWild(zReelSymbol* stop) {
    // A row whose wild.one is 0 has no wild, even if symbol 1 is on its reels.
    return row_->wild.one != 0 && symbolIsOne(stop);
}

std::int32_t zMachineModule::WildMultiplier(int wilds) {
    if (row_->wild.one == 0)
        return zSlotMachine::WildMultiplier(wilds);
    // Only exactly two wilds take the second factor; any other count takes the first.
    return wilds == 2 ? row_->wild.two : row_->wild.one;
}

bool zMachineModule::symbolIsOne(const zReelSymbol* stop) {
    return stop && stop->symbol == 1;
}

bool zMachineModule::IsRestingStop(zReelSymbol* stop) {
    const OverUnder n = row_->nudge;
    // Only the first letter of the token counts, and only for the kinds the row nudges. With
    // OverUnder::None every stop may rest.
    return !(isOver(n) && tokenBegins(stop, 'O')) && !(isUnder(n) && tokenBegins(stop, 'U'));
}

// Over stops move up onto their bar, under stops down onto theirs.
std::uint8_t zMachineModule::NudgeDirection(int reel) {
    const zReelSymbol* stop = reelSet.getStop(reel);
    if (isOver(row_->nudge) && tokenBegins(stop, 'O'))
        return 0x0F;
    if (isUnder(row_->nudge) && tokenBegins(stop, 'U'))
        return 0xF0;
    return 0;
}

void zMachineModule::MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) {
    // Tokens for the top award take precedence over a winTop list.
    if (leastWin == -1 && row_->topTokens) {
        placeTopAward(syms);
        return;
    }
    // Only -1, 85 and 175 have lists. For other amounts, or a null list, syms stays as the caller
    // passed it.
    const char* list = leastWin == -1    ? row_->winTop
                       : leastWin == 85  ? row_->win85
                       : leastWin == 175 ? row_->win175
                                         : nullptr;
    if (list)
        forceTrio(list, syms);
}

void zMachineModule::forceTrio(const char* notation, zReelSymbol* syms[3]) {
    // The notation must yield at least one trio, because one is indexed below. A trio listed twice
    // fills two of the positions drawn from.
    std::vector<WinTrio> trios = parseWinList(notation);
    zLogWindow::logit("    OK 001");
    int n = static_cast<int>(trios.size());
    zLogWindow::logit("    OK 002");
    zLogWindow::logit("    OK 003 (i=%i), array=(%i,%i,%i)", n, -1, -1, -1);
    // A single trio needs no draw, so no random number is used up.
    int k = n == 1 ? 0 : gameRandom().rand(n);
    const WinTrio& t = trios[static_cast<std::size_t>(k)];
    zLogWindow::logit("    OK 003 (i=%i), array=(%i,%i,%i)", k, t[0], t[1], t[2]);
    for (int r = 0; r < 3; ++r)
        syms[r] = reelSet.findStopBySymbol(r, t[static_cast<std::size_t>(r)]);
    zLogWindow::logit("    Looking for (%i,%i,%i), result=(%s,%s,%s)", t[0], t[1], t[2],
                      tokenOf(syms[0]), tokenOf(syms[1]), tokenOf(syms[2]));
}

void zMachineModule::placeTopAward(zReelSymbol* syms[3]) {
    // topTokens holds either three tokens, one per reel, or one for all reels. topLines holds the
    // line numbers to draw from, 1 to 9, and must not be empty.
    std::vector<std::string> tokens = words(row_->topTokens);
    std::vector<std::string> lines = words(row_->topLines);
    int k = gameRandom().rand(static_cast<int>(lines.size()));
    int line = std::stoi(lines[static_cast<std::size_t>(k)]);
    for (int r = 0; r < 3; ++r) {
        const char* token = tokens[tokens.size() == 3 ? static_cast<std::size_t>(r) : 0].c_str();
        int rowOnReel = kLineRows[line - 1][r];
        syms[r] = rowOnReel == 0  ? reelSet.findStopByTokens(r, token, "", "")
                  : rowOnReel < 0 ? reelSet.findStopByTokens(r, "", token, "")
                                  : reelSet.findStopByTokens(r, "", "", token);
    }
}

// Works on the pictures alone; names and pay symbols stay, so pay and nudges are not affected. A
// 2B (picture 3) with picture 6 above it takes the 6, and the stop above gets -1.
void zMachineModule::remarkOverUnder(bool withUnder) {
    for (int r = 0; r < 3; ++r) {
        int index = 0;
        for (int step = 0; step < 25; ++step) {
            zReelSymbol* c = reelSet.stopAt(r, index);
            zReelSymbol* p = reelSet.stopAbove(r, c);
            zReelSymbol* n = reelSet.stopBelow(r, c);
            for (int bar = 2; bar <= 4; ++bar) {
                if (c->image != bar)
                    continue;
                int over = bar + 3;
                int under = bar + 6;
                // Over is tested first, so a bar with both neighbours takes the over picture and
                // leaves the under stop as it is.
                if (p->image == over) {
                    p->image = -1;
                    c->image = static_cast<std::int16_t>(over);
                } else if (withUnder && n->image == under) {
                    n->image = -1;
                    c->image = static_cast<std::int16_t>(under);
                }
                break;
            }
            // Wraps round the reel. A merged bar that is met again has a picture from 5 to 10, not
            // 2 to 4, and is passed by.
            index = (index + 1) % zReelSet::kStops;
        }
    }
}
