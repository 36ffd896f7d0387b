// The application's use of its states' modules: accelerator tables and the search path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plat/fs.h"
#include "plat/headless.h"
#include "plat/queue.h"
#include "zApp.h"
#include "zFSdir.h"
#include "zMainFrame.h"
#include "zModule.h"
#include "zString.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCommand = 0x0111;

// Main frame that notes the id of each command message and then passes every message on to the
// base class, so normal handling is unchanged.
struct CommandFrame : zMainFrame {
    CommandFrame(zApp* app, zModule* module)
        : zMainFrame(app, module, zRect(0, 0, 100, 100), 0, zString("Test"), 0) {}
    bool process(int msg, unsigned long wParam, unsigned long lParam,
                 unsigned long& result) override {
        // The command id is in the low 16 bits of wParam; anything above them is masked off.
        if (msg == kCommand)
            commands.push_back(static_cast<int>(wParam & 0xFFFF));
        return zMainFrame::process(msg, wParam, lParam, result);
    }
    std::vector<int> commands;
};

class AppModule : public testing::Test {
protected:
    // The backend has to be in place before a test creates its frame. Resetting the queue drops
    // messages left over from an earlier test.
    void SetUp() override {
        plat::installBackend(&backend);
        plat::resetQueue();
        app.setCurrentApp();
    }
    void TearDown() override {
        // The frame goes first, while the backend is still installed. Deleting null is harmless if
        // no frame was made.
        delete frame;
        plat::resetQueue();
        plat::installBackend(nullptr);
    }
    // Control is held around the S so that the pair forms the accelerator; handleMessages() then
    // processes the injected keys.
    void ctrlS() {
        auto w = reinterpret_cast<plat::Window>(frame->getPeer());
        backend.injectKey(w, plat::Key::Control, true);
        backend.injectKey(w, 'S', true);
        backend.injectKey(w, 'S', false);
        backend.injectKey(w, plat::Key::Control, false);
        app.handleMessages();
    }

    plat::HeadlessBackend backend;
    zModule module{zString(PELLAN_TEST_MODULE), true};
    zApp app{zString("Test")};
    CommandFrame* frame = nullptr;
};

} // namespace

TEST_F(AppModule, RegisteredAcceleratorsSendCommandsToTheMainFrame) {
    frame = new CommandFrame(&app, &module);
    ctrlS();
    EXPECT_TRUE(frame->commands.empty()) << "no table registered yet";

    app.registerAccelerators(2002); // the module has no such table: harmless
    app.registerAccelerators(2001);
    ctrlS();
    EXPECT_EQ(frame->commands, std::vector<int>{4003});

    app.unregisterAccelerators(2001);
    ctrlS();
    // Still the single entry from before: after unregistering, Ctrl+S adds no second 4003.
    EXPECT_EQ(frame->commands, std::vector<int>{4003});
}

TEST_F(AppModule, AStatesSearchPathStartsInItsModulesFolder) {
    frame = new CommandFrame(&app, &module);
    ASSERT_EQ(app.getFileSearchPath().size(), 1u);
    // Both sides must have the same form, so links are resolved first and the host path is
    // converted to the library's notation.
    std::string folder = fs::canonical(PELLAN_TEST_MODULE).parent_path().string();
    EXPECT_EQ(std::string(app.getAppDirectory().getFullPath().c_str()), plat::libraryPath(folder));
}
