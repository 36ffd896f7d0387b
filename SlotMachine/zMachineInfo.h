#pragma once
// The static description of one machine: its files, id, coins, cabinet sprites, symbols, pay
// tables and optional stop weights.
#include <cstdint>

#include "zRect.h"

class zSpriteDef;
struct zSymbolEntry;
struct zPayTableEntry;

struct zScreenLayout {
    std::int32_t width;
    std::int32_t height;
    std::uint32_t words[2];
};

struct zMachineInfo {
    const char* libraryName; // the machine's object library, e.g. "pufr2cm.obl"
    std::int32_t reserved;
    const char* reelFile;    // "slots/" and the reel-file name
    std::int32_t machineId;  // 1-50
    std::int32_t maxCoins;   // largest bet
    zSpriteDef** spriteDefs; // ended by null
    const zSymbolEntry* symbolTable;
    const zPayTableEntry** payTables; // entry 1..maxCoins; entry 0 null; null when none
    const std::uint8_t* stopWeights;  // 66 weights replacing the text's, or null
    zRect coinDropArea;
    zRect coinTrayArea;
    zScreenLayout screenLayouts[3];
    zRect marginA;
    zRect marginB;
};
