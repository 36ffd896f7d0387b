#pragma once
// One record of the player file: a player's result in one game kind and, for the game, its
// serialised settings.
//
// File form (little-endian, no padding, records one after another):
//   0 player id (i16)   2 game kind (i16)   4 kind flag (i16)   6 seconds (u32)
//   10 lost cents (u32) 14 won cents (u32)  18 settings length n (u32)   22 n settings bytes
// The game's settings are a 4-byte big-endian length L and the L bytes of the property list's
// serial form, so n = L + 4.
#include <cstdint>
#include <string>

#include "zAlloc.h"

class PlayerRecord {
public:
    Z_ALLOCATOR

    static constexpr std::uint32_t kHeaderSize = 22;

    PlayerRecord() = default;
    // Copies own their settings buffer.
    PlayerRecord(const PlayerRecord& other);
    PlayerRecord& operator=(const PlayerRecord& other);
    virtual ~PlayerRecord();

    // Replaces the settings with a copy of length bytes; false (settings empty) when the
    // buffer cannot be had.
    bool setSettings(const void* data, std::uint32_t length);
    // A fresh buffer of length bytes for the caller to fill; null (settings empty) when it
    // cannot be had.
    unsigned char* allocateSettings(std::uint32_t length);
    // Frees the buffer and clears pointer and length, so a second free or the destructor
    // does nothing.
    void freeSettings();

    // The property list's serial form inside the settings, when they are longer than 4 bytes
    // and their big-endian prefix + 4 is their length.
    bool settingsBody(const unsigned char*& body, std::uint32_t& length) const;

    // Adds other's seconds, lost and won (saturating) and nets lost against won.
    void addResult(const PlayerRecord& other);
    // Leaves at most one of lost and won non-zero, their difference kept.
    void net();

    // Appends the file form.
    void encode(std::string& out) const;
    // The record at bytes[pos], pos moved past it; null, pos unchanged, when fewer bytes than
    // the record needs remain (its settings length is checked before anything is allocated) or
    // the buffer cannot be had.
    static PlayerRecord* decode(const std::string& bytes, std::size_t& pos);

    std::int16_t playerId = 0;
    std::int16_t gameKind = 0;
    std::int16_t kindFlag = 0;
    std::uint32_t seconds = 0;
    std::uint32_t lost = 0;
    std::uint32_t won = 0;
    std::uint32_t settingsLength = 0;
    unsigned char* settings = nullptr;
};
