#pragma once
// The base of the game's template dialogs. Any item of the template is reached by its id
// through typed accessors; the first accessor that names an id wraps the item in the class its
// type code names, and every later request for the id answers that same wrapper. The typed
// getters refuse a wrapper of another class with a zError whose value is the id.
//
// Cancel (id 2), Escape without qualifiers and onClose all end the dialog with code 0.
// The records belong to the dialog and go when its window goes; the wrappers belong to the
// shell, which deletes each with its control. User-interface thread only.
#include <list>

#include "zDialog.h"
#include "zString.h"

class zButton;
class zComboBox;
class zControl;
class zEdit;
class zGroupBox;
class zListBox;
class zModule;
class zNumEdit;
class zStatic;
struct zControlRecord;

class zDialogEx : public zDialog {
public:
    // The type codes of the records.
    enum {
        TYPE_EDIT = 1,
        TYPE_STATIC = 2,
        TYPE_BUTTON = 3,
        TYPE_COMBOBOX = 4,
        TYPE_LISTBOX = 5,
        TYPE_NUMEDIT = 6,
        TYPE_GROUPBOX = 7,
    };

    zDialogEx(zWindow* parent, bool modal);
    ~zDialogEx() override;

    bool onChar(int qualifiers, int key) override;
    void onDestroy() override;
    // Ends the dialog with code 0 and answers false, so the shell does not destroy it again.
    bool onClose(bool forced) override;
    bool onCommand(int id, int code) override;

    virtual zControlRecord* findControl(int id);
    // A new record for the item, appended whether or not the id has one.
    virtual zControlRecord* addControl(int id, int type);
    virtual int go(unsigned short templateId, bool noInitialFocus);
    virtual zModule* getModule();
    virtual void getEditText(int id, zString& out);
    virtual zString getEditText(int id);
    virtual void getGroupBoxText(int id, zString& out);
    virtual zString getGroupBoxText(int id);
    // The edit's text as a decimal number, held at the 32-bit bounds.
    virtual long getInt(int id, long& out);
    virtual int getInt(int id);
    virtual void getInt(int id, int& out);
    virtual void setInt(int id, int value);
    virtual void setEditText(int id, const zString& text);
    virtual zString getComboText(int id);
    virtual void getComboText(int id, zString& out);
    virtual bool getCheck(int id);
    virtual bool isEnabled(int id, int type);
    // The selected item's text of a list box (TYPE_LISTBOX) or combo box (TYPE_COMBOBOX);
    // empty when nothing is selected.
    virtual zString getSelectedText(int id, int type);
    // The id's wrapper; the type only decides the class when the id has no record yet.
    virtual zControl* control(int id, int type);
    virtual void setStaticText(int id, const zString& text);
    virtual void setButtonInt(int id, int value);
    virtual void setButtonText(int id, const zString& text);
    virtual void setGroupBoxText(int id, const zString& text);
    // Selects the item whose text is exactly text; without one, the combo's own text becomes
    // text and the selection stays.
    virtual void selectComboString(int id, const zString& text);
    virtual void setCheck(int id, bool checked);
    virtual void enableControl(int id, int type, bool enable);
    virtual void enableButton(int id, bool enable);
    virtual zListBox* listBox(int id);
    virtual zComboBox* comboBox(int id);
    virtual zStatic* staticControl(int id);
    virtual zButton* button(int id);
    virtual zGroupBox* groupBox(int id);
    virtual zNumEdit* numEdit(int id);
    virtual zEdit* edit(int id, bool flag);
    virtual int getUserData(int id, int type);
    virtual void setUserData(int id, int type, int value);

private:
    zControlRecord* recordOf(int id, int type);
    template <class T>
    T* typed(int id, int type);

    std::list<zControlRecord*>* m_controls = nullptr;
    zModule* m_module = nullptr;
};
