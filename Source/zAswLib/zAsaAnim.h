#pragma once
// Plays an .asa animation (zAsaFile) as a step of a step sequence: frame after frame in one
// sprite per slot plus a background sprite, the frames' sounds, and the command frames that
// make loops, branches, random choices, calls and speed changes.
//
// It paces itself with a repeating timer when the frame delay is 50 ms or more, else (and
// once hurried, or after four late ticks) with the application's idle passes. With an in-use
// id the sequence runs on while it plays and the id is released at the end; without one the
// sequence waits for the end. Stop, pause and leave end it at once; it can then be entered
// again. The file is not owned; the sprites are, unless the context deletes them first.
//
// A pass that runs commands without ever reaching a picture frame (command frames that only
// jump among themselves) ends the animation instead of hanging the caller. Frame sounds stop
// only this player's own earlier sound, never the other sounds playing.
//
// User-interface thread only: ticks, idle passes and sound ends all arrive there.
#include <cstdint>
#include <vector>

#include "zAnimStep.h"
#include "zAppListener.h"
#include "zPoint.h"
#include "zRect.h"
#include "zSoundListener.h"
#include "zTimerListener.h"

class zAsaFile;
class zAsaFrame;
class zAsaSlot;
class zBitMap;
class zDigSound;
class zSprite;
class zSpriteContext;
class zTimer;

class zAsaAnim : public zAnimStep,
                 public zAppListener,
                 public zSoundListener,
                 public zTimerListener {
public:
    // With origin (0, 0) the animation is centred in the context's image.
    zAsaAnim(zAsaFile* file, bool remapPalette, bool idleTiming, int inUseId, const zPoint& origin);
    zAsaAnim(const zAsaAnim&) = delete;
    zAsaAnim& operator=(const zAsaAnim&) = delete;
    ~zAsaAnim() override;

    bool entered(zSequence* sequence) override;
    void event(zSequence* sequence, Events e) override;
    void preProcess(zSequence* sequence, int index) override;
    int getId() override { return m_inUseId; }

    void onIdle(unsigned long idleCount) override;
    void soundComplete(zDigSound* sound) override;
    void timerPopped(zTimer& timer) override;

    // Milliseconds per frame that command verb 56 chooses from.
    static const int gooddelays[16];

    // The area the animation occupies in the context since it was last entered.
    const zRect& getDisplay() const { return m_display; }
    // Null when the animation is over.
    const zAsaFrame* getCurrent() const { return m_current; }
    bool isRunning() const { return m_timer != nullptr || m_idleRegistered; }
    bool isIdleTimed() const { return m_idleRegistered; }
    int getCounter(int i) const { return i >= 0 && i < 4 ? m_counters[i] : 0; }

private:
    class SlotSprite;

    void makeSprites(zSpriteContext* context);
    void dropSprites();
    void remapImages();
    void setTiming();
    void frameStep();
    void doFrame();
    void resolveCall();
    zAsaFrame* nextFrame(const zAsaFrame* f);
    zAsaFrame* resolveSplit(zAsaFrame* f);
    void reached(zAsaFrame* f);
    // Runs one command slot of the frame; answers whether it jumped.
    bool runCommand(const zAsaFrame* frame, int slot);
    bool runThen(const zAsaFrame* frame);
    void selectSplit(zAsaFrame* f);
    void showFrame(const zAsaFrame* f);
    zPoint callShift(int slot) const;
    void playSound(zDigSound* sound, bool loop);
    void stopSound();
    void cleanUp();

    zAsaFile* m_file;
    std::int32_t m_inUseId;
    bool m_remapPalette;
    zAsaFrame* m_current = nullptr;
    bool m_idleTiming;
    std::int32_t m_lateTicks = 0;
    zSequence* m_sequence = nullptr;
    std::vector<zAsaFrame*> m_returnStack;
    std::int32_t m_randomValue = 0;
    zAsaFrame* m_restartFrame = nullptr;
    zAsaFrame* m_savedRestart = nullptr;
    zAsaFrame* m_loopFrame = nullptr;
    std::int32_t m_loopCount = 0;
    zDigSound* m_sound = nullptr;
    std::int32_t m_counters[4] = {0, 0, 0, 0};
    std::int32_t m_playMode = 1;
    std::int32_t m_delay = 0;
    std::uint32_t m_frameTime = 0;
    bool m_hurried = false;
    std::vector<zSprite*> m_slotSprites;
    zSprite* m_backgroundSprite = nullptr;
    bool m_idleRegistered = false;
    zTimer* m_timer = nullptr;
    zPoint m_origin;
    zRect m_display;
    const zBitMap* m_lastBackground = nullptr;
    zSpriteContext* m_context = nullptr;
};
