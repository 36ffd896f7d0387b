#pragma once
// What every end-to-end screen test starts from: a private X display with the windowed
// backend showing the layer's desktop in one window, and a way to grab that window as the
// X server shows it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "plat/backend.h"
#include "plat/desktop.h"
#include "plat/gdi.h"
#include "plat/pixmap.h"
#include "plat/queue.h"
#include "plat/sdl.h"
#include "plat/window.h"
#include "XSession.h"

// Each channel of two 0xRRGGBB colours within step of the other: a 16-bit screen rounds them.
inline bool near(std::uint32_t a, std::uint32_t b, int step = 8) {
    for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -step || d > step)
            return false;
    }
    return true;
}

class SdlScreenTest : public testing::Test {
protected:
    SdlScreenTest(const char* title, int deskW, int deskH)
        : x_(1600, 1200), title_(title), deskW_(deskW), deskH_(deskH) {}

    // Skips without an X server. A derived SetUp calls this first and returns when the test
    // was skipped or failed (IsSkipped() || HasFatalFailure()).
    void SetUp() override {
        if (!x_.ready())
            GTEST_SKIP() << "no X server for the test: " << x_.why();
        plat::SdlOptions o;
        o.title = title_;
        o.screen = plat::ScreenInfo{deskW_, deskH_, plat::Rect{0, 0, deskW_, deskH_}, 16};
        std::string error;
        backend_ = plat::openSdlBackend(o, error);
        ASSERT_TRUE(backend_) << error;
        plat::installBackend(backend_.get());
        xwindow_ = x_.findWindow(title_);
        ASSERT_NE(xwindow_, 0u);
    }
    // Leaves the layer as the next test expects it: no windows, no backend, an empty queue.
    void TearDown() override {
        plat::resetWindows();
        plat::installBackend(nullptr);
        plat::resetQueue();
        backend_.reset();
    }
    // The window as shown, kept as <shot folder>/<name>.png and read back; null when the
    // grab fails.
    std::unique_ptr<plat::Pixmap> grab(const std::string& name) {
        plat::flush();
        plat::presentIfChanged();
        std::filesystem::create_directories(E2E_SHOT_DIR);
        std::string path = std::string(E2E_SHOT_DIR) + "/" + name + ".png";
        std::filesystem::remove(path);
        if (x_.run({"import", "-window", std::to_string(xwindow_), path}) != 0)
            return nullptr;
        return plat::readPng(path);
    }
    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

    XSession x_;
    std::unique_ptr<plat::Backend> backend_;
    unsigned long xwindow_ = 0;

private:
    const char* title_;
    int deskW_;
    int deskH_;
};
