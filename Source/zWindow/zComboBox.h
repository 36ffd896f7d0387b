#pragma once
// An edit or a field with a list to choose from (the platform's "combobox" class).
#include "zListBox.h"

class zComboBox : public zControl {
public:
    enum DROPMODE : int { DROP_SIMPLE = 0, DROP_DOWN = 1, DROP_DOWNLIST = 2 };
    enum {
        DBLCLK = 384,
        CLOSEUP = 385,
        DROPDOWN = 386,
        EDITUPDATE = 387,
        EDITCHANGE = 388,
        ERRSPACE = 389,
        SELENDCANCEL = 390,
        SELENDOK = 391,
        SELCHANGE = 392,
        KILLFOCUS = 393,
        SETFOCUS = 394,
    };

    zComboBox(zWindow* parent, int id);
    // drawMode DRAW_OWNERFIXED makes the items owner-drawn; hasStrings keeps their text too.
    zComboBox(zWindow* parent, const zRect& bounds, int id, const zString& text, bool visible,
              bool sort, bool autoHScroll, bool vScroll, bool border, DROPMODE dropMode,
              zListBox::DRAWMODE drawMode, bool hasStrings, bool integralHeight);

    zString getText() override;
    int getCount();
    void clear();
    int add(const zString& text);
    int add(unsigned long data);
    int add(const zString& text, short index);
    int add(unsigned long data, short index);
    void remove(short index);
    zString getText(short index);
    unsigned long getItem(short index);
    void setItem(short index, unsigned long data);
    int getSelected();
    void select(short index);
    void setItemHeight(short index, int height);
    int findString(zString text, short start, bool exact);
    int findData(unsigned long data, short start);
    void recalcItemHeight(short index);
    void setTextLimit(int limit);
    void getEditSelection(int& start, int& end);
    void setEditSelection(int start, int end);
    void dropDown(bool down);
    // The combo's own edit, or null (a drop-down list has none).
    SYSTEM_INFO_STRUCT* getEditControlPeer();

    static bool convertComboBox(int& code, SYSTEM_INFO_STRUCT* control);
};
