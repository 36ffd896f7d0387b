/*
 * Keeps the players in memory with their records hanging from them, and rewrites the whole player
 * file after each change. load reads the file into records and place sorts them out; fileBytes is
 * the way back, and flush puts the result on disk. The running bankroll is not stored as such but
 * recomputed after a load and after each stored record. A failed load sets unreadable_, which
 * blocks every flush until another load.
 */
#include "PlayerDatabase.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "plat/file_replace.h"
#include "PlayerFilePath.h"
#include "PlayerRecord.h"

namespace {

constexpr std::int32_t kMaxId = 32767;

// An identity record's settings: the base bankroll (4 bytes, little-endian), then the name.
PlayerRecord identityOf(const PlayerInfo& p) {
    // The name is stored without a terminator, its length being what remains after the first four
    // bytes. A base of 500000 (hex 7A120) and the name Ann make seven bytes: 20 A1 07 00, then the
    // three letters.
    PlayerRecord r;
    r.playerId = p.id;
    r.gameKind = PlayerDatabase::kIdentityKind;
    const auto base = static_cast<std::uint32_t>(p.baseBankroll);
    const auto nameLength = static_cast<std::uint32_t>(p.name.length());
    if (unsigned char* s = r.allocateSettings(4 + nameLength)) {
        for (int i = 0; i < 4; ++i)
            s[i] = static_cast<unsigned char>(base >> (8 * i));
        std::memcpy(s + 4, p.name.c_str(), nameLength);
    }
    return r;
}

} // namespace

PlayerDatabase::PlayerDatabase(std::string filePath)
    : path_(std::move(filePath)), manager_(path_, *this) {}

// Flushing comes first: after clear there would be no players left to write.
PlayerDatabase::~PlayerDatabase() {
    flush();
    clear();
}

void PlayerDatabase::clear() {
    for (PlayerInfo* p : players_)
        delete p;
    for (PlayerInfo* p : deleted_)
        delete p;
    for (PlayerRecord* r : unplaced_)
        delete r;
    players_.clear();
    deleted_.clear();
    unplaced_.clear();
    current_ = nullptr;
    nextId_ = 1;
}

bool PlayerDatabase::load(std::string& error) {
    clear();
    damageNote_.clear();
    unreadable_ = false;
    // This is the start: a temporary beside the file is a killed game's unfinished write.
    plat::removeStaleReplacements(path_);
    std::string bytes;
    bool missing = false;
    if (!PlayerManager::readFile(path_, bytes, missing)) {
        error = "Cannot read the player file " + path_ + ": " + std::strerror(errno);
        unreadable_ = true;
        return false;
    }
    std::vector<PlayerRecord*> records;
    const bool whole = PlayerManager::readRecords(bytes, records);
    // Noted now because place empties the vector.
    const bool read = !records.empty();
    place(records);
    // No players are stored as no file, so a file of no bytes was cut or emptied elsewhere.
    const bool empty = bytes.empty() && !missing;
    if (whole && !empty)
        return true;
    const std::string aside =
        PlayerManager::keepAside(path_, empty ? "holds no bytes" : "ends inside a record");
    if (aside.empty()) {
        error = "The player file " + path_ + " is damaged and cannot be set aside";
        // Holds back the flush in the destructor too, which would otherwise write over the damaged
        // file.
        unreadable_ = true;
        return false;
    }
    // What was read goes into a new file at once; when that cannot be written the damaged
    // file goes back, untouched, and nothing is written over it.
    if (!flush()) {
        // Saved at once, since rename may change errno.
        const int e = errno;
        std::rename(aside.c_str(), path_.c_str());
        error = "The player file " + path_ +
                " is damaged, and no new one can be written: " + std::strerror(e);
        unreadable_ = true;
        return false;
    }
    // An empty file also yields no records, so it has to be told apart first.
    if (empty)
        damageNote_ =
            "The player file was empty; it was kept as " + aside + ", and a new one was started.";
    else if (!read)
        damageNote_ = "The player file was damaged and no player could be read from it; it "
                      "was kept as " +
                      aside + ", and a new one was started.";
    else
        damageNote_ = "The player file was damaged; it was kept as " + aside +
                      ", and the players read before the damage go on.";
    return true;
}

// Takes over every record and works in two passes, since a player's records may stand before the
// identity they belong to. The first turns usable identities into players and nulls their slots;
// the second hangs the rest on their owners or keeps them in unplaced_.
void PlayerDatabase::place(std::vector<PlayerRecord*>& records) {
    std::int32_t highest = 0;
    for (PlayerRecord*& r : records) {
        // Counts records without a player as well, so that no new player takes an id they carry:
        // ids 1, 2 and an orphan 7 make the next one 8.
        highest = std::max<std::int32_t>(highest, r->playerId);
        if (r->gameKind != kIdentityKind || r->settingsLength < 4)
            continue;
        auto same = [&](const PlayerInfo* p) { return p->id == r->playerId; };
        zString name(reinterpret_cast<const char*>(r->settings) + 4, r->settingsLength - 4);
        // The first identity with a given id or name wins; a later one stays a record and ends in
        // unplaced_.
        if (r->playerId <= 0 || std::any_of(players_.begin(), players_.end(), same) ||
            findPlayer(name))
            continue;
        auto* p = new PlayerInfo;
        p->id = r->playerId;
        p->name = name;
        // Put together unsigned, so a negative base comes back as it was: FF FF FF FF gives -1.
        p->baseBankroll = static_cast<std::int32_t>(
            static_cast<std::uint32_t>(r->settings[0]) | std::uint32_t{r->settings[1]} << 8 |
            std::uint32_t{r->settings[2]} << 16 | std::uint32_t{r->settings[3]} << 24);
        players_.push_back(p);
        delete r;
        r = nullptr;
    }
    for (PlayerRecord* r : records) {
        if (!r)
            continue;
        auto owner = std::find_if(players_.begin(), players_.end(),
                                  [&](const PlayerInfo* p) { return p->id == r->playerId; });
        if (r->gameKind == kIdentityKind || owner == players_.end() ||
            (*owner)->recordOfKind(r->gameKind)) {
            unplaced_.push_back(r);
            continue;
        }
        if (!(*owner)->records)
            (*owner)->records = new std::vector<PlayerRecord*>;
        (*owner)->records->push_back(r);
    }
    records.clear();
    for (PlayerInfo* p : players_)
        p->recomputeBankroll();
    nextId_ = highest + 1;
}

std::string PlayerDatabase::fileBytes() const {
    std::string out;
    for (const PlayerInfo* p : players_) {
        identityOf(*p).encode(out);
        if (p->records)
            for (const PlayerRecord* r : *p->records)
                r->encode(out);
    }
    for (const PlayerRecord* r : unplaced_)
        r->encode(out);
    return out;
}

bool PlayerDatabase::flush() {
    // A file that could not be read is never written over: its players are still in it.
    if (unreadable_)
        return false;
    const bool ok = makePlayerFolder(path_) && PlayerManager::writeFile(path_, fileBytes());
    // Only the first failure in a row is printed; a write that works arms the message again.
    if (!ok && !failing_)
        std::fprintf(stderr,
                     "players: cannot write %s: %s; the old file is kept and the write will "
                     "be tried again\n",
                     path_.c_str(), std::strerror(errno));
    failing_ = !ok;
    return ok;
}

void PlayerDatabase::deletePlayer(const zString& name) {
    PlayerInfo* p = findPlayer(name);
    if (!p)
        return;
    // fileBytes does not visit deleted_, so the player's identity and records leave the file at
    // the flush below.
    players_.erase(std::find(players_.begin(), players_.end(), p));
    deleted_.push_back(p);
    if (current_ == p)
        current_ = nullptr;
    flush();
}

PlayerInfo* PlayerDatabase::findPlayer(const zString& name) {
    for (PlayerInfo* p : players_)
        if (p->name.length() == name.length() &&
            std::memcmp(p->name.c_str(), name.c_str(), name.length()) == 0)
            return p;
    return nullptr;
}

bool PlayerDatabase::onGameStart() {
    return true;
}

void PlayerDatabase::onGameEnd() {
    // Set whatever becomes of the write; GameHost::finish turns it into exit code 0.
    ended_ = true;
    flush();
}

PlayerInfo* PlayerDatabase::createPlayer(const zString& name, int /*kind*/) {
    if (PlayerInfo* existing = findPlayer(name)) {
        current_ = existing;
        return existing;
    }
    // Ids have to fit 16 bits: 32767 is the last one given, after which nextId_ stands at 32768
    // and new names get null, with the current player unchanged.
    if (nextId_ > kMaxId)
        return nullptr;
    auto* p = new PlayerInfo;
    p->id = static_cast<std::int16_t>(nextId_++);
    p->name = name;
    p->baseBankroll = kStartBankroll;
    p->bankroll = kStartBankroll;
    players_.push_back(p);
    current_ = p;
    flush();
    return p;
}

// The pointer is only compared, so a deleted player or null leaves the choice as it was.
void PlayerDatabase::selectPlayer(PlayerInfo* player) {
    if (std::find(players_.begin(), players_.end(), player) != players_.end())
        current_ = player;
}

void PlayerDatabase::onSessionEnd(zWindow*, int, const SessionTotals&) {
    // The game stores the session's record itself right after; nothing is kept here.
}

void PlayerDatabase::storeRecord(const PlayerRecord& record) {
    if (!current_)
        return;
    // One record per kind is kept: a further result is added to it, while the flag and settings
    // are replaced by the newest.
    if (PlayerRecord* held = current_->recordOfKind(record.gameKind)) {
        held->addResult(record);
        held->kindFlag = record.kindFlag;
        held->setSettings(record.settings, record.settingsLength);
    } else {
        auto* copy = new PlayerRecord(record);
        if (!copy)
            return;
        // The caller's id is overridden so that place finds this owner at the next load.
        copy->playerId = current_->id;
        if (!current_->records)
            current_->records = new std::vector<PlayerRecord*>;
        current_->records->push_back(copy);
    }
    current_->recomputeBankroll();
    flush();
}
