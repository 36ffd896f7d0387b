#pragma once
// One entry of the application's state stack: a main frame, or a client window over it, with
// the module whose resources and directory it uses, the dialogs and idle and exit listeners
// registered while it was current, and the file search path that relative file names are
// looked up in.
#include <vector>

#include "zAlloc.h"
#include "zFSdir.h"
#include "zSize.h"

class zAccel;
class zAppListener;
class zDialog;
class zExitListener;
class zMainFrame;
class zModule;
class zWindow;

class zAppState {
public:
    Z_ALLOCATOR

    zAppState(zMainFrame* frame, zModule* module, unsigned short userMessageId)
        : mainFrame(frame), module(module), userMessageId(userMessageId) {}

    zMainFrame* mainFrame;
    // Null for a main state.
    zWindow* clientWindow = nullptr;
    zModule* module;
    // Posted to the state's window when the state becomes the top again; 0 shows it instead.
    unsigned short userMessageId;
    // Pushed by setClientWindow.
    bool isClient = false;
    // The module equals that of the state below when this one was pushed.
    bool sameModule = false;
    // Set whenever the idle list changes, so a pass over it can start again.
    bool idleChanged = false;
    // The main frame's limits while a client state sits on top of this one.
    zSize minSize;
    zSize maxSize;
    // Owned; deleted with the state.
    std::vector<zAccel*> accelerators;
    std::vector<zDialog*> dialogs;
    std::vector<zAppListener*> idleListeners;
    std::vector<zFSdir> searchDirs;
    // A null entry has been taken out.
    std::vector<zExitListener*> exitListeners;
};
