#pragma once
// The machine selection dialog's list: each line drawn by the list itself, headers and group
// lines in bold, machines in the plain face, the selected line white on blue. Every key
// pressed in the list goes to the dialog first, so the dialog's own keys (F1) work while the
// list has the focus. User-interface thread only.
#include "zColor.h"
#include "zListBox.h"

class zFont;

class zMachineListBox : public zListBox {
public:
    // Wraps the dialog's list item id (owner-drawn, fixed height); the item height becomes
    // the height of the plain line font.
    zMachineListBox(zWindow* parent, int id);
    ~zMachineListBox() override;

    // Answers what the parent dialog's onChar answers.
    bool onChar(int qualifiers, int key) override;
    void onItemDraw(zGraphics* g, const zRect& area, bool drawEntire, int state, short item,
                    unsigned long data) override;

    // The line font: the family code 1 face at 12 points.
    static constexpr int kFontSize = 12;

private:
    // The line font of that weight, made when the weight changes.
    zFont* lineFont(bool bold);

    zColor m_textColor{0, 0, 0};
    zColor m_backgroundColor{255, 255, 255};
    zFont* m_font = nullptr;
    bool m_fontBold = false;
};
