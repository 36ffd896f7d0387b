/*
 * Opens a video file as a media device that shows in the control's window, sets it to count in
 * milliseconds and closes it on destruction.
 */
#include "zVideoDevice.h"

#include "plat/media.h"
#include "plat/window.h"
#include "zError.h"
#include "zInputFile.h"
#include "zVideoCtl.h"

zVideoDevice::zVideoDevice(zVideoCtl* control, const zString& file) : m_control(control) {
    // Resolved as a file to read, along the search path; the file itself is read by the device.
    zInputFile input(file);
    const zString path = input.getFullPath();
    plat::MediaDevice id = 0;
    plat::MediaError e = plat::mediaOpen(
        path.c_str(), reinterpret_cast<plat::Window>(control->getPeer()), plat::Style::Visible, id);
    if (e != plat::MediaError::None)
        throw zError(zString("Unable to access video file") + path, static_cast<long>(e), __FILE__,
                     __LINE__);
    m_id = id;
    e = plat::mediaSetTimeFormat(m_id, plat::mediaFormatMilliseconds);
    if (e != plat::MediaError::None) {
        // No destructor runs for an object whose constructor throws, so the opened device has to
        // be closed here.
        close();
        throw zError(zString("Unable to access video file") + path, static_cast<long>(e), __FILE__,
                     __LINE__);
    }
}

zVideoDevice::~zVideoDevice() {
    close();
}

void zVideoDevice::close() {
    if (m_id)
        plat::mediaClose(m_id);
    // With the id at 0 a second close does nothing, so the destructor may follow an explicit
    // close().
    m_id = 0;
}
