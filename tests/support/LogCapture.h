#pragma once
// A main log window whose lines are read back from its echo file (and from its list). The
// log is a real window: without a backend or an application the capture brings its own, a
// headless backend and an application object, for as long as it lives.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "plat/backend.h"
#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "TempDir.h"
#include "zApp.h"
#include "zLogList.h"
#include "zLogWindow.h"

// Whatever window system the test lacks, for as long as the object lives.
class HeadlessWindowing {
public:
    HeadlessWindowing() {
        if (!plat::backend()) {
            backend_ = std::make_unique<plat::HeadlessBackend>();
            plat::installBackend(backend_.get());
            plat::resetQueue();
        }
        if (!zApp::getCurrentApp())
            app_ = std::make_unique<zApp>(zString("LogCapture"));
    }
    ~HeadlessWindowing() {
        app_.reset();
        if (backend_) {
            plat::resetQueue();
            plat::resetWindows();
            plat::installBackend(nullptr);
        }
    }
    HeadlessWindowing(const HeadlessWindowing&) = delete;
    HeadlessWindowing& operator=(const HeadlessWindowing&) = delete;

private:
    std::unique_ptr<plat::HeadlessBackend> backend_;
    std::unique_ptr<zApp> app_;
};

class LogCapture {
public:
    explicit LogCapture(zLogWindow::LOG_LEVELS level = zLogWindow::LOG_DBG0)
        : window_(new zLogWindow(nullptr, zString("log"), 1000, level, false)) {
        window_->setMain();
        window_->echoFile(zString((dir_ / "echo.txt").c_str()));
    }
    ~LogCapture() { delete window_; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    zLogWindow& window() { return *window_; }

    // The lines logged so far, as the echo file holds them; the echo ends here.
    std::vector<std::string> lines() {
        window_->echoFile(zString());
        std::vector<std::string> out;
        std::istringstream in(dir_.read("echo.txt"));
        std::string line;
        while (std::getline(in, line))
            out.push_back(line);
        if (!out.empty() && out.front() == "---------")
            out.erase(out.begin());
        return out;
    }

    // The lines the window's list holds.
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        zLogList* list = window_->getList();
        for (int i = 0; i < list->getCount(); ++i)
            out.emplace_back(list->getText(static_cast<short>(i)).c_str());
        return out;
    }

private:
    HeadlessWindowing windowing_;
    TempDir dir_;
    zLogWindow* window_;
};
