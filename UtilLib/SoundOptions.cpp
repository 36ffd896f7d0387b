/*
 * Decides whether a sound may play from the menu command first and the kind's setting second.
 */
#include "SoundOptions.h"

#include "GameMenus.h"
#include "PlayerSettings.h"

namespace {
constexpr int kSoundCommand = 4056;

const char* settingOf(int kind) {
    switch (kind) {
    case 1:
        return "option.snd.spinning";
    case 2:
        return "option.snd.spinstop";
    default:
        return "option.snd.all";
    }
}
} // namespace

bool isSoundEnabled(int kind) {
    if (!isMenuCommandChecked(mainFrame(), kSoundCommand))
        return false;
    // The setting is an off switch, so a missing one lets the sound play.
    long off = 0;
    return !getPlayerLong(settingOf(kind), off) || off == 0;
}
