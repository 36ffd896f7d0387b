/*
 * Draws the machine list line by line, taking face and colours from the line's text and its
 * selected state. The constructor and onItemDraw share one cached font through lineFont, so row
 * height and text come from the same face. Key presses are handed to the parent and not handled
 * here.
 */
#include "zMachineListBox.h"

#include <memory>

#include "MachineListRows.h"
#include "zBrush.h"
#include "zFont.h"
#include "zGraphics.h"

zMachineListBox::zMachineListBox(zWindow* parent, int id) : zListBox(parent, id) {
    std::unique_ptr<zGraphics> g(getGraphics());
    if (g) {
        g->setFont(lineFont(false));
        const int height = g->getHeight();
        g->setFont(nullptr);
        setItemHeight(0, height);
    }
}

zMachineListBox::~zMachineListBox() {
    delete m_font;
}

zFont* zMachineListBox::lineFont(bool bold) {
    // One font is kept at a time: asking for the other weight deletes the last one, so a returned
    // pointer is good only until then.
    if (!m_font || m_fontBold != bold) {
        delete m_font;
        m_font = new zFont(zFont::SWISS, kFontSize, bold, false);
        m_fontBold = bold;
    }
    return m_font;
}

bool zMachineListBox::onChar(int qualifiers, int key) {
    zWindow* dialog = getParent();
    return dialog && dialog->onChar(qualifiers, key);
}

void zMachineListBox::onItemDraw(zGraphics* g, const zRect& area, bool, int state, short item,
                                 unsigned long) {
    if (!g || item < 0 || item >= getCount())
        return;
    const zString line = getText(item);
    zBrush* oldBrush = g->getBrush();
    const zColor oldText = g->getTextColor();
    zFont* oldFont = g->getFont();

    const bool selected = (state & DRAW_SELECTED) != 0;
    const zColor blue(0, 0, 255);
    zBrush fill(selected ? blue : m_backgroundColor);
    g->setBrush(&fill);
    g->fillRect(area);
    // A negative row means the line names no machine, which makes it bold.
    g->setFont(lineFont(rowOfListLine(line) < 0));
    g->setTextColor(selected ? m_backgroundColor : m_textColor);
    g->setBackgroundColor(selected ? blue : m_backgroundColor);
    g->writeText(line, zPoint(area.left, area.top));

    // fill is a local, so the old brush must be back before it goes out of scope.
    g->setBrush(oldBrush);
    g->setTextColor(oldText);
    g->setFont(oldFont);
    delete oldBrush;
    delete oldFont;
}
