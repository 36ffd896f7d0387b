#pragma once
// The wrappers of native controls that exist, newest first; a handle is in it at most once.
// Searched linearly: a dialog holds a few dozen controls at most. User-interface thread only.
#include <vector>

struct SYSTEM_INFO_STRUCT;
class zControl;
class zWindow;

class zControlRegistry {
public:
    static void add(zControl* control);
    static void remove(zControl* control);
    static zControl* find(SYSTEM_INFO_STRUCT* handle);
    // The newest wrapper with that parent and id.
    static zControl* find(zWindow* parent, int id);

private:
    static std::vector<zControl*>& list();
};
