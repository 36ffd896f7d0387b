#pragma once
// The player file's records, read and written in one form by the host and the game, and the
// rewrite that drops a player's records from the file.
//
// The file is replaced as a whole (a synced temporary beside it, then a rename), so a failed
// or interrupted rewrite leaves the old file. A file that ends inside a record is set aside
// as "<file>.bad" (or ".bad.N") with a line on stderr, and what was read before the damage
// goes on.
#include <cstdint>
#include <string>
#include <vector>

#include "zAlloc.h"

struct PlayerInfo;
class PlayerHost;
class PlayerRecord;

class PlayerManager {
public:
    Z_ALLOCATOR

    PlayerManager(std::string fileName, PlayerHost& host);

    const std::string& fileName() const { return fileName_; }
    const std::vector<PlayerInfo*>& players() const;

    // The whole file; a missing file reads as empty (missing set). False when it is there but
    // cannot be read.
    static bool readFile(const std::string& path, std::string& bytes, bool& missing);
    // Every record of bytes in order, appended to out; false when the bytes end inside a
    // record (out then holds the records before it).
    static bool readRecords(const std::string& bytes, std::vector<PlayerRecord*>& out);
    // Sets a damaged file aside and says so on stderr (why: what is wrong with it); answers the
    // new name, empty when it could not be renamed.
    static std::string keepAside(const std::string& path, const char* why);
    // Replaces the whole file by bytes. No bytes (no records) remove it instead: a file of no
    // bytes is then never one that was written, so one that is found is damage.
    static bool writeFile(const std::string& path, const std::string& bytes);

    // The record at bytes[pos] (pos moved past it), or null.
    static PlayerRecord* readRecord(const std::string& bytes, std::size_t& pos);
    // Nets the record's lost and won first when its kind is known and its player is the
    // host's; then appends its file form. Answers true when every byte was written.
    bool writeRecord(std::string& out, PlayerRecord& record);

    // Rewrites the file without this player's records: all of them when records is null,
    // otherwise those of the kinds among records, which are then appended in their order.
    // Answers success; on failure the old file stays.
    bool store(std::int16_t playerId, const std::vector<PlayerRecord*>* records);

    // The host's player with that id, or null; throws zError when the host has no players.
    PlayerInfo* findPlayer(std::int16_t playerId);

private:
    std::string fileName_;
    PlayerHost& host_;
};
