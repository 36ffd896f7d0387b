/*
 * Advances an animation by one picture frame per tick. entered() resets the play state, starts the
 * pacing and shows the first frame; later ticks come through timerPopped() or onIdle() into
 * frameStep(). There doFrame() follows calls, runs command frames until a picture frame comes up,
 * shows it and moves m_current on to its successor. So between ticks m_current is the frame to
 * show next, and null makes the following tick clean up and finish the step.
 */
#include "zAsaAnim.h"

#include <algorithm>

#include "zApp.h"
#include "zAsaFile.h"
#include "zAsaFrame.h"
#include "zAsaSlot.h"
#include "zBitMap.h"
#include "zDigSound.h"
#include "zError.h"
#include "zLogWindow.h"
#include "zPalette.h"
#include "zRandom.h"
#include "zSequence.h"
#include "zSprite.h"
#include "zSpriteContext.h"
#include "zTimer.h"
#include "zWindow.h"

namespace {

// Commands one pass may run before it gives up on reaching a picture frame. Loops that
// really end run far fewer (a repeat count is a 16-bit operand).
constexpr int kMaxCommandsPerPass = 1 << 20;

// Links walked along a split chain or a call target before it counts as a cycle.
int linkLimit(const zAsaFile* file) {
    return file->getFrames() + 1;
}

[[noreturn]] void invalidCommand() {
    throw zError("Invalid ASA Command frame!", 0, __FILE__, __LINE__);
}

} // namespace

// Entries 0 to 13 (220 to 50 ms) can be paced by the timer; 14 and 15 (40 and 30 ms) fall below
// the limit in setTiming() and use idle passes.
const int zAsaAnim::gooddelays[16] = {220, 200, 165, 140, 130, 120, 110, 100,
                                      90,  80,  70,  60,  55,  50,  40,  30};

// A slot or background sprite. The context deletes the sprites left in it when it goes;
// then the sprite clears the player's pointer, so that the player does not delete it again.
class zAsaAnim::SlotSprite : public zSprite {
public:
    SlotSprite(int priority, long id, const zPoint& at, zSpriteContext* context, zSprite** owner)
        : zSprite(nullptr, priority, id, at, context), m_owner(owner) {}
    ~SlotSprite() override {
        if (m_owner)
            *m_owner = nullptr;
    }
    void release() { m_owner = nullptr; }

private:
    zSprite** m_owner;
};

zAsaAnim::zAsaAnim(zAsaFile* file, bool remapPalette, bool idleTiming, int inUseId,
                   const zPoint& origin)
    : m_file(file), m_inUseId(inUseId), m_remapPalette(remapPalette), m_idleTiming(idleTiming),
      m_origin(origin) {}

zAsaAnim::~zAsaAnim() {
    // Goes first: it detaches the sound, idle and timer callbacks from this object and needs the
    // sprites in order to hide them.
    cleanUp();
    dropSprites();
}

void zAsaAnim::dropSprites() {
    for (zSprite*& s : m_slotSprites) {
        if (!s)
            continue;
        auto* sprite = static_cast<SlotSprite*>(s);
        sprite->release();
        s = nullptr;
        delete sprite;
    }
    m_slotSprites.clear();
    if (m_backgroundSprite) {
        auto* sprite = static_cast<SlotSprite*>(m_backgroundSprite);
        sprite->release();
        m_backgroundSprite = nullptr;
        delete sprite;
    }
    m_lastBackground = nullptr;
    m_context = nullptr;
}

void zAsaAnim::makeSprites(zSpriteContext* context) {
    // A sequence prepares its steps on every start: the sprites of the last start go first.
    dropSprites();
    m_context = context;
    const int slots = m_file->getSpriteSlots();
    // Sized before any sprite is made: each sprite keeps the address of its entry.
    m_slotSprites.assign(static_cast<std::size_t>(slots), nullptr);
    for (int i = 0; i < slots; ++i)
        m_slotSprites[static_cast<std::size_t>(i)] = new SlotSprite(
            101 + i, i, m_origin, context, &m_slotSprites[static_cast<std::size_t>(i)]);
    m_backgroundSprite = new SlotSprite(-1, 0, m_origin, context, &m_backgroundSprite);
}

void zAsaAnim::remapImages() {
    // Cleared before the checks, so the remapping is tried once, even when no window palette is
    // found. It changes the file's own images in place.
    m_remapPalette = false;
    const zPalette* filePalette = m_file->getPalette();
    zWindow* window =
        m_sequence && m_sequence->getContext() ? m_sequence->getContext()->getWindow() : nullptr;
    zPalette* target = window ? window->getPalette() : nullptr;
    if (!filePalette || !target) {
        delete target;
        return;
    }
    for (int i = 0; i < m_file->getItems(); ++i) {
        zBitMap* image = m_file->getImagePtr(i);
        if (!image)
            continue;
        const zBitMap::BitmapType type = image->getBitmapType();
        if (type != zBitMap::BT_8BIT && type != zBitMap::BT_8BITRLE)
            continue;
        // The image first gets the file's palette, then is converted to the window's. The reverse
        // order would leave it with the file's palette again.
        image->copyPalette(*filePalette, 0, 0, 0);
        image->changePalette(*target, false);
    }
    delete target;
}

void zAsaAnim::preProcess(zSequence* sequence, int) {
    m_sequence = sequence;
    if (m_remapPalette && m_file->getPalette())
        remapImages();
    makeSprites(sequence->getContext());
}

bool zAsaAnim::entered(zSequence* sequence) {
    if (isRunning())
        throw zError("ASA animation entered while running!", 0, __FILE__, __LINE__);
    zSpriteContext* context = sequence->getContext();
    // The context may have deleted the sprites since preProcess(); they then cleared their
    // pointers, so a null background sprite is the sign to rebuild.
    if (m_context != context || !m_backgroundSprite)
        makeSprites(context);

    const zSize size = m_file->getBackgroundSize();
    if (m_origin.x == 0 && m_origin.y == 0) {
        // A 320 x 200 animation in a 640 x 480 context gets left 160 and top 140, thus the area
        // from (160, 140) to (480, 340).
        const zSize image = context ? context->getSize() : zSize(0, 0);
        const int left = (image.width - size.width) / 2;
        const int top = (image.height - size.height) / 2;
        m_display = zRect(left, top, left + size.width, top + size.height);
    } else {
        m_display =
            zRect(m_origin.x, m_origin.y, m_origin.x + size.width, m_origin.y + size.height);
    }
    for (zSprite* s : m_slotSprites) {
        if (!s)
            continue;
        s->setVisible(false);
        s->constrainDisplay(m_display);
    }
    if (m_backgroundSprite) {
        m_backgroundSprite->setVisible(false);
        m_backgroundSprite->constrainDisplay(m_display);
        m_backgroundSprite->setPosition(zPoint(m_display.left, m_display.top));
    }

    m_sequence = sequence;
    m_returnStack.clear();
    // An empty file leaves m_current null: doFrame() shows nothing and the next tick finishes the
    // step. Counters, the last random value and the SELECTED marks are not reset here, so they
    // carry over from an earlier run.
    m_current = m_restartFrame = m_file->getFirstFrame();
    m_hurried = false;
    m_savedRestart = m_loopFrame = nullptr;
    m_lastBackground = nullptr;
    m_playMode = 1;
    m_delay = static_cast<std::int32_t>(m_file->getFrameTime());
    m_lateTicks = 0;

    // Ticks are started even if the first pass already ends the animation, because finish() is
    // called from frameStep() alone.
    setTiming();
    doFrame();

    if (m_inUseId != 0) {
        sequence->addInUse();
        return true;
    }
    return false;
}

// Drops both pacing sources before choosing one, so that timer and idle passes never drive the
// frames together.
void zAsaAnim::setTiming() {
    if (m_idleRegistered) {
        if (zApp* app = zApp::getCurrentApp())
            app->unregisterIdle(this);
        m_idleRegistered = false;
    }
    delete m_timer;
    m_timer = nullptr;
    if (!m_hurried && !m_idleTiming && m_delay >= 50) {
        m_timer = new zTimer(static_cast<unsigned long>(m_delay), this, 0, true);
    } else if (zApp* app = zApp::getCurrentApp()) {
        app->registerIdle(this);
        m_idleRegistered = true;
    }
}

void zAsaAnim::timerPopped(zTimer&) {
    // At 100 ms per frame, a frame begun at 1000 whose tick comes at 1160 is 60 ms late, over the
    // limit of 50, and counts. Ticks that are on time do not reset the count.
    const std::int32_t late =
        static_cast<std::int32_t>(zTimer::getCurTime() - m_frameTime) - m_delay;
    if (late > m_delay / 2 && ++m_lateTicks > 3) {
        // The timer cannot keep up: idle passes show the frames as fast as the loop runs.
        m_idleTiming = true;
        setTiming();
    }
    frameStep();
}

void zAsaAnim::onIdle(unsigned long) {
    if (!m_hurried && static_cast<std::int32_t>(zTimer::getCurTime() - m_frameTime) < m_delay)
        return;
    frameStep();
}

// The last picture keeps its full delay: doFrame() leaves m_current null after showing it, and the
// tick after that takes the finishing path.
void zAsaAnim::frameStep() {
    if (m_current) {
        doFrame();
        return;
    }
    // Pacing must be off before finish(), since entered() throws while isRunning() still holds.
    cleanUp();
    zSequence* sequence = m_sequence;
    if (!sequence)
        return;
    // The last call: the sequence may delete this step as it goes on.
    finish(sequence);
}

// With both flags set the file's first frame becomes the restart frame, as that flag is tested
// last.
void zAsaAnim::reached(zAsaFrame* f) {
    if (!f)
        return;
    if (f->getFlags() & zAsaFrame::SET_RESTART)
        m_restartFrame = f;
    if (f->getFlags() & zAsaFrame::FIRST_IS_RESTART)
        m_restartFrame = m_file->getFirstFrame();
}

// Replaces a call frame by its target and stacks the call frame, whose successor is where play
// resumes. A call without a valid target is passed over in favour of its next frame, else of the
// return to an outer call, else play ends.
void zAsaAnim::resolveCall() {
    if (!m_current || !m_current->isCall())
        return;
    zAsaFrame* to = m_file->getFrame(m_current->getTarget());
    if (to) {
        m_returnStack.push_back(m_current);
    } else if (!(to = m_file->getNextFrame(m_current))) {
        if (m_returnStack.empty()) {
            m_current = nullptr;
            return;
        }
        zAsaFrame* back = m_returnStack.back();
        m_returnStack.pop_back();
        to = m_file->getNextFrame(back);
        if (!to)
            to = m_restartFrame;
    }
    m_current = to;
    reached(to);
}

zAsaFrame* zAsaAnim::nextFrame(const zAsaFrame* f) {
    zAsaFrame* n = m_file->getNextFrame(f);
    // The end of a called part leads to the frame after the call. If the call was itself the last
    // frame of its part, the loop unwinds one more level.
    while (!n && !m_returnStack.empty()) {
        const zAsaFrame* back = m_returnStack.back();
        m_returnStack.pop_back();
        n = m_file->getNextFrame(back);
    }
    if (!n)
        return nullptr;
    if (n != m_restartFrame)
        n = resolveSplit(n);
    reached(n);
    return n;
}

// Picks one frame among alternatives joined by split links. It first walks back to the head, so
// the choice covers the chain wherever f stands in it; in a ring the walk stops before returning
// to f.
zAsaFrame* zAsaAnim::resolveSplit(zAsaFrame* f) {
    if (!m_file->getNextSplit(f) && !m_file->getPrevSplit(f))
        return f;
    const int limit = linkLimit(m_file);
    zAsaFrame* head = f;
    for (int i = 0; i < limit; ++i) {
        zAsaFrame* p = m_file->getPrevSplit(head);
        if (!p || p == f)
            break;
        head = p;
    }
    zAsaFrame* choice = f;
    int k = 0;
    zAsaFrame* c = head;
    for (int i = 0; c && i < limit; ++i, c = m_file->getNextSplit(c)) {
        if (m_playMode == 1) {
            if (c->getFlags() & zAsaFrame::SELECTED)
                return c;
        } else if (!(c->getFlags() & zAsaFrame::NEVER_CHOSEN) && zRandom::nextValue(++k) == 0) {
            // The k-th eligible frame replaces the choice when a draw among k values gives 0, so
            // no counting pass is needed. With uniform draws three candidates get 1/3 each, the
            // first by 1 x 1/2 x 2/3. With none eligible, f stays.
            choice = c;
        }
        if (m_file->getNextSplit(c) == head)
            break;
    }
    return choice;
}

// Marks f as the alternative that play mode 1 takes and unmarks the others in both directions. The
// marks sit in the file's frames, so they outlast this run and show to other players of the same
// file.
void zAsaAnim::selectSplit(zAsaFrame* f) {
    if (f->getFlags() & zAsaFrame::NEVER_CHOSEN)
        return;
    if (!m_file->getNextSplit(f) && !m_file->getPrevSplit(f))
        return;
    const int limit = linkLimit(m_file);
    f->m_flags |= zAsaFrame::SELECTED;
    zAsaFrame* c = m_file->getNextSplit(f);
    for (int i = 0; c && c != f && i < limit; ++i, c = m_file->getNextSplit(c))
        c->m_flags &= static_cast<unsigned short>(~zAsaFrame::SELECTED);
    c = m_file->getPrevSplit(f);
    for (int i = 0; c && c != f && i < limit; ++i, c = m_file->getPrevSplit(c))
        c->m_flags &= static_cast<unsigned short>(~zAsaFrame::SELECTED);
}

// Slot 1 of a conditional command frame holds the command to run when the condition in slot 0 is
// met, so such a frame needs two slots.
bool zAsaAnim::runThen(const zAsaFrame* frame) {
    if (frame->getItemSlots() < 2)
        invalidCommand();
    return runCommand(frame, 1);
}

bool zAsaAnim::runCommand(const zAsaFrame* frame, int slot) {
    const zAsaSlot* s = frame->getSlot(slot);
    if (!s)
        invalidCommand();
    const int a = s->getopa();
    const int b = s->getopb();
    // Operand a picks the comparison and b is the limit: with b = 50, a = 1 passes values up to 49
    // and a = 0 values from 51.
    auto test = [&](int value) {
        if ((a == 0 && value > b) || (a == 1 && value < b))
            return runThen(frame);
        return false;
    };
    auto frameAt = [&](int i) { return m_file->getFrame(i); };
    switch (s->getVerb()) {
    case 1:
        // The draw is kept, so that later frames with verb 2 can test the same number against
        // other limits.
        m_randomValue = zRandom::nextValue(10000);
        return test(m_randomValue);
    case 2:
        return test(m_randomValue);
    // Counted loop. This frame becomes the restart frame, so verb 59 at the end of the body comes
    // back here. With a = 3 the count goes 2, 1, 0 and the body runs three times; the fourth visit
    // reaches -1, runs slot 1 and restores the earlier restart frame.
    case 3: {
        auto* self = const_cast<zAsaFrame*>(frame);
        if (!m_savedRestart) {
            m_savedRestart = m_restartFrame;
            m_restartFrame = self;
        }
        if (m_loopFrame != self) {
            m_loopCount = a;
            m_loopFrame = self;
        }
        if (--m_loopCount >= 0)
            return false;
        m_loopFrame = nullptr;
        const bool jumped = runThen(frame);
        m_restartFrame = m_savedRestart;
        m_savedRestart = nullptr;
        return jumped;
    }
    case 4:
    case 5:
    case 6:
    case 7: {
        const int counter = m_counters[s->getVerb() - 4];
        if ((a == 0 && counter > b) || (a == 1 && counter < b) || (a == 2 && counter == b))
            return runThen(frame);
        return false;
    }
    // The jump takes its target as it is, without a split choice or its restart flags. A missing
    // target lets play go on with the next frame.
    case 50:
        if (zAsaFrame* to = frameAt(a)) {
            m_current = to;
            return true;
        }
        return false;
    case 54:
        if (zAsaFrame* f = frameAt(a))
            selectSplit(f);
        return false;
    case 55:
        if (a == 0)
            m_playMode = 2;
        else if (a == 1)
            m_playMode = 1;
        return false;
    case 56:
        // The table has sixteen speeds; operands beyond it take the nearest end.
        m_delay = gooddelays[std::clamp(a, 0, 15)];
        setTiming();
        return false;
    case 59:
        m_current = m_restartFrame;
        return true;
    // Verbs 60, 63 and 66 give (verb - 60) / 3 = 0, 1 and 2 as counter index; the two groups below
    // work alike.
    case 60:
    case 63:
    case 66:
        ++m_counters[(s->getVerb() - 60) / 3];
        return false;
    case 61:
    case 64:
    case 67:
        --m_counters[(s->getVerb() - 61) / 3];
        return false;
    case 62:
    case 65:
    case 68:
        m_counters[(s->getVerb() - 62) / 3] = a;
        return false;
    default:
        return false;
    }
}

void zAsaAnim::doFrame() {
    // Taken before commands and drawing, so the time they need counts towards the frame's delay
    // instead of adding to it.
    m_frameTime = zTimer::getCurTime();
    resolveCall();
    bool ranCommand = false;
    int commands = 0;
    while (m_current && m_current->isCmd()) {
        if (++commands > kMaxCommandsPerPass) {
            zLogWindow::logit(zLogWindow::LOG_WARN,
                              "ASA animation stopped: its command frames never reach a picture");
            m_current = nullptr;
            break;
        }
        const zAsaFrame* frame = m_current;
        if (!runCommand(frame, 0))
            m_current = nextFrame(frame);
        ranCommand = true;
    }
    if (ranCommand)
        resolveCall();
    // A call or command may have ended the animation; the next tick finishes it.
    if (!m_current)
        return;
    // Shown before stepping on, because nextFrame() may pop the call that callShift() still needs
    // for this frame.
    showFrame(m_current);
    m_current = nextFrame(m_current);
}

// Moves a called part to where its call frame stands. With the call frame's slot at (100, 50) and
// the same slot of the target's first picture frame at (20, 10), the shift is (80, 40), so a later
// position (25, 10) becomes (105, 50). The innermost call alone counts.
zPoint zAsaAnim::callShift(int slot) const {
    if (m_returnStack.empty())
        return zPoint(0, 0);
    const zAsaFrame* caller = m_returnStack.back();
    const zAsaFrame* target = m_file->getFrame(caller->getTarget());
    for (int i = 0; target && target->isCmd() && i < linkLimit(m_file); ++i)
        target = m_file->getNextFrame(target);
    if (!target || target->isCmd())
        return zPoint(0, 0);
    const zAsaSlot* from = caller->getSlot(slot);
    const zAsaSlot* to = target->getSlot(slot);
    if (!from || !to)
        return zPoint(0, 0);
    return zPoint(from->getopa() - to->getopa(), from->getopb() - to->getopb());
}

void zAsaAnim::showFrame(const zAsaFrame* f) {
    const int bg = f->getBackground();
    if (zBitMap* image = m_file->getImagePtr(bg); image && m_backgroundSprite) {
        if (image != m_lastBackground) {
            m_backgroundSprite->setBitMap(image);
            m_lastBackground = image;
        }
        m_backgroundSprite->setVisible(true);
    }

    for (std::size_t i = 0; i < m_slotSprites.size(); ++i) {
        zSprite* sprite = m_slotSprites[i];
        if (!sprite)
            continue;
        const zAsaSlot* slot = f->getSlot(static_cast<int>(i));
        // In a picture frame the verb is the item number and the operands are the position; 0xFFFF
        // becomes -1, an empty slot.
        const int item = slot ? static_cast<short>(slot->getVerb()) : -1;
        if (!slot || item < 0 || item >= m_file->getItems()) {
            if (sprite->examineBitMap())
                sprite->setVisible(false);
            continue;
        }
        zPoint at(slot->getopa() + m_display.left, slot->getopb() + m_display.top);
        const zPoint shift = callShift(static_cast<int>(i));
        at.x += shift.x;
        at.y += shift.y;
        zBitMap* image = m_file->getImagePtr(item);
        if (image && sprite->examineBitMap() == image && sprite->isVisible() &&
            sprite->getPosition() == at)
            continue;
        if (image) {
            if (sprite->examineBitMap() != image)
                sprite->setBitMap(image);
            sprite->setVisible(true);
        } else {
            sprite->setVisible(false);
        }
        sprite->setPosition(at);
    }

    // The restart frame's sound loops. It plays on through frames without a sound until another
    // frame's sound or cleanUp() stops it.
    if (zDigSound* sound = m_file->getSoundPtr(f->getWave()))
        playSound(sound, f == m_restartFrame);
    if (f->getMidi() >= 0)
        throw zError("Midi playback needed but not supported!", 0, __FILE__, __LINE__);

    if (m_context)
        m_context->update();
}

void zAsaAnim::playSound(zDigSound* sound, bool loop) {
    // Only this player's own sound makes way: other sounds of the game play on.
    stopSound();
    // Set before play(), so that an end reported during the call is still recognised by
    // soundComplete().
    m_sound = sound;
    if (!sound->play(loop ? zDigSound::PLAY_LOOP : 0, this))
        m_sound = nullptr;
}

void zAsaAnim::stopSound() {
    zDigSound* sound = m_sound;
    // Cleared first: a stop may report the end to this listener at once.
    m_sound = nullptr;
    if (sound)
        sound->stop();
}

void zAsaAnim::soundComplete(zDigSound* sound) {
    // The end of an earlier sound may arrive when a newer one is already recorded, which must
    // stay.
    if (sound == m_sound)
        m_sound = nullptr;
}

void zAsaAnim::event(zSequence*, Events e) {
    switch (e) {
    case evHurry:
        m_hurried = true;
        if (isRunning())
            setTiming();
        break;
    case evStop:
    case evPause:
    case evLeave:
        m_current = nullptr;
        cleanUp();
        break;
    default:
        break;
    }
}

// Hides the sprites but keeps them for the next entry. It may run twice, as from event() and then
// the destructor, since what it releases is cleared.
void zAsaAnim::cleanUp() {
    stopSound();
    if (m_idleRegistered) {
        if (zApp* app = zApp::getCurrentApp())
            app->unregisterIdle(this);
        m_idleRegistered = false;
    }
    delete m_timer;
    m_timer = nullptr;
    for (zSprite* s : m_slotSprites)
        if (s)
            s->setVisible(false);
    if (m_backgroundSprite)
        m_backgroundSprite->setVisible(false);
}
