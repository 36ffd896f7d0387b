/*
 * Copies a bitmap into a memory image that the control holds, and paints from that copy. The
 * constructor chooses the image class by the bitmap's type; for a null bitmap or another type the
 * image pointers stay null, which painting and the destructor test for. Clicks and characters are
 * passed to the parent window, and fitDialog builds such a control and shapes a dialog around it.
 */
#include "zPictureControl.h"

#include "z15BitMemImage.h"
#include "z8BitMemImage.h"
#include "zBitMap.h"
#include "zDialog.h"
#include "zGraphics.h"

// The control starts as a 1 by 1 placeholder and takes the bitmap's size only once the copy is
// made, so the early returns leave it at that size.
zPictureControl::zPictureControl(zWindow* parent, int id, const zBitMap* bitmap,
                                 const zPalette* palette)
    : zControl(parent, id, zRect(0, 0, 1, 1), zString(""), true) {
    if (!bitmap)
        return;
    const zSize size = bitmap->getSize();
    switch (bitmap->getBitmapType()) {
    case zBitMap::BT_8BIT:
    case zBitMap::BT_8BITRLE: {
        auto* image = new z8BitMemImage(nullptr, size, palette);
        m_image = image;
        m_imageGraphics = image->getGraphics();
        break;
    }
    case zBitMap::BT_15BIT: {
        auto* image = new z15BitMemImage(nullptr, size);
        m_image = image;
        m_imageGraphics = image->getGraphics();
        break;
    }
    default:
        return;
    }
    m_image->copy(bitmap, zRect(0, 0, size.width, size.height), zPoint(0, 0));
    m_imageRect = zRect(0, 0, size.width, size.height);
    setPalette(palette);
    if (zWindow* p = getParent())
        p->setPalette(palette);
    setSize(size);
    setTabStop(false);
}

zPictureControl::~zPictureControl() {
    if (m_image)
        m_image->free();
}

bool zPictureControl::onPaint() {
    bool erase = false;
    zRect area;
    zGraphics* g = beginPaint(erase, area);
    // Without an image there is nothing to copy from; the shell still ends the paint.
    if (g && m_imageGraphics)
        g->copyImage(m_imageGraphics, m_imageRect, zPoint(0, 0));
    return true;
}

bool zPictureControl::onMouseUp(int button, int keys, const zPoint& at) {
    zWindow* p = getParent();
    return p ? p->onMouseUp(button, keys, at) : false;
}

bool zPictureControl::onChar(int qualifiers, int key) {
    zWindow* p = getParent();
    return p ? p->onChar(qualifiers, key) : false;
}

zPictureControl* zPictureControl::fitDialog(zDialog& dialog, const zBitMap* bitmap,
                                            const zPalette* palette) {
    zPictureControl* picture = nullptr;
    if (bitmap) {
        picture = new zPictureControl(&dialog, kFittedId, bitmap, palette);
        const zSize outer = dialog.getSize();
        const zRect client = dialog.getClientBounds();
        const zSize pictureSize = picture->getSize();
        // Outer size minus client size is the frame, which is kept. With an outer width of 206, a
        // client width of 200 and a picture 300 wide, the dialog becomes 306 wide.
        dialog.setSize(zSize(outer.width - client.width() + pictureSize.width,
                             outer.height - client.height() + pictureSize.height));
        picture->allKeyProcessing(true);
    }
    // Centring comes after the resizing, because it depends on the final size.
    dialog.center(false);
    dialog.reposition();
    return picture;
}
