/*
 * Creates text labels and translates between the library's style numbers and the platform's style
 * bits. Clicks come back through the parent: zWindow::zOnCommand tries the converters in the links
 * table, and convertStatic, installed there during static initialisation, turns the platform's
 * code into the library's and hands it to the label's wrapper.
 */
#include "zStatic.h"

#include "plat/controls.h"
#include "plat/window.h"
#include "zError.h"
#include "zNotify.h"
#include "zWindowLinks.h"

namespace {

const bool converterInstalled = [] {
    zWindowLinks::get().convertCommand[zWindowLinks::Static] = &zStatic::convertStatic;
    return true;
}();

} // namespace

zStatic::zStatic(zWindow* parent, int id) : zControl(parent, id, "static") {}

zStatic::zStatic(zWindow* parent, const zRect& bounds, STATIC_STYLE style, int id,
                 const zString& text, bool visible, int border) {
    unsigned long s = 0;
    unsigned long exStyle = 0;
    switch (style) {
    case SS_LEFT:
        s = plat::StaticStyle::Left;
        break;
    case SS_CENTER:
        s = plat::StaticStyle::Center;
        break;
    case SS_RIGHT:
        s = plat::StaticStyle::Right;
        break;
    case SS_SIMPLE:
        s = plat::StaticStyle::Simple;
        break;
    case SS_OWNERDRAW:
        s = plat::StaticStyle::OwnerDraw;
        break;
    default:
        // Thrown before createControl, so a bad style leaves no window behind.
        throw zError("Bad style for static control", style, __FILE__, __LINE__);
    }
    // NoPrefix shows an ampersand as it stands instead of underlining the next letter. Without
    // Notify the platform would report no clicks to the parent.
    s |= plat::StaticStyle::NoPrefix | plat::StaticStyle::Notify;
    // Each later edge replaces the earlier one.
    if (border & BORDER_CLIENTEDGE)
        exStyle = plat::ExStyle::ClientEdge;
    if (border & BORDER_WINDOWEDGE)
        exStyle = plat::ExStyle::WindowEdge;
    if (border & BORDER_STATICEDGE)
        exStyle = plat::ExStyle::StaticEdge;
    if (border & CENTER_IMAGE)
        s |= plat::StaticStyle::CenterImage;
    // Joined to the edge chosen above, not put in its place: BORDER_CLIENTEDGE with SS_OWNERDRAW
    // ends as ClientEdge plus Transparent.
    if (style == SS_OWNERDRAW)
        exStyle |= plat::ExStyle::Transparent;
    if (visible)
        s |= plat::Style::Visible;
    createControl("static", parent, id, bounds, text, s, exStyle);
}

// The platform's type is a number within the style, not a set of bits, so the masked field is
// compared whole. Other types answer 0, which is no member of the enum.
zStatic::STATIC_STYLE zStatic::getStyle() {
    switch (plat::windowStyle(reinterpret_cast<plat::Window>(getPeer())) &
            plat::StaticStyle::TypeMask) {
    case plat::StaticStyle::Left:
        return SS_LEFT;
    case plat::StaticStyle::Center:
        return SS_CENTER;
    case plat::StaticStyle::Right:
        return SS_RIGHT;
    case plat::StaticStyle::Simple:
        return SS_SIMPLE;
    case plat::StaticStyle::OwnerDraw:
        return SS_OWNERDRAW;
    default:
        return static_cast<STATIC_STYLE>(0);
    }
}

bool zStatic::convertStatic(int& code, SYSTEM_INFO_STRUCT* control) {
    if (!control || !isClass(control, "static"))
        return false;
    static const zNotify::CodeMap codes[] = {
        {plat::StaticNote::Clicked, CLICKED},
        {plat::StaticNote::DoubleClicked, DOUBLECLICKED},
    };
    // Other notifications of a label end here: true keeps them from the parent's onCommand.
    if (!zNotify::mapCode(codes, code))
        return true;
    return zNotify::toWrapper(control, code);
}
