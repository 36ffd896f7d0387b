#pragma once
// A child control that shows a bitmap from its own memory-image copy: 8-bit pictures (plain
// or RLE) become an 8-bit image with the given palette, 15-bit ones a 15-bit image. Any other
// kind leaves the control empty and unsized, and it paints nothing.
//
// The palette is set on the control and on its parent, so the picture's colours are the ones
// realised. The control takes no tab stop; releasing a mouse button or a key over it is
// handed to the parent window's same handler, so a dialog that closes on a click or a key
// hears them however its picture covers it. User-interface thread only.
#include "zControl.h"
#include "zRect.h"

class zBitMap;
class zDialog;
class zPalette;

class zPictureControl : public zControl {
public:
    // The id of the picture a fitted dialog shows.
    static constexpr int kFittedId = 1033;

    zPictureControl(zWindow* parent, int id, const zBitMap* bitmap, const zPalette* palette);
    ~zPictureControl() override;
    zPictureControl(const zPictureControl&) = delete;
    zPictureControl& operator=(const zPictureControl&) = delete;

    // Whether the bitmap's kind gave an image.
    bool hasImage() const { return m_image != nullptr; }

    // Fits a picture-only dialog to its bitmap: with a bitmap, a picture control with id 1033
    // is made and the dialog sized so that its client area is the picture, which then asks
    // for every key. With or without one, the dialog is centred and kept on the screen.
    // Answers the control, or null without a bitmap.
    static zPictureControl* fitDialog(zDialog& dialog, const zBitMap* bitmap,
                                      const zPalette* palette);

    bool onPaint() override;
    // The picture covers the whole control: there is never a background to erase.
    bool onEraseBkgnd() override { return true; }
    bool onMouseUp(int button, int keys, const zPoint& at) override;
    bool onChar(int qualifiers, int key) override;

private:
    zBitMap* m_image = nullptr;
    zGraphics* m_imageGraphics = nullptr; // the image's own drawing surface
    zRect m_imageRect;
};
