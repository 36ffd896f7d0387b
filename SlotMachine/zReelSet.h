#pragma once
// The three reels of a machine: 22 stops each, their weights, the per-reel pick lists a spin
// draws from, and the stop each reel shows on the centre row.
//
// Reels are numbered 0-2 in every operation; stops are counted 0-21 by stopAt.
#include <cstdint>

#include "zAlloc.h"
#include "zReelSymbol.h"
#include "zString.h"

struct zSymbolEntry;

class zReelSet {
public:
    Z_ALLOCATOR

    static constexpr int kReels = 3;
    static constexpr int kStops = 22;

    zReelSet();
    zReelSet(const zReelSet&) = delete;
    zReelSet& operator=(const zReelSet&) = delete;

    virtual ~zReelSet();
    // Defined here so that the pay evaluation, which reads the stops many times a spin,
    // calls them directly where the reel set's type is known.
    virtual zReelSymbol* getStop(int reel) { return current[reel]; }
    virtual zReelSymbol* setStop(int reel, zReelSymbol* stop) {
        current[reel] = stop;
        return stop;
    }
    // Fills the reels from the machine's archive record (fileName is the machine-info record's
    // reel file, "slots/..."), bound to the machine's symbol table. On failure the reel set is
    // left empty: no stop carries a name and every pick list is empty.
    virtual bool load(const char* fileName, const zSymbolEntry* table);
    virtual void spin();
    // Replaces every weight (66 values, reel 0 first) and rebuilds the pick lists.
    virtual void buildWeights(const std::int8_t* weights);

    zReelSymbol* findStopBySymbol(int reel, int symbol) const;
    zReelSymbol* findStopByTokens(int reel, const char* on, const char* above,
                                  const char* below) const;

    // Stop index (0-21) of a reel; for the reel sprites, the machines and the simulation.
    zReelSymbol* stopAt(int reel, int index) { return &stops[reel * kStops + index]; }
    const zReelSymbol* stopAt(int reel, int index) const { return &stops[reel * kStops + index]; }
    // The stops a reel shows above and below stop: the strip is a ring, so stop 22 shows
    // above stop 1 and stop 1 below stop 22.
    zReelSymbol* stopAbove(int reel, const zReelSymbol* stop) const {
        return neighbour(reel, stop, kStops - 1);
    }
    zReelSymbol* stopBelow(int reel, const zReelSymbol* stop) const {
        return neighbour(reel, stop, 1);
    }
    int getTotal(int reel) const { return totals[reel]; }
    zReelSymbol* getPick(int reel, int n) const { return picks[reel][n]; }

    zString sourceName;
    zString title;
    std::int16_t ssNumber = 0;

    // Why the last load failed, for the tools' messages: the line of the definition text (from
    // 1; 0 when the fault is not on a line) and the reason. Cleared by every load.
    struct LoadFault {
        int line = 0;
        zString reason;
    };
    const LoadFault& loadFault() const { return fault_; }

private:
    zReelSymbol* neighbour(int reel, const zReelSymbol* stop, int step) const {
        const int index = static_cast<int>(stop - &stops[reel * kStops]);
        return const_cast<zReelSymbol*>(&stops[reel * kStops + (index + step) % kStops]);
    }
    bool parse(const char* text, int length, const zSymbolEntry* table);
    bool bind(const zSymbolEntry* table);
    bool fail(int line, const zString& reason);
    void reset();
    void freePicks();

    zReelSymbol stops[kReels * kStops];
    std::int16_t totals[kReels] = {0, 0, 0};
    zReelSymbol* current[kReels] = {nullptr, nullptr, nullptr};
    zReelSymbol** picks[kReels] = {nullptr, nullptr, nullptr};
    LoadFault fault_;
};
