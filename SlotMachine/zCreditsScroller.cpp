/*
 * Draws the whole text once into an off-screen image and then shows a moving band of it.
 * timerPopped() advances m_offset and asks for a repaint; onPaint() copies the image rows the
 * offset selects and fills what is left of the control with the background brush.
 */
#include "zCreditsScroller.h"

#include <algorithm>

#include "zBrush.h"
#include "zColor.h"
#include "zFont.h"
#include "zGraphics.h"
#include "zTimer.h"

zCreditsScroller::zCreditsScroller(zWindow* parent, int id, unsigned long period,
                                   const zString& text)
    : zStatic(parent, id) {
    m_timer = new zTimer(period, this, 0, true);
    m_brush = new zBrush(zColor(zColor::SC_WINDOW));

    const zRect client = getClientBounds();
    zGraphics* g = getGraphics();
    zFont* font = getFont();
    if (font)
        g->setFont(font);
    const zSize measured =
        g->sizeText(text, zRect(0, 0, client.width(), client.height()), zGraphics::TJ_LEFT, false);
    const int fontHeight = g->getHeight();
    // At least the control's width, because onPaint() copies and fills by the image's width and
    // would otherwise leave a strip at the right unpainted.
    m_imageSize = zSize(std::max(measured.width, client.width()), measured.height);

    m_image = new zGraphics(g, m_imageSize);
    if (font)
        m_image->setFont(font);
    const zRect whole(0, 0, m_imageSize.width, m_imageSize.height);
    m_image->setBrush(m_brush);
    m_image->fillRect(whole);
    m_image->setTextColor(zColor(zColor::SC_WINDOWTEXT));
    m_image->setBackgroundColor(zColor(true));
    m_image->writeText(text, whole, zGraphics::TJ_LEFT, true, false);
    delete g;
    delete font;

    // A short gap before the text first rises into view.
    m_offset = -(2 * (client.height() + fontHeight)) / 3;
}

zCreditsScroller::~zCreditsScroller() {
    delete m_timer;
    delete m_image;
    delete m_brush;
}

void zCreditsScroller::timerPopped(zTimer&) {
    if (!isValid())
        return;
    // With an image 300 high and a control 100 high the offset runs up to 299 and then jumps to
    // -100, where the text starts just below the bottom edge.
    if (++m_offset >= m_imageSize.height)
        m_offset = -getClientBounds().height();
    update(true);
}

bool zCreditsScroller::onPaint() {
    bool erase = false;
    zRect area;
    zGraphics* g = beginPaint(erase, area);
    if (!g)
        return true;
    const int width = m_imageSize.width;
    const int height = getClientBounds().height();
    // The part of the text image the band covers, placed where the band puts it.
    const int top = std::max(m_offset, 0);
    // At offset -30 with the same heights, rows 0 to 70 are copied to y 30 and the 30 rows above
    // them are filled.
    const int bottom = std::min(m_offset + height, m_imageSize.height);
    if (top < bottom)
        g->copyImage(m_image, zRect(0, top, width, bottom), zPoint(0, top - m_offset));
    g->setBrush(m_brush);
    if (m_offset < 0)
        g->fillRect(zRect(0, 0, width, -m_offset));
    // At offset 250 the last 50 image rows are at the top and rows 50 to 100 are filled.
    if (m_offset + height > m_imageSize.height)
        g->fillRect(zRect(0, m_imageSize.height - m_offset, width, height));
    return true;
}
