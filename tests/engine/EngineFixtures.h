#pragma once
// Fixtures of the engine tests: a working folder holding a machine archive built by the real
// archive builder, definition texts made for each case, a small symbol table, a machine whose
// forced wins are chosen by the test, and a log that can be read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "LogCapture.h"
#include "MachineCatalogue.h"
#include "TempDir.h"
#include "zLogWindow.h"
#include "zMachineInfo.h"
#include "zPayTableEntry.h"
#include "zSlotMachine.h"
#include "zString.h"
#include "zSymbolEntry.h"

// A temporary folder that is also the current directory, where "slots/machines.bin" is found.
class Workspace {
public:
    Workspace() : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.path());
    }
    ~Workspace() { std::filesystem::current_path(old_); }

    const TempDir& dir() const { return dir_; }

    // Writes the texts under their reel-file names and runs the archive builder over them.
    bool buildArchive(const std::vector<std::pair<std::string, std::string>>& texts) const {
        std::string command =
            std::string(MKARCHIVE_PATH) + " '" + (dir_ / "slots/machines.bin") + "'";
        for (const auto& [name, text] : texts)
            command += " '" + dir_.write("src/" + name, text) + "'";
        return std::system(command.c_str()) == 0;
    }
    void writeArchive(const std::string& bytes) const { dir_.write("slots/machines.bin", bytes); }
    std::string archive() const { return dir_.read("slots/machines.bin"); }

private:
    TempDir dir_;
    std::filesystem::path old_;
};

// A definition text: header, 22 strip lines, a blank line, the weight lines.
struct DefText {
    std::string header = "SS:1 Fixture";
    std::array<std::array<std::string, 22>, 3> strips;
    std::vector<std::array<std::string, 3>> weights;

    // Every reel gets the same strip, cycling through tokens; one weight line per stop, so
    // every stop weighs 1 (neighbours must differ for that).
    static DefText cycling(const std::vector<std::string>& tokens) {
        DefText t;
        for (int i = 0; i < 22; ++i)
            for (int r = 0; r < 3; ++r)
                t.strips[r][i] = tokens[i % tokens.size()];
        t.weighEveryStopOnce();
        return t;
    }

    void weighEveryStopOnce() {
        weights.clear();
        for (int i = 0; i < 22; ++i)
            weights.push_back({strips[0][i], strips[1][i], strips[2][i]});
    }

    std::string str() const {
        std::ostringstream s;
        s << header << "\n";
        for (int i = 0; i < 22; ++i)
            s << "Line #" << i + 1 << " " << strips[0][i] << " " << strips[1][i] << " "
              << strips[2][i] << "\n";
        s << "\n";
        for (std::size_t i = 0; i < weights.size(); ++i)
            s << "Line #" << i + 1 << " " << weights[i][0] << " " << weights[i][1] << " "
              << weights[i][2] << "\n";
        return s.str();
    }
};

// Symbols of the fixture machines: three fruits, a seven and a wild (a symbol like any other
// until a machine says it is wild).
inline const zSymbolEntry kFixtureSymbols[] = {
    {"AA", 1, 1}, {"BB", 2, 2}, {"CC", 3, 3}, {"77", 7, 7}, {"WW", 9, 9}, {nullptr, -1, -1},
};

// The first reel-file name of the archive; fixture machines live in record 0.
inline const char kFixtureReelFile[] = "slots/dboos3cm.txt";
inline const char kFixtureRecordName[] = "DBOOS3CM.TXT";

inline zMachineInfo fixtureInfo(int maxCoins, const zPayTableEntry** payTables,
                                const zSymbolEntry* symbols = kFixtureSymbols,
                                const char* reelFile = kFixtureReelFile) {
    zMachineInfo info{};
    info.libraryName = "fixture.obl";
    info.reelFile = reelFile;
    info.machineId = 1;
    info.maxCoins = maxCoins;
    info.symbolTable = symbols;
    info.payTables = payTables;
    return info;
}

// A machine whose wild symbol and forced wins are set by the test.
class FixtureMachine : public zSlotMachine {
public:
    FixtureMachine(const zMachineInfo* info, unsigned short lines = 1)
        : zSlotMachine(nullptr, info, lines) {}

    void MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) override {
        classes.push_back(leastWin);
        auto it = forced.find(leastWin);
        if (it == forced.end())
            return;
        for (int r = 0; r < 3; ++r)
            syms[r] = reelSet.findStopBySymbol(r, it->second[r]);
    }
    bool IsWild(zReelSymbol* stop) override { return wild >= 0 && stop->symbol == wild; }
    std::int32_t WildMultiplier(int wilds) override {
        return wilds == 1 ? multiplier1 : multiplier2;
    }

    // Sets the centre stop of each reel by stop index (0-21).
    void showStops(int a, int b, int c) {
        reelSet.setStop(0, reelSet.stopAt(0, a));
        reelSet.setStop(1, reelSet.stopAt(1, b));
        reelSet.setStop(2, reelSet.stopAt(2, c));
    }

    int wild = -1;
    int multiplier1 = 1;
    int multiplier2 = 1;
    std::map<int, std::array<int, 3>> forced;
    std::vector<int> classes;
};
