// The player of the figures' runs, in the player file and the registry of TAVRIN_CONFIG_DIR.
//
//   figure_player resume MACHINE [BUYIN]
//       makes the next start of the game go straight to a machine, as a returning player's
//       start does: one player, "Ann", started without the choice ("StartPlayer" 1,
//       "LastPlayerName"), whose record names the machine to resume with quarters and the
//       buy-in (100 coins unless given), and whose payout choice is settled so that no dialog
//       follows the buy-in.
//   figure_player played
//       prints the games Ann has played, as her stored record counts them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "GameHost.h"
#include "GameKinds.h"
#include "PlayerDatabase.h"
#include "PlayerFilePath.h"
#include "PlayerRecord.h"
#include "StoredSetting.h"
#include "zApp.h"
#include "zPropertyList.h"
#include "zString.h"

namespace {

// The registry key the game keeps its profile under is named after its plug-in's file.
zString pluginKey() {
    const std::string file = GameHost::kPluginFile;
    return zString(file.substr(0, file.rfind('.')).c_str());
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const long machine = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
    const long buyin = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 100;
    const bool resume = mode == "resume" && argc <= 4 && machine >= 1 && machine <= 50 &&
                        buyin >= 1 && buyin <= 500;
    if (!std::getenv("TAVRIN_CONFIG_DIR") || !(resume || (mode == "played" && argc == 2))) {
        std::fprintf(stderr,
                     "usage: TAVRIN_CONFIG_DIR=DIR %s resume MACHINE(1-50) [BUYIN(1-500)]\n"
                     "       TAVRIN_CONFIG_DIR=DIR %s played\n",
                     argv[0], argv[0]);
        return 2;
    }
    const std::string path = playerFilePath();
    if (path.empty() || !makePlayerFolder(path)) {
        std::fprintf(stderr, "%s: no place for the player file\n", argv[0]);
        return 1;
    }
    PlayerDatabase db(path);
    std::string error;
    if (!db.load(error)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return 1;
    }
    if (!resume) {
        long played = 0;
        if (!storedPlayerLong(db.findPlayer(zString("Ann")), "games played", played)) {
            std::fprintf(stderr, "%s: Ann has no games played\n", argv[0]);
            return 1;
        }
        std::printf("%ld\n", played);
        return 0;
    }
    db.createPlayer(zString("Ann"), kSlotGameKind);

    zPropertyList settings;
    settings.setLong("LastMachine", machine);
    settings.setLong("zMachine.STAKES_COMBO", 0); // quarters
    settings.setLong("zMachineDlg.LastBuyin", buyin);
    settings.setLong("NCreditWhenLeft", -1);
    settings.setLong("option.highpay2", 1);
    settings.setLong("skip highpay warn", 1);
    unsigned long length = 0;
    settings.serialize(nullptr, length);
    PlayerRecord record;
    record.gameKind = kSlotGameKind;
    record.kindFlag = 1;
    unsigned char* body = record.allocateSettings(static_cast<std::uint32_t>(length + 4));
    writeLongBE(body, length);
    settings.serialize(body + 4, length);
    db.storeRecord(record);
    record.freeSettings();
    if (!db.flush()) {
        std::fprintf(stderr, "%s: the player file could not be written\n", argv[0]);
        return 1;
    }

    const zString key = pluginKey();
    zApp::setProfileValue(zString("StartPlayer"), 1L, true, key);
    zApp::setProfileValue(zString("LastPlayerName"), zString("Ann"), true, key);
    return 0;
}
