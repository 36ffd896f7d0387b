/*
 * Keeps the attached wrappers in one list, newest first, and finds them by window handle or by
 * parent and id; it does not own them.
 */
#include "zControlRegistry.h"

#include <algorithm>

#include "zControl.h"

std::vector<zControl*>& zControlRegistry::list() {
    static std::vector<zControl*> wrappers;
    return wrappers;
}

void zControlRegistry::add(zControl* control) {
    // Inserting at the front makes the search by parent and id meet the newest wrapper first when
    // ids repeat.
    list().insert(list().begin(), control);
}

void zControlRegistry::remove(zControl* control) {
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), control), l.end());
}

zControl* zControlRegistry::find(SYSTEM_INFO_STRUCT* handle) {
    // Without this test a null handle would match a wrapper that has no window.
    if (!handle)
        return nullptr;
    for (zControl* c : list()) {
        if (c->getPeer() == handle)
            return c;
    }
    return nullptr;
}

zControl* zControlRegistry::find(zWindow* parent, int id) {
    for (zControl* c : list()) {
        if (c->getParent() == parent && c->getId() == id)
            return c;
    }
    return nullptr;
}
