/*
 * Keeps a tree of wrapper objects in step with a native menu: the wrappers stand in native order,
 * and each native item's data field points back at its wrapper. Insertion and removal change the
 * native menu first, then the list, then renumber the wrappers behind the change. A menu owns the
 * items in its list and deletes them with itself. m_frame marks a menu as used by a frame, which
 * blocks use by a second one and conversion between bar and popup.
 */
#include "zMenu.h"

#include <cstring>

#include "plat/accel.h"
#include "plat/menu.h"
#include "plat/ownerdraw.h"
#include "zError.h"
#include "zFrame.h"
#include "zGraphics.h"
#include "zModule.h"
#include "zWindowLinks.h"

namespace {

plat::Menu native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Menu>(h);
}

SYSTEM_INFO_STRUCT* opaque(plat::Menu m) {
    return reinterpret_cast<SYSTEM_INFO_STRUCT*>(m);
}

// Menus take part in the window procedure's owner drawing, and a greyed command of the menu
// bar swallows its accelerator.
const bool linked = [] {
    zWindowLinks::get().menuDraw = [](zWindow* owner, void* item, bool isDraw) {
        auto* frame = dynamic_cast<zFrame*>(owner);
        return frame && zMenu::oDraw(frame, item, isDraw);
    };
    plat::setMenuCommandQuery(&plat::menuBarCommandEnabled);
    return true;
}();

} // namespace

zMenu::zMenu(zModule* module, unsigned short resourceId) {
    (void)linked;
    plat::Module m = module ? reinterpret_cast<plat::Module>(module->getInstance()) : nullptr;
    plat::Menu menu = plat::loadMenu(m, resourceId);
    if (!menu)
        throw zError("Cannot load menu", resourceId, __FILE__, __LINE__);
    // createWrappers reads through m_peer, and the wrappers it builds read their fields through
    // getPeer, so the handle is set first.
    m_peer = opaque(menu);
    m_popup = plat::isPopupMenu(menu);
    createWrappers();
}

zMenu::zMenu(bool popup, bool ownerDraw) {
    m_peer = opaque(popup ? plat::createPopupMenu() : plat::createMenu());
    m_popup = popup;
    setOwnerDraw(ownerDraw);
}

zMenu::zMenu(zFrame* frame, SYSTEM_INFO_STRUCT* menu) {
    m_peer = menu;
    m_frame = frame;
    m_system = true;
    m_popup = true;
    createWrappers();
}

// The base constructor has already read label, id and state from the parent's native item; only
// the submenu's own handle and contents remain.
zMenu::zMenu(zMenu* parent, int position, SYSTEM_INFO_STRUCT* menu) : zMenuItem(parent, position) {
    m_peer = menu;
    m_popup = true;
    createWrappers();
}

zMenu::~zMenu() {
    if (zFrame* f = m_frame) {
        if (m_help)
            f->setHelpMenu(nullptr);
        else if (m_system)
            f->detachSystemMenu();
        else
            f->setMenu(nullptr);
        m_frame = nullptr;
    }
    // The children go first, then this menu leaves its parent, so that the parent no longer lists
    // the handle when it is destroyed. If the parent is deleting this menu, removeAll has cleared
    // m_parent and remove does nothing.
    removeAll();
    remove();
    if (m_peer)
        plat::destroyMenu(native(m_peer));
}

zWindow* zMenu::getWindow() {
    if (m_frame)
        return m_frame;
    for (zMenu* p = getParent(); p; p = p->getParent()) {
        if (p->m_frame)
            return p->m_frame;
    }
    return nullptr;
}

void zMenu::getPeerInfo(void* out) {
    zMenuItem::getPeerInfo(out);
    auto* info = static_cast<plat::MenuItemInfo*>(out);
    info->mask |= plat::MenuMask::SubMenu;
    info->subMenu = native(m_peer);
}

void zMenu::createWrappers() {
    plat::Menu menu = native(m_peer);
    int count = plat::menuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        plat::MenuItemInfo info;
        info.mask = plat::MenuMask::SubMenu | plat::MenuMask::Type;
        if (!plat::menuItemInfo(menu, i, info))
            continue;
        // A submenu's constructor runs createWrappers on its own handle, so the whole tree is
        // built depth first.
        zMenuItem* item =
            info.subMenu ? new zMenu(this, i, opaque(info.subMenu)) : new zMenuItem(this, i);
        m_items.push_back(item);
        plat::MenuItemInfo data;
        data.mask = plat::MenuMask::Data;
        data.data = reinterpret_cast<std::uintptr_t>(item);
        plat::setMenuItemInfo(menu, i, data);
    }
}

void zMenu::renumberFrom(std::size_t position) {
    // An item that already has a parent only gets its new number; a newly inserted one has none
    // yet, so assignParent also reads its fields from the native item at that position. The native
    // change must therefore come first.
    for (std::size_t i = position; i < m_items.size(); ++i)
        m_items[i]->assignParent(this, static_cast<int>(i));
}

void zMenu::insert(zMenuItem* item, int position) {
    if (!item)
        return;
    int count = getCount();
    // With 3 items, -1 becomes 3 (append), -4 becomes 0 (front) and -5 becomes -1, which is out of
    // range.
    if (position < 0)
        position += count + 1;
    if (position < 0 || position > count) {
        // Nobody else holds an item that was never attached.
        if (!item->getParent())
            delete item;
        return;
    }
    plat::MenuItemInfo info;
    item->getPeerInfo(&info);
    info.mask |= plat::MenuMask::Data;
    info.data = reinterpret_cast<std::uintptr_t>(item);
    // The native insertion can fail, so it comes before the list is touched.
    if (!plat::insertMenuItem(native(m_peer), position, info))
        throw zError("Cannot insert menu item", static_cast<long>(item->getId()), __FILE__,
                     __LINE__);
    m_items.insert(m_items.begin() + position, item);
    renumberFrom(static_cast<std::size_t>(position));
}

void zMenu::removeItem(zMenuItem* item) {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] != item)
            continue;
        // removeMenu detaches a submenu without destroying it, so its wrapper keeps a usable
        // handle.
        plat::removeMenu(native(m_peer), static_cast<int>(i));
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
        renumberFrom(i);
        return;
    }
}

void zMenu::removeAll() {
    std::vector<zMenuItem*> items;
    // The list is emptied and each m_parent cleared before the delete, otherwise the item's
    // destructor would call removeItem and change the vector during the walk. The native items
    // stay behind for the destruction of the menu.
    items.swap(m_items);
    for (zMenuItem* item : items) {
        item->m_parent = nullptr;
        delete item;
    }
}

zMenuItem* zMenu::getItem(int index) const {
    int count = getCount();
    if (index < 0)
        index += count;
    if (index < 0 || index >= count)
        return nullptr;
    return m_items[static_cast<std::size_t>(index)];
}

// The first match in menu order wins when ids repeat. The cast relies on isMenuItem answering
// false for a zMenu only.
zMenuItem* zMenu::findId(unsigned short id) {
    for (zMenuItem* item : m_items) {
        if (item->isMenuItem()) {
            if (item->getId() == id)
                return item;
        } else if (zMenuItem* found = static_cast<zMenu*>(item)->findId(id)) {
            return found;
        }
    }
    return nullptr;
}

void zMenu::changeState(unsigned short id, int set, int clear) {
    if (zMenuItem* item = findId(id))
        item->changeState(set, clear);
}

bool zMenu::checkFlag(unsigned short id, FLAGS flag) {
    zMenuItem* item = findId(id);
    return item && item->checkFlag(flag);
}

void zMenu::attach(zFrame* frame) {
    if (frame && m_frame)
        throw zError("Cannot use menu which is already in use", 0, __FILE__, __LINE__);
    // The conversion comes before m_frame is set because convertPopup refuses a menu in use. On
    // detaching with null the menu is already a bar, so convertPopup returns at once.
    convertPopup(false);
    m_frame = frame;
}

void zMenu::setHelpMenu(zFrame* frame) {
    if (frame && m_frame)
        throw zError("Cannot use menu which is already in use", 0, __FILE__, __LINE__);
    m_help = frame != nullptr;
    m_frame = frame;
}

// The items move to a new native menu and m_peer changes, so a handle taken earlier from getPeer
// is dead afterwards. Order and item data are carried over, so the wrappers stay valid.
void zMenu::convertPopup(bool popup) {
    if (m_popup == popup)
        return;
    if (m_frame)
        throw zError("Cannot convert menu when used by window", 0, __FILE__, __LINE__);
    plat::Menu from = native(m_peer);
    plat::Menu to = popup ? plat::createPopupMenu() : plat::createMenu();
    int count = plat::menuItemCount(from);
    // read is the position of the next item left in the old menu. For item, submenu, item it goes
    // 0, 1, 1: removing the submenu slides the last item down to 1.
    int read = 0;
    for (int n = 0; n < count; ++n) {
        plat::MenuItemInfo info;
        info.mask = plat::MenuMask::All;
        if (!plat::menuItemInfo(from, read, info)) {
            plat::destroyMenu(to);
            throw zError("Menu conversion error for item", 0, __FILE__, __LINE__);
        }
        // A submenu leaves the old menu first, so that destroying it spares the submenu.
        if (info.subMenu)
            plat::removeMenu(from, read);
        else
            ++read;
        plat::appendMenuItem(to, info);
    }
    plat::destroyMenu(from);
    m_peer = opaque(to);
    m_popup = popup;
}

int zMenu::popUp(zWindow* window, const zPoint& at, bool rightButton, ALIGN_MODE horizontal,
                 ALIGN_MODE vertical, bool send) {
    // A menu bar is turned into a popup before it is shown, which throws if a frame is using it.
    convertPopup(true);
    if (!window)
        return 0;
    // ReturnCmd makes the call answer the command and NoNotify keeps the platform from sending it,
    // so the window hears of it only through onCommand below.
    std::uint32_t flags = plat::TrackFlag::NoNotify | plat::TrackFlag::ReturnCmd;
    if (rightButton)
        flags |= plat::TrackFlag::RightButton;
    flags |= horizontal == ALIGN_CENTER  ? plat::TrackFlag::CenterAlign
             : horizontal == ALIGN_RIGHT ? plat::TrackFlag::RightAlign
                                         : plat::TrackFlag::LeftAlign;
    flags |= vertical == ALIGN_CENTER  ? plat::TrackFlag::VCenterAlign
             : vertical == ALIGN_RIGHT ? plat::TrackFlag::BottomAlign
                                       : plat::TrackFlag::TopAlign;
    int command = plat::trackPopupMenu(native(m_peer), flags,
                                       plat::Point{static_cast<int>(at.x), static_cast<int>(at.y)},
                                       reinterpret_cast<plat::Window>(window->getPeer()));
    if (send && command)
        window->onCommand(command, 0);
    return command;
}

bool zMenu::oDraw(zFrame* frame, const void* item, bool isDraw) {
    if (!frame || !item)
        return false;
    std::uint32_t itemId;
    if (isDraw)
        itemId = static_cast<const plat::DrawItemInfo*>(item)->itemId;
    else
        itemId = static_cast<const plat::MeasureItemInfo*>(item)->itemId;
    auto id = static_cast<unsigned short>(itemId);
    // The menu bar is searched before the system menu, so it wins when both hold the id.
    zMenuItem* wrapper = frame->getMenu() ? frame->getMenu()->findId(id) : nullptr;
    if (!wrapper) {
        zMenu* sys = frame->getSystemMenu();
        wrapper = sys ? sys->findId(id) : nullptr;
    }
    if (!wrapper)
        return false;
    if (isDraw) {
        const auto* di = static_cast<const plat::DrawItemInfo*>(item);
        // The context belongs to the menu being drawn: the graphics only borrows it.
        zGraphics g(reinterpret_cast<SYSTEM_INFO_STRUCT*>(di->dc), frame, true);
        wrapper->onDraw(&g, zRect(di->rect.left, di->rect.top, di->rect.right, di->rect.bottom),
                        (di->action & plat::ItemAction::DrawEntire) != 0,
                        (di->state & plat::ItemState::Checked) != 0,
                        zWindow::convertDrawState(di->state));
    } else {
        auto* mi =
            const_cast<plat::MeasureItemInfo*>(static_cast<const plat::MeasureItemInfo*>(item));
        zSize size = wrapper->onMeasure();
        mi->width = static_cast<std::uint32_t>(size.width);
        mi->height = static_cast<std::uint32_t>(size.height);
    }
    return true;
}
