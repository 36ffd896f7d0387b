#pragma once
// The application object: one per program, the current one reachable from anywhere.
//
// This is the allocator, the current application and the state stack with its file search
// path; the message loop, the listeners and the queries join it with the window system.
#include <cstddef>
#include <deque>
#include <vector>

class zString;
class zAppState;
class zFSdir;
class zMainFrame;
class zModule;

class zApp {
public:
    explicit zApp(const zString& name);
    ~zApp();
    zApp(const zApp&) = delete;
    zApp& operator=(const zApp&) = delete;

    // Makes this the current application; answers the previous one.
    zApp* setCurrentApp();
    static zApp* getCurrentApp();

    // Pushes a main state for frame, which becomes the current state. It inherits the first
    // search directory of the state below when both use the same module.
    void setMainWindow(zMainFrame* frame, zModule* module, unsigned short userMessageId);

    // Appends a copy of dir to the current state's search path (nothing without a state).
    void appendFileSearchPath(const zFSdir& dir);
    // The current state's search path; empty without a state.
    const std::vector<zFSdir>& getFileSearchPath() const;
    // The first search directory, or an empty directory while the path is empty.
    zFSdir getAppDirectory() const;

    // The library's allocator: the C run time's heap. A size below 0 answers null.
    static void* malloc(int size);
    static void free(void* p);
    // The same heap for sizes of any width (class-level operator new); null past INT_MAX.
    static void* allocate(std::size_t size);

private:
    static zApp* s_current;

    // The state stack, its top at the back.
    std::deque<zAppState*>* m_states;
    zAppState* m_currentState = nullptr;
};
