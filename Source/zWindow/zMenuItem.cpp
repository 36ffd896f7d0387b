/*
 * Holds an item's id, label and flags, and writes state and label changes through to the native
 * item once the item is in a menu. Before that, changes stay in the fields and reach the platform
 * when zMenu::insert asks getPeerInfo for them. Joining a menu then reverses the direction:
 * assignParent overwrites the fields from the native item.
 */
#include "zMenuItem.h"

#include "plat/menu.h"
#include "zMenu.h"

namespace {

plat::Menu native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Menu>(h);
}

} // namespace

zMenuItem::zMenuItem() = default;

zMenuItem::zMenuItem(unsigned short id, zString label, bool rightJustify, bool ownerDraw)
    : m_label(new zString(label)), m_id(id), m_ownerDraw(ownerDraw), m_rightJustify(rightJustify) {}

// Without ENABLED the separator goes into the native menu greyed.
zMenuItem::zMenuItem(SPECIAL) : m_state(0), m_separator(true) {}

zMenuItem::zMenuItem(zMenuItem* other)
    : m_state(other->m_state), m_label(other->m_label ? new zString(*other->m_label) : nullptr),
      m_id(other->m_id), m_separator(other->m_separator), m_ownerDraw(other->m_ownerDraw),
      m_rightJustify(other->m_rightJustify) {}

zMenuItem::zMenuItem(zMenu* parent, int position) {
    assignParent(parent, position);
}

zMenuItem::~zMenuItem() {
    remove();
    delete m_label;
}

zWindow* zMenuItem::getWindow() {
    return m_parent ? m_parent->getWindow() : nullptr;
}

void zMenuItem::onDraw(zGraphics*, const zRect&, bool, bool, int) {}

zSize zMenuItem::onMeasure() {
    return zSize(0, 0);
}

// Greying follows ENABLED alone: setting DISABLED without clearing ENABLED leaves the native item
// usable. Other bits of native pass through.
unsigned zMenuItem::getPeerState(unsigned native) const {
    if (m_state & CHECKED)
        native |= plat::MenuState::Checked;
    else
        native &= ~plat::MenuState::Checked;
    if (m_state & ENABLED)
        native &= ~plat::MenuState::Grayed;
    else
        native |= plat::MenuState::Grayed;
    return native;
}

void zMenuItem::setWrapperState(unsigned native) {
    m_state = (native & plat::MenuState::Checked) ? CHECKED : 0;
    m_state |= (native & plat::MenuState::Grayed) ? DISABLED : ENABLED;
}

void zMenuItem::setState(int state) {
    m_state = state;
    if (!m_parent || !m_parent->getPeer())
        return;
    plat::MenuItemInfo info;
    info.mask = plat::MenuMask::State;
    plat::Menu menu = native(m_parent->getPeer());
    if (!plat::menuItemInfo(menu, m_position, info))
        return;
    info.state = getPeerState(info.state);
    plat::setMenuItemInfo(menu, m_position, info);
}

// clear wins over set. Disabling an enabled item takes set DISABLED and clear ENABLED: (2 | 4) &
// ~2 is 4, which getPeerState turns into greyed.
void zMenuItem::changeState(int set, int clear) {
    setState((m_state | set) & ~clear);
}

void zMenuItem::getPeerInfo(void* out) {
    auto* info = static_cast<plat::MenuItemInfo*>(out);
    info->mask |= plat::MenuMask::State | plat::MenuMask::Id | plat::MenuMask::Type;
    info->id = m_id;
    info->state = getPeerState(0);
    info->type = m_separator ? plat::MenuType::Separator : plat::MenuType::String;
    if (m_ownerDraw)
        info->type |= plat::MenuType::OwnerDraw;
    if (m_rightJustify)
        info->type |= plat::MenuType::RightJustify;
    info->text = m_label ? m_label->c_str() : "";
}

void zMenuItem::assignParent(zMenu* menu, int position) {
    bool hadParent = m_parent != nullptr;
    m_parent = menu;
    m_position = position;
    // An item already in a menu is only renumbered, so its fields survive; the first assignment
    // goes on to read the native item.
    if (hadParent || !menu || !menu->getPeer())
        return;
    plat::MenuItemInfo info;
    info.mask = plat::MenuMask::State | plat::MenuMask::Id | plat::MenuMask::Type;
    if (!plat::menuItemInfo(native(menu->getPeer()), position, info))
        return;
    m_rightJustify = info.type & plat::MenuType::RightJustify;
    m_ownerDraw = info.type & plat::MenuType::OwnerDraw;
    m_id = info.id;
    delete m_label;
    m_label = nullptr;
    if (!(info.type & (plat::MenuType::Bitmap | plat::MenuType::OwnerDraw))) {
        if (!info.text.empty())
            m_label = new zString(info.text.c_str());
        m_separator = info.type & plat::MenuType::Separator;
    } else {
        // A bitmap item that is not owner-drawn counts as a separator here, so setLabel leaves its
        // native bitmap in place.
        m_separator = !m_ownerDraw;
    }
    setWrapperState(info.state);
}

void zMenuItem::setLabel(zString label) {
    if (m_label)
        *m_label = label;
    else
        m_label = new zString(label);
    // Setting a text ends owner drawing; the label is kept even when no native item can take it
    // yet.
    m_ownerDraw = false;
    if (!m_parent || !m_parent->getPeer() || m_separator)
        return;
    plat::MenuItemInfo info;
    info.mask = plat::MenuMask::Type;
    info.type = plat::MenuType::String;
    info.text = label.c_str();
    plat::setMenuItemInfo(native(m_parent->getPeer()), m_position, info);
}

zString zMenuItem::getLabel() const {
    return m_label ? *m_label : zString();
}

void zMenuItem::remove() {
    if (zMenu* p = m_parent) {
        // removeItem finds the item by its pointer and leaves m_parent set, so it is cleared here;
        // a second remove, as from the destructor, then does nothing.
        p->removeItem(this);
        m_parent = nullptr;
    }
}
