#pragma once
// The about box: a modeless dialog with the game's picture above one line per module
// ("<product> version:  <version>") and an optional extra line, and a Credits button that
// opens the scrolling credits once at a time. While it is open the parent's About command is
// greyed. It deletes itself when its window is destroyed.
//
// The picture takes one more use of the bitmap, released as the box goes. The box keeps its
// own array of the module pointers it is given, not the modules. When the user message id is
// not 0, the parent hears it (0, 0) as the box goes. User-interface thread only.
#include <vector>

#include "zChildList.h"
#include "zDialog.h"
#include "zString.h"

class zBitMap;
class zButton;
class zCreditsDlg;
class zListBox;
class zModule;
class zPictureControl;

class zSlotAboutDlg : public zDialog, private zChildList {
public:
    static constexpr unsigned short kTemplate = 8018;
    static constexpr int kAboutCommand = 4030;
    static constexpr int kPictureId = 10;
    static constexpr int kListId = 8062;
    static constexpr int kCreditsId = 8060;
    static constexpr int kOkId = 8051;

    zSlotAboutDlg(zWindow* parent, unsigned short templateId, short userMessage,
                  const zString& extraLine, const std::vector<zModule*>& modules, zBitMap* bitmap);
    ~zSlotAboutDlg() override;

    zCreditsDlg* creditsDialog() const { return m_credits; }
    // How far the picture moved every other child.
    int offsetX() const { return m_offsetX; }
    int offsetY() const { return m_offsetY; }

    bool onInitDialog() override;
    bool onCommand(int id, int code) override;
    void destroy() override;
    using zDialog::destroy;

    // Moves a child other than the picture by the layout offset; never stops the walk.
    bool childMoved(zWindow* child, int controlId);

private:
    bool visit(zWindow* child, int controlId) override { return childMoved(child, controlId); }
    void releaseBitmap();

    zCreditsDlg* m_credits = nullptr;
    std::vector<zModule*> m_modules;
    zString m_extraLine;
    zBitMap* m_bitmap = nullptr;
    zPictureControl* m_picture = nullptr;
    int m_offsetX = 0;
    int m_offsetY = 0;
    short m_userMessage;
    zListBox* m_list = nullptr;
    zButton* m_creditsButton = nullptr;
    bool m_ending = false;
};
