#pragma once
// One reel of the cabinet: a sprite showing a window onto its strip of 22 stops. It winds
// up, spins at the player's reel speed, stops on its target once the minimum spin times
// allow, bounces, and can be nudged by one stop; it reports its stop and its settling to the
// machine through the cabinet view.
//
// Time is counted in whole 30 ms ticks of the clock; what is left of a tick is carried to
// the next, so a late tick moves the reel further instead of slowing it. The strip moves one
// pixel at a time so that no stop check is skipped.
//
// The three reels share one set of state: the reel sprites themselves (ids 0x4018-0x401A are
// reels 1-3), the geometry of the centre row taken from reel 1, the symbol pictures of the
// machine, the repeating reel timer (which only reel 3 starts) and the machine waiting to
// nudge. A reel that is destroyed leaves that set, so the operations over all three reels
// skip a missing one. User-interface thread only.
#include <cstdint>
#include <vector>

#include "zRect.h"
#include "zSprite.h"

class zBitMap;
class zReelSymbol;
class zSlotMachine;
class zTimerEx;

class zReel : public zSprite {
public:
    static constexpr long kFirstId = 0x4018; // reels 1-3 are 0x4018-0x401A
    static constexpr int kReels = 3;
    static constexpr int kTickMs = 30;
    static constexpr int kWindUpTicks = 12;
    static constexpr int kTimerMessage = 4037; // the tick the cabinet view hands to the reels

    // Nudge codes: which way a stopped reel is moved by one stop.
    static constexpr std::uint8_t kNudgeUp = 0x0F;   // the stop below comes onto the line
    static constexpr std::uint8_t kNudgeDown = 0xF0; // the stop above comes onto the line

    enum State : std::int32_t {
        Idle = 0,
        Spinning = 1,
        WindUpUp = 2,
        WindUpDown = 3,
        BounceUp = 4,
        BounceDown = 5,
        NudgeUp = 6,
        NudgeDown = 7,
    };

    // The reel window area lies on the cabinet; the sprite sits 2 pixels above it in the
    // cabinet view's context and is 2 pixels taller. stop is any stop of the strip: it is
    // shown on the centre row. Reel 1 sets the shared geometry from the first stop whose
    // picture exists.
    zReel(int priority, long id, const zRect& area, zReelSymbol* stop);
    ~zReel() override;
    zReel(const zReel&) = delete;
    zReel& operator=(const zReel&) = delete;

    // Starts a spin that ends on target.
    void start(zReelSymbol* target);
    // Advances the reel by the whole ticks elapsed since the last one.
    void tick();
    void setNudge(std::uint8_t code);
    void setState(int newState) { state = newState; }
    // The neighbours of a stop on the ring of the strip.
    zReelSymbol* above(zReelSymbol* stop) const;
    zReelSymbol* below(zReelSymbol* stop) const;
    // Draws the window into the sprite's image; with update the cabinet view shows it.
    void redraw(bool update);
    // 0-2 by the sprite id.
    int reelIndex() const { return static_cast<int>(getId() - kFirstId); }

    // ---- the shared reel state ----

    // Reel 1-3 as index 0-2; null when that reel does not exist.
    static zReel* reel(int index);
    // Every existing reel takes one tick, in order (the cabinet view's reel timer message).
    static void tickAll();
    // Stops the spin sound, redraws the reels and stops the reel timer.
    static void stopAll();
    // The running reel timer, or null.
    static zTimerEx* timer();
    // The machine whose nudges are still to start (the reel timer asks it on every tick once
    // the reels are idle), or null.
    static void setNudgeMachine(zSlotMachine* machine);
    static zSlotMachine* nudgeMachine();
    // One picture per image number of the machine's stops, filled by the machine; entries of
    // pictures that did not load are null. The pictures are used by the array.
    static std::vector<zBitMap*>& symbolImages();
    // Releases the pictures and empties the array.
    static void releaseSymbolImages();
    // Centre row y and the symbol picture's height, from reel 1 (0 before reel 1 exists).
    static int centreY();
    static int pictureHeight();

    // The player's reel speed: 0 Normal, 1 Faster, 2 Fastest. Missing, negative or above 2
    // reads as Normal, wherever it is read.
    static int reelSpeed();
    static int pixelsPerTick(int speed);
    // The least time in ms that reel (0-2) spins at a speed.
    static std::uint32_t minimumSpinTime(int speed, int reel);

    // ---- fields ----
    std::uint16_t flags = 0; // 1 spin upwards; 4 nudge direction 0x0F; 8 nudge direction 0xF0
    std::uint8_t bounceCount = 0;
    std::int32_t state = Idle;
    std::uint32_t nudgePending = 0;
    std::uint8_t speed = 16;
    std::uint8_t tickCount = 0;
    std::int16_t offset = 0;
    std::int16_t windUp = 0;
    // Readings of the 32-bit clock: compare by signed difference.
    std::uint32_t lastTick = 0;
    std::uint32_t startTime = 0;
    std::uint32_t stopTime = 0;
    std::uint32_t settleTime = 0x7FFFFFFF;
    zRect area;
    zBitMap* image = nullptr;
    std::uint8_t settled = 0;
    std::uint8_t ticking = 0;
    zReelSymbol* centre = nullptr;
    zReelSymbol* first = nullptr;
    zReelSymbol* last = nullptr;
    zReelSymbol* target = nullptr;
    zReelSymbol* stoppedAt = nullptr;

private:
    // Moves the strip k pixels (negative: upwards) one at a time with the stop check; ends
    // early when the reel stops.
    void moveBy(int k);
    void layout(bool check);
    void checkStop();
    // Whether a reel in state 1 that has reached its target must spin on.
    bool mustSpinOn(std::uint32_t now) const;
    void stop(bool timingChecks);
    void bounce(std::uint32_t now);
    void playStopSound(bool nudge);
};
