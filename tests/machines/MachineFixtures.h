#pragma once
// Fixtures of the machine tests: machines built in the build's output folder (where the
// archive of the definition texts lies), and stops shown by token.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "MachineCatalogue.h"
#include "MachineOdds.h"
#include "zSlotMachine.h"

// The output folder is the current directory while it lives.
class InDataDir {
public:
    InDataDir() : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(MACHINES_DATA_DIR);
    }
    ~InDataDir() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

// A machine of the catalogue with its reels loaded from the archive.
inline std::unique_ptr<zSlotMachine> loadedMachine(int id) {
    InDataDir here;
    return std::unique_ptr<zSlotMachine>(createMachine(id, nullptr));
}

// Pay of tokens on the centre row (and the rows above and below) through the machine's CalcPay.
inline int payOf(int id, int coins, const std::string& a, const std::string& b,
                 const std::string& c, const char* above = nullptr, const char* below = nullptr) {
    std::unique_ptr<zSlotMachine> m(createMachine(id, nullptr));
    std::string centre[3] = {a, b, c};
    auto split = [](const char* text, std::string out[3]) {
        std::string s = text;
        std::size_t p = 0;
        for (int i = 0; i < 3; ++i) {
            std::size_t q = s.find(' ', p);
            out[i] = s.substr(p, q == std::string::npos ? q : q - p);
            p = q + 1;
        }
    };
    std::string up[3], down[3];
    if (above)
        split(above, up);
    if (below)
        split(below, down);
    return tokenPay(*m, coins, centre, above ? up : nullptr, below ? down : nullptr);
}
