// Help files and the help viewer.
#include <string>

#include "plat/fs.h"
#include "plat/help.h"
#include "TempDir.h"
#include "wm_fixture.h"

using namespace wmtest;

namespace {

// Consecutive lines join into one paragraph, an empty line starts the next, and a leading @@
// stands for a literal @. The contents link to topics 10 and 20 before either is defined, so a
// link target may come later in the file.
const char* kHelp = "# Slots help\r\n"
                    "@contents Tavrin Slots\r\n"
                    "Start with [[10|Playing]] or read about [[20|Paying out]].\r\n"
                    "\r\n"
                    "@topic 10 Playing\r\n"
                    "@keywords Spin; Bet\r\n"
                    "Press Spin to play.\r\n"
                    "The reels stop one by one.\r\n"
                    "\r\n"
                    "@@ is shown as it is; see [[20|payouts]].\r\n"
                    "@topic 20 Paying out\r\n"
                    "Wins are counted up on the meter. Caf\xC3\xA9 prices.\r\n";

// Fixture for the viewer tests: the sample is written to a temporary directory as a real file,
// because showHelp takes a path, and a visible owner window stands in for the program asking for
// help.
class Help : public Wm {
protected:
    void SetUp() override {
        Wm::SetUp();
        file = plat::libraryPath(dir.write("slots.hlp", kHelp));
        owner = make("owner", plat::Style::Visible | frame, {10, 10, 200, 150});
    }
    void TearDown() override {
        // Closes a viewer the test left open while the window manager is still up. The result is
        // ignored, since Quit answers false when no viewer exists.
        plat::showHelp(owner, "", plat::HelpCommand::Quit, 0);
        Wm::TearDown();
    }
    // Pumps after the release, so the viewer has acted on the key before the next check runs.
    void key(std::uint32_t vk) {
        backend.injectKey(nullptr, vk, true);
        backend.injectKey(nullptr, vk, false);
        pump();
    }

    TempDir dir;
    std::string file;
    plat::Window owner = nullptr;
};

} // namespace

TEST(HelpFile, TopicsKeywordsParagraphsAndLinksAreRead) {
    plat::HelpFile h;
    std::string error;
    ASSERT_TRUE(plat::parseHelp(kHelp, h, error)) << error;
    EXPECT_EQ(h.title, "Tavrin Slots");
    ASSERT_EQ(h.contents.size(), 1u);
    const plat::HelpParagraph& c = h.contents[0];
    EXPECT_EQ(c.text, "Start with Playing or read about Paying out.");
    ASSERT_EQ(c.links.size(), 2u);
    // begin and end are offsets into the text with the markup removed, end exclusive. Here the
    // second link covers 33 to 43, the ten characters of "Paying out".
    EXPECT_EQ(c.text.substr(c.links[1].begin, c.links[1].end - c.links[1].begin), "Paying out");
    EXPECT_EQ(c.links[1].target, 20u);
    ASSERT_EQ(h.topics.size(), 2u);
    const plat::HelpTopic* play = h.topic(10);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->title, "Playing");
    ASSERT_EQ(play->paragraphs.size(), 2u);
    EXPECT_EQ(play->paragraphs[0].text, "Press Spin to play. The reels stop one by one.");
    EXPECT_EQ(play->paragraphs[1].text, "@ is shown as it is; see payouts.");
    // Lookup ignores case and surrounding spaces, so " BET " finds the keyword Bet, and both
    // keywords lead to the very same topic object.
    EXPECT_EQ(h.keyword("spin"), play);
    EXPECT_EQ(h.keyword(" BET "), play);
    EXPECT_EQ(h.keyword("cash"), nullptr);
    EXPECT_EQ(h.topic(30), nullptr);
    EXPECT_EQ(h.topic(20)->paragraphs[0].text,
              "Wins are counted up on the meter. Caf\xC3\xA9 prices.");
}

TEST(HelpFile, MalformedFilesAreRefusedWithTheirLine) {
    // Pairs a bad file with a fragment its error text must hold. A link to a topic that does not
    // exist is reported by topic number, while a repeated topic number is reported at the line of
    // the second one.
    const std::pair<const char*, const char*> cases[] = {
        {"@topic x Bad\n", "line 1"},
        {"@topic 1 A\n@topic 1 B\n", "line 2"},
        {"@topic 1 A\nsee [[2|nothing]]\n", "topic 2"},
        {"@topic 1 A\nsee [[1 nothing]]\n", "line 2"},
        {"text first\n@topic 1 A\n", "line 1"},
        {"@keywords a\n", "line 1"},
        {"@topic 1 A\n@picture x\n", "line 2"},
        {"@topic 1 A\n\xC3(\n", "UTF-8"},
        {"@topic 1 A\n@contents\n", "line 2"},
    };
    for (auto [text, where] : cases) {
        plat::HelpFile h;
        std::string error;
        EXPECT_FALSE(plat::parseHelp(text, h, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << text << ": " << error;
    }
}

TEST_F(Help, TheViewerShowsATopicTheContentsOrItsOwnPage) {
    EXPECT_TRUE(plat::showHelp(owner, file, plat::HelpCommand::Context, 20));
    ASSERT_NE(plat::helpWindow(), nullptr);
    EXPECT_EQ(plat::helpShownTitle(), "Paying out");
    EXPECT_TRUE(plat::isWindowVisible(plat::helpWindow()));
    EXPECT_EQ(plat::windowText(plat::helpWindow()), "Help - Tavrin Slots");
    // For Key the last argument carries the address of the keyword text as an integer; for Context
    // it is the topic number itself.
    EXPECT_TRUE(plat::showHelp(owner, file, plat::HelpCommand::Key,
                               reinterpret_cast<std::uintptr_t>("bet")));
    EXPECT_EQ(plat::helpShownTitle(), "Playing");
    EXPECT_TRUE(plat::showHelp(owner, file, plat::HelpCommand::Contents, 0));
    EXPECT_EQ(plat::helpShownTitle(), "Tavrin Slots");
    // What is not there opens nothing new.
    EXPECT_FALSE(plat::showHelp(owner, file, plat::HelpCommand::Context, 99));
    EXPECT_FALSE(plat::showHelp(owner, file, plat::HelpCommand::Key,
                                reinterpret_cast<std::uintptr_t>("jackpot")));
    EXPECT_FALSE(plat::showHelp(owner, "C:\\no\\such.hlp", plat::HelpCommand::Contents, 0));
    // The three failed requests left the open viewer on the page it already had.
    EXPECT_EQ(plat::helpShownTitle(), "Tavrin Slots");
    // Help on help needs no file.
    EXPECT_TRUE(plat::showHelp(owner, "WINHELP.HLP", plat::HelpCommand::HelpOnHelp, 0));
    EXPECT_EQ(plat::helpShownTitle(), "Using Help");
    EXPECT_TRUE(plat::showHelp(owner, "", plat::HelpCommand::Quit, 0));
    EXPECT_EQ(plat::helpWindow(), nullptr);
    EXPECT_FALSE(plat::showHelp(owner, "", plat::HelpCommand::Quit, 0));
}

TEST_F(Help, TheKeyboardFollowsLinksGoesBackAndCloses) {
    ASSERT_TRUE(plat::showHelp(owner, file, plat::HelpCommand::Contents, 0));
    pump();
    key(plat::Key::Tab);
    key(plat::Key::Tab); // the second link: Paying out
    const plat::Framebuffer& fb = plat::composeDesktop();
    // The picture is for looking at and is not checked. It is taken before Return, while the
    // second link is still selected.
    plat::writePng("help_viewer.png", fb.pixels.data(), fb.width, fb.height, fb.width);
    key(plat::Key::Return);
    EXPECT_EQ(plat::helpShownTitle(), "Paying out");
    key(plat::Key::Back);
    EXPECT_EQ(plat::helpShownTitle(), "Tavrin Slots");
    // Going back does not restore the earlier selection: one Tab lands on the first link, Playing,
    // although the second was followed last.
    key(plat::Key::Tab);
    key(plat::Key::Return);
    EXPECT_EQ(plat::helpShownTitle(), "Playing");
    key(plat::Key::Tab);
    key(plat::Key::Return); // "payouts"
    EXPECT_EQ(plat::helpShownTitle(), "Paying out");
    key(plat::Key::Home);
    EXPECT_EQ(plat::helpShownTitle(), "Tavrin Slots");
    // Home counts as a step in the history. The pages were contents, Playing, Paying out,
    // contents, so two steps back end at Playing.
    key(plat::Key::Back);
    key(plat::Key::Back);
    EXPECT_EQ(plat::helpShownTitle(), "Playing");
    key(plat::Key::Escape);
    EXPECT_EQ(plat::helpWindow(), nullptr);
}

TEST_F(Help, TheButtonsShowTheContentsAndGoBack) {
    ASSERT_TRUE(plat::showHelp(owner, file, plat::HelpCommand::Context, 10));
    pump();
    plat::Window v = plat::helpWindow();
    // Takes a point in the viewer's client area and converts it, because the backend expects
    // screen coordinates.
    auto click = [&](plat::Point p) {
        plat::Point s = plat::clientToScreen(v, p);
        backend.injectScreenButton(plat::MouseButton::Left, true, s);
        backend.injectScreenButton(plat::MouseButton::Left, false, s);
        pump();
    };
    click({20, 12}); // Contents
    EXPECT_EQ(plat::helpShownTitle(), "Tavrin Slots");
    click({110, 12}); // Back
    EXPECT_EQ(plat::helpShownTitle(), "Playing");
}
