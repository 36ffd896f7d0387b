#pragma once
// The application object: one per program, the current one reachable from anywhere.
//
// This is the allocator and the current-application part; the state stack, the message loop,
// the listeners and the queries join it with the window system.
#include <cstddef>

class zString;

class zApp {
public:
    explicit zApp(const zString& name);
    ~zApp();
    zApp(const zApp&) = delete;
    zApp& operator=(const zApp&) = delete;

    // Makes this the current application; answers the previous one.
    zApp* setCurrentApp();
    static zApp* getCurrentApp();

    // The library's allocator: the C run time's heap. A size below 0 answers null.
    static void* malloc(int size);
    static void free(void* p);
    // The same heap for sizes of any width (class-level operator new); null past INT_MAX.
    static void* allocate(std::size_t size);

private:
    static zApp* s_current;
};
