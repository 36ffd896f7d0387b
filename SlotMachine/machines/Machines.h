/*
 * Gives each of the fifty machines its own subclass of zMachineModule, so that code holding a
 * zSlotMachine pointer reaches a machine's rules through virtual calls. The overrides recur in
 * groups: CalcPay or LinePay for paying, IsWild with WildMultiplier for wild symbols,
 * IsRestingStop with NudgeDirection for stops that move, and TotalPay, FeaturePending and
 * SpinReelEngine for features. Whatever a class leaves out it inherits, so a missing override also
 * shapes the machine. Only machines 3 and 4 add data, to remember held stops between spins.
 */
#pragma once
// The fifty machine classes. Each is built by its constructor from its catalogue row and
// overrides the operations that make it pay, force wins and play its features.
#include <cstdint>
#include <vector>

#include "zMachineModule.h"

// Machine 1.
class SKYE2CM : public zMachineModule {
public:
    // The window may be null, as when the tools run a machine, so construction must not depend on
    // having one. The explicit keyword keeps a bare window pointer from converting silently into a
    // machine.
    explicit SKYE2CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    // Only machines 1, 2, 5 and 6 replace this, and each of them also replaces CalcPay,
    // NudgeDirection and FeaturePending, so check all four together when one changes.
    std::int32_t TotalPay() override;
    // The answer is a byte code, not a signed step: overUnderNudge in MachineHelpers, for example,
    // returns 0x0F for one way, 0xF0 for the other and 0 for no move.
    std::uint8_t NudgeDirection(int reel) override;
    bool FeaturePending() override;
};

// Machine 2.
class SKYE3CM : public zMachineModule {
public:
    explicit SKYE3CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    std::int32_t TotalPay() override;
    std::uint8_t NudgeDirection(int reel) override;
    bool FeaturePending() override;
};

// Machine 3.
class JMBK2CM : public zMachineModule {
public:
    explicit JMBK2CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    bool FeaturePending() override;
    // Machines 3 and 4 alone replace the spin itself, since a re-spin that is owed has to bring
    // back the stops in heldStops instead of landing on new ones.
    void SpinReelEngine() override;

    // Free re-spins still owed and the stops they show again.
    std::int32_t holdPending = 0;
    // Starts as null pointers to go with a holdPending of 0. The class declares no destructor and
    // so does not delete the stops; they must stay valid for as long as re-spins are owed.
    zReelSymbol* heldStops[3] = {nullptr, nullptr, nullptr};
};

// Machine 4.
class JMBK3CM : public zMachineModule {
public:
    explicit JMBK3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    bool FeaturePending() override;
    void SpinReelEngine() override;

    // Free re-spins still owed and the stops they show again.
    std::int32_t holdPending = 0;
    // Declared separately from the same members of machine 3, not inherited from a common class,
    // so a change to the hold state there does not carry over to this machine.
    zReelSymbol* heldStops[3] = {nullptr, nullptr, nullptr};
};

// Machine 5.
class WHRL2CM : public zMachineModule {
public:
    explicit WHRL2CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    std::int32_t TotalPay() override;
    // Unlike machines 1 and 2, this class and machine 6 override the nudge without IsRestingStop,
    // so which stops may rest is still decided by the inherited method.
    std::uint8_t NudgeDirection(int reel) override;
    bool FeaturePending() override;
};

// Machine 6.
class WHRL3CM : public zMachineModule {
public:
    explicit WHRL3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    std::int32_t TotalPay() override;
    std::uint8_t NudgeDirection(int reel) override;
    bool FeaturePending() override;
};

// Machine 7.
class DBO5CM : public zMachineModule {
public:
    explicit DBO5CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    // Where the WILD macro supplies this, exactly two wilds give the second factor and every other
    // count gives the first. With factors 2 and 4, one wild gives 2, two give 4 and three give 2
    // again. Zero wilds also give 2, so the result must not be applied to a line without a wild.
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 8.
class SPC3Ln : public zMachineModule {
public:
    explicit SPC3Ln(zSlotMainWnd* mainWindow);
    // The size in the parameter is not enforced, because an array parameter is really a pointer;
    // the caller must supply room for three entries.
    void MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) override;
    // No other class here replaces TablePay. The line machines that add a schedule to their tables
    // do so one call away, in LinePay.
    std::int32_t TablePay(zReelSymbol* stops[3], const zPayTableEntry* table) override;
};

// Machine 9.
class EMB73BP : public zMachineModule {
public:
    explicit EMB73BP(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 10.
class COPL5Ln : public zMachineModule {
public:
    explicit COPL5Ln(zSlotMainWnd* mainWindow);
    // A body made by LINE_PAY calls the inherited LinePay first and returns its result unless it
    // is zero; only then is the line's schedule asked. A table pay of 20 stays 20 even if the
    // schedule would give 50, and the two are never added.
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 11.
class LPLM3CM : public zMachineModule {
public:
    explicit LPLM3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    // The only class that overrides IsWild without WildMultiplier, so any multiplier for its wilds
    // is the inherited one.
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 12.
class OPNQ3CM : public zMachineModule {
public:
    explicit OPNQ3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 13.
class SPC3CM : public zMachineModule {
public:
    explicit SPC3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 14.
class SPC3BP : public zMachineModule {
public:
    explicit SPC3BP(zSlotMainWnd* mainWindow);
    // A win forced here has to be one that CalcPay below recognises, so a change to the paying
    // combinations must be checked against both methods.
    void MakeWin(std::int32_t leastWin, zReelSymbol* syms[3]) override;
    std::int32_t CalcPay() override;
};

// Machine 15.
class DBO3CM : public zMachineModule {
public:
    explicit DBO3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 16.
class EMB72BP : public zMachineModule {
public:
    explicit EMB72BP(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 17.
class LPLM5CM : public zMachineModule {
public:
    explicit LPLM5CM(zSlotMainWnd* mainWindow);
    // This machine has no IsWild override, in contrast to machine 11, so the two must not be
    // assumed to treat wild symbols alike.
    std::int32_t CalcPay() override;
};

// Machine 18.
class PB5CM : public zMachineModule {
public:
    explicit PB5CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 19.
class PB5Ln : public zMachineModule {
public:
    explicit PB5Ln(zSlotMainWnd* mainWindow);
    // The stops must be three non-null pointers if the schedule is reached, because
    // lineSchedulePay reads the symbol of each without a test. It takes neither the table nor
    // shown, which go only to the inherited step.
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 20.
class QT1CM : public zMachineModule {
public:
    explicit QT1CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 21.
class WQUD3CM : public zMachineModule {
public:
    explicit WQUD3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 22.
class SCPD3CM : public zMachineModule {
public:
    explicit SCPD3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 23.
class FOXH2CM : public zMachineModule {
public:
    explicit FOXH2CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 24.
class WOPL3CM : public zMachineModule {
public:
    explicit WOPL3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 25.
class PUFR2CM : public zMachineModule {
public:
    explicit PUFR2CM(zSlotMainWnd* mainWindow);
    // Has to agree with NudgeDirection. If a stop may not rest but gets no direction, the reel has
    // no way off it; in the opposite mismatch a reel is moved off a stop where it could have
    // stayed.
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 26.
class PUFR3CM : public zMachineModule {
public:
    explicit PUFR3CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 27.
class PUFR5CM : public zMachineModule {
public:
    explicit PUFR5CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 28.
class TAFR2CM : public zMachineModule {
public:
    explicit TAFR2CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    // Receives a reel number and not a stop, so the stop on that reel has to be looked up before a
    // helper such as overUnderNudge can judge it.
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 29.
class TAFR3CM : public zMachineModule {
public:
    explicit TAFR3CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 30.
class BMHP2CM : public zMachineModule {
public:
    explicit BMHP2CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 31.
class BMHP3CM : public zMachineModule {
public:
    explicit BMHP3CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 32.
class HOPN2CM : public zMachineModule {
public:
    explicit HOPN2CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 33.
class HOPN3CM : public zMachineModule {
public:
    explicit HOPN3CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 34.
class CCOP3CM : public zMachineModule {
public:
    explicit CCOP3CM(zSlotMainWnd* mainWindow);
    // With no CalcPay override, this machine's own effect on pay comes through this method and
    // IsWild, which the inherited calculation has to consult.
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 35.
class CCOP3Ln : public zMachineModule {
public:
    explicit CCOP3Ln(zSlotMainWnd* mainWindow);
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 36.
class SLP3CM : public zMachineModule {
public:
    explicit SLP3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 37.
class SLP5CM : public zMachineModule {
public:
    explicit SLP5CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 38.
class LTL3CM : public zMachineModule {
public:
    explicit LTL3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 39.
class TMBL2CM : public zMachineModule {
public:
    explicit TMBL2CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 40.
class TMBL3CM : public zMachineModule {
public:
    explicit TMBL3CM(zSlotMainWnd* mainWindow);
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t CalcPay() override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 41.
class WOPL5Ln : public zMachineModule {
public:
    // Overrides neither LinePay nor TablePay, so a line that the inherited pay leaves at zero has
    // no schedule of its own to fall back on, unlike on machine 10.
    explicit WOPL5Ln(zSlotMainWnd* mainWindow);
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 42.
class COPL2CM : public zMachineModule {
public:
    explicit COPL2CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 43.
class VLFT2CM : public zMachineModule {
public:
    explicit VLFT2CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 44.
class VLFT3CM : public zMachineModule {
public:
    explicit VLFT3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 45.
class BNZT3Ln : public zMachineModule {
public:
    explicit BNZT3Ln(zSlotMainWnd* mainWindow);
    // The line pay is replaced but the wild methods are not, so symbol 1 gets no special treatment
    // from this class.
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
};

// Machine 46.
class WOPLG5CM : public zMachineModule {
public:
    explicit WOPLG5CM(zSlotMainWnd* mainWindow);
    // The only class that combines nudged stops with its own wild rules. The two tests are
    // separate questions about a stop: whether it may rest, and whether it substitutes on a line.
    bool IsRestingStop(zReelSymbol* stop) override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
    std::uint8_t NudgeDirection(int reel) override;
};

// Machine 47.
class WWOP3Ln : public zMachineModule {
public:
    explicit WWOP3Ln(zSlotMainWnd* mainWindow);
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
    std::int32_t WildMultiplier(int wilds) override;
    bool IsWild(zReelSymbol* stop) override;
};

// Machine 48.
class LNRW2CM : public zMachineModule {
public:
    explicit LNRW2CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 49.
class LNRW3CM : public zMachineModule {
public:
    explicit LNRW3CM(zSlotMainWnd* mainWindow);
    std::int32_t CalcPay() override;
};

// Machine 50.
class COPL9Ln : public zMachineModule {
public:
    explicit COPL9Ln(zSlotMainWnd* mainWindow);
    // Shares the signature of machine 10's LinePay but not its wild overrides, so code cannot be
    // moved between the two without checking how wilds are handled.
    std::int32_t LinePay(zReelSymbol* stops[3], const zPayTableEntry* table,
                         const std::vector<std::int16_t>& shown) override;
};
// Hold count of three centre symbols on machine 3 or 4: the free re-spins that the
// combination earns (0 for every other combination).
int holdCount(int machineId, const int symbols[3]);
