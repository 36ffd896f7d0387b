/*
 * Ties the main window to its application object and runs the help viewer for it. The topic and
 * contents calls go through help, which resolves the file to a full path before starting the
 * viewer. m_helpOpen records a successful start, so that closeHelp knows whether there is anything
 * to quit.
 */
#include "zMainFrame.h"

#include "plat/help.h"
#include "plat/window.h"
#include "zApp.h"
#include "zInputFile.h"

namespace {

plat::Window native(SYSTEM_INFO_STRUCT* h) {
    return reinterpret_cast<plat::Window>(h);
}

} // namespace

zMainFrame::zMainFrame(zApp* app, zModule* module, const zRect& bounds, int style,
                       const zString& title, unsigned short userMessage)
    : zFrame(bounds, style, title), m_module(module), m_app(app) {
    // The app must not be null, and it learns of this window only after the frame base is built.
    m_app->setMainWindow(this, module, userMessage);
}

zString zMainFrame::getFullHelpFile(const zString& file) {
    zString name = file.empty() ? m_defaultHelp : file;
    if (name.empty())
        return zString();
    zInputFile in(name);
    // Opening the file is how it is located; it is closed again at once, as only its full path is
    // wanted.
    if (!in.OpenFile(true))
        return zString();
    in.close();
    return in.getFullPath();
}

bool zMainFrame::help(const zString& file, unsigned command, std::uintptr_t data) {
    zString path = getFullHelpFile(file);
    if (path.empty())
        return false;
    if (!plat::showHelp(native(getPeer()), path.c_str(), command, data))
        return false;
    m_helpOpen = true;
    return true;
}

bool zMainFrame::openHelpTopic(const zString& keyword, const zString& file) {
    // The keyword travels as a number holding its address, so it must outlive the call.
    return help(file, plat::HelpCommand::Key, reinterpret_cast<std::uintptr_t>(keyword.c_str()));
}

bool zMainFrame::openHelpTopic(unsigned long context, const zString& file) {
    return help(file, plat::HelpCommand::Context, context);
}

bool zMainFrame::openHelpContents(const zString& file) {
    return help(file, plat::HelpCommand::Contents, 0);
}

bool zMainFrame::openHelpSystem() {
    // This file name goes to the viewer as it is, without the lookup in getFullHelpFile.
    if (!plat::showHelp(native(getPeer()), "WINHELP.HLP", plat::HelpCommand::HelpOnHelp, 0))
        return false;
    m_helpOpen = true;
    return true;
}

void zMainFrame::closeHelp() {
    // Quit is sent only after a successful start, and clearing the flag makes a second call do
    // nothing.
    if (m_helpOpen)
        plat::showHelp(native(getPeer()), "", plat::HelpCommand::Quit, 0);
    m_helpOpen = false;
}

void zMainFrame::onWindowGone() {
    closeHelp();
    // The app is told last, so no member is used after that call.
    m_app->destroyed(this);
}
