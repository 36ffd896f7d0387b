// Choosing the backend at start-up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "plat/headless.h"
#include "plat/startup.h"

namespace {

using plat::BackendRequest;

// Each row gives the arguments, the environment's value, the expected request and the arguments
// that should remain. A null env stands for an unset variable and gives the same Default as an
// empty one.
TEST(BackendChoice, CommandLineWinsOverTheEnvironment) {
    struct Case {
        std::vector<std::string> args;
        const char* env;
        BackendRequest want;
        std::vector<std::string> left;
    };
    // When the option is repeated the last one wins, and a valid option hides a bad environment
    // value: "x11" is Invalid alone but harmless beside --backend=headless. "--backendx" has no
    // equals sign, so it stays as an ordinary argument.
    const Case cases[] = {
        {{}, nullptr, BackendRequest::Default, {}},
        {{}, "", BackendRequest::Default, {}},
        {{}, "sdl", BackendRequest::Sdl, {}},
        {{}, "headless", BackendRequest::Headless, {}},
        {{"--backend=headless"}, "sdl", BackendRequest::Headless, {}},
        {{"-x", "--backend=sdl", "file"}, "headless", BackendRequest::Sdl, {"-x", "file"}},
        {{"--backend=sdl", "--backend=headless"}, nullptr, BackendRequest::Headless, {}},
        {{"--backend=gl"}, nullptr, BackendRequest::Invalid, {}},
        {{}, "x11", BackendRequest::Invalid, {}},
        {{"--backend=headless"}, "x11", BackendRequest::Headless, {}},
        {{"--backendx"}, nullptr, BackendRequest::Default, {"--backendx"}},
    };
    for (const Case& c : cases) {
        // readBackendRequest removes the options it recognises from the vector it is given, so it
        // works on a copy of the const row.
        std::vector<std::string> args = c.args;
        std::string bad;
        EXPECT_EQ(plat::readBackendRequest(args, c.env, bad), c.want)
            << testing::PrintToString(c.args) << " env " << (c.env ? c.env : "(unset)");
        EXPECT_EQ(args, c.left);
        // bad must be filled exactly when the request is Invalid, as for "--backend=gl", and stay
        // empty otherwise.
        EXPECT_EQ(bad.empty(), c.want != BackendRequest::Invalid);
    }
}

// Without a display the default falls back to running headless, and says so; an explicit
// request for the window fails instead.
class NoDisplay : public testing::Test {
protected:
    void SetUp() override {
        // The value is copied before unsetenv, which may invalidate the pointer getenv returned.
        if (const char* d = std::getenv("DISPLAY"))
            saved_ = d;
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
    }
    void TearDown() override {
        if (!saved_.empty())
            setenv("DISPLAY", saved_.c_str(), 1);
    }
    std::string saved_;
};

TEST_F(NoDisplay, DefaultRunsHeadlessWithAMessage) {
    plat::SdlOptions o;
    o.screen.width = 800;
    o.screen.height = 600;
    plat::BackendChoice c = plat::chooseBackend(BackendRequest::Default, o);
    // Fatal on failure, because the lines below dereference the backend.
    ASSERT_TRUE(c.backend);
    EXPECT_FALSE(c.windowed);
    EXPECT_NE(c.message.find("headless"), std::string::npos) << c.message;
    auto* headless = dynamic_cast<plat::HeadlessBackend*>(c.backend.get());
    ASSERT_TRUE(headless);
    EXPECT_EQ(headless->clockMode(), plat::HeadlessBackend::ClockMode::Real);
    // The width set in the options must survive the fallback to the other backend.
    EXPECT_EQ(c.backend->screen().width, 800);
}

TEST_F(NoDisplay, AskingForTheWindowFailsWithTheReason) {
    plat::BackendChoice c = plat::chooseBackend(BackendRequest::Sdl, plat::SdlOptions{});
    EXPECT_FALSE(c.backend);
    EXPECT_FALSE(c.message.empty());
#ifdef PELLAN_HAVE_SDL
    // The backend's module was found and loaded: the reason is the display's, not the module's.
    EXPECT_EQ(c.message.find("module"), std::string::npos) << c.message;
#endif
}

// chooseBackend edits argc and argv in place: three entries become two, "-v" moves from argv[2] to
// argv[1], and the terminating null moves down with it.
TEST(BackendChoice, ProgramArgumentsLoseTheOption) {
    char a0[] = "prog", a1[] = "--backend=headless", a2[] = "-v";
    char* argv[] = {a0, a1, a2, nullptr};
    int argc = 3;
    plat::BackendChoice c = plat::chooseBackend(argc, argv, plat::SdlOptions{});
    ASSERT_TRUE(c.backend);
    EXPECT_FALSE(c.windowed);
    ASSERT_EQ(argc, 2);
    EXPECT_STREQ(argv[1], "-v");
    EXPECT_EQ(argv[2], nullptr);
}

// A rejected option is still taken out, so argc drops from 2 to 1, and the message quotes it
// whole.
TEST(BackendChoice, UnknownNameIsReported) {
    char a0[] = "prog", a1[] = "--backend=vulkan";
    char* argv[] = {a0, a1, nullptr};
    int argc = 2;
    plat::BackendChoice c = plat::chooseBackend(argc, argv, plat::SdlOptions{});
    EXPECT_FALSE(c.backend);
    EXPECT_NE(c.message.find("--backend=vulkan"), std::string::npos) << c.message;
    EXPECT_EQ(argc, 1);
}

} // namespace
