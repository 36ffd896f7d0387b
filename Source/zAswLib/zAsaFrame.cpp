/*
 * Starts a frame with no sounds, links or background and gives bounds-checked access to its slots.
 */
#include "zAsaFrame.h"

zAsaFrame::zAsaFrame()
    : m_id(0), m_flags(0), m_wave(-1), m_midi(-1), m_target(-1), m_x(0), m_y(0), m_prev(-1),
      m_next(-1), m_prevSplit(-1), m_nextSplit(-1), m_background(-1), m_nameId(-1) {}

const zAsaSlot* zAsaFrame::getSlot(int i) const {
    if (i < 0 || i >= getItemSlots())
        return nullptr;
    // Points into m_slots, so it is valid only until that vector changes.
    return &m_slots[static_cast<std::size_t>(i)];
}
