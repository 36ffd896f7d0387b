/*
 * Declares the interface for filling, searching and selecting in a list box, where items are
 * addressed by a zero-based short index. An item is added either as text or as a number, and the
 * add overloads with an index choose its place.
 */
#pragma once
// Lists of items to choose from (the platform's "listbox" class).
#include "zControl.h"

class zListBox : public zControl {
public:
    // SEL_MULTIPLE and SEL_EXTENDED are the two modes that make isMulti true.
    enum SELMODE : int { SEL_SINGLE = 0, SEL_MULTIPLE = 1, SEL_EXTENDED = 2, SEL_NONE = 3 };
    enum DRAWMODE : int { DRAW_NORMAL = 0, DRAW_OWNERFIXED = 1 };
    // These are the codes convertListBox produces from the platform's notifications.
    enum {
        DBLCLK = 256,
        ERRSPACE = 257,
        SELCANCEL = 258,
        SELCHANGE = 259,
        KILLFOCUS = 260,
        SETFOCUS = 261,
    };

    zListBox(zWindow* parent, int id);
    zListBox(zWindow* parent, const zRect& bounds, int id, bool visible, bool sort, bool hScroll,
             bool vScroll, bool border, SELMODE selMode, DRAWMODE drawMode, bool hasStrings,
             bool integralHeight);

    int getCount();
    void clear();
    int add(const zString& text);
    int add(unsigned long data);
    int add(const zString& text, short index);
    int add(unsigned long data, short index);
    void remove(short index);
    using zControl::getText;
    // This overload would hide the getText inherited from zControl without the using declaration
    // above it.
    zString getText(short index);
    unsigned long getItem(short index);
    void setItem(short index, unsigned long data);
    bool isSelected(short index);
    int getSelected();
    void select(short index);
    void select(short first, short last, bool on);
    bool isMulti() const { return m_multi; }
    void makeVisible(short index);
    void setItemHeight(short index, int height);
    void setScrollWidth(int width);
    int getScrollWidth();
    zRect getItemBounds(short index);
    int getTopIndex();
    int findString(zString text, short start, bool exact);
    int findData(unsigned long data, short start);
    void recalcItemHeight(short index);

    // It is static so that its plain address can be stored in the command conversion table.
    static bool convertListBox(int& code, SYSTEM_INFO_STRUCT* control);

private:
    // Must agree with the native style, as it decides which selection messages are sent.
    bool m_multi = false;
};
