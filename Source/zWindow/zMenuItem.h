#pragma once
// One item of a menu: a command with a label, a separator, or (as a zMenu) an item that opens
// a submenu. The wrapper sits in its native item's data and in its menu's list.
#include "zAlloc.h"
#include "zRect.h"
#include "zSize.h"
#include "zString.h"

class zFrame;
class zGraphics;
class zMenu;
class zWindow;

class zMenuItem {
public:
    Z_ALLOCATOR

    enum SPECIAL { SEPARATOR = 0 };
    enum FLAGS { CHECKED = 1, ENABLED = 2, DISABLED = 4 };

    zMenuItem(unsigned short id, zString label, bool rightJustify, bool ownerDraw);
    explicit zMenuItem(SPECIAL kind);
    // A copy for another menu: no parent.
    explicit zMenuItem(zMenuItem* other);
    // Wraps the native item at position of parent's menu.
    zMenuItem(zMenu* parent, int position);
    zMenuItem(const zMenuItem&) = delete;
    zMenuItem& operator=(const zMenuItem&) = delete;

    virtual bool isMenuItem() const { return true; }
    // The frame that uses the menu this item is in, or null.
    virtual zWindow* getWindow();
    // The position in the parent menu; -1 without a parent.
    virtual int getPosition() const { return m_parent ? m_position : -1; }
    virtual ~zMenuItem();
    // An owner-drawn item draws itself (default nothing) and gives its size (default none).
    virtual void onDraw(zGraphics* g, const zRect& area, bool drawEntire, bool checked, int state);
    virtual zSize onMeasure();

    void setLabel(zString label);
    zString getLabel() const;
    unsigned short getId() const { return m_id; }
    void setState(int state);
    int getState() const { return m_state; }
    void changeState(int set, int clear);
    bool checkFlag(FLAGS flag) const { return (m_state & flag) != 0; }
    zMenu* getParent() const { return m_parent; }
    // Takes the item out of its menu (the item itself lives on).
    void remove();
    bool isSeparator() const { return m_separator; }
    bool isOwnerDraw() const { return m_ownerDraw; }
    bool isRightJustify() const { return m_rightJustify; }

protected:
    friend class zMenu;
    friend class zFrame;

    zMenuItem();
    // Fills a platform item record (plat::MenuItemInfo) for inserting this item.
    virtual void getPeerInfo(void* info);
    void setOwnerDraw(bool ownerDraw) { m_ownerDraw = ownerDraw; }
    void assignParent(zMenu* menu, int position);

private:
    unsigned getPeerState(unsigned native) const;
    void setWrapperState(unsigned native);

    zMenu* m_parent = nullptr;
    int m_state = ENABLED;
    zString* m_label = nullptr;
    unsigned short m_id = 0;
    bool m_separator = false;
    bool m_ownerDraw = false;
    bool m_rightJustify = false;
    int m_position = 0;
};
