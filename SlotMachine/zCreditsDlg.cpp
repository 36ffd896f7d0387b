/*
 * Runs the credits dialog and ends it once. The constructor must have the text in m_text before
 * go(), because onInitDialog() hands it to the scroller it makes. Closing goes through destroy(),
 * which tells the parent first and then ends the dialog.
 */
#include "zCreditsDlg.h"

#include "zButton.h"
#include "zCreditsScroller.h"

namespace {

constexpr int kCancelId = 2;

} // namespace

zCreditsDlg::zCreditsDlg(zWindow* parent, unsigned short templateId, const zString& text)
    : zDialog(parent, false), m_text(text) {
    go(templateId, false, nullptr);
}

zCreditsDlg::~zCreditsDlg() = default;

bool zCreditsDlg::onInitDialog() {
    m_scroller = new zCreditsScroller(this, kScrollerId, kScrollPeriod, m_text);
    const int clientWidth = getClientBounds().width();
    const zSize size = m_scroller->getSize();
    if (size.width < clientWidth) {
        const zPoint at = m_scroller->getPosition();
        m_scroller->setPosition(zPoint((clientWidth - size.width) / 2, at.y));
    }
    center(false);
    reposition();
    return true;
}

bool zCreditsDlg::onCommand(int id, int code) {
    if (id == kCancelId || code == zButton::CLICKED || code == zButton::DOUBLECLICKED) {
        destroy();
        return true;
    }
    return zDialog::onCommand(id, code);
}

void zCreditsDlg::destroy() {
    if (m_ending)
        return;
    // Set before the parent is told, so a destroy() it calls in answer returns at once.
    m_ending = true;
    if (zWindow* parent = getParent())
        parent->sendCommand(kScrollerId, 0, nullptr);
    zDialog::destroy(0);
}
