#pragma once
// The application's main window: starts a new application state when it is built, and ends
// that state when its native window is gone.
#include "zRect.h"
#include "zString.h"
#include "zTopLevel.h"

class zApp;
class zModule;

class zMainFrame : public zTopLevel {
public:
    zMainFrame(zApp* app, zModule* module, const zRect& bounds, int style, const zString& title,
               unsigned short userMessage);

    zModule* getModule() const { return m_module; }
    zApp* getApp() const { return m_app; }

    void onWindowGone() override;

private:
    zModule* m_module;
    zApp* m_app;
};
