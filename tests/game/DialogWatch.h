#pragma once
// The dialogs open each time its timer pops. A timer pops inside a modal loop too, so a test
// sees a modal dialog from within: arm the watch's timer, give the input that opens the
// dialog, and read what was open at each tick afterwards.
#include <string>
#include <vector>

#include "plat/window.h"
#include "SlotDialogFixture.h"
#include "zTimer.h"
#include "zTimerListener.h"

class DialogWatch : public zTimerListener {
public:
    void timerPopped(zTimer&) override {
        std::vector<std::string> titles;
        for (plat::Window w : slotdlg::openDialogs()) {
            const std::string title = plat::windowText(w);
            std::string text = title;
            for (plat::Window child : plat::childWindows(w))
                text += "|" + plat::windowText(child);
            titles.push_back(title);
            seen.push_back(title);
            contents.push_back(text);
        }
        shots.push_back(titles);
    }
    bool saw(const std::string& title) const {
        for (const std::string& t : seen)
            if (t == title)
                return true;
        return false;
    }
    // The titles open at each tick, one list a tick.
    std::vector<std::vector<std::string>> shots;
    // Every title seen, tick after tick.
    std::vector<std::string> seen;
    // The same, each followed by its controls' texts: "title|text|text".
    std::vector<std::string> contents;
};
