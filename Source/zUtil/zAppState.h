#pragma once
// One entry of the application's state stack: a main frame with the module whose resources
// and directory it uses, and the file search path that relative file names are looked up in.
#include <vector>

#include "zAlloc.h"
#include "zFSdir.h"

class zMainFrame;
class zModule;

class zAppState {
public:
    Z_ALLOCATOR

    zAppState(zMainFrame* frame, zModule* module, unsigned short userMessageId)
        : mainFrame(frame), module(module), userMessageId(userMessageId) {}

    zMainFrame* mainFrame;
    zModule* module;
    // Posted to the state's window when the state becomes the top again; 0 shows it instead.
    unsigned short userMessageId;
    // The module equals that of the state below when this one was pushed.
    bool sameModule = false;
    std::vector<zFSdir> searchDirs;
};
