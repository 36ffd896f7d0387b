#pragma once
// A top-level window with a caption and frame made from a few style bits, a menu bar with a
// help menu kept at its end, and the system menu.
#include "zRect.h"
#include "zString.h"
#include "zTopLevel.h"

struct zCreateInfo;
class zMenu;

class zFrame : public zTopLevel {
public:
    // Style bits of the frame constructors.
    enum {
        STYLE_BORDER = 0x01, // with the frame's dialog frame: a caption
        STYLE_SIZABLE = 0x02,
        STYLE_MAXIMIZE = 0x04,
        STYLE_MINIMIZE = 0x08,
        STYLE_CLOSE = 0x10, // a close box (without it the class has none)
        STYLE_SYSMENU = 0x20,
        STYLE_HSCROLL = 0x40,
        STYLE_VSCROLL = 0x80,
    };

    // A parent makes the frame an owned window of it.
    zFrame(zWindow* parent, const zRect& bounds, int style, const zString& title);
    ~zFrame() override;

    // An item of a menu is highlighted: its command id, or 0 for a popup or when the menus
    // close. Answers whether it handled the notice.
    virtual bool onMenuSelect(int id);

    bool process(int msg, unsigned long wParam, unsigned long lParam,
                 unsigned long& result) override;

    // Attaches a menu bar (a popup is made a bar first); answers the previous one, which the
    // caller then owns. The help menu stays at the end.
    zMenu* setMenu(zMenu* menu);
    zMenu* getMenu() const { return m_menu; }
    // Answers the previous help menu, which the caller then owns.
    zMenu* setHelpMenu(zMenu* help);
    // The help menu, or its first item when its label is empty.
    zMenu* getHelpMenu();
    // The wrapper of the window's system menu, made on first request.
    zMenu* getSystemMenu();
    // Deletes the wrapper and restores the default system menu.
    void resetSystemMenu();
    // Forgets the wrapper (its owner deletes it) and restores the default system menu.
    void detachSystemMenu();
    // Shows the menu bar again after its items changed.
    void updateMenu();

protected:
    zFrame(const zRect& bounds, int style, const zString& title);

private:
    static zCreateInfo genInfo(const zString& title, int style);
    bool zOnMenuSelect(int item, int flags, SYSTEM_INFO_STRUCT* menu);
    void appendHelp();

    zMenu* m_menu = nullptr;
    zMenu* m_systemMenu = nullptr;
    zMenu* m_helpMenu = nullptr;
};
