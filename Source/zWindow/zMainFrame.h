#pragma once
// The application's main window: starts a new application state when it is built, ends that
// state when its native window is gone, knows its module and opens its help file.
#include <cstdint>

#include "zFrame.h"
#include "zRect.h"
#include "zString.h"

class zApp;
class zModule;

class zMainFrame : public zFrame {
public:
    zMainFrame(zApp* app, zModule* module, const zRect& bounds, int style, const zString& title,
               unsigned short userMessage);

    zModule* getModule() const { return m_module; }
    zApp* getApp() const { return m_app; }
    void setDefaultHelp(zString file) { m_defaultHelp = file; }

    // Each answers false, opening nothing, when the file (empty: the default help file) is
    // not found along the file search path, or the help viewer refuses.
    bool openHelpTopic(const zString& keyword, const zString& file);
    bool openHelpTopic(unsigned long context, const zString& file);
    bool openHelpContents(const zString& file);
    // The help viewer's own page on using help.
    bool openHelpSystem();
    void closeHelp();
    bool isHelpOpen() const { return m_helpOpen; }

    void onWindowGone() override;

private:
    zString getFullHelpFile(const zString& file);
    bool help(const zString& file, unsigned command, std::uintptr_t data);

    zModule* m_module;
    zApp* m_app;
    bool m_helpOpen = false;
    zString m_defaultHelp;
};
