#pragma once
// The media device of a video control: the device id (0 when closed) and the control it
// draws into. Opening throws zError "Unable to access video file" with the full path.
#include <cstdint>

#include "zAlloc.h"
#include "zString.h"

class zVideoCtl;

class zVideoDevice {
public:
    Z_ALLOCATOR

    zVideoDevice(zVideoCtl* control, const zString& file);
    ~zVideoDevice();
    zVideoDevice(const zVideoDevice&) = delete;
    zVideoDevice& operator=(const zVideoDevice&) = delete;

    std::uintptr_t getId() const { return m_id; }
    zVideoCtl* getControl() const { return m_control; }
    void close();

private:
    zVideoCtl* m_control;
    std::uintptr_t m_id = 0;
};
