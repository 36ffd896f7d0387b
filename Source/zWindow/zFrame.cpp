/*
 * Creates a framed window from style bits and looks after its menu bar, help menu and system menu.
 * The help menu is the last entry of the bar, or the single entry of a bar made just for it when
 * no other is set. setMenu and setHelpMenu therefore take the help entry out before changing
 * anything and put it back with appendHelp. Menus they replace are handed back undeleted, while
 * the destructor deletes those still attached.
 */
#include "zFrame.h"

#include "plat/menu.h"
#include "plat/window.h"
#include "zCreateInfo.h"
#include "zMenu.h"
#include "zModule.h"

namespace {

plat::Window native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Window>(h);
}

plat::Menu nativeMenu(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Menu>(h);
}

SYSTEM_INFO_STRUCT* opaque(plat::Menu m) {
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(m);
}

} // namespace

zFrame::zFrame(const zRect& bounds, int style, const zString& title) : zTopLevel(nullptr) {
    zCreateInfo info = genInfo(title, style);
    createPeer(bounds, info);
}

zFrame::zFrame(zWindow* parent, const zRect& bounds, int style, const zString& title)
    : zTopLevel(parent) {
    zCreateInfo info = genInfo(title, style);
    createPeer(bounds, info);
}

zFrame::~zFrame() {
    // The wrapper is detached first, so m_systemMenu no longer points to it when it is deleted.
    if (zMenu* sys = m_systemMenu) {
        detachSystemMenu();
        sys->m_frame = nullptr;
        delete sys;
    }
    // The help menu leaves before the bar is deleted, because destroying a native menu also
    // destroys the submenus still in it.
    if (zMenu* help = setHelpMenu(nullptr))
        delete help;
    if (zMenu* bar = setMenu(nullptr))
        delete bar;
}

zCreateInfo zFrame::genInfo(const zString& title, int style) {
    zCreateInfo info;
    info.title = title;
    const zModule* pellan = zModule::getPellan();
    info.instance = pellan ? pellan->getInstance() : nullptr;
    // These two bits are set for each frame. Style 0x21 adds a border, which completes the
    // caption, and a system menu; as 0x10 is missing, noClose becomes true.
    info.style = plat::Style::ClipChildren | plat::Style::DlgFrame;
    if (style & STYLE_BORDER)
        info.style |= plat::Style::Border;
    if (style & STYLE_SIZABLE)
        info.style |= plat::Style::ThickFrame;
    if (style & STYLE_MAXIMIZE)
        info.style |= plat::Style::MaximizeBox;
    if (style & STYLE_MINIMIZE)
        info.style |= plat::Style::MinimizeBox;
    if (style & STYLE_SYSMENU)
        info.style |= plat::Style::SysMenu;
    if (style & STYLE_HSCROLL)
        info.style |= plat::Style::HScroll;
    if (style & STYLE_VSCROLL)
        info.style |= plat::Style::VScroll;
    info.noClose = !(style & STYLE_CLOSE);
    info.keepWindowLong = false;
    return info;
}

bool zFrame::onMenuSelect(int) {
    return false;
}

bool zFrame::process(int msg, unsigned long wParam, unsigned long lParam, unsigned long& result) {
    if (static_cast<std::uint32_t>(msg) == plat::Msg::MenuSelect) {
        result = 0;
        // The low word is the item and the high word the flags: 0x00800064 gives item 100 and
        // flags 0x80.
        int item = static_cast<int>(wParam & 0xFFFF);
        int flags = static_cast<int>((wParam >> 16) & 0xFFFF);
        // The high word was taken out as an unsigned value, so the closing mark 0xFFFF is turned
        // into the -1 that zOnMenuSelect tests.
        if (flags == 0xFFFF)
            flags = -1;
        if (zOnMenuSelect(item, flags, reinterpret_cast<SYSTEM_INFO_STRUCT*>(lParam)))
            return true;
    }
    return zTopLevel::process(msg, wParam, lParam, result);
}

bool zFrame::zOnMenuSelect(int item, int flags, SYSTEM_INFO_STRUCT* menu) {
    int id = 0;
    // For a popup the item is a position, not a command id, so it is reported as 0.
    if (menu && flags != -1 && !(flags & static_cast<int>(plat::MenuFlagBits::Popup)))
        id = item;
    return onMenuSelect(id);
}

// ---- The menu bar and the help menu ----

zMenu* zFrame::setMenu(zMenu* menu) {
    plat::Window w = native(getPeer());
    zMenu* previous = m_menu;
    if (m_menu) {
        if (m_helpMenu) {
            plat::Menu bar = nativeMenu(m_menu->getPeer());
            // The help entry is last, so in a bar of four items it is at position 3. Removing it
            // detaches its popup without destroying it, and the caller gets back a bar without it.
            plat::removeMenu(bar, plat::menuItemCount(bar) - 1);
            m_helpMenu->m_frame = nullptr;
            m_helpMenu->m_help = false;
        }
        m_menu->m_frame = nullptr;
        m_menu = nullptr;
        plat::setMenu(w, nullptr);
    } else if (m_helpMenu) {
        // The window shows a menu of the help menu alone.
        plat::Menu only = plat::windowMenu(w);
        plat::setMenu(w, nullptr);
        if (only) {
            // The help popup must come out first, or destroyMenu would destroy it along with this
            // temporary bar.
            plat::removeMenu(only, 0);
            plat::destroyMenu(only);
        }
        m_helpMenu->m_frame = nullptr;
        m_helpMenu->m_help = false;
    }
    if (menu) {
        menu->attach(this);
        m_menu = menu;
        plat::setMenu(w, nativeMenu(menu->getPeer()));
    }
    // m_helpMenu was kept through the change. appendHelp looks at m_menu, so that must already
    // hold the new bar, or null for a bar of help alone.
    if (m_helpMenu)
        appendHelp();
    return previous;
}

zMenu* zFrame::setHelpMenu(zMenu* help) {
    plat::Window w = native(getPeer());
    zMenu* previous = m_helpMenu;
    if (m_helpMenu) {
        // Without m_menu the window shows the bar that appendHelp created, which belongs to the
        // frame and is destroyed here.
        if (!m_menu) {
            plat::Menu only = plat::windowMenu(w);
            plat::setMenu(w, nullptr);
            if (only) {
                plat::removeMenu(only, 0);
                plat::destroyMenu(only);
            }
        } else {
            plat::Menu bar = nativeMenu(m_menu->getPeer());
            plat::removeMenu(bar, plat::menuItemCount(bar) - 1);
            plat::drawMenuBar(w);
        }
        m_helpMenu->m_frame = nullptr;
        m_helpMenu->m_help = false;
    }
    // Set before the call because appendHelp reads this field; null just leaves the bar without a
    // help entry.
    m_helpMenu = help;
    if (help)
        appendHelp();
    return previous;
}

void zFrame::appendHelp() {
    plat::Window w = native(getPeer());
    plat::Menu target;
    int position;
    bool own = !m_menu;
    if (m_menu) {
        target = nativeMenu(m_menu->getPeer());
        // The count is the position after the last item: with three items, help is inserted at 3.
        position = plat::menuItemCount(target);
    } else {
        target = plat::createMenu();
        position = 0;
    }
    m_helpMenu->setHelpMenu(this);
    zMenuItem* item = m_helpMenu;
    // A help menu with an empty label only carries its first item, which goes into the bar
    // instead. getHelpMenu makes the same choice.
    if (m_helpMenu->getLabel().empty() && m_helpMenu->getCount() > 0)
        item = m_helpMenu->getItem(0);
    plat::MenuItemInfo info;
    item->getPeerInfo(&info);
    info.mask |= plat::MenuMask::Data;
    // The native item carries a pointer to its wrapper, so the wrapper must live as long as the
    // item is in the bar.
    info.data = reinterpret_cast<std::uintptr_t>(item);
    plat::insertMenuItem(target, position, info);
    if (own)
        plat::setMenu(w, target);
    else
        plat::drawMenuBar(w);
}

zMenu* zFrame::getHelpMenu() {
    if (!m_helpMenu)
        return nullptr;
    if (m_helpMenu->getLabel().empty() && m_helpMenu->getCount() > 0) {
        zMenuItem* first = m_helpMenu->getItem(0);
        // A plain item is no zMenu, so the cast is made only for a submenu.
        return first->isMenuItem() ? nullptr : static_cast<zMenu*>(first);
    }
    return m_helpMenu;
}

// ---- The system menu ----

zMenu* zFrame::getSystemMenu() {
    if (!m_systemMenu)
        m_systemMenu = new zMenu(this, opaque(plat::systemMenu(native(getPeer()), false)));
    return m_systemMenu;
}

void zFrame::resetSystemMenu() {
    // Both sides drop their pointers before the delete, so neither the frame nor the wrapper
    // refers to the other.
    if (zMenu* sys = m_systemMenu) {
        m_systemMenu = nullptr;
        sys->m_frame = nullptr;
        // The window's copy goes with the reverting below.
        sys->m_peer = nullptr;
        delete sys;
    }
    // Reverting destroys the window's modified copy, so handles taken from it earlier are no
    // longer valid. It happens even when no wrapper was made.
    plat::systemMenu(native(getPeer()), true);
}

void zFrame::detachSystemMenu() {
    // The wrapper's own fields stay as they are; the destructor clears m_frame itself after this
    // call.
    m_systemMenu = nullptr;
    plat::systemMenu(native(getPeer()), true);
}

void zFrame::updateMenu() {
    plat::drawMenuBar(native(getPeer()));
}
