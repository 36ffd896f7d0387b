/*
 * Holds one record's money, seconds and an owned settings buffer, and turns it into the player
 * file's bytes and back. Every release of the buffer goes through freeSettings, so pointer and
 * length are cleared together. decode reads the offsets and byte order that encode writes, so the
 * two must change together. Netting and saturation are left to the money functions.
 */
#include "PlayerRecord.h"

#include <cstring>
#include <utility>

#include "Money.h"

namespace {

// Shifting makes the result independent of the machine's byte order: 0x0102 in 2 bytes goes out as
// 02 01.
void putLE(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The caller must have checked that at + bytes lies within s, as decode does before its first
// read.
std::uint32_t getLE(const std::string& s, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    // Without the cast to unsigned char, a byte such as 0xFF could be sign-extended over the
    // higher bits.
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return v;
}

} // namespace

PlayerRecord::PlayerRecord(const PlayerRecord& other)
    : playerId(other.playerId), gameKind(other.gameKind), kindFlag(other.kindFlag),
      seconds(other.seconds), lost(other.lost), won(other.won) {
    // settings is still null here from its default initializer, so there is no old buffer to free.
    setSettings(other.settings, other.settingsLength);
}

PlayerRecord& PlayerRecord::operator=(const PlayerRecord& other) {
    if (this == &other)
        return *this;
    playerId = other.playerId;
    gameKind = other.gameKind;
    kindFlag = other.kindFlag;
    seconds = other.seconds;
    lost = other.lost;
    won = other.won;
    setSettings(other.settings, other.settingsLength);
    return *this;
}

PlayerRecord::~PlayerRecord() {
    freeSettings();
}

void PlayerRecord::freeSettings() {
    zApp::free(settings);
    settings = nullptr;
    settingsLength = 0;
}

unsigned char* PlayerRecord::allocateSettings(std::uint32_t length) {
    freeSettings();
    if (length == 0)
        return nullptr;
    settings = static_cast<unsigned char*>(zApp::allocate(length));
    // The length is set only once the buffer exists, so a failed allocation leaves null and 0.
    if (settings)
        settingsLength = length;
    return settings;
}

bool PlayerRecord::setSettings(const void* data, std::uint32_t length) {
    if (data == settings)
        return true;
    if (length == 0 || !data) {
        freeSettings();
        return true;
    }
    // Copy before freeing, so that a failed allocation still leaves a consistent record.
    auto* fresh = static_cast<unsigned char*>(zApp::allocate(length));
    if (!fresh) {
        freeSettings();
        return false;
    }
    std::memcpy(fresh, data, length);
    freeSettings();
    settings = fresh;
    settingsLength = length;
    return true;
}

bool PlayerRecord::settingsBody(const unsigned char*& body, std::uint32_t& length) const {
    if (settingsLength <= 4 || !settings)
        return false;
    // In 64 bits the prefix + 4 below cannot wrap; in 32 bits 0xFFFFFFFF + 4 would become 3.
    // Settings of 10 bytes must start with 00 00 00 06, and the body is then the last 6.
    std::uint64_t prefix = (std::uint64_t{settings[0]} << 24) | (std::uint64_t{settings[1]} << 16) |
                           (std::uint64_t{settings[2]} << 8) | settings[3];
    if (prefix + 4 != settingsLength)
        return false;
    body = settings + 4;
    length = static_cast<std::uint32_t>(prefix);
    return true;
}

void PlayerRecord::addResult(const PlayerRecord& other) {
    seconds = saturateU32(std::int64_t{seconds} + other.seconds);
    NetMoney n = netMoney(std::int64_t{lost} + other.lost, std::int64_t{won} + other.won);
    lost = n.lost;
    won = n.won;
}

void PlayerRecord::net() {
    NetMoney n = netMoney(lost, won);
    lost = n.lost;
    won = n.won;
}

void PlayerRecord::encode(std::string& out) const {
    // A negative value travels as its 16-bit pattern, -1 as FF FF, and the cast in decode restores
    // it.
    putLE(out, static_cast<std::uint16_t>(playerId), 2);
    putLE(out, static_cast<std::uint16_t>(gameKind), 2);
    putLE(out, static_cast<std::uint16_t>(kindFlag), 2);
    putLE(out, seconds, 4);
    putLE(out, lost, 4);
    putLE(out, won, 4);
    putLE(out, settingsLength, 4);
    if (settingsLength)
        out.append(reinterpret_cast<const char*>(settings), settingsLength);
}

PlayerRecord* PlayerRecord::decode(const std::string& bytes, std::size_t& pos) {
    // Testing pos first keeps the unsigned subtraction from wrapping when pos lies past the end.
    if (pos > bytes.size() || bytes.size() - pos < kHeaderSize)
        return nullptr;
    const std::uint32_t n = getLE(bytes, pos + 18, 4);
    // The length comes from the file: bound it by what is there before allocating.
    if (n > bytes.size() - pos - kHeaderSize)
        return nullptr;
    auto* r = new PlayerRecord;
    if (!r)
        return nullptr;
    r->playerId = static_cast<std::int16_t>(getLE(bytes, pos, 2));
    r->gameKind = static_cast<std::int16_t>(getLE(bytes, pos + 2, 2));
    r->kindFlag = static_cast<std::int16_t>(getLE(bytes, pos + 4, 2));
    r->seconds = getLE(bytes, pos + 6, 4);
    r->lost = getLE(bytes, pos + 10, 4);
    r->won = getLE(bytes, pos + 14, 4);
    if (n && !r->setSettings(bytes.data() + pos + kHeaderSize, n)) {
        delete r;
        return nullptr;
    }
    // pos moves only on success, so records can be decoded one after another with the same
    // variable.
    pos += kHeaderSize + n;
    return r;
}
