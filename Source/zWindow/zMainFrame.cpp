#include "zMainFrame.h"

#include "zApp.h"

zMainFrame::zMainFrame(zApp* app, zModule* module, const zRect&, int, const zString&,
                       unsigned short userMessage)
    : zTopLevel(nullptr), m_module(module), m_app(app) {
    createPeer(zString(), module);
    m_app->setMainWindow(this, module, userMessage);
}

void zMainFrame::onWindowGone() {
    m_app->destroyed(this);
}
