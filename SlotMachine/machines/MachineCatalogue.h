#pragma once
// The fifty machines: what sets each apart (class, title, coins, lines, files, logo, symbols,
// pay schedules, wild, over and under stops, pay tables, stop weights) and the combinations each
// may force in the extra-high-payout mode. The machine-info records and the schedules are built
// from these rows when the plug-in loads.
#include <cstdint>
#include <initializer_list>

#include "zPayTableEntry.h"

struct ScheduleText;
struct zMachineInfo;
struct zSymbolEntry;
class PaySchedule;
class zSlotMachine;
class zSlotMainWnd;

// Symbol 1 is wild where `one` is not 0: one wild multiplies the pay of the line it completes
// by `one`, two wilds by `two`.
struct WildSymbol {
    int one;
    int two;
};

// Which of a machine's over stops (tokens beginning "O") and under stops (tokens beginning "U")
// a rule applies to.
enum class OverUnder { None, Over, Under, Both };

struct MachineRow {
    int id;
    const char* className;
    const char* title;
    int coins;
    int lines;
    const char* reelFile;
    const char* library;
    int logo;
    const zSymbolEntry* symbols;
    // The rules a single-line machine pays by instead of its pay tables (null: it pays by its
    // tables), and the rules a line of a multi-line machine pays by where its table pays
    // nothing (null: none).
    const ScheduleText* schedule;
    const ScheduleText* lineSchedule;
    WildSymbol wild;
    // The stops that never rest on the centre row and nudge a reel stopped on them onto their
    // bar; the stops whose pictures move onto their bar when the machine is built.
    OverUnder nudge;
    OverUnder remark;
    // Forced wins, in the notation of WinList.h. A multi-line machine places its top award by
    // tokens (one, or one per reel separated by blanks) on one of topLines instead.
    const char* winTop;
    const char* win85;
    const char* win175;
    const char* topTokens;
    const char* topLines;
};

constexpr int kMachineCount = 50;

// Row of machine id 1..50, or null.
const MachineRow* machineRow(int id);
// The static machine-info record of machine id 1..50, or null.
const zMachineInfo* machineInfo(int id);
// The pay schedule and the line schedule of machine id 1..50 read from its row, or null where
// the row has none (or for any other id).
const PaySchedule* paySchedule(int id);
const PaySchedule* lineSchedule(int id);
// Builds machine id 1..50 for the main window (null: no window, as the tools run it); null for
// any other id.
zSlotMachine* createMachine(int id, zSlotMainWnd* mainWindow);

// One pay-table record: up to three symbols paying pay under the match rule of flags. A table
// ends with endRecord().
zPayTableEntry payRecord(std::initializer_list<int> symbols, std::int32_t pay,
                         std::uint32_t flags = 0);
zPayTableEntry endRecord();
