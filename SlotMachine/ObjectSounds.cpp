#include "ObjectSounds.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "GameColorMode.h"
#include "GameState.h"
#include "zDigSound.h"
#include "zError.h"
#include "zObjFile.h"
#include "zSlotContext.h"
#include "zSndMixer.h"

namespace {

constexpr unsigned char kFullVolume = 255;
// The mixer's loop count that plays a sound until it is stopped.
constexpr int kEndless = -1;

} // namespace

void stopRunningSounds() {
    GameState& state = gameState();
    if (!state.runningSounds)
        return;
    if (state.mixer)
        for (int id : *state.runningSounds)
            state.mixer->stop(id);
    state.runningSounds->clear();
}

void forgetEndedSound(int id) {
    GameState& state = gameState();
    if (!state.runningSounds)
        return;
    std::vector<int>& running = *state.runningSounds;
    running.erase(std::remove(running.begin(), running.end(), id), running.end());
}

void playObjSound(const zString& libraryPath, int soundId, bool loop) {
    GameState& state = gameState();
    stopRunningSounds();
    state.currentSound = 0;
    if (!state.appActive || !state.mixer)
        return;
    std::unique_ptr<zObjFile> own;
    zObjFile* library = nullptr;
    try {
        if (libraryPath == dataFilePath("common.obl")) {
            library = zSlotContext::commonLibrary();
        } else {
            own = std::make_unique<zObjFile>(libraryPath);
            library = own.get();
        }
        if (!library || soundId < 0 || soundId >= library->getNumObjects())
            return;
        zDigSound sound(*library, soundId);
        const int id = state.mixer->play(&sound, loop ? kEndless : 1, kFullVolume, 0);
        if (!id)
            return;
        state.currentSound = id;
        if (state.runningSounds)
            state.runningSounds->push_back(id);
    } catch (const zError&) {
        // A missing library or a record that is no sound plays nothing.
    }
}

void freeCurrentSound() {
    GameState& state = gameState();
    const int id = state.currentSound;
    state.currentSound = 0;
    // An id no longer in the running list belongs to a sound already stopped (or to a mixer
    // that has gone): it may name another program by now.
    if (!id || !state.runningSounds || !state.mixer)
        return;
    std::vector<int>& running = *state.runningSounds;
    auto it = std::find(running.begin(), running.end(), id);
    if (it == running.end())
        return;
    running.erase(it);
    state.mixer->stop(id);
}
