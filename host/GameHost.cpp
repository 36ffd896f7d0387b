/*
 * Takes the game from its files on disk to a running window and back to an exit code. start works
 * through its checks in order and fills plugin_, app_, players_ and game_ one after another, so an
 * early return leaves the later ones null. run enters the message loop only when the game and its
 * window exist, and finish copes with whatever stage was reached. The game holds a plain pointer
 * to players_, so the database has to outlive it.
 */
#include "GameHost.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <utility>

#include "MachineArchiveFormat.h"
#include "PlayerDatabase.h"
#include "PlayerFilePath.h"
#include "RuntimeObject.h"
#include "zApp.h"
#include "zError.h"
#include "zModule.h"
#include "zMsgBox.h"
#include "zRandom.h"
#include "zString.h"
#include "zWindow.h"

namespace {

// The data a start cannot do without, besides the plug-in: the machines and, for either
// colour mode, the palette and the common pictures and sounds.
constexpr const char* kArchiveFile = "slots/machines.bin";
const char* const kDataFiles[] = {
    kArchiveFile,
    "slots/8bit/slots.pal",
    "slots/16bit/slots.pal",
    "slots/8bit/common.obl",
    "slots/16bit/common.obl",
};

bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Every machine's record is there and whole (the game reads one when its machine starts): a
// cut or overwritten archive is named at the start rather than found machine by machine. What
// a record's text says is its machine's to judge.
bool archiveIsWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad())
        return false;
    // Going through unsigned char keeps bytes above 127 from turning negative and spoiling the
    // value they are joined into.
    auto at = [&](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[i]));
    };
    std::size_t pos = 0;
    for (int record = 0; record < machine_archive::kRecordCount; ++record) {
        // pos never passes the end of bytes, so this subtraction cannot wrap below zero.
        if (bytes.size() - pos < 4)
            return false;
        // Both header fields are signed 16-bit, low byte first: 2C 01 reads as 300, FF FF as -1,
        // which the next test refuses.
        const int index = static_cast<std::int16_t>(at(pos) | at(pos + 1) << 8);
        const int length = static_cast<std::int16_t>(at(pos + 2) | at(pos + 3) << 8);
        if (index < 0 || index >= machine_archive::kRecordCount || length < 0 ||
            bytes.size() - pos - 4 < static_cast<std::size_t>(length))
            return false;
        // With a length of 300 the next header lies 304 bytes on.
        pos += 4 + static_cast<std::size_t>(length);
    }
    return true;
}

} // namespace

GameHost::GameHost(Options options) : options_(std::move(options)) {}

// The resets spell out an order that differs from the members' own, which would drop players_
// before app_. plugin_ goes last because the game's code lives in it.
GameHost::~GameHost() {
    finish();
    app_.reset();
    players_.reset();
    plugin_.reset();
}

std::vector<std::string> GameHost::missingFiles(const std::string& folder) {
    std::vector<std::string> missing;
    const std::string base = folder.empty() ? std::string(".") : folder;
    if (!isFile(base + "/" + kPluginFile))
        missing.push_back(base + "/" + kPluginFile);
    for (const char* name : kDataFiles)
        if (!isFile(base + "/" + name))
            missing.push_back(base + "/" + name);
    return missing;
}

void GameHost::report(const std::string& text) {
    std::fprintf(stderr, "tavrin-slots: %s\n", text.c_str());
    if (options_.windowed)
        zMsgBox::ok(zString(text.c_str()), zString(kAppName), zMsgBox::MBRESULT_OK, false,
                    zMsgBox::MBICON_STOP);
}

int GameHost::start() {
    const std::vector<std::string> missing = missingFiles(options_.folder);
    if (!missing.empty()) {
        std::string text = "The game cannot start: missing file";
        text += missing.size() > 1 ? "s " : " ";
        for (std::size_t i = 0; i < missing.size(); ++i)
            text += (i ? ", " : "") + missing[i];
        report(text);
        return 1;
    }
    const std::string archive =
        (options_.folder.empty() ? std::string(".") : options_.folder) + "/" + kArchiveFile;
    if (!archiveIsWhole(archive)) {
        report("The game cannot start: the machine archive " + archive + " is damaged");
        return 1;
    }

    const std::string pluginPath = options_.folder + "/" + kPluginFile;
    try {
        plugin_ = std::make_unique<zModule>(zString(pluginPath.c_str()), true);
    } catch (const zError& e) {
        report("The game cannot start: " + pluginPath + " cannot be loaded (" +
               e.text(zString(""), false).c_str() + ")");
        return 1;
    }
    auto create =
        reinterpret_cast<CreateRuntimeObjectFn>(plugin_->getEntryPoint(zString(kEntryName)));
    if (!create) {
        report("The game cannot start: " + pluginPath + " has no entry " + kEntryName);
        return 1;
    }

    app_ = std::make_unique<zApp>(zString(kAppName));
    // One game at a time: two would write one player file.
    if (app_->isAnyRunning()) {
        // players_ is still null here, so the player file has not been touched.
        app_->activateOther();
        return 0;
    }

    const std::string file = options_.playerFile.empty() ? playerFilePath() : options_.playerFile;
    if (file.empty()) {
        report("The game cannot start: no folder for the player file (set HOME or "
               "XDG_DATA_HOME)");
        return 1;
    }
    players_ = std::make_unique<PlayerDatabase>(file);
    std::string error;
    if (!players_->load(error)) {
        report("The game cannot start: " + error);
        return 1;
    }
    if (!players_->damageNote().empty())
        zMsgBox::ok(zString(players_->damageNote().c_str()), zString(kAppName),
                    zMsgBox::MBRESULT_OK, false, zMsgBox::MBICON_EXCLAMATION);

    // Set before create, so that whatever the game draws while it is being built already follows
    // the seed.
    if (options_.haveSeed)
        zRandom::setProcessSeed(options_.seed);
    game_ = create(players_.get(), 0, nullptr);
    if (!game_) {
        report("The game cannot start: out of memory");
        return 1;
    }
    // The host keeps the window's handle: once the window is destroyed the library has
    // deleted the object, and the handle says so.
    window_ = dynamic_cast<zWindow*>(game_);
    // A game object that is not a zWindow leaves the handle null; mainWindow then answers null and
    // run skips the loop.
    handle_ = window_ ? window_->getPeer() : nullptr;
    return -1;
}

// The stored pointer is only compared, never followed, as its object may be gone. The comparison
// also turns down a handle that has since come to name another window object.
zWindow* GameHost::mainWindow() const {
    if (!handle_)
        return nullptr;
    zWindow* now = zWindow::findWindow(handle_);
    return now == window_ ? now : nullptr;
}

int GameHost::run() {
    if (app_ && game_ && mainWindow())
        app_->start();
    return finish();
}

// finished_ lets the teardown happen once: run calls this, the destructor calls it again, and the
// second call just works out the exit code anew. A start that stopped before making players_ gives
// 1.
int GameHost::finish() {
    if (!finished_) {
        finished_ = true;
        if (game_ && mainWindow())
            delete game_;
        game_ = nullptr;
        window_ = nullptr;
        handle_ = nullptr;
        // Flushed after the game is deleted, so that changes made by its destructor reach the
        // file.
        if (players_)
            players_->flush();
    }
    return players_ && players_->gameEnded() ? 0 : 1;
}
