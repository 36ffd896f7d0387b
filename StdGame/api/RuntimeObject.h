#pragma once
// What the host holds of a running game: the plug-in's one export makes the game and answers
// this interface; deleting it destroys the game. Host and plug-in share only this header, so
// the interface carries no code of its own.
#include <cstdint>

class PlayerHost;
class zRect;

// The 16-byte value getInfo answers.
struct RuntimeInfo {
    std::uint32_t words[4] = {0, 0, 0, 0};
};

class RuntimeObject {
public:
    // Destroys the whole game object.
    virtual ~RuntimeObject() = default;
    // All zero: the game has nothing to report.
    virtual RuntimeInfo getInfo() { return RuntimeInfo{}; }
};

// The plug-in's export. hosted 0 runs the game stand-alone; otherwise bounds (read only when
// hosted) is the window's rectangle. Null only when the game object cannot be allocated.
extern "C" RuntimeObject* CreateRuntimeObject(PlayerHost* host, std::intptr_t hosted,
                                              const zRect* bounds);
using CreateRuntimeObjectFn = RuntimeObject* (*)(PlayerHost*, std::intptr_t, const zRect*);
