/*
 * Reads the player file into a byte string, decodes that into heap records and rewrites the file
 * as a whole. In store the old records are filtered and encoded with the new ones into one string,
 * and the disk is changed only after all of them have succeeded. The caller of readRecords owns
 * the records it gets; store deletes its own copies but leaves the records passed to it alone.
 */
#include "PlayerManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <utility>

#include "GameKinds.h"
#include "plat/file_replace.h"
#include "PlayerHost.h"
#include "PlayerRecord.h"
#include "zError.h"

PlayerManager::PlayerManager(std::string fileName, PlayerHost& host)
    : fileName_(std::move(fileName)), host_(host) {}

const std::vector<PlayerInfo*>& PlayerManager::players() const {
    return host_.players();
}

bool PlayerManager::readFile(const std::string& path, std::string& bytes, bool& missing) {
    bytes.clear();
    missing = false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        // Only ENOENT counts as an empty file. If a file that merely cannot be opened did too,
        // store would replace its records with the new ones alone.
        missing = errno == ENOENT;
        return missing;
    }
    char buf[16384];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

PlayerRecord* PlayerManager::readRecord(const std::string& bytes, std::size_t& pos) {
    return PlayerRecord::decode(bytes, pos);
}

bool PlayerManager::readRecords(const std::string& bytes, std::vector<PlayerRecord*>& out) {
    std::size_t pos = 0;
    while (PlayerRecord* r = readRecord(bytes, pos))
        out.push_back(r);
    // The loop ends the same way at a clean end and at damage, so the position decides: stopping
    // at byte 80 of 90 gives false.
    return pos == bytes.size();
}

std::string PlayerManager::keepAside(const std::string& path, const char* why) {
    std::string aside = plat::setFileAside(path);
    if (!aside.empty())
        std::fprintf(stderr, "players: %s %s; kept as %s\n", path.c_str(), why, aside.c_str());
    else
        std::fprintf(stderr, "players: %s %s and cannot be set aside: %s\n", path.c_str(), why,
                     std::strerror(errno));
    return aside;
}

bool PlayerManager::writeFile(const std::string& path, const std::string& bytes) {
    if (!bytes.empty())
        return plat::replaceFile(path, bytes);
    // A file already gone counts as removed, as it is when store has just set it aside.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool PlayerManager::writeRecord(std::string& out, PlayerRecord& record) {
    // The kind is tested first, so a record of an unknown kind is written unchanged and never
    // reaches findPlayer, which throws on an empty list. Netting alters the caller's record, not a
    // copy.
    if (isKnownGameKind(record.gameKind) && findPlayer(record.playerId))
        record.net();
    record.encode(out);
    return true;
}

bool PlayerManager::store(std::int16_t playerId, const std::vector<PlayerRecord*>* records) {
    std::string old;
    bool missing = false;
    if (!readFile(fileName_, old, missing))
        return false;
    std::vector<PlayerRecord*> copied;
    const bool whole = readRecords(old, copied);

    // If player 7 has old records of kinds 3 and 15 and records holds one of kind 15, the old 15
    // is dropped, the 3 is copied and the new 15 goes at the end. An empty list, unlike null,
    // drops nothing.
    std::vector<std::int16_t> kinds;
    if (records)
        for (const PlayerRecord* r : *records)
            if (std::find(kinds.begin(), kinds.end(), r->gameKind) == kinds.end())
                kinds.push_back(r->gameKind);

    std::string bytes;
    bool ok = true;
    for (PlayerRecord* r : copied) {
        const bool drop =
            r->playerId == playerId &&
            (!records || std::find(kinds.begin(), kinds.end(), r->gameKind) != kinds.end());
        // After a failure nothing more is encoded, but the loop runs on so that every copy is
        // deleted.
        if (!drop && ok)
            ok = writeRecord(bytes, *r);
        delete r;
    }
    if (ok && records)
        for (PlayerRecord* r : *records)
            if (!(ok = writeRecord(bytes, *r)))
                break;
    if (!ok)
        return false;
    // The damaged original is kept, so that what could not be read is not lost unseen.
    if (whole)
        return writeFile(fileName_, bytes);
    const std::string aside = keepAside(fileName_, "ends inside a record");
    if (aside.empty())
        return false;
    if (writeFile(fileName_, bytes))
        return true;
    // The old file stays where it was.
    std::rename(aside.c_str(), fileName_.c_str());
    return false;
}

PlayerInfo* PlayerManager::findPlayer(std::int16_t playerId) {
    const std::vector<PlayerInfo*>& list = host_.players();
    if (list.empty())
        throw zError(zString("Internal Error: Empty PlayerInfoList"), 0, __FILE__, __LINE__);
    for (PlayerInfo* p : list)
        if (p->id == playerId)
            return p;
    return nullptr;
}
