#pragma once
// The fifty machines: what sets each apart (class, title, coins, lines, files, logo, symbols,
// pay tables, stop weights) and the combinations each may force in the extra-high-payout mode.
// The machine-info records are built from these rows when the plug-in loads.
#include <cstdint>

struct zMachineInfo;
struct zSymbolEntry;
class zSlotMachine;
class zSlotMainWnd;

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
// Builds machine id 1..50 for the main window (null: no window, as the tools run it); null for
// any other id.
zSlotMachine* createMachine(int id, zSlotMainWnd* mainWindow);
