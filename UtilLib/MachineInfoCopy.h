#pragma once
// The copy of a machine's static description that its cabinet works on and changes (the
// disabled flag of its sprites, the coin areas). The module's static record is never touched.
struct zMachineInfo;

// Every field copied; the sprite list is a new list of new definitions (their sound and
// picture sequences copied whole) followed by the shared lever definition itself; the
// pay-table pointer array (entries 0..maxCoins, entry 0 null) is a new array.
zMachineInfo* cloneMachineInfo(const zMachineInfo& info);
// Frees what cloneMachineInfo made: the copied definitions up to the lever, never the
// lever, then the list, the pay-table array and the record. Null is ignored.
void freeMachineInfo(zMachineInfo* copy);
