/*
 * Reads and writes profile numbers and strings, and builds window placements on top of them as
 * four separate numbers. edgeName makes the key of each number, so the order of kEdges must match
 * the left, top, right, bottom order of the arrays used here.
 */
#include "GameProfile.h"

#include "zApp.h"
#include "zTopLevel.h"
#include "zWindow.h"

namespace {

const char* const kEdges[4] = {".left", ".top", ".right", ".bottom"};

// Edge 2 of "main" gives "main.right"; the suffix goes on a copy, so the caller's name stays
// unchanged.
zString edgeName(const zString& name, int edge) {
    return zString(name) + kEdges[edge];
}

} // namespace

bool getProfileLong(const zString& name, long& value) {
    return zApp::getProfileValue(name, value, true, zString());
}

bool getProfileString(const zString& name, zString& value) {
    return zApp::getProfileValue(name, value, true, zString());
}

void setProfileLong(const zString& name, long value) {
    zApp::setProfileValue(name, value, true, zString());
}

void setProfileString(const zString& name, const zString& value) {
    zApp::setProfileValue(name, value, true, zString());
}

zRect readWindowPlacement(const zString& name) {
    // The zeros are the answer for missing edges, since a failed read leaves its element alone.
    long v[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        getProfileLong(edgeName(name, i), v[i]);
    return zRect(v[0], v[1], v[2], v[3]);
}

bool loadWindowPlacement(zWindow* window, const zString& name) {
    long v[4];
    for (int i = 0; i < 4; ++i)
        if (!getProfileLong(edgeName(name, i), v[i]))
            return false;
    // A cleared placement is four zeros and fails this test (0 >= 0), so the window keeps the
    // bounds it has.
    if (v[0] >= v[2] || v[1] >= v[3] || !window)
        return false;
    window->setBounds(zRect(v[0], v[1], v[2], v[3]));
    return true;
}

void writeWindowPlacement(const zRect& bounds, const zString& name) {
    const long v[4] = {bounds.left, bounds.top, bounds.right, bounds.bottom};
    for (int i = 0; i < 4; ++i)
        setProfileLong(edgeName(name, i), v[i]);
}

void saveWindowPlacement(zWindow* window, const zString& name, bool maximisedRule) {
    if (!window)
        return;
    // Null for a window that is not top-level; such a window is stored with its own bounds even
    // under maximisedRule.
    auto* top = dynamic_cast<zTopLevel*>(window);
    if (maximisedRule && top && top->getShow() == zWindow::SHOW_MAXIMIZED) {
        zSize screen = zApp::getScreenSize(true);
        writeWindowPlacement(zRect(0, 0, screen.width, screen.height), name);
        return;
    }
    writeWindowPlacement(window->getBounds(), name);
}

void clearWindowPlacement(const zString& name) {
    writeWindowPlacement(zRect(0, 0, 0, 0), name);
}
