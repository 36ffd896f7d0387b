/*
 * Opens help through the application's main window, and does nothing when that window is missing
 * or is no zMainFrame.
 */
#include "GameHelp.h"

#include "zApp.h"
#include "zMainFrame.h"

void openGameHelp(int id) {
    zApp* app = zApp::getCurrentApp();
    auto* frame = app ? dynamic_cast<zMainFrame*>(app->getMainWindow()) : nullptr;
    if (!frame)
        return;
    if (id >= 1 && id <= 50)
        frame->openHelpTopic(static_cast<unsigned long>(id), zString());
    else
        frame->openHelpContents(zString());
}
