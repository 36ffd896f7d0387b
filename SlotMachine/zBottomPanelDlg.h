#pragma once
// The bottom of a machine's cabinet, for a window too low to show it: a captionless dialog
// that is exactly the picture, closed by any click, key or Escape. It runs modally inside
// the constructor; the creator deletes it. Neither the bitmap nor the palette is owned.
#include "zDialog.h"

class zBitMap;
class zPalette;

class zBottomPanelDlg : public zDialog {
public:
    static constexpr unsigned short kTemplate = 806;

    zBottomPanelDlg(zWindow* parent, zBitMap* bitmap, zPalette* palette);
    ~zBottomPanelDlg() override;

    bool onInitDialog() override;
    bool onMouseDown(int button, int keys, const zPoint& at) override;
    bool onMouseUp(int button, int keys, const zPoint& at) override;
    bool onChar(int qualifiers, int key) override;
    bool onCommand(int id, int code) override;
    void destroy() override;
    using zDialog::destroy;

private:
    zBitMap* m_bitmap;
    zPalette* m_palette;
};
