#pragma once
// One frame of an .asa animation: where it stands, which sound it plays, which frames it links
// to, its background and its slots. Frame and item numbers of -1 mean none.
#include <vector>

#include "zAlloc.h"
#include "zAsaSlot.h"
#include "zPoint.h"

class zAsaFrame {
public:
    Z_ALLOCATOR

    enum Flags {
        HAS_SLOTS = 0x1,
        SELECTED = 0x2,
        SET_RESTART = 0x4,
        FIRST_IS_RESTART = 0x8,
        NEVER_CHOSEN = 0x10,
        CALL = 0x20,
        EXTENDED = 0x40,
        COMMAND = 0x100
    };

    zAsaFrame();

    int getId() const { return m_id; }
    unsigned short getFlags() const { return m_flags; }
    zPoint getPos() const { return zPoint(m_x, m_y); }
    bool isCmd() const { return (m_flags & COMMAND) != 0; }
    // In the old layout the call flag means "no background": such a frame calls nothing.
    bool isCall() const { return (m_flags & CALL) != 0 && !m_oldLayout; }
    int getWave() const { return m_wave; }
    int getMidi() const { return m_midi; }
    // The frame a call frame calls.
    int getTarget() const { return m_target; }
    int getBackground() const { return m_background; }
    // The index of the frame's name in the file's name list.
    int getNameId() const { return m_nameId; }
    int getPrev() const { return m_prev; }
    int getNext() const { return m_next; }
    int getPrevSplit() const { return m_prevSplit; }
    int getNextSplit() const { return m_nextSplit; }
    int getItemSlots() const { return static_cast<int>(m_slots.size()); }
    const zAsaSlot* getSlot(int i) const;

private:
    friend class zAsaFile;
    friend class zAsaAnim;

    unsigned short m_id;
    unsigned short m_flags;
    int m_wave;
    int m_midi;
    int m_target;
    int m_x;
    int m_y;
    int m_prev;
    int m_next;
    int m_prevSplit;
    int m_nextSplit;
    int m_background;
    // While loading, the name reference read from the file; then the name's index.
    int m_nameId;
    bool m_oldLayout = false;
    std::vector<zAsaSlot> m_slots;
};
