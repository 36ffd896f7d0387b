#include "plat/accel.h"

#include "plat/keyboard.h"
#include "plat/queue.h"
#include "plat/window.h"

namespace plat {

namespace {

MenuCommandQuery g_menuQuery = nullptr;

bool modifiersMatch(std::uint8_t flags) {
    return keyDown(Key::Shift) == ((flags & AccelFlag::Shift) != 0) &&
           keyDown(Key::Control) == ((flags & AccelFlag::Control) != 0) &&
           keyDown(Key::Menu) == ((flags & AccelFlag::Alt) != 0);
}

bool matches(const AccelEntry& e, const Message& msg) {
    if (e.flags & AccelFlag::VirtKey) {
        if (msg.message != Msg::KeyDown && msg.message != Msg::SysKeyDown)
            return false;
        return msg.wParam == e.key && modifiersMatch(e.flags);
    }
    // A character entry: the character itself, with Alt for a system character.
    bool alt = (e.flags & AccelFlag::Alt) != 0;
    if (msg.message != (alt ? Msg::SysChar : Msg::Char))
        return false;
    return msg.wParam == e.key;
}

} // namespace

void setMenuCommandQuery(MenuCommandQuery query) {
    g_menuQuery = query;
}

bool menuCommandEnabled(Window window, std::uint16_t command) {
    return g_menuQuery ? g_menuQuery(window, command) : true;
}

bool translateAccelerator(Window target, const AccelTableResource* table, const Message& msg) {
    if (!table || !isWindow(target))
        return false;
    for (const AccelEntry& e : table->entries) {
        if (!matches(e, msg))
            continue;
        // A greyed command swallows its key: the key must not reach the window as a key
        // either, since that would act on it another way.
        if (menuCommandEnabled(target, e.command))
            sendMessage(target, Msg::Command, static_cast<WParam>(e.command) | (WParam{1} << 16),
                        0);
        return true;
    }
    return false;
}

} // namespace plat
