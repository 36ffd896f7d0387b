/*
 * Shows the about box and takes it down again. The constructor copies the module pointers and
 * takes its use of the picture before it calls go, so onInitDialog finds both ready. onInitDialog
 * creates the controls, places the picture, moves the other children through childMoved and grows
 * the window to fit. Closing runs through destroy, which ends an open credits box first, tells the
 * parent and gives back the About command.
 */
#include "zSlotAboutDlg.h"

#include "CreditsText.h"
#include "GameMenus.h"
#include "zBitMap.h"
#include "zButton.h"
#include "zCreditsDlg.h"
#include "zFrame.h"
#include "zListBox.h"
#include "zModule.h"
#include "zPictureControl.h"

namespace {

constexpr int kCancelId = 2;

zFrame* frameOf(zWindow* w) {
    return dynamic_cast<zFrame*>(w);
}

} // namespace

zSlotAboutDlg::zSlotAboutDlg(zWindow* parent, unsigned short templateId, short userMessage,
                             const zString& extraLine, const std::vector<zModule*>& modules,
                             zBitMap* bitmap)
    : zDialog(parent, false), m_modules(modules), m_extraLine(extraLine),
      m_bitmap(bitmap ? bitmap->use() : nullptr), m_userMessage(userMessage) {
    go(templateId, false, nullptr);
}

zSlotAboutDlg::~zSlotAboutDlg() {
    // A box whose window went without destroy (its parent went first) still gives back its
    // use of the picture.
    releaseBitmap();
}

void zSlotAboutDlg::releaseBitmap() {
    // Clearing the pointer makes a second call do nothing, as when the destructor follows destroy.
    if (m_bitmap) {
        m_bitmap->free();
        m_bitmap = nullptr;
    }
}

bool zSlotAboutDlg::onInitDialog() {
    enableMenuCommand(frameOf(getParent()), kAboutCommand, false);
    setTitle(zString("About Tavrin Slots"));
    m_list = new zListBox(this, kListId);
    m_creditsButton = new zButton(this, kCreditsId);

    if (m_bitmap) {
        zWindow* parent = getParent();
        m_picture = new zPictureControl(this, kPictureId, m_bitmap,
                                        parent ? parent->getPalettePtr() : nullptr);
        const int clientWidth = getClientBounds().width();
        const zSize picture = m_picture->getSize();
        int grow = 0;
        // A picture wider than the client area widens the box, and half the difference keeps the
        // controls centred. With a client width of 300 and a picture of 400, the box grows by 100
        // and the children move right by 50.
        if (clientWidth < picture.width) {
            m_offsetX = (picture.width - clientWidth) / 2;
            grow = picture.width - clientWidth;
            m_picture->setPosition(zPoint(0, 0));
        } else {
            m_offsetX = 0;
            m_picture->setPosition(zPoint((clientWidth - picture.width) / 2, 0));
        }
        m_offsetY = picture.height;
        zChildList& visitor = *this;
        enumChildren(visitor, false);
        const zSize outer = getSize();
        setSize(zSize(outer.width + grow, outer.height + picture.height));
    }

    for (zModule* module : m_modules) {
        zString product, version;
        if (module)
            module->getModuleVersion(product, version);
        m_list->add(product + " version:  " + version);
    }
    if (m_extraLine.length() > 0)
        m_list->add(m_extraLine);

    center(false);
    reposition();
    return true;
}

bool zSlotAboutDlg::childMoved(zWindow* child, int controlId) {
    // The picture is skipped because onInitDialog has already placed it at the top.
    if (child && controlId != kPictureId)
        child->move(m_offsetX, m_offsetY);
    return false;
}

bool zSlotAboutDlg::onCommand(int id, int code) {
    const bool clicked = code == zButton::CLICKED || code == zButton::DOUBLECLICKED;
    if (id == kCreditsId && clicked) {
        if (!m_credits) {
            m_creditsButton->setEnable(false);
            m_credits = new zCreditsDlg(this, zCreditsDlg::kTemplate, zString(creditsText()));
        }
        return true;
    }
    // The credits box reports its end under its scroller's id. Forgetting the pointer lets the
    // next click open a new one and keeps destroy from calling the old one.
    if (id == zCreditsDlg::kScrollerId) {
        m_creditsButton->setEnable(true);
        m_credits = nullptr;
        return true;
    }
    if ((id == kOkId && clicked) || id == kCancelId) {
        destroy();
        return true;
    }
    return zDialog::onCommand(id, code);
}

void zSlotAboutDlg::destroy() {
    // Guards against re-entry, since the parent's handler for the message sent below may close the
    // box again.
    if (m_ending)
        return;
    m_ending = true;
    if (m_credits)
        m_credits->destroy();
    zWindow* parent = getParent();
    if (m_userMessage != 0 && parent)
        parent->sendUserMessage(m_userMessage, 0, 0);
    zDialog::destroy(0);
    releaseBitmap();
    enableMenuCommand(frameOf(parent), kAboutCommand, true);
}
