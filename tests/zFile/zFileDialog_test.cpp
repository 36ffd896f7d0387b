// The file classes' dialog constructors: the open dialog for an input file, the save dialog
// for an output file, answered with real key input on the headless backend; and a picture
// of the open dialog over a main frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "plat/desktop.h"
#include "plat/dialog.h"
#include "plat/headless.h"
#include "plat/input.h"
#include "plat/queue.h"
#include "plat/window.h"
#include "zInputFile.h"
#include "zMainFrame.h"
#include "zMenu.h"
#include "zOutputFile.h"

namespace {

class FileDialogs : public testing::Test {
protected:
    void SetUp() override {
        backend.setScreen(plat::ScreenInfo{640, 480, plat::Rect{0, 0, 640, 440}, 32});
        plat::installBackend(&backend);
        plat::resetQueue();
        dir.write("alpha.txt", "alpha");
        dir.write("beta.txt", "b");
        dir.write("gamma.bmp", "g");
        dir.write("sub/inner.txt", "i");
    }
    void TearDown() override {
        plat::resetDialogs();
        plat::resetQueue();
        plat::resetWindows();
        plat::installBackend(nullptr);
    }
    // Keys pressed and released a few milliseconds apart; letters as their virtual keys.
    void keys(const std::string& text) {
        plat::Ticks at = backend.now();
        for (char c : text) {
            std::uint32_t vk = static_cast<std::uint32_t>(c);
            if (c >= 'a' && c <= 'z')
                vk = static_cast<std::uint32_t>(c - 'a' + 'A');
            else if (c == '.')
                vk = plat::Key::Period;
            else if (c == '\n')
                vk = plat::Key::Return;
            else if (c == '\t')
                vk = plat::Key::Tab;
            else if (c == '\x1b')
                vk = plat::Key::Escape;
            else if (c == '\v')
                vk = plat::Key::Down;
            backend.injectKeyAt(at += 5, nullptr, vk, true);
            backend.injectKeyAt(at += 5, nullptr, vk, false);
        }
    }
    static constexpr char down = '\v'; // the Down key, in keys()

    plat::HeadlessBackend backend;
    TempDir dir;
    AppWithSearchPath app{libPath(dir)};
};

TEST_F(FileDialogs, AnInputFileIsChosenInTheOpenDialog) {
    zFSdir folder(libPath(dir));
    zString name("beta.txt");
    keys("\n"); // the default name as it stands
    zInputFile chosen(&folder, nullptr, nullptr, &name);
    EXPECT_EQ(str(chosen.getFullPath()), str(libPath(dir, "beta.txt")));
    ASSERT_TRUE(chosen.OpenFile(true));
    char c = 0;
    EXPECT_EQ(chosen.readBytes(&c, 1), 1);
    EXPECT_EQ(c, 'b');
}

TEST_F(FileDialogs, TheFiltersListOnlyTheirFiles) {
    std::vector<zString> filters{zString("Bitmaps|*.bmp"), zString("junk")};
    zString title("Pick a picture");
    keys(std::string("\t") + down + "\n"); // the first file of the list
    zInputFile chosen(nullptr, &filters, &title, nullptr);
    EXPECT_EQ(str(chosen.getName()), "gamma.bmp");
    EXPECT_EQ(str(chosen.getFullPath()), str(libPath(dir, "gamma.bmp")))
        << "without a folder the dialog starts in the application's directory";
}

TEST_F(FileDialogs, NoFileChosenRaises) {
    zFSdir folder(libPath(dir));
    keys("\x1b");
    std::string text = raised([&] { zInputFile chosen(&folder, nullptr, nullptr, nullptr); });
    EXPECT_TRUE(endsWith(text, "No File selected")) << text << " (value 0: the user cancelled)";

    // A file that must exist and does not: the box says so, then Esc cancels.
    zString missing("missing.txt");
    keys("\n\n\x1b");
    text = raised([&] { zInputFile chosen(&folder, nullptr, nullptr, &missing); });
    EXPECT_TRUE(endsWith(text, "No File selected")) << text;
    EXPECT_TRUE(backend.messageBoxes().empty()) << "the box was shown and answered";
}

TEST_F(FileDialogs, AnOutputFileIsChosenInTheSaveDialog) {
    zFSdir folder(libPath(dir));
    zString existing("alpha.txt");
    {
        // Asked first: Yes replaces.
        keys("\ny");
        zOutputFile chosen(&folder, true, nullptr, nullptr, &existing);
        EXPECT_EQ(str(chosen.getName()), "alpha.txt");
    }
    {
        // Asked first: No (the default) keeps the dialog, and Esc then cancels.
        keys("\n\n\x1b");
        std::string text =
            raised([&] { zOutputFile chosen(&folder, true, nullptr, nullptr, &existing); });
        EXPECT_TRUE(endsWith(text, "No File selected")) << text;
    }
    {
        // Not asked without confirmOverwrite; a new name is simply taken.
        keys("\n");
        zOutputFile chosen(&folder, false, nullptr, nullptr, &existing);
        EXPECT_EQ(str(chosen.getName()), "alpha.txt");
        zString fresh("fresh.txt");
        keys("\n");
        zOutputFile made(&folder, true, nullptr, nullptr, &fresh);
        ASSERT_TRUE(made.OpenFile(true, zFile::createNew));
        EXPECT_EQ(made.writeBytes("x", 1), 1);
    }
    EXPECT_TRUE(backend.messageBoxes().empty()) << "every box was shown and answered";
}

// The open dialog over the main frame it was asked for from (File, Open...).
TEST_F(FileDialogs, ScreenshotOfTheOpenDialogOverAMainFrame) {
    auto* frame = new zMainFrame(&app.app(), nullptr, zRect(20, 20, 620, 420), 0x3F,
                                 zString("Tavrin Slots"), 0);
    auto* bar = new zMenu(false, false);
    auto* file = new zMenu(true, false);
    file->setLabel(zString("&File"));
    file->append(new zMenuItem(100, zString("&Open..."), false, false));
    bar->append(file);
    bar->append(new zMenuItem(101, zString("&Reels"), false, false));
    frame->setMenu(bar);
    frame->setVisible(true);
    frame->update(true);

    static bool written = false;
    static int listed = 0;
    static bool active = false;
    static std::uint32_t caption = 0;
    struct Hook {
        static void fire(plat::TimerId id, plat::Ticks) {
            plat::killTimer(id);
            plat::Window d = plat::findWindow(plat::dialogClassName);
            active = plat::activeWindow() == d;
            plat::updateWindow(d);
            plat::enumChildWindows(d, [](plat::Window w) {
                plat::updateWindow(w);
                return true;
            });
            const plat::Framebuffer& fb = plat::composeDesktop();
            std::filesystem::create_directories("screens");
            written = plat::writePng("screens/file_dialog.png", fb.pixels.data(), fb.width,
                                     fb.height, fb.width);
            // The caption of the active dialog, between its title and its close box.
            const plat::Rect r = plat::windowRect(d);
            caption = fb.pixels[(r.top + 10) * fb.width + r.right - 60] & 0xFFFFFF;
            listed = static_cast<int>(
                plat::sendMessage(plat::dlgItem(d, 1120), 0x018B /* GetCount */, 0, 0));
        }
    };
    plat::setTimer(50, &Hook::fire);
    zFSdir folder(libPath(dir));
    zString name("alpha.txt");
    zString title("Open a Machine Log");
    std::vector<zString> filters{zString("Texts|*.txt"), zString("All Files|*.*")};
    plat::Ticks at = backend.now() + 200;
    backend.injectKeyAt(at, nullptr, plat::Key::Return, true);
    backend.injectKeyAt(at + 5, nullptr, plat::Key::Return, false);
    zInputFile chosen(&folder, &filters, &title, &name);
    EXPECT_EQ(str(chosen.getName()), "alpha.txt");
    EXPECT_TRUE(written);
    EXPECT_EQ(listed, 2) << "the two texts";
    EXPECT_TRUE(active);
    EXPECT_EQ(caption, plat::sysColorXrgb(plat::SysColor::ActiveCaption))
        << "the dialog's caption is drawn active";
    delete frame;
}

} // namespace
