#pragma once
// The window registry: gives messages their targets. Each window has a class name, a window
// procedure and a user pointer; handles carry a generation count so stale ones are detected.
// Everything here runs on the user-interface thread.
#include <string>

#include "plat/msg.h"

namespace plat {

using WindowProc = LResult (*)(Window window, std::uint32_t message, WParam w, LParam l);

// Answers the new window's handle. The procedure receives every message sent or dispatched
// to the window; it may be null for a window that only receives posts read by peeking.
Window createWindow(const std::string& className, WindowProc proc, void* userData = nullptr);

// Sends Destroy, then NcDestroy, then retires the handle. Answers false for a stale handle.
// Messages still queued for the window are dropped when they come up.
bool destroyWindow(Window window);

bool isWindow(Window window);

// The first live window of that class (in creation order), or null.
Window findWindow(const std::string& className);

void* windowUserData(Window window);
void setWindowUserData(Window window, void* userData);
std::string windowClassName(Window window);
WindowProc windowProc(Window window);

bool isWindowVisible(Window window);
void showWindow(Window window, bool visible);

// A window marked for painting receives a Paint message once nothing else waits, and goes on
// receiving it until it is validated (normally by its paint handler, or by defWindowProc).
void invalidateWindow(Window window);
void validateWindow(Window window);
bool needsPaint(Window window);

// The default handling of messages a window procedure does not handle itself.
LResult defWindowProc(Window window, std::uint32_t message, WParam w, LParam l);

} // namespace plat
