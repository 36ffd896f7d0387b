#pragma once
// What a frame or a control asks of the native window that zWindow::createPeer makes for it.
#include <cstdint>

#include "zString.h"

struct SYSTEM_INFO_STRUCT;

struct zCreateInfo {
    zString title;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    SYSTEM_INFO_STRUCT* instance = nullptr;
    // Empty: the library's base class.
    zString className;
    // The window's id; used only for a child window.
    int controlId = 0;
    // Set: the object is not stored in window long 0 (a class with its own procedure).
    bool keepWindowLong = true;
    // The base class without a close box.
    bool noClose = false;
};
