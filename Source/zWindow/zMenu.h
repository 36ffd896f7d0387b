#pragma once
// A menu bar or popup menu: the wrapper of a native menu and of each of its items, kept in
// native order. A frame uses one as its menu bar, one as its help menu and one for its system
// menu; any menu not used by a frame can pop up at a point.
#include <vector>

#include "zMenuItem.h"
#include "zPoint.h"

struct SYSTEM_INFO_STRUCT;
class zModule;

class zMenu : public zMenuItem {
public:
    enum ALIGN_MODE { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

    // The menu resource of a module.
    zMenu(zModule* module, unsigned short resourceId);
    // An empty popup or menu bar.
    zMenu(bool popup, bool ownerDraw);
    ~zMenu() override;

    bool isMenuItem() const override { return false; }
    zWindow* getWindow() override;

    // A negative position counts from the end (-1 appends). Out of range, an item that
    // belongs to no menu is deleted, so that it does not leak.
    void insert(zMenuItem* item, int position);
    void append(zMenuItem* item) { insert(item, -1); }
    int getCount() const { return static_cast<int>(m_items.size()); }
    // A negative index counts from the end; null out of range.
    zMenuItem* getItem(int index) const;
    // Depth first through the submenus.
    zMenuItem* findId(unsigned short id);
    void changeState(unsigned short id, int set, int clear);
    bool checkFlag(unsigned short id, FLAGS flag);
    SYSTEM_INFO_STRUCT* getPeer() const { return m_peer; }
    bool isPopup() const { return m_popup; }
    // Shows the menu at a screen point and answers the command chosen (0: none); with send
    // the window's onCommand hears it too.
    int popUp(zWindow* window, const zPoint& at, bool rightButton, ALIGN_MODE horizontal,
              ALIGN_MODE vertical, bool send);

    // The frame's links.
    void attach(zFrame* frame);
    void setHelpMenu(zFrame* frame);
    void convertPopup(bool popup);

    // Owner drawing of a frame's menu items (item: the platform's draw or measure record).
    static bool oDraw(zFrame* frame, const void* item, bool isDraw);

protected:
    void getPeerInfo(void* info) override;

private:
    friend class zFrame;
    friend class zMenuItem;

    zMenu(zFrame* frame, SYSTEM_INFO_STRUCT* menu);
    zMenu(zMenu* parent, int position, SYSTEM_INFO_STRUCT* menu);

    void removeItem(zMenuItem* item);
    void removeAll();
    void createWrappers();
    void renumberFrom(std::size_t position);

    SYSTEM_INFO_STRUCT* m_peer = nullptr;
    zFrame* m_frame = nullptr;
    bool m_system = false;
    bool m_help = false;
    bool m_popup = false;
    std::vector<zMenuItem*> m_items;
};
