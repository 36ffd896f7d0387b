/*
 * Makes and frees a private copy of a machine description. The copy owns its sprite definitions,
 * their sequences and its two pointer arrays, but shares the lever definition and the pay-table
 * entries. freeMachineInfo recognises the lever by address, so it relies on sharedLeverDef giving
 * the same pointer as during cloning.
 */
#include "MachineInfoCopy.h"

#include "SharedLever.h"
#include "zMachineInfo.h"
#include "zSequenceDef.h"
#include "zSpriteDef.h"

namespace {

zSequenceDef* copySequence(const zSequenceDef* s) {
    return s ? new zSequenceDef(*s) : nullptr;
}

void freeDef(zSpriteDef* def) {
    delete def->soundSequence;
    delete def->imageSequence;
    delete def;
}

} // namespace

zMachineInfo* cloneMachineInfo(const zMachineInfo& info) {
    auto* copy = new zMachineInfo(info);
    // The record copy brought the source's pointers along; they are dropped so that cleanup cannot
    // free the source's arrays.
    copy->spriteDefs = nullptr;
    copy->payTables = nullptr;
    int n = 0;
    while (info.spriteDefs && info.spriteDefs[n])
        ++n;
    // Room for n copies, the lever and a closing null; the zero fill keeps the list terminated
    // while it is only partly built.
    copy->spriteDefs = new zSpriteDef*[n + 2]();
    try {
        for (int i = 0; i < n; ++i) {
            auto* def = new zSpriteDef(*info.spriteDefs[i]);
            // Cleared before the definition enters the list: if copying a sequence throws, freeDef
            // must not delete the source's sequences.
            def->soundSequence = nullptr;
            def->imageSequence = nullptr;
            copy->spriteDefs[i] = def;
            def->soundSequence = copySequence(info.spriteDefs[i]->soundSequence);
            def->imageSequence = copySequence(info.spriteDefs[i]->imageSequence);
        }
        copy->spriteDefs[n] = sharedLeverDef();
        if (info.payTables) {
            // With maxCoins 3 there are 4 entries, indexed 0 to 3.
            const int entries = info.maxCoins > 0 ? info.maxCoins + 1 : 1;
            copy->payTables = new const zPayTableEntry*[entries];
            copy->payTables[0] = nullptr;
            for (int i = 1; i < entries; ++i)
                copy->payTables[i] = info.payTables[i];
        }
    } catch (...) {
        freeMachineInfo(copy);
        throw;
    }
    return copy;
}

void freeMachineInfo(zMachineInfo* copy) {
    if (!copy)
        return;
    zSpriteDef* lever = sharedLeverDef();
    // A list left by a failed clone has no lever yet and ends at its null.
    if (copy->spriteDefs)
        for (zSpriteDef** d = copy->spriteDefs; *d && *d != lever; ++d)
            freeDef(*d);
    delete[] copy->spriteDefs;
    delete[] copy->payTables;
    delete copy;
}
