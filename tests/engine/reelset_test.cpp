// The reel set: parsing the definition text, the weight rule and its halving pass, binding to
// the symbol table, pick lists, spinning and finding stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixtures.h"
#include "GameRandom.h"
#include "zRandom.h"
#include "zReelSet.h"

namespace {

// Loads text as the fixture record into reels; answers the load's result.
bool loadText(zReelSet& reels, const std::string& text,
              const zSymbolEntry* table = kFixtureSymbols) {
    // The workspace lasts for this call alone. The reels must hold all they need once load
    // returns, since callers examine them after the workspace is gone.
    Workspace ws;
    EXPECT_TRUE(ws.buildArchive({{kFixtureRecordName, text}}));
    bool ok = reels.load(kFixtureReelFile, table);
    EXPECT_FALSE(std::filesystem::exists("Slot.tmp")) << "the text is parsed without a file";
    return ok;
}

std::vector<int> weightsOf(const zReelSet& reels, int reel) {
    std::vector<int> w;
    for (int i = 0; i < 22; ++i)
        w.push_back(reels.stopAt(reel, i)->weight);
    return w;
}

// A text whose three reels share one strip, with weight lines naming the given tokens.
DefText sameOnAllReels(const std::vector<std::string>& strip,
                       const std::vector<std::string>& lines) {
    // The strip must have at least 22 tokens, as the index isn't checked. With the same token on
    // all three reels in each weight line, one set of expected weights serves for every reel.
    DefText t;
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 22; ++i)
            t.strips[r][i] = strip[i];
    for (const std::string& token : lines)
        t.weights.push_back({token, token, token});
    return t;
}

// Seven rounds of AA, BB, CC fill stops 1-21. The 77 stands on stop 22 alone, so a weight line
// naming it can match no other stop.
const std::vector<std::string> kCycle = {"AA", "BB", "CC", "AA", "BB", "CC", "AA", "BB",
                                         "CC", "AA", "BB", "CC", "AA", "BB", "CC", "AA",
                                         "BB", "CC", "AA", "BB", "CC", "77"};

} // namespace

TEST(ReelSet, LoadsStripsWeightsAndSymbols) {
    DefText t = DefText::cycling({"AA", "BB", "~~", "77", "WW"});
    t.strips[2][21] = "CC";
    t.weighEveryStopOnce();
    t.header = "SS:42 Fixture Machine";
    zReelSet reels;
    ASSERT_TRUE(loadText(reels, t.str()));

    EXPECT_EQ(reels.ssNumber, 42);
    EXPECT_EQ(std::string(reels.title.c_str()), "Fixture Machine");
    EXPECT_EQ(std::string(reels.sourceName.c_str()), "Slot.tmp");
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(reels.getTotal(r), 22);
        EXPECT_EQ(reels.getStop(r), nullptr) << "no current stop before the first spin";
        for (int i = 0; i < 22; ++i) {
            const zReelSymbol* s = reels.stopAt(r, i);
            EXPECT_EQ(s->weight, 1);
            // The links end at stops 1 and 22 and don't close into a ring. Code that needs the
            // neighbour across the seam has to wrap by itself, as the search by tokens does.
            EXPECT_EQ(s->prev, i > 0 ? reels.stopAt(r, i - 1) : nullptr);
            EXPECT_EQ(s->next, i < 21 ? reels.stopAt(r, i + 1) : nullptr);
            // With weight 1 on each stop, pick index and stop index agree; heavier stops would
            // fill several places and shift those after them.
            EXPECT_EQ(reels.getPick(r, i), s) << "pick list in stop order";
        }
    }
    const zReelSymbol* seven = reels.stopAt(0, 3);
    EXPECT_STREQ(seven->name, "77");
    EXPECT_EQ(seven->image, 7);
    EXPECT_EQ(seven->symbol, 7);
    // A blank is a stop with a name like the others, but its image and symbol are both -1.
    const zReelSymbol* blank = reels.stopAt(1, 2);
    EXPECT_STREQ(blank->name, "~~");
    EXPECT_EQ(blank->image, -1);
    EXPECT_EQ(blank->symbol, -1);
    EXPECT_EQ(reels.stopAt(2, 21)->symbol, 3);
}

TEST(ReelSet, HeaderForms) {
    struct Case {
        const char* header;
        bool ok;
        int number;
        const char* title;
    } cases[] = {
        {"SS:12", true, 12, ""},
        {"SS:12-Title", true, 12, "Title"},
        {"SS:3 \t Two Words", true, 3, "Two Words"},
        {"SS:7x", true, 7, ""},
        {"SS:0 x", false, 0, ""},
        {"SS:x1", false, 0, ""},
        {"SS:", false, 0, ""},
        {"ss:1 lower", false, 0, ""},
        {"Line #1 AA AA AA", false, 0, ""},
    };
    // A header needs the exact prefix SS: and a number other than 0. The dash or white space after
    // the number is dropped from the title, while in SS:7x the x directly after the number gives
    // no title and no failure.
    for (const Case& c : cases) {
        DefText t = DefText::cycling({"AA", "BB", "CC"});
        t.header = c.header;
        zReelSet reels;
        EXPECT_EQ(loadText(reels, t.str()), c.ok) << c.header;
        if (c.ok) {
            EXPECT_EQ(reels.ssNumber, c.number) << c.header;
            EXPECT_EQ(std::string(reels.title.c_str()), c.title) << c.header;
        }
    }
}

// A weight line adds 1 to the current stop if its token matches, otherwise the walk goes down to
// the next stop with that token. Repeats therefore pile up on the first stop of a run. The halving
// pass then goes down the strip: a stop followed by a 0 keeps half, rounded down, and passes the
// rest on, so 3, 0 becomes 1, 2.
TEST(ReelSet, WeightLinesWalkDownTheStrip) {
    const std::vector<std::string> aab = {"AA", "AA", "BB", "CC", "AA", "BB", "CC", "AA",
                                          "BB", "CC", "AA", "BB", "CC", "AA", "BB", "CC",
                                          "AA", "BB", "CC", "AA", "BB", "CC"};
    const std::vector<std::string> aaa = {"AA", "AA", "AA", "BB", "CC", "AA", "BB", "CC",
                                          "AA", "BB", "CC", "AA", "BB", "CC", "AA", "BB",
                                          "CC", "AA", "BB", "CC", "AA", "77"};
    struct Case {
        const char* what;
        std::vector<std::string> strip;
        // Weight lines: prefix, then strip stops from..to (0-based) once each, then suffix.
        std::vector<std::string> prefix;
        int from, to;
        std::vector<std::string> suffix;
        std::vector<int> firstStops; // weights of stops 1-4 on every reel
        int stop22;
    } cases[] = {
        // A, A, B on a strip A, A, B: the run of As is skipped; halving shares stop 1's 2.
        {"A A B", aab, {"AA", "AA", "BB"}, 3, 21, {}, {1, 1, 1, 1}, 1},
        // A, A, A named six times: 6, 0, 0 becomes 3, 3, 0 and then 3, 1, 2.
        {"A A A", aaa, {"AA", "AA", "AA", "AA", "AA", "AA"}, 3, 21, {}, {3, 1, 2, 1}, 1},
        // A first line naming stop 2: stop 1 stays at 0; halving only gives forwards.
        {"stop 1 skipped", kCycle, {}, 1, 21, {}, {0, 1, 1, 1}, 1},
        // Lines that end at stop 20 with weight 8: 8, 0, 0 becomes 4, 2, 2.
        {"unreached stops 21-22",
         kCycle,
         {},
         0,
         19,
         std::vector<std::string>(7, "BB"),
         {1, 1, 1, 1},
         2},
    };
    // The prefix and suffix pile extra weight on one stop, and the range between them gives one
    // line to each stop it covers. In the first case two AA lines and one BB line make 2, 0, 1
    // before halving and 1, 1, 1 after it.
    for (const Case& c : cases) {
        std::vector<std::string> lines = c.prefix;
        for (int i = c.from; i <= c.to; ++i)
            lines.push_back(c.strip[static_cast<std::size_t>(i)]);
        lines.insert(lines.end(), c.suffix.begin(), c.suffix.end());
        zReelSet reels;
        ASSERT_TRUE(loadText(reels, sameOnAllReels(c.strip, lines).str())) << c.what;
        for (int r = 0; r < 3; ++r) {
            std::vector<int> w = weightsOf(reels, r);
            EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + 4), c.firstStops) << c.what;
            EXPECT_EQ(w[21], c.stop22) << c.what;
            // Only the last case expects 2 on stop 22. Its stop 20 has one line from the range and
            // seven from the suffix, 8 in all, which spreads over stops 20-22 as 4, 2, 2.
            if (c.stop22 == 2) {
                EXPECT_EQ(w[19], 4) << c.what;
                EXPECT_EQ(w[20], 2) << c.what;
            }
        }
    }
}

TEST(ReelSet, RejectsMalformedTexts) {
    auto base = [] { return DefText::cycling({"AA", "BB", "CC"}); };
    // Replaces the first (or, with last, the last) occurrence; with all, every one.
    enum Which { First, Last, All };
    // Strip and weight blocks share one line format, so the same text can occur in both. First
    // changes the strip, Last the weight block, and All both, which keeps the two in agreement so
    // that the unknown token XX is the sole reason to fail.
    auto replace = [](std::string s, const std::string& from, const std::string& to,
                      Which which = First) {
        std::size_t at = which == Last ? s.rfind(from) : s.find(from);
        // Names the pattern if the fixture text has changed and no longer contains it; the case
        // would otherwise test the unaltered text.
        EXPECT_NE(at, std::string::npos) << from;
        while (at != std::string::npos) {
            s.replace(at, from.size(), to);
            // The search resumes behind the inserted text, so a replacement that contains the
            // pattern can't be matched again without end.
            at = which == All ? s.find(from, at + to.size()) : std::string::npos;
        }
        return s;
    };
    std::string good = base().str();
    // Keeps the newline of the last strip line but not the blank line after it. Adding one more
    // newline then gives a properly closed strip with no weights.
    std::string stripPart = good.substr(0, good.find("\n\n") + 1);

    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"21 strip lines", replace(good, "Line #22 AA AA AA\n", "")},
        {"23 strip lines",
         replace(good, "Line #22 AA AA AA\n", "Line #22 AA AA AA\nLine #23 BB BB BB\n")},
        {"strip line out of sequence", replace(good, "Line #5 ", "Line #6 ")},
        {"octal stop number", replace(good, "Line #10 AA AA AA\n", "Line #010 AA AA AA\n")},
        {"strip not ended by a blank line",
         replace(good, "AA\n\nLine #1", "AA\nsomething\n\nLine #1")},
        {"strip ended by the end of the text", stripPart},
        {"no weight block", stripPart + "\n"},
        {"weight block's only line is the last", stripPart + "\nLine #1 AA AA AA"},
        {"weight line out of sequence", replace(good, "Line #2 BB BB BB\n", "", Last)},
        {"weight token not on the strip",
         replace(good, "Line #1 AA AA AA\n", "Line #1 AA AA 77\n", Last)},
        {"weight walks past stop 22", good + "Line #23 BB BB BB\n"},
        {"token not in the symbol table",
         replace(good, "Line #3 CC CC CC", "Line #3 CC XX CC", All)},
        {"empty text", ""},
    };
    // Numbers must run on without gaps in both blocks: #010 reads as octal 8 and so breaks the
    // sequence at stop 10. The weight walk doesn't wrap either, so BB after stop 22 finds nothing
    // below it and the load fails.
    for (const Case& c : cases) {
        zReelSet reels;
        EXPECT_FALSE(loadText(reels, c.text)) << c.what;
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(reels.getTotal(r), 0) << c.what << ": a failed load leaves no pick list";
            EXPECT_EQ(reels.stopAt(r, 0)->name, nullptr) << c.what;
        }
        // A spin on empty pick lists must leave the current stop null rather than draw from a
        // range of size 0, and both searches must find nothing.
        reels.spin();
        EXPECT_EQ(reels.getStop(0), nullptr) << c.what << ": nothing to draw from";
        EXPECT_EQ(reels.findStopBySymbol(0, 1), nullptr);
        EXPECT_EQ(reels.findStopByTokens(0, "AA", "", ""), nullptr);
    }
}

TEST(ReelSet, AcceptsLineEndingsAndNumberFormsOfTheFileReader) {
    DefText t = DefText::cycling({"AA", "BB", "CC"});
    std::string text = t.str();
    std::string crlf;
    // Each newline becomes a carriage return and newline, including the one that makes the blank
    // line between the blocks, which must still count as blank.
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    zReelSet a;
    EXPECT_TRUE(loadText(a, crlf));

    std::string hex = text;
    // The counts 9 and 8 are the lengths of the searched texts with their trailing space. 0xA is
    // 10 and 010 is 8, so the sequence stays intact. The space also keeps a search for #1 or #8
    // style numbers from hitting longer ones.
    hex.replace(hex.find("Line #10 "), 9, "Line #0xA ");
    hex.replace(hex.find("Line #8 "), 8, "Line #010 ");
    zReelSet b;
    EXPECT_TRUE(loadText(b, hex)) << "0x hexadecimal and 0 octal numbers";

    zReelSet c;
    // Unlike the well-formed Line #23 BB BB BB, which is walked and fails the load, a line short
    // of fields just closes the block. The weights read so far stand, hence the total of 22.
    EXPECT_TRUE(loadText(c, text + "Line #23 junk\nwhatever follows\n"))
        << "a weight line that does not read as four fields ends the block";
    EXPECT_EQ(c.getTotal(0), 22);
}

TEST(ReelSet, WeightsAboveASignedByteFailTheLoad) {
    // All the AA lines fall on stop 1, giving it a weight of 127 or 128, on either side of the
    // largest signed byte. Stops 2-22 get one line each, so no stop is left at 0 and halving can't
    // bring the heavy stop back into range.
    for (int heavy : {127, 128}) {
        std::vector<std::string> lines(static_cast<std::size_t>(heavy), "AA");
        for (int i = 1; i < 22; ++i)
            lines.push_back(kCycle[static_cast<std::size_t>(i)]);
        zReelSet reels;
        bool ok = loadText(reels, sameOnAllReels(kCycle, lines).str());
        EXPECT_EQ(ok, heavy == 127) << heavy;
        if (ok) {
            EXPECT_EQ(reels.getTotal(0), 127 + 21);
        }
    }
}

TEST(ReelSet, LoadRefusesNamesOutsideTheTable) {
    Workspace ws;
    ASSERT_TRUE(ws.buildArchive({{kFixtureRecordName, DefText::cycling({"AA", "BB"}).str()}}));
    zReelSet reels;
    // The name needs a directory in front, but letter case, the kind of slash and the path before
    // that directory don't matter. The refused names come first on the same object, which shows
    // that a refusal doesn't block a later load.
    EXPECT_FALSE(reels.load("DBOOS3CM.TXT", kFixtureSymbols)) << "no directory";
    EXPECT_FALSE(reels.load("slots/unknown.txt", kFixtureSymbols));
    EXPECT_FALSE(reels.load(nullptr, kFixtureSymbols));
    EXPECT_TRUE(reels.load("slots/DbOoS3cM.TxT", kFixtureSymbols));
    EXPECT_TRUE(reels.load("C:\\game/slots/dboos3cm.txt", kFixtureSymbols));
}

TEST(ReelSet, AFailedLoadAfterAGoodOneLeavesNothingBehind) {
    struct Case {
        const char* what;
        const char* fileName;
        bool archive;
    } cases[] = {
        {"no directory", "DBOOS3CM.TXT", true},
        {"name outside the table", "slots/unknown.txt", true},
        {"record missing from the archive", "slots/dboos5cm.txt", true},
        {"archive gone", kFixtureReelFile, false},
    };
    for (const Case& c : cases) {
        Workspace ws;
        ASSERT_TRUE(ws.buildArchive({{kFixtureRecordName, DefText::cycling({"AA", "BB"}).str()}}));
        zReelSet reels;
        // A good load and a spin come first so that there are totals, names and current stops to
        // clear; on a fresh object the checks below would pass without any clearing.
        ASSERT_TRUE(reels.load(kFixtureReelFile, kFixtureSymbols)) << c.what;
        reels.spin();
        // The archive is removed after the good load, so the second load fails only if it opens
        // the file again instead of relying on what it read before.
        if (!c.archive)
            std::filesystem::remove("slots/machines.bin");
        EXPECT_FALSE(reels.load(c.fileName, kFixtureSymbols)) << c.what;
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(reels.getTotal(r), 0) << c.what;
            EXPECT_EQ(reels.stopAt(r, 0)->name, nullptr) << c.what;
            EXPECT_EQ(reels.getStop(r), nullptr) << c.what;
        }
    }
}

TEST(ReelSet, BuildWeightsReplacesThePickLists) {
    zReelSet reels;
    ASSERT_TRUE(loadText(reels, DefText::cycling({"AA", "BB", "CC"}).str()));
    // The array holds 22 weights for each reel in turn, so stop i of reel r, both counted from 0,
    // is at 22 * r + i. A positive weight puts the stop into the pick list that many times, in
    // stop order.
    std::int8_t w[66] = {};
    w[0] = 2; // reel 0 stop 1 twice
    w[5] = 1; // reel 0 stop 6 once
    w[22 + 21] = 3;
    w[44 + 1] = -4; // never drawn
    reels.buildWeights(w);
    EXPECT_EQ(reels.getTotal(0), 3);
    EXPECT_EQ(reels.getPick(0, 0), reels.stopAt(0, 0));
    EXPECT_EQ(reels.getPick(0, 1), reels.stopAt(0, 0));
    EXPECT_EQ(reels.getPick(0, 2), reels.stopAt(0, 5));
    EXPECT_EQ(reels.getTotal(1), 3);
    EXPECT_EQ(reels.getTotal(2), 0);
    // The negative weight is stored as given, yet it adds nothing to the total and takes nothing
    // away from it.
    EXPECT_EQ(reels.stopAt(2, 1)->weight, -4);
    EXPECT_EQ(reels.findStopBySymbol(0, 2), nullptr) << "weight-0 stops are never found";
    // Symbol 3 first stands on stop 3, whose weight is 0, so the search passes over it and answers
    // stop 6.
    EXPECT_EQ(reels.findStopBySymbol(0, 3), reels.stopAt(0, 5));
}

TEST(ReelSet, SpinDrawsFromThePickListsWithTheGameGenerator) {
    zReelSet reels;
    ASSERT_TRUE(loadText(reels, DefText::cycling({"AA", "BB", "CC", "77"}).str()));
    std::int8_t w[66];
    // Weights 1 to 22 on each reel give lists of 253 places, in which pick index and stop index
    // differ, so a draw taken straight from the strip would show up.
    for (int i = 0; i < 66; ++i)
        w[i] = static_cast<std::int8_t>(i % 22 + 1);
    reels.buildWeights(w);
    zRandom rng(12345);
    // The twin has the same seed and repeats the draws one for one. This fixes the contract of a
    // spin: one draw per reel, reels 0 to 2 in order, bounded by that reel's total. An extra or
    // reordered draw would put the two generators out of step for the spins after it.
    zRandom twin(12345);
    setGameRandom(&rng);
    for (int spin = 0; spin < 20; ++spin) {
        reels.spin();
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(reels.getStop(r), reels.getPick(r, twin.rand(reels.getTotal(r))));
    }
    // The game generator points at a local object, so it has to be reset before that object goes
    // out of scope.
    setGameRandom(nullptr);
}

TEST(ReelSet, FindsStopsByTokensAsTheReelShowsThem) {
    DefText t = DefText::cycling({"AA", "BB", "CC"});
    t.strips[0][21] = "77"; // above stop 1 of reel 0
    t.weighEveryStopOnce();
    zReelSet reels;
    ASSERT_TRUE(loadText(reels, t.str()));

    // The tokens are given as centre, above, below. Stop 1 of reel 0 shows AA with 77 above it,
    // from stop 22, and BB below it.
    EXPECT_EQ(reels.findStopByTokens(0, "AA", "77", "BB"), reels.stopAt(0, 0));
    // Stop 1 also holds AA but has 77 above it, so the first stop with CC above is stop 4.
    EXPECT_EQ(reels.findStopByTokens(0, "AA", "CC", ""), reels.stopAt(0, 3));
    EXPECT_EQ(reels.findStopByTokens(0, "AA", "", ""), reels.stopAt(0, 0));
    EXPECT_EQ(reels.findStopByTokens(0, "", "77", ""), reels.stopAt(0, 0));
    EXPECT_EQ(reels.findStopByTokens(0, "77", "", "AA"), reels.stopAt(0, 21))
        << "below stop 22 is stop 1";
    // Both tokens are on the reel, but an AA there has CC or 77 above it and not BB, so the
    // combination has no stop.
    EXPECT_EQ(reels.findStopByTokens(0, "AA", "BB", ""), nullptr);

    // Stop 22 out of the pick list still shows above stop 1.
    std::int8_t w[66];
    for (int i = 0; i < 66; ++i)
        w[i] = 1;
    w[21] = 0;
    reels.buildWeights(w);
    EXPECT_EQ(reels.findStopByTokens(0, "AA", "77", ""), reels.stopAt(0, 0));
    // A stop must be in the pick list to be the answer, while its neighbours are read from the
    // whole strip. So 77 can't be found on the centre row, though it still counts as the symbol
    // above stop 1.
    EXPECT_EQ(reels.findStopByTokens(0, "77", "", ""), nullptr);
}
