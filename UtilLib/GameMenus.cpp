/*
 * Reads and changes menu items by command id. The state functions all go through findMenuItem, so
 * they share its search order, and they do nothing or answer false when it finds no item.
 */
#include "GameMenus.h"

#include "zApp.h"
#include "zFrame.h"
#include "zMenu.h"
#include "zMenuItem.h"

zMenuItem* findMenuItem(zFrame* frame, int id) {
    if (!frame || id < 0 || id > 0xFFFF)
        return nullptr;
    // The lookup key has 16 bits; without the range test above, id 0x10001 would wrap to 1 and
    // reach a different command.
    const auto key = static_cast<unsigned short>(id);
    if (zMenu* bar = frame->getMenu())
        if (zMenuItem* item = bar->findId(key))
            return item;
    if (zMenu* help = frame->getHelpMenu())
        return help->findId(key);
    return nullptr;
}

void enableMenuCommand(zFrame* frame, int id, bool enable) {
    // The first argument of changeState holds the flags to set, the second those to clear.
    if (zMenuItem* item = findMenuItem(frame, id))
        enable ? item->changeState(zMenuItem::ENABLED, 0)
               : item->changeState(0, zMenuItem::ENABLED);
}

bool isMenuCommandEnabled(zFrame* frame, int id) {
    zMenuItem* item = findMenuItem(frame, id);
    return item && item->checkFlag(zMenuItem::ENABLED);
}

bool isMenuCommandChecked(zFrame* frame, int id) {
    zMenuItem* item = findMenuItem(frame, id);
    return item && item->checkFlag(zMenuItem::CHECKED);
}

void checkMenuCommand(zFrame* frame, int id, bool check) {
    if (zMenuItem* item = findMenuItem(frame, id))
        check ? item->changeState(zMenuItem::CHECKED, 0) : item->changeState(0, zMenuItem::CHECKED);
}

zFrame* mainFrame() {
    zApp* app = zApp::getCurrentApp();
    return app ? dynamic_cast<zFrame*>(app->getMainWindow()) : nullptr;
}
