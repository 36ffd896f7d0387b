/*
 * Moves and draws the three reels and carries each through wind-up, spin, stop, bounce and nudge.
 * A timer message leads to tickAll, and each tick turns elapsed time into pixels for moveBy, which
 * calls layout for each pixel; layout places the stops and calls checkStop, which may call stop.
 * After a stop, bounce runs on later ticks until the reel is idle and the cabinet view is told.
 * Reel 1 must be built first because it sets the shared geometry, and reel 3 must be started last
 * because it makes the timer.
 */
#include "zReel.h"

#include <algorithm>

#include "GameColorMode.h"
#include "GameState.h"
#include "PlayerSettings.h"
#include "SoundOptions.h"
#include "z15BitMemImage.h"
#include "z8BitMemImage.h"
#include "zBitMap.h"
#include "zLogWindow.h"
#include "zReelSymbol.h"
#include "zSlotContext.h"
#include "zSlotMachine.h"
#include "zSndMixer.h"
#include "zSpriteContext.h"
#include "zTimer.h"
#include "zTimerEx.h"

namespace {

// What the three reels share; one set for the game.
struct ReelShared {
    // Pointers for lookup only: a reel enters itself when built and takes itself out when
    // destroyed.
    zReel* reels[zReel::kReels] = {nullptr, nullptr, nullptr};
    int centreY = 0;
    int height = 0; // of a symbol picture; the stops lie height / 2 apart
    std::vector<zBitMap*> images;
    zTimerEx* timer = nullptr;
    zSlotMachine* nudgeMachine = nullptr;
};

// Built on first use, so it is ready whenever the first reel or picture asks for it.
ReelShared& shared() {
    static ReelShared state;
    return state;
}

const zColor kFill(255, 255, 255);

// Least spin times in ms by speed (Normal, Faster, Fastest) and reel.
constexpr std::uint32_t kMinimumSpin[3][zReel::kReels] = {
    {1250, 2000, 2500},
    {750, 1250, 1900},
    {500, 1000, 1500},
};
// A reel stops no sooner than this after the reel before it stopped.
constexpr std::uint32_t kAfterPrevious = 500;
// Bounce ticks on which a reel resting on the line may still be knocked off it; see bounce.
constexpr int kSpinBounceTicks = 6;
constexpr int kNudgeBounceTicks = 2;

// Whether a clock reading lies before another (the clock wraps).
bool before(std::uint32_t a, std::uint32_t b) {
    // The signed difference copes with the wrap: 0xFFFFFFF0 minus 5 gives -21, so the reading just
    // before the wrap lies before 5. The two readings must be less than 2^31 ms apart, about 24
    // days.
    return static_cast<std::int32_t>(a - b) < 0;
}

zSpriteContext* cabinetContext() {
    zSlotContext* view = gameState().cabinetView;
    return view ? view->getContext() : nullptr;
}

// Answers null for a stop without a picture, whether its number is negative, beyond the array or
// names an empty entry. Callers treat such a stop as a blank.
const zBitMap* pictureOf(const zReelSymbol* stop) {
    const auto& images = shared().images;
    if (!stop || stop->image < 0 || static_cast<std::size_t>(stop->image) >= images.size())
        return nullptr;
    return images[static_cast<std::size_t>(stop->image)];
}

} // namespace

// ---- the shared state ----

zReel* zReel::reel(int index) {
    return index >= 0 && index < kReels ? shared().reels[index] : nullptr;
}

void zReel::tickAll() {
    for (int i = 0; i < kReels; ++i)
        // Looked up anew each time: a tick may reach the machine, which may remove reels.
        if (zReel* r = reel(i))
            r->tick();
}

void zReel::stopAll() {
    GameState& game = gameState();
    if (game.machine && game.machine->spinSound) {
        if (game.mixer)
            game.mixer->stop(game.machine->spinSound);
        game.machine->spinSound = 0;
    }
    for (int i = 0; i < kReels; ++i)
        if (zReel* r = reel(i))
            r->redraw(true);
    // A stopped timer reports its end and is deleted, which clears the shared pointer.
    if (zTimerEx* t = shared().timer)
        t->stop();
    shared().timer = nullptr;
}

zTimerEx* zReel::timer() {
    return shared().timer;
}

void zReel::setNudgeMachine(zSlotMachine* machine) {
    shared().nudgeMachine = machine;
}

zSlotMachine* zReel::nudgeMachine() {
    return shared().nudgeMachine;
}

std::vector<zBitMap*>& zReel::symbolImages() {
    return shared().images;
}

void zReel::releaseSymbolImages() {
    for (zBitMap*& picture : shared().images)
        if (picture) {
            picture->free();
            picture = nullptr;
        }
    shared().images.clear();
}

int zReel::centreY() {
    return shared().centreY;
}

int zReel::pictureHeight() {
    return shared().height;
}

int zReel::reelSpeed() {
    long value = 0;
    if (!getPlayerLong("ReelSpeed", value) || value < 0 || value > 2)
        return 0;
    return static_cast<int>(value);
}

int zReel::pixelsPerTick(int speed) {
    switch (speed) {
    case 1:
        return 24;
    case 2:
        return 32;
    default:
        return 16;
    }
}

std::uint32_t zReel::minimumSpinTime(int speed, int reel) {
    if (speed < 0 || speed > 2)
        speed = 0;
    return kMinimumSpin[speed][std::clamp(reel, 0, kReels - 1)];
}

// ---- one reel ----

zReel::zReel(int priority, long id, const zRect& window, zReelSymbol* stop)
    : zSprite(nullptr, priority, id, zPoint(window.left, window.top - 2), cabinetContext()),
      area(window), centre(stop) {
    // Walks from the given stop to both ends of the strip; above and below need them to close the
    // list into a ring.
    first = last = stop;
    while (first && first->prev)
        first = first->prev;
    while (last && last->next)
        last = last->next;

    // The 2 extra rows match the sprite's position 2 pixels above the window.
    const zSize size(area.width(), area.height() + 2);
    if (gameColorMode() == 8) {
        auto* picture = new z8BitMemImage(nullptr, size, nullptr);
        // The reel draws in the cabinet's colours.
        if (zSpriteContext* context = cabinetContext(); context && context->getBitMap()) {
            zBitMap* back = context->getBitMap();
            picture->copyPalette(back);
            back->free();
        }
        image = picture;
    } else {
        image = new z15BitMemImage(nullptr, size);
    }

    const int index = reelIndex();
    if (index >= 0 && index < kReels)
        shared().reels[index] = this;
    // The other reels read this geometry in layout and redraw. The symbol pictures must be loaded
    // by now, otherwise the height stays 0 and all stops fall on one row.
    if (index == 0) {
        ReelShared& s = shared();
        s.centreY = (area.top + area.bottom) / 2;
        s.height = 0;
        // The first stop whose picture is there sets the pitch.
        for (zReelSymbol* at = first; at; at = at->next)
            if (const zBitMap* picture = pictureOf(at)) {
                s.height = picture->getSize().height;
                break;
            }
    }
    setBitMap(image);
    setVisible(true);
    layout(false);
    redraw(false);
}

zReel::~zReel() {
    if (reelIndex() == 0) {
        // The shared timer goes with reel 1, although reel 3 started it.
        if (zTimerEx* t = shared().timer)
            t->stop();
        shared().timer = nullptr;
    }
    const int index = reelIndex();
    // A newer reel that has already taken this place stays registered.
    if (index >= 0 && index < kReels && shared().reels[index] == this)
        shared().reels[index] = nullptr;
    if (image)
        image->free();
    image = nullptr;
}

// The first stop's upper neighbour is the last one, so the strip has no end.
zReelSymbol* zReel::above(zReelSymbol* stop) const {
    return stop->prev ? stop->prev : last;
}

zReelSymbol* zReel::below(zReelSymbol* stop) const {
    return stop->next ? stop->next : first;
}

void zReel::setNudge(std::uint8_t code) {
    // Both direction bits are cleared first, so at most one is set afterwards; a code other than
    // the two leaves none.
    flags &= static_cast<std::uint16_t>(~(4u | 8u));
    if (code == kNudgeUp)
        flags |= 4;
    else if (code == kNudgeDown)
        flags |= 8;
}

void zReel::start(zReelSymbol* stopOn) {
    speed = static_cast<std::uint8_t>(pixelsPerTick(reelSpeed()));
    // Every start stops the running timer and only reel 3 makes a new one. A reel started after
    // reel 3 would leave all of them without ticks.
    if (zTimerEx* t = shared().timer) {
        t->stop();
        shared().timer = nullptr;
    }
    target = stopOn;
    stoppedAt = nullptr;
    settleTime = 0x7FFFFFFF;
    nudgePending = 0;
    settled = 0;
    const bool upwards = flags & 1;
    // The reel first draws back against its spin: one that will spin upwards winds up downwards.
    state = upwards ? WindUpDown : WindUpUp;
    setNudge(upwards ? kNudgeDown : kNudgeUp);
    windUp = kWindUpTicks;
    lastTick = startTime = zTimer::getCurTime();
    tick();
    if (getId() == kFirstId + kReels - 1) {
        zSlotContext* view = gameState().cabinetView;
        auto* t = new zTimerEx(kTickMs, view, kTimerMessage, true, static_cast<int>(getId()),
                               cabinetContext(), static_cast<int>(getId()));
        // Lets the timer clear the shared pointer when it is deleted, so the pointer does not
        // outlive it.
        t->watch(&shared().timer);
        shared().timer = t;
    }
}

void zReel::tick() {
    // A tick can call into the cabinet view or the machine; the flag turns away a second tick of
    // this reel from inside the first.
    if (ticking)
        return;
    ticking = 1;
    const std::uint32_t now = zTimer::getCurTime();
    int n = 0;
    if (state != Idle) {
        // After 100 ms, n is 3 and lastTick is set 10 ms back, so the remainder counts towards the
        // next tick. The unsigned subtraction stays right across a clock wrap.
        const std::uint32_t elapsed = now - lastTick;
        n = static_cast<int>(elapsed / kTickMs);
        lastTick = now - elapsed % kTickMs;
    }
    switch (state) {
    case Spinning:
        // At speed 16, two elapsed ticks move the strip 32 pixels.
        moveBy((flags & 1) ? -n * speed : n * speed);
        break;
    case WindUpUp:
    case WindUpDown:
        // The wind-up moves one pixel a tick, 12 ticks or about 360 ms in all. A late tick can
        // take windUp below 0, hence the test for less than 1.
        moveBy(state == WindUpUp ? -n : n);
        windUp = static_cast<std::int16_t>(windUp - n);
        if (windUp < 1 && (state == WindUpUp || state == WindUpDown))
            state = Spinning;
        break;
    case BounceUp:
    case BounceDown:
        bounce(now);
        break;
    case NudgeUp:
        moveBy(-2 * n);
        break;
    case NudgeDown:
        moveBy(2 * n);
        break;
    default:
        break;
    }
    // Only reel 3 asks. tickAll ticks it last, so reels 1 and 2 have had their turn by then.
    if (state == Idle && reelIndex() == kReels - 1)
        if (zSlotMachine* machine = shared().nudgeMachine)
            machine->ApplyNudges();
    ticking = 0;
}

// Alternates between one pixel up and back onto the line. With a count of 6 and tickCount starting
// at 0, ticks 1, 3 and 5 move the reel up, 2, 4 and 6 bring it back, and on tick 7 it comes to
// rest. The end is tested only when d is 0, so a reel never rests off the line.
void zReel::bounce(std::uint32_t now) {
    tickCount = static_cast<std::uint8_t>(tickCount + 1);
    const int d = stoppedAt ? stoppedAt->position - shared().centreY : 0;
    if (d == 0) {
        if (tickCount <= bounceCount) {
            moveBy(-1);
            setNudge(kNudgeDown);
            return;
        }
        state = Idle;
        tickCount = 0;
        if (nudgePending) {
            // The machine's nudge starts the reel again; it settles after that.
            nudgePending = 0;
            return;
        }
        settled = 1;
        settleTime = now;
        if (zSlotContext* view = gameState().cabinetView)
            view->onReelsStopped(this);
        return;
    }
    moveBy(-d);
}

void zReel::moveBy(int k) {
    const int step = k < 0 ? -1 : 1;
    const int startState = state;
    // A k of 0 skips the loop and only redraws.
    for (int i = 0; i != k; i += step) {
        offset = static_cast<std::int16_t>(offset + step);
        layout(true);
        // A stop ends the move.
        if (state != startState)
            break;
    }
    redraw(true);
}

// Keeps centre the stop nearest the line and derives the places of its neighbours from it. The
// change comes one pixel late: with p = 60, an offset of 61 makes the stop above the new centre
// with an offset of 1. The caller must move by single pixels, since at most one change of centre
// is made per call.
void zReel::layout(bool check) {
    if (!centre)
        return;
    const int p = shared().height / 2;
    const int centreRow = shared().centreY;
    int y = centreRow + offset;
    if (offset >= 0 && offset > p) {
        centre = above(centre);
        y -= p;
    } else if (offset < 0 && -offset > p) {
        centre = below(centre);
        y += p;
    }
    offset = static_cast<std::int16_t>(y - centreRow);
    const int h = shared().height;
    // Distances from the centre to the next four stops: 60, 120, 180 and 240 for a height of 120.
    // Using h itself keeps an odd height from losing a pixel at every second stop.
    const int steps[4] = {p, h, h + p, 2 * h};
    centre->position = static_cast<std::int16_t>(y);
    zReelSymbol* up = centre;
    zReelSymbol* down = centre;
    for (int i = 0; i < 4; ++i) {
        up = above(up);
        down = below(down);
        up->position = static_cast<std::int16_t>(y - steps[i]);
        down->position = static_cast<std::int16_t>(y + steps[i]);
    }
    // Within one pixel is enough, because a stop becomes the centre at an offset of 1 or -1, not
    // 0.
    if (check && offset > -2 && offset < 2)
        checkStop();
}

void zReel::checkStop() {
    switch (state) {
    case Spinning:
        if (centre == target) {
            if (reelIndex() == 0)
                redraw(true);
            stop(true);
        }
        break;
    case NudgeUp:
    case NudgeDown:
        // A nudge leaves the stop it started from, even when that stop has a picture of its
        // own: it ends on the next stop with a picture.
        if (centre != stoppedAt && pictureOf(centre))
            stop(false);
        break;
    default:
        break;
    }
}

bool zReel::mustSpinOn(std::uint32_t now) const {
    const int speedSetting = reelSpeed();
    const int index = reelIndex();
    // At Normal speed reel 2 spins at least 2000 ms. If reel 1 stops 1900 ms after the start, reel
    // 2 still spins on until 2400 ms, because it must also keep 500 ms behind.
    if (before(now, startTime + minimumSpinTime(speedSetting, index)))
        return true;
    if (index > 0) {
        const zReel* previous = reel(index - 1);
        if (previous) {
            // A bouncing reel counts as stopped, as its stopTime is already set; in any other
            // moving state it holds this one back.
            if (previous->state != Idle && previous->state != BounceUp &&
                previous->state != BounceDown)
                return true;
            if (before(now, previous->stopTime + kAfterPrevious))
                return true;
        }
    }
    return false;
}

void zReel::stop(bool timingChecks) {
    const std::uint32_t now = zTimer::getCurTime();
    // A refused stop leaves the reel spinning, and its target has to come round the whole strip
    // again.
    if (timingChecks && state == Spinning && mustSpinOn(now))
        return;
    const int old = state;
    state = Idle;
    // Takes back the one pixel by which the centre was passed, so a spin's bounce begins exactly
    // on the line. A nudge stop skips this, and its first bounce tick closes the gap.
    if (timingChecks && (offset == -1 || offset == 1)) {
        offset = 0;
        layout(false);
    }
    redraw(true);
    int next = Idle;
    switch (old) {
    case Spinning: {
        stopTime = now;
        bool nudge = false;
        // The view's answer says whether a nudge follows. If so, bounce goes idle without marking
        // the reel settled or reporting it.
        if (zSlotContext* view = gameState().cabinetView)
            nudge = view->onReelStop(this, 1);
        playStopSound(false);
        setNudge(kNudgeDown);
        bounceCount = kSpinBounceTicks;
        if (nudge)
            nudgePending = 1;
        next = BounceDown;
        break;
    }
    case NudgeUp:
    case NudgeDown:
        playStopSound(true);
        // The nudged stop becomes the target, so target and line agree again.
        target = centre;
        setNudge(old == NudgeUp ? kNudgeUp : kNudgeDown);
        tickCount = 0;
        bounceCount = kNudgeBounceTicks;
        next = old == NudgeUp ? BounceUp : BounceDown;
        break;
    default:
        break;
    }
    stoppedAt = centre;
    // Set last: the state reads Idle during the calls above, and a state set from within them is
    // overwritten here.
    state = next;
}

void zReel::redraw(bool update) {
    if (!image)
        return;
    const zSize imageSize = image->getSize();
    image->fill(zRect(0, 0, imageSize.width, imageSize.height), kFill);
    const int h = shared().height;
    // Image rows of the reel window: the image starts 2 pixels above it.
    const int originY = area.top - 2;
    // In image rows. A window from 100 to 220 has originY 98 and covers rows 2 to 122.
    const zRect window(0, area.top - originY, area.width(), area.bottom - originY);
    auto draw = [&](zReelSymbol* stop) {
        const zBitMap* picture = pictureOf(stop);
        if (!picture)
            return;
        const zSize size = picture->getSize();
        // position is the middle of a picture. With that window and a height of 120, the centre
        // stop at 160 starts at row 2 and fills the window.
        const int top = stop->position - h / 2 - originY;
        const zRect placed(0, top, size.width, top + size.height);
        zRect shown = placed;
        shown &= window;
        if (shown.isEmpty())
            return;
        // The part of the picture that shows. The stop above, at 100, is placed at row -58, so the
        // copy takes its rows 60 to 120 and puts them at row 2.
        const zRect source(shown.left - placed.left, shown.top - placed.top,
                           shown.right - placed.left, shown.bottom - placed.top);
        image->copy(picture, source, zPoint(shown.left, shown.top));
    };
    if (centre) {
        draw(centre);
        zReelSymbol* up = centre;
        zReelSymbol* down = centre;
        // Three neighbours each way, all within the four that layout has placed; stops further out
        // may hold old positions.
        for (int i = 0; i < 3; ++i) {
            up = above(up);
            down = below(down);
            draw(up);
            draw(down);
        }
    }
    if (zSpriteContext* context = getContext()) {
        // In cabinet coordinates, with the 2 rows above the window that belong to the sprite.
        context->addDirty(zRect(area.left, area.top - 2, area.right, area.bottom));
        if (update)
            zSprite::update();
    }
}

void zReel::playStopSound(bool nudge) {
    if (!isSoundEnabled(SoundKind::SpinStop))
        return;
    GameState& game = gameState();
    if (!game.appActive) {
        zLogWindow::logit("MainWindow not active. stop sound not played.");
        return;
    }
    zDigSound* sound = nudge ? game.nudgeStopSound : game.reelStopSound;
    if (!game.mixer || !sound)
        return;
    const int id = game.mixer->play(sound, 1, 255, 0);
    // A zero id means there is no playing sound to keep track of.
    if (id && game.runningSounds)
        game.runningSounds->push_back(id);
}
