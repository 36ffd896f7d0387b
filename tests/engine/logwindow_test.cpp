// The static logging entry: levels and prefixes, the unprefixed forms, formatting once and
// within bounds, assertions, and the echo file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "zLogWindow.h"

using Lines = std::vector<std::string>;

TEST(LogWindow, LevelTestedFormsPrefixTheirLevel) {
    LogCapture log(zLogWindow::LOG_DBG0);
    // Level 0 is LOG_NOTE, so the twelve expected lines come from levels 1 to 6, two from each
    // pass: one formatted, one plain.
    for (int level = 0; level <= 6; ++level) {
        zLogWindow::logit(static_cast<zLogWindow::LOG_LEVELS>(level), "text %d", level);
        zLogWindow::logit(static_cast<zLogWindow::LOG_LEVELS>(level), zString("s"));
    }
    EXPECT_EQ(log.lines(), (Lines{"[DBG0] text 1", "[DBG0] s", "[DBG1] text 2", "[DBG1] s",
                                  "[DBG2] text 3", "[DBG2] s", "[INFO] text 4", "[INFO] s",
                                  "[WARN] text 5", "[WARN] s", "[FATAL] text 6", "[FATAL] s"}))
        << "level 0 is below every window's level";
    // LOG_NOTE has a prefix of its own even though its level-tested lines are dropped.
    EXPECT_STREQ(zLogWindow::prefix(zLogWindow::LOG_NOTE), "---");
}

TEST(LogWindow, LinesBelowTheWindowsLevelAreDropped) {
    // The threshold is inclusive: a DBG2 line passes a DBG2 window. The static calls and the
    // window's own methods apply the same test.
    LogCapture log(zLogWindow::LOG_DBG2);
    zLogWindow::logit(zLogWindow::LOG_DBG1, "x");
    zLogWindow::logit(zLogWindow::LOG_FATAL, "x");
    log.window().log(zLogWindow::LOG_DBG1, zString("y"));
    log.window().log(zLogWindow::LOG_DBG2, "%s", "y");
    EXPECT_EQ(log.lines(), (Lines{"[FATAL] x", "[DBG2] y"}));
}

TEST(LogWindow, LevelIsAtLeastOne) {
    HeadlessWindowing windowing;
    // LOG_NOTE is raised to LOG_DBG0 both here and in the setter, so neither way in can leave a
    // window at level 0.
    zLogWindow window(nullptr, zString("w"), 10, zLogWindow::LOG_NOTE, false);
    EXPECT_EQ(window.getLogLevel(), zLogWindow::LOG_DBG0);
    window.setLogLevel(zLogWindow::LOG_WARN);
    EXPECT_EQ(window.getLogLevel(), zLogWindow::LOG_WARN);
    window.setLogLevel(zLogWindow::LOG_NOTE);
    EXPECT_EQ(window.getLogLevel(), zLogWindow::LOG_DBG0);
}

TEST(LogWindow, UnprefixedFormsPassNoLevelTest) {
    // The highest level is chosen so that a level test, if one were made, would have to drop
    // unprefixed lines.
    LogCapture log(zLogWindow::LOG_FATAL);
    zLogWindow::logit("%d%%", 5);
    zLogWindow::logit(zString("plain"));
    log.window().log("%s-%s", "a", "b");
    log.window().log(zString("window"));
    zLogWindow::logit("%s", "100%d"); // the result is never used as a format again
    EXPECT_EQ(log.lines(), (Lines{"5%", "plain", "a-b", "window", "100%d"}));
}

TEST(LogWindow, FormattedMessagesAreBounded) {
    LogCapture log;
    std::string longText(2000, 'x');
    // Formatting keeps 599 characters of the message. The prefix comes on top of that limit, so
    // the INFO line is longer than the first by the seven characters of "[INFO] ".
    zLogWindow::logit("%s", longText.c_str());
    zLogWindow::logit(zLogWindow::LOG_INFO, "%s", longText.c_str());
    zLogWindow::logit(zString(longText.c_str())); // a text that is not formatted stays whole
    Lines lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(599, 'x'));
    EXPECT_EQ(lines[1], "[INFO] " + std::string(599, 'x'));
    EXPECT_EQ(lines[2], longText);
}

TEST(LogWindow, AssertLogsWithoutPrefixAndAnswersZero) {
    LogCapture log(zLogWindow::LOG_DBG0);
    // The parentheses round the name keep a function-like assert macro from expanding, so the
    // static method is called. It returns 0 whether the line is logged or dropped.
    EXPECT_EQ((zLogWindow::assert)(zLogWindow::LOG_INFO, "x > 0", "file", 12), 0);
    log.window().setLogLevel(zLogWindow::LOG_WARN);
    EXPECT_EQ((zLogWindow::assert)(zLogWindow::LOG_INFO, "dropped", "file", 13), 0);
    EXPECT_EQ(log.lines(), (Lines{"file:12: Assertion (x > 0) failed."}));
}

TEST(LogWindow, MainLogEndsWithItsWindow) {
    HeadlessWindowing windowing;
    EXPECT_EQ(zLogWindow::getMain(), nullptr);
    // Without a main window the static calls must return quietly, because code may log before a
    // window exists or after it has gone.
    zLogWindow::logit("no main log: nothing happens");
    EXPECT_EQ((zLogWindow::assert)(zLogWindow::LOG_FATAL, "e", "f", 1), 0);
    {
        // The inner scope ends the window's life while the test goes on, which shows that its
        // destructor withdraws it as the main log.
        zLogWindow window(nullptr, zString("w"), 10, zLogWindow::LOG_DBG0, false);
        window.setMain();
        EXPECT_EQ(zLogWindow::getMain(), &window);
    }
    EXPECT_EQ(zLogWindow::getMain(), nullptr);
}

TEST(LogWindow, EchoFileAppendsAfterAHeader) {
    HeadlessWindowing windowing;
    TempDir dir;
    zString path((dir / "echo.txt").c_str());
    {
        zLogWindow window(nullptr, zString("w"), 10, zLogWindow::LOG_DBG0, false);
        window.setMain();
        window.echoFile(path);
        zLogWindow::logit("one");
        // An empty path stops the echo. Naming the same file again appends a fresh header and
        // keeps what was there, so "one" survives and "not echoed" is absent.
        window.echoFile(zString());
        zLogWindow::logit("not echoed");
        window.echoFile(path);
        zLogWindow::logit(zLogWindow::LOG_WARN, "two");
    }
    // Read only after the window is destroyed, when its echo has ended.
    EXPECT_EQ(dir.read("echo.txt"), "---------\none\n---------\n[WARN] two\n");
}

TEST(LogWindow, HexDumpGoesToTheMainLog) {
    // The hex column is 49 wide: sixteen bytes at three characters each, plus one space. Three
    // bytes take 8 characters, so 41 spaces follow before the text column.
    const std::string field49 = "41 00 FF" + std::string(49 - 8, ' ');
    {
        LogCapture log;
        const unsigned char three[] = {0x41, 0x00, 0xFF};
        zLogWindow::logHexMain(three, 3);
        // A length of zero adds no line, not even an offset.
        zLogWindow::logHexMain(three, 0);
        EXPECT_EQ(log.lines(), (Lines{"+0000: " + field49 + "A.."}));
    }
    {
        // Sixteen bytes a line; a byte is its own character from 0x20 to 0x7F.
        LogCapture log;
        unsigned char bytes[17];
        // The values run from 0x70 to 0x80. The seventeenth opens a second line at offset 0010
        // and, being above 0x7F, is shown as a dot.
        for (int i = 0; i < 17; ++i)
            bytes[i] = static_cast<unsigned char>(0x70 + i);
        zLogWindow other(nullptr, zString("other"), 10, zLogWindow::LOG_DBG0, false);
        other.logHex(bytes, 17); // lands in the main log, not in other
        EXPECT_EQ(log.lines(), (Lines{"+0000: 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D 7E 7F  "
                                      "pqrstuvwxyz{|}~\x7F",
                                      "+0010: 80" + std::string(47, ' ') + "."}));
    }
}

TEST(LogWindow, HexDumpStopsAtOffsetFFFF) {
    LogCapture log;
    // The dump covers 0x10000 bytes, which is 0x1000 lines of sixteen with the last at FFF0; the
    // 40 bytes beyond that are left out.
    std::vector<unsigned char> bytes(0x10000 + 40, 'a');
    zLogWindow::logHexMain(bytes.data(), static_cast<int>(bytes.size()));
    Lines lines = log.lines();
    ASSERT_EQ(lines.size(), 0x1000u);
    EXPECT_EQ(lines.back().substr(0, 7), "+FFF0: ");
    // A full line is 7 characters of offset, 49 of hex and 16 of text.
    EXPECT_EQ(lines.back().size(), 7u + 49 + 16);
}
