/*
 * Shows a picture as a modal dialog and closes it at the first mouse button, key or cancel
 * command. The constructor does not return until the dialog has ended.
 */
#include "zBottomPanelDlg.h"

#include "zPictureControl.h"

namespace {

// The standard Windows id that Escape sends as a command.
constexpr int kCancelId = 2;

} // namespace

zBottomPanelDlg::zBottomPanelDlg(zWindow* parent, zBitMap* bitmap, zPalette* palette)
    : zDialog(parent, true), m_bitmap(bitmap), m_palette(palette) {
    // The bitmap and palette must be stored before this call, because onInitDialog uses them while
    // it runs.
    go(kTemplate, false, nullptr);
}

zBottomPanelDlg::~zBottomPanelDlg() = default;

bool zBottomPanelDlg::onInitDialog() {
    zPictureControl::fitDialog(*this, m_bitmap, m_palette);
    return true;
}

bool zBottomPanelDlg::onMouseDown(int, int, const zPoint&) {
    destroy();
    return true;
}

bool zBottomPanelDlg::onMouseUp(int, int, const zPoint&) {
    destroy();
    return true;
}

bool zBottomPanelDlg::onChar(int, int) {
    destroy();
    return true;
}

bool zBottomPanelDlg::onCommand(int id, int code) {
    if (id == kCancelId) {
        destroy();
        return true;
    }
    return zDialog::onCommand(id, code);
}

void zBottomPanelDlg::destroy() {
    zDialog::destroy(0);
}
