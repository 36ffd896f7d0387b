#include "zMainFrame.h"

#include "plat/window.h"
#include "zApp.h"
#include "zCreateInfo.h"
#include "zModule.h"

zMainFrame::zMainFrame(zApp* app, zModule* module, const zRect& bounds, int, const zString& title,
                       unsigned short userMessage)
    : zTopLevel(nullptr), m_module(module), m_app(app) {
    zCreateInfo info;
    info.title = title;
    info.style = plat::Style::ClipChildren | plat::Style::DlgFrame;
    info.instance = module ? module->getInstance() : nullptr;
    info.keepWindowLong = false;
    createPeer(bounds, info);
    m_app->setMainWindow(this, module, userMessage);
}

void zMainFrame::onWindowGone() {
    m_app->destroyed(this);
}
