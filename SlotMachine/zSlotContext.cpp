/*
 * Shows the current machine's cabinet and turns mouse input into button actions. loadMachine
 * copies the machine's definitions and makes their sprites, and unloadMachine takes them down in a
 * fixed order. A press is matched to a definition by flag and rectangle, and its release tells the
 * machine before the button's sounds and pictures start. Those run as step sequences that report
 * back through onUserMessage, or through timerPopped for timed sounds, where the button's action
 * is finished. The machine, the mixer, the common library and the digit pictures are shared
 * through gameState().
 */
#include "zSlotContext.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "GameBitmaps.h"
#include "GameColorMode.h"
#include "GameState.h"
#include "MachineInfoCopy.h"
#include "PlayerHost.h"
#include "PlayerSettings.h"
#include "SoundOptions.h"
#include "zBitMap.h"
#include "zDigSound.h"
#include "zError.h"
#include "zGlyphSprite.h"
#include "zMachineInfo.h"
#include "zMainFrame.h"
#include "zMixerProgLoopTo.h"
#include "zMixerProgram.h"
#include "zMixerProgSilence.h"
#include "zMixerSound.h"
#include "zModule.h"
#include "zObjFile.h"
#include "zReel.h"
#include "zSequence.h"
#include "zSequenceDef.h"
#include "zSlotMachine.h"
#include "zSndMixer.h"
#include "zSoundDefs.h"
#include "zSprite.h"
#include "zSpriteButton.h"
#include "zSpriteContext.h"
#include "zSpriteDef.h"
#include "zStepHRTimeout.h"
#include "zStepLabel.h"
#include "zStepLoop.h"
#include "zStepNotify.h"
#include "zTimer.h"

namespace {

constexpr std::uint16_t kEndOfList = 0xFFFF;
constexpr int kStringSlotInfo = 3;
const char* const kSoundLoop = "sndseqStart";
const char* const kPictureLoop = "imgstart";

// The four machine buttons show their states by picture or by priority.
constexpr int kFirstMachineButton = 0x4008;
constexpr int kLastMachineButton = 0x400B;

// The layout keeps the cabinet's meters and reels on a short window: below this height the
// cabinet is lifted by a fixed amount and centred on what is left.
constexpr int kShortWindow = 534;
constexpr int kShortLift = -71;

int countItems(const std::uint16_t* items, int capacity) {
    // The list ends at the 0xFFFF mark or at the capacity, so a completely filled list needs no
    // mark.
    int n = 0;
    while (n < capacity && items[n] != kEndOfList)
        ++n;
    return n;
}

std::unique_ptr<zObjFile> openLibrary(const char* name) {
    // A missing name and a file that fails to open both give null, so callers test the pointer
    // instead of catching an error.
    if (!name || !*name)
        return nullptr;
    try {
        return std::make_unique<zObjFile>(dataFilePath(name));
    } catch (const zError&) {
        return nullptr;
    }
}

} // namespace

zSlotContext::zSlotContext(zWindow* mainWindow, int id, const zRect& bounds,
                           const zSize& displaySize, const zPalette* palette)
    : zSpriteControl(mainWindow, id, bounds, displaySize, palette, gameColorMode()) {
    // Null slots let the destructor tell which glyphs have been filled in by the time it runs.
    for (zBitMap*& glyph : gameState().digitImages)
        glyph = nullptr;
}

zSlotContext::~zSlotContext() {
    // This comes first for two reasons: the bankroll readout uses the digit pictures freed below,
    // and unloadMachine sets cabinetView to this object, so clearing that pointer has to come
    // afterwards.
    unloadMachine();
    for (zBitMap*& glyph : gameState().digitImages) {
        if (glyph)
            glyph->free();
        glyph = nullptr;
    }
    if (gameState().cabinetView == this)
        gameState().cabinetView = nullptr;
}

zSlotMachine* zSlotContext::machine() const {
    return gameState().machine;
}

zObjFile* zSlotContext::commonLibrary() {
    GameState& state = gameState();
    // Opened at first use and kept until unloadMachine deletes it. The shared state owns it, so
    // callers must not delete it. A failed open leaves null and is tried again at the next call.
    if (!state.commonLibrary)
        state.commonLibrary = openLibrary("common.obl").release();
    return state.commonLibrary;
}

// ---- loading ----

bool zSlotContext::loadMachine(const zMachineInfo& info) {
    // Unloading deletes the common library, so the pointer to it must be fetched after this call.
    unloadMachine();
    zObjFile* common = commonLibrary();
    // The context works on its own copy because enableButtonList changes the definitions' flags
    // while the machine runs, and unloadMachine frees it.
    m_definitions = cloneMachineInfo(info);

    if (zMainFrame* main = gameState().mainWindow; main && main->getPalettePtr())
        setPalette(main->getPalettePtr());

    if (zSlotMachine* m = machine()) {
        m->LoadCabinet();
        m->CreateButtons();
    }

    std::unique_ptr<zObjFile> own = openLibrary(m_definitions->libraryName);
    std::unique_ptr<zObjFile> lever = openLibrary("lever.obl");
    zSpriteContext* context = getContext();
    for (zSpriteDef** d = m_definitions->spriteDefs; d && *d; ++d) {
        zSpriteDef* def = *d;
        // A definition without a picture still gets a sprite, so that its id can be found in the
        // context. It skips the button enabling below.
        if (def->image == zSpriteDef::kNoImage) {
            new zSprite(nullptr, def->priority, def->id, zPoint(def->x, def->y), context);
            continue;
        }
        zObjFile* library = (def->flags & zSpriteDef::FromCommonLibrary)  ? common
                            : (def->flags & zSpriteDef::FromLeverLibrary) ? lever.get()
                                                                          : own.get();
        // The index must lie inside the chosen library. If this throws, the sprites made so far
        // stay in the context, but m_definitions is already set, so the next unloadMachine finds
        // them by id and deletes them.
        if (!library || def->image >= library->getNumObjects()) {
            zString text = getModule() ? getModule()->loadString(kStringSlotInfo) : zString("");
            if (text.empty())
                text = "Slot Info not initialized correctly.";
            throw zError(text, def->id, __FILE__, __LINE__);
        }
        zBitMap* picture = createResourceBitmap(library, def->image);
        const zSize size = picture->getSize();
        // A y of 0 means the sprite is placed by its bottom edge: with bottom 480 and a picture
        // 100 high, y becomes 380.
        zPoint at(def->x, def->y ? def->y : def->bottom - size.height);
        // This picture sets the size of the whole display area and sits at its origin. A 640 by
        // 480 picture in an 800 by 600 client gets the rectangle (80, 60, 720, 540). The onSize
        // call at the end may place the area again.
        if (def->flags & zSpriteDef::FixesArea) {
            at = zPoint(0, 0);
            const zSize client = getSize();
            const int left = (client.width - size.width) / 2;
            const int top = (client.height - size.height) / 2;
            setDisplayRect(zRect(left, top, left + size.width, top + size.height));
            context->setBounds(zRect(0, 0, size.width, size.height));
        }
        zSprite* sprite = new zSprite(picture, def->priority, def->id, at, context);
        sprite->setVisible(true);
        picture->free();
        // A list of one id, closed by the end mark. The machine decides whether the button really
        // becomes enabled.
        const std::uint16_t one[2] = {static_cast<std::uint16_t>(def->id), kEndOfList};
        enableButtonList(one, true);
    }
    own.reset();
    lever.reset();

    m_bankroll =
        new zGlyphSprite(gameState().digitImages, GameState::kDigitGlyphs, 100, kBankrollId,
                         zRect(400, 431, 524, 451), context, getPalettePtr(), getDepth());
    // Glyphs 10 to 13 follow the digits. bankrollText writes digits and these four signs, so a new
    // sign in that text needs a glyph here too.
    m_bankroll->mapDigits(0);
    m_bankroll->setGlyph('$', 10);
    m_bankroll->setGlyph('-', 11);
    m_bankroll->setGlyph(',', 12);
    m_bankroll->setGlyph('.', 13);
    m_bankroll->alignment = zGlyphSprite::AlignLeft;
    m_bankroll->spacing = 1;
    showBankroll(false);

    if (common) {
        GameState& state = gameState();
        try {
            state.reelStopSound = new zDigSound(*common, 108);
            state.nudgeStopSound = new zDigSound(*common, 111);
        } catch (const zError&) {
            // A library without the stop sounds leaves the reels silent.
        }
    }
    onSize(SHOW_NORMAL, getSize());
    return true;
}

void zSlotContext::unloadMachine() {
    GameState& state = gameState();
    state.firstCreditSound = false;
    state.cabinetView = this;
    // Sounds end while the definitions and sprites still exist, because stopping a looped sequence
    // can run the kSoundsDone handler, which calls into the machine.
    deleteSoundSequence();
    deleteSequenceTimer();
    for (zDigSound** sound : {&state.reelStopSound, &state.nudgeStopSound}) {
        if (*sound) {
            (*sound)->stop();
            delete *sound;
            *sound = nullptr;
        }
    }
    delete state.commonLibrary;
    state.commonLibrary = nullptr;
    if (m_pressed && hasMouseCapture())
        setMouseCapture(false);
    // The pressed sprite may be among those deleted below, and the mouse handlers would otherwise
    // still use it.
    m_pressed = nullptr;
    m_dragging = false;
    zSpriteContext* context = getContext();
    if (m_definitions) {
        // Several coins can share this id, so the search repeats until none is left. It ends
        // because a deleted sprite leaves the context. The definitions must outlive the next loop,
        // which takes its ids from them.
        while (zSprite* coin = context->findSprite(kCoinId))
            delete coin;
        for (zSpriteDef** d = m_definitions->spriteDefs; d && *d; ++d)
            delete context->findSprite((*d)->id);
        freeMachineInfo(m_definitions);
        m_definitions = nullptr;
    }
    // Each load makes a new readout: the old one goes with its machine.
    delete m_bankroll;
    m_bankroll = nullptr;
    if (std::vector<zSequence*>* list = m_pictureSequences) {
        // The member is detached first, so that code reached during the deletes cannot change the
        // list being walked.
        m_pictureSequences = nullptr;
        for (zSequence* s : *list)
            delete s;
        delete list;
    }
}

void zSlotContext::removeSprite(long id) {
    zSprite* sprite = getContext()->findSprite(id);
    // A sprite removed in the middle of a press must also be forgotten as the pressed one, since
    // onMouseMove asks m_pressed for its id.
    if (sprite == m_pressed)
        m_pressed = nullptr;
    delete sprite;
}

// ---- layout ----

void zSlotContext::onSize(ShowState, const zSize& clientSize) {
    GameState& state = gameState();
    zSprite* cabinet = getContext() ? getContext()->findSprite(kCabinetId) : nullptr;
    if (state.layoutGuard || !cabinet)
        return;
    const zSize c = cabinet->getSize();
    const int x = (clientSize.width - c.width) / 2;
    int y = (clientSize.height - c.height) / 2;
    // A cabinet taller than the window is not simply centred. For one 720 high, a client height of
    // 500 gives y = -71, and 600 gives 66 / 2 - 71 = -38. A height of 700 gives 12, which would
    // push the bottom further out, so 0 is used.
    if (clientSize.height < c.height) {
        y = clientSize.height <= kShortWindow ? kShortLift
                                              : (clientSize.height - kShortWindow) / 2 + kShortLift;
        if (y > 0 && y + c.height > clientSize.height)
            y = 0;
    }
    // setDisplayRect can lead back into onSize, and the guard makes that inner call return at
    // once. It is lowered on an exception too, or later size changes would be ignored.
    state.layoutGuard = true;
    try {
        setDisplayRect(zRect(x, y, x + c.width, y + c.height));
    } catch (...) {
        state.layoutGuard = false;
        throw;
    }
    state.layoutGuard = false;
    const zRect all(0, 0, c.width, c.height);
    getContext()->setBounds(all);
    getContext()->addDirty(all);
    getContext()->update();
}

// ---- mouse ----

zSprite* zSlotContext::findDefAt(const zPoint& point, std::uint32_t mask) {
    if (!m_definitions)
        return nullptr;
    // Sprite bounds are in context coordinates, so the window point is translated first.
    // Definitions are tried in list order, not by priority, and the first whose flags share a bit
    // with the mask and whose sprite holds the point wins. The right and bottom edges lie outside.
    const zPoint p = getContext()->translate2Context(point);
    for (zSpriteDef** d = m_definitions->spriteDefs; d && *d; ++d) {
        if (!((*d)->flags & mask))
            continue;
        zSprite* sprite = getContext()->findSprite((*d)->id);
        if (!sprite)
            continue;
        const zRect b = sprite->getBounds();
        if (p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom)
            return sprite;
    }
    return nullptr;
}

void zSlotContext::cancelPress() {
    // The press is ended by playing a move and a release at a point outside the client area, so
    // the button's look, the mouse capture and the press fields are put back by the same code that
    // serves the real mouse.
    onMouseMove(BUTTON_LEFT, zPoint(-1, -1));
    onMouseUp(BUTTON_LEFT, 0, zPoint(-1, -1));
}

bool zSlotContext::onMouseDown(int button, int /*keys*/, const zPoint& at) {
    if (button != BUTTON_LEFT) {
        // The other buttons belong to the main window (its release opens the context menu);
        // a press of the left button under way ends first.
        if (m_pressed)
            cancelPress();
        return false;
    }
    zSlotMachine* m = machine();
    // No press starts while a single bet is pending or the reels spin.
    if (!m || !m_definitions || m->betOnePending || m->spinning)
        return false;
    m_pressed = nullptr;
    m_dragging = false;
    zSprite* s = findDefAt(at, zSpriteDef::ReactsToMouse);
    // Nothing in the definitions was hit, so the machine is asked for a button of its own. Such a
    // button handles the mouse itself, and m_dragging makes later moves and the release go to it.
    if (!s) {
        m->SkipAnimations();
        const zPoint p = getContext()->translate2Context(at);
        const int id = m->ButtonAtPoint(p);
        auto* b = id > 0 ? dynamic_cast<zSpriteButton*>(getContext()->findSprite(id)) : nullptr;
        if (b && b->onMouseDown(p)) {
            m_pressed = b;
            m_dragging = true;
            setMouseCapture(true);
        }
        return true;
    }
    zSpriteDef* def = findDefinition(static_cast<int>(s->getId()));
    const bool disabled = def && (def->flags & zSpriteDef::Disabled);
    // A press on a disabled button counts only when it cut an animation short. SkipAnimations is
    // called here for disabled buttons and further down for enabled ones, so it runs once per
    // press.
    if (disabled && !m->SkipAnimations())
        return true;
    m_pressed = s;
    if (def && (def->flags & zSpriteDef::PressedState)) {
        setButtonState(def, 2);
        setMouseCapture(true);
    }
    if (!disabled)
        m->SkipAnimations();
    return true;
}

bool zSlotContext::onMouseMove(int keys, const zPoint& at) {
    if (!(keys & BUTTON_LEFT) || !m_pressed || !m_definitions || !machine())
        return zSpriteControl::onMouseMove(keys, at);
    if (m_dragging) {
        if (auto* b = dynamic_cast<zSpriteButton*>(m_pressed))
            b->onMouseMove(getContext()->translate2Context(at));
        return true;
    }
    zSpriteDef* def = findDefinition(static_cast<int>(m_pressed->getId()));
    // The button looks pressed (2) while the pointer is over it and released (1) while it is
    // dragged off, and changes back when the pointer returns.
    if (def && (def->flags & zSpriteDef::PressedState))
        setButtonState(def, findDefAt(at, zSpriteDef::PressedState) == m_pressed ? 2 : 1);
    return true;
}

bool zSlotContext::onMouseUp(int button, int keys, const zPoint& at) {
    if (button != BUTTON_LEFT) {
        zMainFrame* main = gameState().mainWindow;
        return main ? main->onMouseUp(button, keys, at) : false;
    }
    zSlotMachine* m = machine();
    if (!m || !m_definitions)
        return false;
    if (hasMouseCapture())
        setMouseCapture(false);
    // The press is copied and cleared before the machine is called, so code reached from
    // OnButtonClick sees no press under way.
    zSprite* pressed = m_pressed;
    const bool dragging = m_dragging;
    m_pressed = nullptr;
    m_dragging = false;
    zSprite* s = findDefAt(at, zSpriteDef::ReactsToMouse);
    if (s && s == pressed) {
        zSpriteDef* def = findDefinition(static_cast<int>(s->getId()));
        if (!def)
            return true;
        const bool disabled = def->flags & zSpriteDef::Disabled;
        // A disabled button reports -1 in place of its id. If the machine returns false for that,
        // the release ends here; if true, the button is still drawn released, but its sounds and
        // pictures stay off. For an enabled button the result does not matter.
        if (!m->OnButtonClick(disabled ? -1 : def->id) && disabled)
            return true;
        if (def->flags & zSpriteDef::ReleasedState)
            setButtonState(def, 1);
        if (!disabled) {
            if (def->flags & zSpriteDef::SoundOnRelease)
                playSoundSequence(def);
            if (def->flags & zSpriteDef::PicturesOnRelease)
                playImageSequence(def);
        }
        return true;
    }
    // The release came somewhere other than the pressed definition, so the machine hears -1, which
    // stands for no button.
    m->OnButtonClick(-1);
    if (dragging)
        if (auto* b = dynamic_cast<zSpriteButton*>(pressed))
            b->onMouseUp(getContext()->translate2Context(at));
    return true;
}

// ---- button states ----

void zSlotContext::setButtonImage(zSpriteDef* definition, int picture) {
    zSprite* sprite = getContext()->findSprite(definition->id);
    std::unique_ptr<zObjFile> own =
        m_definitions ? openLibrary(m_definitions->libraryName) : nullptr;
    if (!sprite || !own || picture >= own->getNumObjects())
        return;
    zBitMap* bitmap = createResourceBitmap(own.get(), picture);
    // The area is marked both before and after the change, because the new picture may have
    // another size and the old outline must be redrawn as well.
    getContext()->addDirty(sprite->getBounds());
    sprite->setBitMap(bitmap);
    bitmap->free();
    getContext()->addDirty(sprite->getBounds());
}

void zSlotContext::setButtonState(zSpriteDef* definition, int state) {
    if (!definition)
        return;
    zSpriteContext* context = getContext();
    const int id = definition->id;
    if (id >= kFirstMachineButton && id <= kLastMachineButton) {
        // A machine button that has a picture for this state swaps it in. Without one, the state
        // is shown by raising one of four sprites.
        if (state >= 0 && state < 5 && definition->stateImages[state] != zSpriteDef::kNoImage) {
            setButtonImage(definition, definition->stateImages[state]);
            return;
        }
        // The four sprites of a button are found from its offset. For 0x4009, k is 1, and states 1
        // to 4 belong to 0x4005, 0x4009, 0x400D and 0x4011. They all go to the back before the
        // chosen one comes forward, so at most one is in front.
        const int k = id - kFirstMachineButton;
        zSprite* byState[4] = {context->findSprite(0x4004 + k), context->findSprite(id),
                               context->findSprite(0x400C + k), context->findSprite(0x4010 + k)};
        for (zSprite* s : byState)
            if (s)
                s->setPriority(definition->backPriority);
        if (state >= 1 && state <= 4 && byState[state - 1])
            byState[state - 1]->setPriority(definition->frontPriority);
        return;
    }
    zSprite* sprite = context->findSprite(id);
    if (!sprite)
        return;
    // Other buttons have a single sprite that moves between two priorities; states other than 1
    // and 2 leave it alone.
    if (state == 1)
        sprite->setPriority(definition->frontPriority);
    else if (state == 2)
        sprite->setPriority(definition->backPriority);
}

void zSlotContext::enableButtonList(const std::uint16_t* ids, bool enable) {
    zSlotMachine* m = machine();
    for (; ids && *ids != kEndOfList; ++ids) {
        zSpriteDef* def = findDefinition(*ids);
        if (!def)
            continue;
        // Asking to enable is not enough: there must be a machine and it must agree, otherwise the
        // button is set disabled. The flag changes without any redraw.
        if (enable && m && m->IsButtonEnabled(*ids))
            def->flags &= ~static_cast<std::uint32_t>(zSpriteDef::Disabled);
        else
            def->flags |= zSpriteDef::Disabled;
    }
}

void zSlotContext::enableButtons(bool enable) {
    if (!m_definitions)
        return;
    for (zSpriteDef** d = m_definitions->spriteDefs; d && *d; ++d) {
        // Cut to 16 bits, -1 is 0xFFFF, the end mark, so it could not be passed in a list.
        if ((*d)->id == -1)
            continue;
        const std::uint16_t one[2] = {static_cast<std::uint16_t>((*d)->id), kEndOfList};
        enableButtonList(one, enable);
    }
}

zSpriteDef* zSlotContext::findDefinition(int id) const {
    if (!m_definitions || !m_definitions->spriteDefs)
        return nullptr;
    for (zSpriteDef** d = m_definitions->spriteDefs; *d; ++d)
        if ((*d)->id == id)
            return *d;
    return nullptr;
}

// ---- sound sequences ----

void zSlotContext::deleteSoundSequence() {
    zSequence* s = m_soundSequence;
    if (!s)
        return;
    // A running looped sequence reports its end (4015), whose handler finishes the button's
    // action and deletes it; anything else is deleted here.
    s->stop();
    // If the handler has deleted the sequence, the member no longer equals s, and this test
    // prevents a second delete. A new sequence started by the handler is kept for the same reason.
    if (m_soundSequence == s) {
        m_soundSequence = nullptr;
        delete s;
    }
}

void zSlotContext::deleteSequenceTimer() {
    delete m_sequenceTimer;
    m_sequenceTimer = nullptr;
}

void zSlotContext::playDefSound(int id) {
    playSoundSequence(findDefinition(id));
}

void zSlotContext::playSoundSequence(zSpriteDef* definition) {
    GameState& state = gameState();
    if (!state.mixerUsed) {
        if (state.mixer)
            state.mixer->quiesce(false);
        state.mixerUsed = true;
    }
    zSlotMachine* m = machine();
    if (!definition || !definition->soundSequence || !m || !m->PrepareSequence(definition))
        return;
    const zSequenceDef& record = *definition->soundSequence;
    // The two forms read record.count differently. For a timed sound it is the total time, and
    // m_sequenceTimer ends the action. Otherwise it is the number of sounds to play, and the
    // sequence itself reports kSoundsDone to this window.
    const bool timed = definition->flags & zSpriteDef::TimedSound;

    deleteSoundSequence();
    auto* sequence = new zSequence(getContext(), definition->id, timed ? nullptr : this,
                                   timed ? 0 : kSoundsDone);

    const bool soundsOn = isSoundEnabled(SoundKind::Other);
    bool silentStart = false;
    // The first credit sound after a load gets its steps but no mixer program, so the action takes
    // its usual course in silence.
    if (definition->id == kCreditSoundId && !state.firstCreditSound) {
        state.firstCreditSound = true;
        silentStart = true;
    }
    zMixerProgram* program = nullptr;
    const bool withProgram = soundsOn && state.mixer && !silentStart;
    // The steps wait for the mixer's latency so that they keep pace with what is heard. The wait
    // comes before the loop label, so it is not repeated with each pass.
    if (withProgram)
        sequence->append(new zStepHRTimeout(static_cast<int>(state.mixer->getLatency())));
    if (!timed)
        sequence->append(new zStepLabel(zString(kSoundLoop)));

    std::unique_ptr<zObjFile> own;
    zObjFile* library = nullptr;
    if (definition->flags & zSpriteDef::FromCommonLibrary) {
        library = commonLibrary();
    } else if (m_definitions) {
        own = openLibrary(m_definitions->libraryName);
        library = own.get();
    }

    const int items = countItems(record.items, 15);
    // The looped form runs its items count / items times; the program goes round with it.
    const int passes = items > 0 ? record.count / items : 0;
    for (int i = 0; i < items && library; ++i) {
        std::unique_ptr<zDigSound> sound;
        try {
            sound = std::make_unique<zDigSound>(*library, record.items[i]);
        } catch (const zError&) {
            continue; // a sound that does not load is left out
        }
        const unsigned long length = sound->getLength();
        if (withProgram && !state.simulationActive &&
            zSoundDefs::canPlay(sound->getFreq(), sound->getSampSize(), 1)) {
            int loops = 1;
            // The sound repeats as often as it fits whole into the total time, but at least once:
            // a count of 5000 and a length of 1200 give 4 loops.
            if (timed && length > 0 && record.count > 0)
                loops = std::max<long>(1, record.count / static_cast<long>(length));
            if (!program)
                program = new zMixerProgram();
            program->append(new zMixerSound(sound.get(), loops, 255, 0));
        }
        // The wait is added even when the sound is not mixed, so a button's action lasts as long
        // with sound off as with it on.
        sequence->append(new zStepHRTimeout(static_cast<int>(length)));
        if (!timed && record.delay > 0) {
            sequence->append(new zStepHRTimeout(record.delay));
            if (program)
                program->append(new zMixerProgSilence(record.delay));
        }
        if (definition->flags & zSpriteDef::NotifyEachSound)
            sequence->append(new zStepNotify(state.mainWindow, record.message, definition->id));
    }

    if (!timed) {
        if (items > 0)
            sequence->append(new zStepLoop(passes, zString(kSoundLoop)));
        // The sequence is given the number of passes, the program the number of repeats after the
        // first. Two items with a count of 6 make 3 passes, so the program goes back to its start
        // twice.
        if (program && passes > 1)
            program->append(new zMixerProgLoopTo(0, passes - 1));
    } else {
        // A timed action that is still running is finished now, because its timer is about to be
        // replaced and would no longer report it.
        if (m_sequenceTimer) {
            const int running = static_cast<int>(m_sequenceTimer->getUserData());
            deleteSequenceTimer();
            m->FinishButtonAction(running);
        }
        m_sequenceTimer = new zTimer(static_cast<unsigned long>(std::max(0, record.count)), this,
                                     static_cast<unsigned long>(definition->id), false);
    }
    own.reset();
    if (program) {
        const int id = state.mixer->play(program);
        if (id && state.runningSounds)
            state.runningSounds->push_back(id);
    }
    // The member is set before the start, so that a kSoundsDone report arriving early recognises
    // the sequence and deletes it.
    m_soundSequence = sequence;
    sequence->start(zString(""));
}

void zSlotContext::stopSoundSequence() {
    // With the timer gone, timerPopped will not end a timed sound. Its sequence has no one to
    // report to, so it stays in m_soundSequence, stopped, until deleteSoundSequence. A looped one
    // is deleted by its kSoundsDone handler.
    deleteSequenceTimer();
    if (m_soundSequence)
        m_soundSequence->stop();
}

// ---- picture sequences ----

void zSlotContext::playImageSequence(zSpriteDef* definition) {
    zSlotMachine* m = machine();
    if (!definition || !definition->imageSequence || !m || !m->OnImageSequence(definition->id))
        return;
    const zSequenceDef& record = *definition->imageSequence;
    const int n = countItems(record.items, 15);
    // No items: nothing to show but the definition's own picture.
    const int loops = n > 0 ? record.count / n : 0;
    // record.count is the number of pictures to show in total. Three items with a count of 8 run
    // as two full loops and a rest of two, followed by the definition's own picture.
    const int rest = n > 0 ? record.count % n : 0;
    const int id = definition->id & 0xFFFF;
    zMainFrame* main = gameState().mainWindow;

    auto* sequence = new zSequence(getContext(), definition->id, this, kPicturesDone);
    if (!m_pictureSequences)
        m_pictureSequences = new std::vector<zSequence*>();
    m_pictureSequences->push_back(sequence);
    auto addItem = [&](int i) {
        // One number carries both values: the picture in the high 16 bits and the sprite id in the
        // low 16. Picture 5 for sprite 0x4008 is 0x00054008, which the kPictureStep handler splits
        // again.
        const int w = static_cast<int>((static_cast<unsigned>(record.items[i]) << 16) |
                                       static_cast<unsigned>(id));
        sequence->append(new zStepNotify(this, kPictureStep, w));
        if (definition->flags & zSpriteDef::NotifyEachPicture)
            sequence->append(new zStepNotify(main, record.message, definition->id));
        sequence->append(new zStepHRTimeout(record.delay));
    };
    if (loops > 0) {
        if (loops > 1)
            sequence->append(new zStepLabel(zString(kPictureLoop)));
        for (int i = 0; i < n; ++i)
            addItem(i);
        if (loops > 1)
            sequence->append(new zStepLoop(loops, zString(kPictureLoop)));
    }
    for (int i = 0; i < rest; ++i)
        addItem(i);
    const int own = static_cast<int>((static_cast<unsigned>(definition->image) << 16) |
                                     static_cast<unsigned>(id));
    sequence->append(new zStepNotify(this, kPictureStep, own));
    sequence->start(zString(""));
}

void zSlotContext::removePictureSequence(zSequence* sequence) {
    if (!m_pictureSequences)
        return;
    std::vector<zSequence*>& list = *m_pictureSequences;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (*it == sequence) {
            list.erase(it);
            break;
        }
    // The list goes with its last entry, so a null member means that no picture sequence is
    // running. The sequence itself is left for the caller to delete.
    if (list.empty()) {
        delete m_pictureSequences;
        m_pictureSequences = nullptr;
    }
}

void zSlotContext::stopSpriteSequence(int id) {
    if (!m_pictureSequences)
        return;
    zSequence* found = nullptr;
    // The search finishes before the stop, because the end report removes the entry from this same
    // list and would upset the loop.
    for (zSequence* s : *m_pictureSequences)
        if (s->getId() == id) {
            found = s;
            break;
        }
    if (!found)
        return;
    // The stopped sequence reports its end (4016), whose handler deletes it.
    found->stop();
    zSpriteDef* def = findDefinition(id);
    zSprite* sprite = getContext()->findSprite(id);
    if (def && sprite && (def->flags & zSpriteDef::BlinkByPriority) &&
        sprite->getPriority() != def->backPriority)
        sprite->setPriority(def->backPriority);
}

zObjFile* zSlotContext::pictureLibrary(const zSpriteDef* definition, bool& owned) const {
    // owned tells the caller whether to delete the result. The common library is shared and must
    // stay open, while the other two are opened afresh for each call. The result can be null
    // either way.
    owned = false;
    if (definition->flags & zSpriteDef::FromCommonLibrary)
        return commonLibrary();
    owned = true;
    if (definition->flags & zSpriteDef::FromLeverLibrary)
        return openLibrary("lever.obl").release();
    return m_definitions ? openLibrary(m_definitions->libraryName).release() : nullptr;
}

void zSlotContext::setPicture(zSpriteDef* definition, int picture) {
    zSprite* sprite = getContext()->findSprite(definition->id);
    if (!sprite)
        return;
    bool owned = false;
    zObjFile* library = pictureLibrary(definition, owned);
    std::unique_ptr<zObjFile> hold(owned ? library : nullptr);
    if (!library || picture >= library->getNumObjects())
        return;
    zBitMap* bitmap = createResourceBitmap(library, picture);
    const int before = sprite->getSize().height;
    const int after = bitmap->getSize().height;
    sprite->setBitMap(bitmap);
    bitmap->free();
    // The sprite keeps its bottom edge when the height changes: going from 100 to 80 moves it down
    // by 20. KeepTop leaves the top edge in place instead.
    if (before != after && !(definition->flags & zSpriteDef::KeepTop))
        sprite->move(0, before - after);
    sprite->update();
}

// ---- messages ----

bool zSlotContext::onUserMessage(short id, int wParam, long lParam, int& result) {
    zSlotMachine* m = machine();
    GameState& state = gameState();
    switch (id) {
    case kPictureStep: {
        const int spriteId = wParam & 0xFFFF;
        const int picture = static_cast<int>(static_cast<unsigned>(wParam) >> 16);
        zSpriteDef* def = findDefinition(spriteId);
        if (!def)
            return true;
        // A blinking sprite ignores the picture number and changes priority at each step.
        if (def->flags & zSpriteDef::BlinkByPriority) {
            state.blink = !state.blink;
            if (zSprite* sprite = getContext()->findSprite(spriteId))
                sprite->setPriority(state.blink ? def->frontPriority : def->backPriority);
        } else {
            setPicture(def, picture);
        }
        return true;
    }
    case kSoundsDone: {
        auto* finished = reinterpret_cast<zSequence*>(lParam);
        if (m)
            m->FinishButtonAction(wParam);
        if (wParam == kCreditSoundId)
            setSysCursor(CUR_ARROW);
        // FinishButtonAction may have started another sound, which disposes of this sequence, so
        // the pointer is compared before use. The member is cleared before stop, so that a further
        // report from it finds no match here.
        if (m_soundSequence && m_soundSequence == finished) {
            m_soundSequence = nullptr;
            finished->stop();
            delete finished;
        }
        result = 1;
        return true;
    }
    case kPicturesDone: {
        auto* finished = reinterpret_cast<zSequence*>(lParam);
        removePictureSequence(finished);
        delete finished;
        zSpriteDef* def = findDefinition(wParam);
        if (def && (def->flags & zSpriteDef::BlinkByPriority))
            if (zSprite* sprite = getContext()->findSprite(wParam))
                sprite->setPriority(def->backPriority);
        if (m)
            m->OnSpriteNotify(wParam);
        result = 1;
        // The next blink starts from this value. Its first step flips it to false and so sends the
        // sprite to the back. The flag is shared by all blinking sprites.
        state.blink = true;
        return true;
    }
    case kReelTick:
        // A reel that is not there (a cabinet that did not load) is skipped.
        zReel::tickAll();
        return true;
    case kSequenceDone:
        // A finished timer sequence; one the reels still point at forgets itself as it goes.
        delete reinterpret_cast<zSequence*>(lParam);
        return true;
    default:
        return zSpriteControl::onUserMessage(id, wParam, lParam, result);
    }
}

void zSlotContext::timerPopped(zTimer& timer) {
    if (&timer == m_sequenceTimer) {
        // The id is read before the timer is deleted. The old sequence also goes before
        // FinishButtonAction, so that a sound started there is not deleted along with it.
        const int id = static_cast<int>(timer.getUserData());
        deleteSequenceTimer();
        deleteSoundSequence();
        if (zSlotMachine* m = machine())
            m->FinishButtonAction(id);
        if (id == kCreditSoundId)
            setSysCursor(CUR_ARROW);
        return;
    }
    zSlotMachine* m = machine();
    if (m && &timer == m->respinTimer) {
        delete m->respinTimer;
        // Cleared before the spin, so that SpinReels can set a new timer without it being wiped
        // afterwards.
        m->respinTimer = nullptr;
        m->SpinReels();
    }
}

bool zSlotContext::onReelStop(zReel* reel, int event) {
    zSlotMachine* m = machine();
    return m ? m->OnReelStop(reel, event) : false;
}

void zSlotContext::onReelsStopped(zReel* reel) {
    if (zSlotMachine* m = machine())
        m->OnReelsStopped(reel);
}

// ---- bankroll ----

void zSlotContext::showBankroll(bool redraw) {
    if (!m_bankroll)
        return;
    long hidden = 0;
    // With the option at 1 the text is not refreshed. Without a current player the readout keeps
    // the text it had.
    if (getPlayerLong("option.bankroll.show", hidden) && hidden == 1) {
        m_bankroll->setPriority(-1);
    } else {
        PlayerHost* host = gameState().host;
        if (PlayerInfo* player = host ? host->currentPlayer() : nullptr)
            m_bankroll->setText(bankrollText(player->bankroll), false);
    }
    if (redraw)
        getContext()->update();
}

zString zSlotContext::formatThousands(std::uint64_t n) {
    // Zero gives an empty text, so an amount below one dollar has nothing before the point, as in
    // "$.50".
    if (n == 0)
        return zString("");
    char groups[8][4];
    int count = 0;
    // Groups are split off from the right and joined in reverse: 1234567 stores "567" and "234",
    // leaves 1 as the lead and gives "1,234,567". The largest 64-bit number needs six groups, so
    // eight are enough.
    while (n >= 1000) {
        std::snprintf(groups[count++], sizeof groups[0], "%03u", static_cast<unsigned>(n % 1000));
        n /= 1000;
    }
    char lead[8];
    std::snprintf(lead, sizeof lead, "%u", static_cast<unsigned>(n));
    zString text(lead);
    while (count > 0) {
        text += ",";
        text += groups[--count];
    }
    return text;
}

zString zSlotContext::bankrollText(std::int64_t cents) {
    // The magnitude is taken unsigned, so the most negative amount has one too.
    const bool negative = cents < 0;
    // Adding 1 before the sign change keeps the value in range. For -123456 this gives 123455 + 1
    // = 123456, and the text becomes "$-1,234.56".
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(cents + 1)) + 1 : static_cast<std::uint64_t>(cents);
    char tail[8];
    std::snprintf(tail, sizeof tail, ".%02u", static_cast<unsigned>(magnitude % 100));
    zString text(negative ? "$-" : "$");
    text += formatThousands(magnitude / 100);
    text += tail;
    return text;
}
