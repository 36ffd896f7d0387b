/*
 * Starts an item empty and releases what it holds when destroyed.
 */
#include "zAsaItem.h"

#include "zApp.h"
#include "zBitMap.h"
#include "zDigSound.h"

zAsaItem::zAsaItem()
    : m_id(0), m_word(0), m_rawType(0), m_kind(zObjFile::OBJ_NONE), m_size(0), m_bitmap(nullptr),
      m_sound(nullptr), m_bytes(nullptr) {}

zAsaItem::~zAsaItem() {
    // Gives back only the item's own use; getImage callers may still hold theirs.
    if (m_bitmap)
        m_bitmap->free();
    delete m_sound;
    zApp::free(m_bytes);
}
