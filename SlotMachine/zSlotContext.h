#pragma once
// The cabinet view: the one sprite control inside the main window. It loads a machine's
// cabinet from the machine's sprite definitions, lays it out for the window's size, routes
// left-button clicks on cabinet sprites to the machine, runs the definitions' sound and
// picture sequences, shows button states, keeps the bankroll readout and hands the reels
// their ticks.
//
// The machine it talks to is the game's current machine (GameState); the view works on its
// own copy of that machine's description, whose definition list ends with the lever. Sounds
// play through the game's mixer, whose programs belong to the mixer once played.
// User-interface thread only.
#include <cstdint>
#include <vector>

#include "zSpriteControl.h"
#include "zString.h"
#include "zTimerListener.h"

class zGlyphSprite;
class zObjFile;
class zReel;
class zSequence;
class zSlotMachine;
class zSprite;
class zSpriteDef;
class zTimer;
struct zMachineInfo;

class zSlotContext : public zSpriteControl, public zTimerListener {
public:
    // Fixed sprite ids of the cabinet.
    static constexpr int kCabinetId = 0x4014;
    static constexpr int kCoinId = 16424;
    static constexpr int kBankrollId = 16467;
    static constexpr int kCreditSoundId = 0x4001;
    // User messages the view's own sequences send it.
    static constexpr int kPictureStep = 4014;
    static constexpr int kSoundsDone = 4015;
    static constexpr int kPicturesDone = 4016;
    static constexpr int kReelTick = 4037;
    static constexpr int kSequenceDone = 8082;

    // The control at the game's colour mode; no machine is loaded.
    zSlotContext(zWindow* mainWindow, int id, const zRect& bounds, const zSize& displaySize,
                 const zPalette* palette);
    // Unloads the machine and releases the digit glyphs.
    ~zSlotContext() override;

    void onSize(ShowState state, const zSize& clientSize) override;
    bool onMouseDown(int button, int keys, const zPoint& at) override;
    bool onMouseUp(int button, int keys, const zPoint& at) override;
    bool onMouseMove(int keys, const zPoint& at) override;
    bool onUserMessage(short id, int wParam, long lParam, int& result) override;

    // The sprite of the first definition sharing a bit with mask whose sprite holds the
    // point (window coordinates; left and top inclusive), or null.
    virtual zSprite* findDefAt(const zPoint& point, std::uint32_t mask);
    virtual void unloadMachine();
    virtual void removeSprite(long id);
    virtual void playImageSequence(zSpriteDef* definition);
    virtual void playDefSound(int id);
    virtual void playSoundSequence(zSpriteDef* definition);
    // ids end with 0xFFFF. Enabling clears a definition's disabled flag only where the
    // machine agrees.
    virtual void enableButtonList(const std::uint16_t* ids, bool enable);
    virtual void enableButtons(bool enable);
    // Unloads what is loaded, then makes the cabinet of the machine's description and lays
    // it out; true. A picture outside its library (or of a library that cannot be opened)
    // throws zError, leaving what was made to the next unload.
    virtual bool loadMachine(const zMachineInfo& info);
    virtual bool onReelStop(zReel* reel, int event);
    virtual void onReelsStopped(zReel* reel);
    virtual void stopSpriteSequence(int id);
    virtual void stopSoundSequence();

    // The first definition of the loaded copy with that id, or null.
    zSpriteDef* findDefinition(int id) const;
    // The loaded copy of the machine's description, or null.
    zMachineInfo* definitions() const { return m_definitions; }
    void setButtonState(zSpriteDef* definition, int state);
    void showBankroll(bool redraw);
    void timerPopped(zTimer& timer) override;

    zSequence* soundSequence() const { return m_soundSequence; }
    zTimer* sequenceTimer() const { return m_sequenceTimer; }
    const std::vector<zSequence*>* pictureSequences() const { return m_pictureSequences; }
    zGlyphSprite* bankrollReadout() const { return m_bankroll; }

    // The shared "common.obl" of the colour mode, opened on first use; null when it cannot
    // be opened.
    static zObjFile* commonLibrary();
    // "1,234,567" for 1234567; 0 gives an empty text.
    static zString formatThousands(std::uint64_t n);
    // "$1,234.05" or "$-2.50" for an amount in cents.
    static zString bankrollText(std::int64_t cents);

private:
    zSlotMachine* machine() const;
    void setButtonImage(zSpriteDef* definition, int picture);
    // The library a definition's picture comes from; owned says whether the caller must
    // delete it. Null when it cannot be opened.
    zObjFile* pictureLibrary(const zSpriteDef* definition, bool& owned) const;
    void setPicture(zSpriteDef* definition, int picture);
    void deleteSoundSequence();
    void deleteSequenceTimer();
    void removePictureSequence(zSequence* sequence);
    void cancelPress();

    zSprite* m_pressed = nullptr;
    zMachineInfo* m_definitions = nullptr;
    zTimer* m_sequenceTimer = nullptr;
    zSequence* m_soundSequence = nullptr;
    std::vector<zSequence*>* m_pictureSequences = nullptr;
    bool m_dragging = false;
    zGlyphSprite* m_bankroll = nullptr;
};
