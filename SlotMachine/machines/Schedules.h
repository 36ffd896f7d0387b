/*
 * Holds pay tables as string constants that a PaySchedule parses when it is constructed. Since the
 * first matching rule pays, the order of the lines is part of the meaning: a narrow or richer rule
 * has to stand above a wider one that also fits. Macros carry the lines that several tables share,
 * and adjacent literals join into one text, so each rule needs its own closing newline; without it
 * two rules would run together and the parser would throw. The macros are undefined again at the
 * end. Worked examples here take each token as a symbol of its own.
 */
#pragma once
// The rule texts of the single-line pay schedules and of the multi-line machines' own line
// schedules (see PaySchedule.h for the notation), each with the order its slots are read in
// where a rule does not say. A machine's catalogue row names its schedules; machines that pay
// alike share a text. Included by the catalogue alone.
#include "PaySchedule.h"

// A plain aggregate, so the tables below can be compile-time constants. It points at a string
// literal and owns nothing; literals live as long as the program, so copies of the struct may
// share the pointer freely.
struct ScheduleText {
    // Rules separated by newlines, highest priority first. PaySchedule reads a null pointer as an
    // empty text, which gives a schedule that pays 0 for every trio.
    const char* rules;
    // Used for each line that has no "R:" or "S:" of its own. Changing it changes which stops win:
    // under InOrder a rule for one wild on the third slot looks at reel 3 alone, under AnyOrder at
    // all three reels.
    PaySchedule::Order order;
};

namespace schedules {

// ---- rung and newt machines: JW stands in for every symbol ----

#define PUFR_LOWER                                                                                 \
    "JW/3B, JW/3B, JW/3B | 40x\n"                                                                  \
    "JW/BB, JW/BB, JW/BB | 25x\n"                                                                  \
    "JW/2B, JW/2B, JW/2B | 20x\n"                                                                  \
    "JW/1B, JW/1B, JW/1B | 10x\n"                                                                  \
    "JW/1B/2B/3B/BB, JW/1B/2B/3B/BB, JW/1B/2B/3B/BB | 5x\n"                                        \
    "JW/BB, JW/BB, any | 5x\n"                                                                     \
    "JW/BB, any, any | 2x\n"

// Three JW also fit the JW/7 rule and most of the shared ones, so their own line must come first.
// The lists give the second coin more than double: 2000 then 5000, and 200 then 500. Further down,
// JW, 1B, 3B fits no single-bar rule and takes the mixed 5x, while JW, 7, 3B misses that one too,
// because 7 is not in its sets, and ends at the 2x for a single JW or BB.
inline constexpr ScheduleText kPUFR2CM = {"JW, JW, JW | 2000/5000\n"
                                          "JW/7, JW/7, JW/7 | 200/500\n" PUFR_LOWER,
                                          PaySchedule::AnyOrder};
// The lower awards are those of the two-coin table; the two top lines change from lists to
// products with a bonus. Three JW pay 500, 1000 and then 10000 where the product would give 1500.
// Three sevens pay 200, 400 and then 1000 instead of 600.
inline constexpr ScheduleText kPUFR3CM = {"JW, JW, JW | 500x 10000@3\n"
                                          "JW/7, JW/7, JW/7 | 200x 1000@3\n" PUFR_LOWER,
                                          PaySchedule::AnyOrder};
// Here the bonus waits for the fifth coin: three JW pay 4000 at 4 coins and 12000 at 5, not 5000.
// The sevens have no bonus, so 5 coins pay the plain product of 1000.
inline constexpr ScheduleText kPUFR5CM = {"JW, JW, JW | 1000x 12000@5\n"
                                          "JW/7, JW/7, JW/7 | 200x\n" PUFR_LOWER,
                                          PaySchedule::AnyOrder};

// ---- over-and-under rung machines and the boomerhops ----

#define XW_CH_LOWER                                                                                \
    "XW, XW, XW/7 | 320x\n"                                                                        \
    "XW, XW, XW/3B/7 | 160x\n"                                                                     \
    "XW, XW/7, XW/7 | 160x\n"                                                                      \
    "XW, XW, XW/2B/3B/7 | 100x\n"                                                                  \
    "XW, XW/3B, XW/3B | 80x\n"                                                                     \
    "XW/7, XW/7, XW/7 | 80x\n"                                                                     \
    "XW, XW/2B, XW/2B | 50x\n"                                                                     \
    "XW, XW, non-blank | 40x\n"                                                                    \
    "XW/3B, XW/3B, XW/3B | 40x\n"                                                                  \
    "XW/2B, XW/2B, XW/2B | 25x\n"                                                                  \
    "XW, XW/1B, XW/1B | 20x\n"                                                                     \
    "XW, XW/CH, XW/CH | 20x\n"                                                                     \
    "XW, XW/1B/2B/3B/CH, XW/1B/2B/3B/CH | 10x\n"                                                   \
    "XW, CH, any | 10x\n"                                                                          \
    "XW/1B, XW/1B, XW/1B | 10x\n"                                                                  \
    "XW/CH, XW/CH, XW/CH | 10x\n"                                                                  \
    "XW/1B/2B/3B, XW/1B/2B/3B, XW/1B/2B/3B | 5x\n"                                                 \
    "any, XW/CH, CH | 5x\n"                                                                        \
    "any, any, CH | 2x\n"

// The table is headed for 1 and 2 coins but the machine takes 3: 3 coins pay the product.
inline constexpr ScheduleText kTAFR3CM = {"XW, XW, XW | 800x\n" XW_CH_LOWER, PaySchedule::AnyOrder};
// Differs from the table above in one number: three XW at 3 coins pay 2500 instead of 2400. In the
// shared lines each XW doubles, so 7, 7, 7 pays 80x, XW, 7, 7 pays 160x and XW, XW, 7 pays 320x.
// XW, XW, 1B is caught by the non-blank rule at 40x before the 20x rule for XW and 1B can take it.
// XW, XW, blank matches no line and pays nothing, while XW, CH, blank still earns 10x.
inline constexpr ScheduleText kBMHP3CM = {"XW, XW, XW | 800x 2500@3\n" XW_CH_LOWER,
                                          PaySchedule::AnyOrder};

// ---- sevens and bars in reel order ----

#define SKYE_LOWER                                                                                 \
    "H7, H7, H7 | 200x\n"                                                                          \
    "B7, B7, B7 | 150x\n"                                                                          \
    "R7/H7/B7, R7/H7/B7, R7/H7/B7 | 80x\n"                                                         \
    "RB, HB, BB | 50x\n"                                                                           \
    "BB, BB, BB | 40x\n"                                                                           \
    "HB, HB, HB | 25x\n"                                                                           \
    "RB/R7, HB/H7, BB/B7 | 20x\n"                                                                  \
    "RB, RB, RB | 10x\n"                                                                           \
    "RB/HB/BB, RB/HB/BB, RB/HB/BB | 5x\n"                                                          \
    "RB/R7, RB/R7, RB/R7 | 2x\n"                                                                   \
    "HB/H7, HB/H7, HB/H7 | 2x\n"                                                                   \
    "BB/B7, BB/B7, BB/B7 | 2x\n"                                                                   \
    "RB/HB/BB/R7/H7/B7, RB/HB/BB/R7/H7/B7, RB/HB/BB/R7/H7/B7 | C\n"

// The top award needs R7, H7, B7 on reels 1, 2 and 3. The same symbols as H7, R7, B7 miss it and
// fall to the 80x rule for mixed sevens, so at 2 coins they pay 160 instead of 5000. The last
// shared line catches the mixtures no other rule wants: RB, H7, RB pays just the coins played.
inline constexpr ScheduleText kSKYE2CM = {"R7, H7, B7 | 500/5000\n"
                                          "R7, R7, R7 | 250x\n" SKYE_LOWER,
                                          PaySchedule::InOrder};
// The same lines as the two-coin table below the first two. At 3 coins the ordered sevens pay
// 10000 where the product gives 1500, and three R7 pay 1000 instead of 750; at 1 and 2 coins both
// lines are plain products.
inline constexpr ScheduleText kSKYE3CM = {"R7, H7, B7 | 500x 10000@3\n"
                                          "R7, R7, R7 | 250x 1000@3\n" SKYE_LOWER,
                                          PaySchedule::InOrder};

// Lines shared by the two tables that follow, both read in any order. JW is in each set, so it
// completes whichever award stands highest: JW, JW, 2B pays 20x from the 2B rule and never reaches
// the 5x for a pair of SD/JW. SD, SD, 3B does reach that pair rule. SD is left out of the mixed
// bar sets, so SD, 1B, 2B pays 2x for the single SD, not 5x. The "any" slots accept a blank stop
// as well.
#define TMBL_LOWER                                                                                 \
    "3B/JW, 3B/JW, 3B/JW | 40x\n"                                                                  \
    "SD/JW, SD/JW, SD/JW | 25x\n"                                                                  \
    "2B/JW, 2B/JW, 2B/JW | 20x\n"                                                                  \
    "1B/JW, 1B/JW, 1B/JW | 10x\n"                                                                  \
    "SD/JW, SD/JW, any | 5x\n"                                                                     \
    "1B/2B/3B/JW, 1B/2B/3B/JW, 1B/2B/3B/JW | 5x\n"                                                 \
    "SD/JW, any, any | 2x\n"

// The two top awards equal those of kPUFR2CM, but the text is separate because the lower lines
// treat SD differently from BB. Three JW must stand above the 7/JW rule, which they also fit; in
// second place they would pay 200/500 instead of 2000/5000.
inline constexpr ScheduleText kTMBL2CM = {"JW, JW, JW | 2000/5000\n"
                                          "7/JW, 7/JW, 7/JW | 200/500\n" TMBL_LOWER,
                                          PaySchedule::AnyOrder};
// With 3 coins the top lines leave the product: 10000 for three JW instead of 1500, and 1000 for
// 7/JW instead of 600. Two coins pay 1000 and 400, less than the 5000 and 500 of the two-coin
// table.
inline constexpr ScheduleText kTMBL3CM = {"JW, JW, JW | 500x 10000@3\n"
                                          "7/JW, 7/JW, 7/JW | 200x 1000@3\n" TMBL_LOWER,
                                          PaySchedule::AnyOrder};

// Reels 1 and 2 must show the pair themselves; JW and DJ count on reel 3 alone, so JW, 7, 7 pays
// nothing. For each pair the DJ line stands above the line whose set also holds DJ: 7, 7, DJ pays
// 500x, and 7, 7, 7 or 7, 7, JW pays 250x. 1B, 3B, DJ takes the mixed 10x. When the first two
// reels do not help, DJ on reel 3 still pays 4x and KV or JW 2x, even beside two blanks.
inline constexpr ScheduleText kWHRL3CM = {"7, 7, DJ | 500x 2500@3\n"
                                          "7, 7, JW/DJ/7 | 250x 1000@3\n"
                                          "3B, 3B, DJ | 80x\n"
                                          "3B, 3B, JW/DJ/3B | 40x\n"
                                          "2B, 2B, DJ | 40x\n"
                                          "2B, 2B, JW/DJ/2B | 20x\n"
                                          "1B, 1B, DJ | 20x\n"
                                          "1B/2B/3B, 1B/2B/3B, DJ | 10x\n"
                                          "1B, 1B, JW/DJ/1B | 10x\n"
                                          "1B/2B/3B, 1B/2B/3B, JW/DJ/1B/2B/3B | 5x\n"
                                          "any, any, DJ | 4x\n"
                                          "any, any, KV/JW/DJ | 2x\n",
                                          PaySchedule::InOrder};

// Shared middle part of the two tables below, which put a top line before it and their own small
// awards after it. Both tables are in reel order, so a pair of JW/JP needs a line for each
// position. The two lines for reels 2 and 3 ask for at least one JW there; a pair of two JP on
// those reels is left to the "any but ~P" line that each table adds.
#define JMBK_UPPER                                                                                 \
    "JW/7/JP/7P, JW/7/JP/7P, JW/7/JP/7P | 100x\n"                                                  \
    "JW/3B/JP/3P, JW/3B/JP/3P, JW/3B/JP/3P | 50x\n"                                                \
    "JW/2B/JP/2P, JW/2B/JP/2P, JW/2B/JP/2P | 20x\n"                                                \
    "JW/1B/JP/1P, JW/1B/JP/1P, JW/1B/JP/1P | 10x\n"                                                \
    "JW/1B/2B/3B/JP/1P/2P/3P, JW/1B/2B/3B/JP/1P/2P/3P, JW/1B/2B/3B/JP/1P/2P/3P | 5x\n"             \
    "JW/JP, JW/JP, any | 5x\n"                                                                     \
    "JW/JP, any, JW/JP | 5x\n"                                                                     \
    "any, JW/JP, JW | 5x\n"                                                                        \
    "any, JW, JW/JP | 5x\n"

// The second coin lifts the top award from 500 to 1600, more than double. The "any but ~P" line
// pays 5x for a JP pair on reels 2 and 3 unless reel 1 shows ~P: 1P, JP, JP already gets 10x from
// the shared 1B line, but ~P, JP, JP drops through to 2x. It has to stand above the three single
// lines, which would otherwise take those pairs at 2x.
inline constexpr ScheduleText kJMBK2CM = {"JW/JP, JW/JP, JW/JP | 500/1600\n" JMBK_UPPER
                                          "any but ~P, JW/JP, JW/JP | 5x\n"
                                          "any, JW/JP, any | 2x\n"
                                          "JW/JP, any, any | 2x\n"
                                          "any, any, JW/JP | 2x\n",
                                          PaySchedule::InOrder};
// Apart from the top line, which pays 2500 at 3 coins instead of 1500, this table has one more
// rule than the two-coin one. Its effect is on JW, 1B, ~P, which pays 5x here and 2x there; the
// other trios it fits are caught by shared lines above it. The last three lines stand in another
// order but all pay 2x, so that changes the index matchingRule returns, not the pay.
inline constexpr ScheduleText kJMBK3CM = {"JW/JP, JW/JP, JW/JP | 500x 2500@3\n" JMBK_UPPER
                                          "JW, JW/1B/JP, JW/1B/2B/3B/JP/1P/2P/3P/~P | 5x\n"
                                          "any but ~P, JW/JP, JW/JP | 5x\n"
                                          "any, JW/JP, any | 2x\n"
                                          "any, any, JW/JP | 2x\n"
                                          "JW/JP, any, any | 2x\n",
                                          PaySchedule::InOrder};

// ---- twin wilds: each wild doubles the pay it completes ----

#define WOPL_LOWER                                                                                 \
    "7/XW, XW, XW | 320x\n"                                                                        \
    "7/XW, 7/XW, XW | 160x\n"                                                                      \
    "7/3B/XW, XW, XW | 160x\n"                                                                     \
    "7/2B/3B/XW, XW, XW | 100x\n"                                                                  \
    "7/XW, 7/XW, 7/XW | 80x\n"                                                                     \
    "3B/XW, 3B/XW, XW | 80x\n"                                                                     \
    "2B/XW, 2B/XW, XW | 50x\n"                                                                     \
    "non-blank, XW, XW | 40x\n"                                                                    \
    "3B/XW, 3B/XW, 3B/XW | 40x\n"                                                                  \
    "2B/XW, 2B/XW, 2B/XW | 25x\n"                                                                  \
    "1B/XW, 1B/XW, XW | 20x\n"                                                                     \
    "CH/XW, CH/XW, XW | 20x\n"                                                                     \
    "1B/2B/3B/CH/XW, 1B/2B/3B/CH/XW, XW | 10x\n"                                                   \
    "any, CH, XW | 10x\n"                                                                          \
    "1B/XW, 1B/XW, 1B/XW | 10x\n"                                                                  \
    "CH/XW, CH/XW, CH/XW | 10x\n"                                                                  \
    "1B/2B/3B/XW, 1B/2B/3B/XW, 1B/2B/3B/XW | 5x\n"                                                 \
    "any, CH/XW, CH | 5x\n"                                                                        \
    "any, any, CH | 2x\n"

// Pays the same as kBMHP3CM for XW, 7, the bars and CH. The slots are written in the opposite
// order, which makes no difference when stops may be paired with slots freely. Two neighbouring
// lines of equal pay are swapped in two places, so the rule index can differ while the award does
// not. Three XW pay 1600 at 2 coins and 2500 at 3.
inline constexpr ScheduleText kWOPL3CM = {"XW, XW, XW | 800x 2500@3\n" WOPL_LOWER,
                                          PaySchedule::AnyOrder};

// One XC triples an award and two multiply it by nine: 7, 7, 7 pays 100x, 7, 7, XC pays 300x and
// 7, XC, XC pays 900x; for 3B the steps are 40x, 120x and 360x. XC, XC, 1B gets its 90x from the
// non-blank line, which must therefore stay above the 30x line for 1B/XC. The late 10x line for
// two XC is what remains for XC, XC, blank, since a non-blank third stop has been paid higher up.
#define COPL_LOWER                                                                                 \
    "7/XC, XC, XC | 900x\n"                                                                        \
    "7/3B/XC, XC, XC | 360x\n"                                                                     \
    "7/XC, 7/XC, XC | 300x\n"                                                                      \
    "7/2B/3B/XC, XC, XC | 180x\n"                                                                  \
    "3B/XC, 3B/XC, XC | 120x\n"                                                                    \
    "7/XC, 7/XC, 7/XC | 100x\n"                                                                    \
    "non-blank, XC, XC | 90x\n"                                                                    \
    "2B/XC, 2B/XC, XC | 60x\n"                                                                     \
    "3B/XC, 3B/XC, 3B/XC | 40x\n"                                                                  \
    "1B/XC, 1B/XC, XC | 30x\n"                                                                     \
    "2B/XC, 2B/XC, 2B/XC | 20x\n"                                                                  \
    "1B/2B/3B/XC, 1B/2B/3B/XC, XC | 15x\n"                                                         \
    "1B/XC, 1B/XC, 1B/XC | 10x\n"                                                                  \
    "XC, XC, any | 10x\n"                                                                          \
    "1B/2B/3B/XC, 1B/2B/3B/XC, 1B/2B/3B/XC | 5x\n"

// Three XC also fit the 900x line, so the list has to come first: 1000 for 1 coin and 2500 for 2,
// where the product would give 1800. The closing line pays 2x for a single XC on any reel, such as
// XC, 7, 1B. It is kept out of the macro, not shared.
inline constexpr ScheduleText kCOPL2CM = {
    "XC, XC, XC | 1000/2500\n" COPL_LOWER "any, any, XC | 2x\n", PaySchedule::AnyOrder};

// XL and BS complete the same sets, so BS, XL, 7 pays 100x and neither multiplies. The first line
// pays 200x for three stops of XL and BS together. Three XL fit it as well, which is why both
// tables using this macro put their XL line before it. With a blank third stop, XL and BS still
// pay 5x as a pair; XL, 7, 3B fits no set and pays 2x for the one XL.
#define PLUM_LOWER                                                                                 \
    "XL/BS, XL/BS, XL/BS | 200x\n"                                                                 \
    "7/XL/BS, 7/XL/BS, 7/XL/BS | 100x\n"                                                           \
    "3B/XL/BS, 3B/XL/BS, 3B/XL/BS | 50x\n"                                                         \
    "2B/XL/BS, 2B/XL/BS, 2B/XL/BS | 20x\n"                                                         \
    "1B/XL/BS, 1B/XL/BS, 1B/XL/BS | 10x\n"                                                         \
    "1B/2B/3B/XL/BS, 1B/2B/3B/XL/BS, 1B/2B/3B/XL/BS | 5x\n"                                        \
    "XL/BS, XL/BS, any | 5x\n"                                                                     \
    "any, any, XL/BS | 2x\n"

// Written out in full because its second line is a list: XL and BS mixed pay 200, 500 and 1000,
// where the 200x of PLUM_LOWER would give 200, 400 and 600. From the 7/XL/BS line down the rules
// equal that macro, but as a separate copy, so an edit to the macro does not reach this table.
// Three XL pay 1000, 2500 and 10000.
inline constexpr ScheduleText kLPLM3CM = {"XL, XL, XL | 1000/2500/10000\n"
                                          "XL/BS, XL/BS, XL/BS | 200/500/1000\n"
                                          "7/XL/BS, 7/XL/BS, 7/XL/BS | 100x\n"
                                          "3B/XL/BS, 3B/XL/BS, 3B/XL/BS | 50x\n"
                                          "2B/XL/BS, 2B/XL/BS, 2B/XL/BS | 20x\n"
                                          "1B/XL/BS, 1B/XL/BS, 1B/XL/BS | 10x\n"
                                          "1B/2B/3B/XL/BS, 1B/2B/3B/XL/BS, 1B/2B/3B/XL/BS | 5x\n"
                                          "XL/BS, XL/BS, any | 5x\n"
                                          "any, any, XL/BS | 2x\n",
                                          PaySchedule::AnyOrder};
// Three XL are a plain product, 1000 for each coin and 5000 at 5. The line is needed even without
// a bonus, since the first PLUM_LOWER line would pay those stops just 200x.
inline constexpr ScheduleText kLPLM5CM = {"XL, XL, XL | 1000x\n" PLUM_LOWER, PaySchedule::AnyOrder};
// Reaches the same 5000 as kLPLM5CM at 5 coins, but by a bonus: the product is 500x, so 4 coins
// pay 2000 where the other table pays 4000. All other awards are the shared ones.
inline constexpr ScheduleText kSLP5CM = {"XL, XL, XL | 500x 5000@5\n" PLUM_LOWER,
                                         PaySchedule::AnyOrder};

// ---- quint, boost and decima wilds ----

inline constexpr ScheduleText kOPNQ3CM = {"GQ, GQ, GQ | 2000/5000/15000\n"
                                          "GQ, GQ, GQ/R7 | 1500x\n"
                                          "GQ, GQ, GQ/7B/R7 | 1250x\n"
                                          "GQ, GQ, GQ/3B/7B/R7 | 750x\n"
                                          "GQ, GQ, GQ/2B/3B/7B/R7 | 500x\n"
                                          "GQ, GQ/R7, GQ/R7 | 300x\n"
                                          "GQ, GQ, non-blank | 250x\n"
                                          "GQ, GQ/7B, GQ/7B | 250x\n"
                                          "GQ, GQ/7B/R7, GQ/7B/R7 | 200x\n"
                                          "GQ, GQ/3B, GQ/3B | 150x\n"
                                          "GQ, GQ/2B, GQ/2B | 100x\n"
                                          "GQ/R7, GQ/R7, GQ/R7 | 60x\n"
                                          "GQ, GQ/1B, GQ/1B | 50x\n"
                                          "GQ, GQ/CH, GQ/CH | 50x\n"
                                          "GQ/7B, GQ/7B, GQ/7B | 50x\n"
                                          "GQ/7B/R7, GQ/7B/R7, GQ/7B/R7 | 40x\n"
                                          "GQ/3B, GQ/3B, GQ/3B | 30x\n"
                                          "GQ, GQ/1B/2B/3B/CH/7B, GQ/1B/2B/3B/CH/7B | 25x\n"
                                          "GQ/CH, GQ, any | 25x\n"
                                          "GQ/2B, GQ/2B, GQ/2B | 20x\n"
                                          "GQ/1B, GQ/1B, GQ/1B | 10x\n"
                                          "GQ/CH, GQ/CH, GQ/CH | 10x\n"
                                          "GQ/1B/2B/3B/7B, GQ/1B/2B/3B/7B, GQ/1B/2B/3B/7B | 5x\n"
                                          "any, GQ/CH, GQ/CH | 5x\n"
                                          "any, any, CH | 2x\n",
                                          PaySchedule::AnyOrder};

// Each GQ multiplies by five. R7, R7, R7 pays 60x, R7, R7, GQ pays 300x and R7, GQ, GQ pays 1500x;
// for 2B the steps are 20x, 100x and 500x. GQ, GQ, 1B has no line of its own and takes 250x from
// the non-blank rule. GQ, GQ, blank misses that one but fits "any, CH/GQ, GQ" for 25x, because GQ
// may fill the CH slot. A lone GQ beside R7 and a blank pays nothing, as no line rewards one GQ by
// itself.
#define PB_LOWER                                                                                   \
    "R7/GQ, GQ, GQ | 1500x\n"                                                                      \
    "R7/7B/GQ, GQ, GQ | 1250x\n"                                                                   \
    "R7/7B/3B/GQ, GQ, GQ | 750x\n"                                                                 \
    "R7/7B/2B/3B/GQ, GQ, GQ | 500x\n"                                                              \
    "R7/GQ, R7/GQ, GQ | 300x\n"                                                                    \
    "non-blank, GQ, GQ | 250x\n"                                                                   \
    "7B/GQ, 7B/GQ, GQ | 250x\n"                                                                    \
    "R7/7B/GQ, R7/7B/GQ, GQ | 200x\n"                                                              \
    "3B/GQ, 3B/GQ, GQ | 150x\n"                                                                    \
    "2B/GQ, 2B/GQ, GQ | 100x\n"                                                                    \
    "R7/GQ, R7/GQ, R7/GQ | 60x\n"                                                                  \
    "7B/GQ, 7B/GQ, 7B/GQ | 50x\n"                                                                  \
    "1B/GQ, 1B/GQ, GQ | 50x\n"                                                                     \
    "CH/GQ, CH/GQ, GQ | 50x\n"                                                                     \
    "R7/7B/GQ, R7/7B/GQ, R7/7B/GQ | 40x\n"                                                         \
    "3B/GQ, 3B/GQ, 3B/GQ | 30x\n"                                                                  \
    "7B/1B/2B/3B/CH/GQ, 7B/1B/2B/3B/CH/GQ, GQ | 25x\n"                                             \
    "any, CH/GQ, GQ | 25x\n"                                                                       \
    "2B/GQ, 2B/GQ, 2B/GQ | 20x\n"                                                                  \
    "1B/GQ, 1B/GQ, 1B/GQ | 10x\n"                                                                  \
    "CH/GQ, CH/GQ, CH/GQ | 10x\n"                                                                  \
    "7B/1B/2B/3B/GQ, 7B/1B/2B/3B/GQ, 7B/1B/2B/3B/GQ | 5x\n"                                        \
    "any, CH/GQ, CH/GQ | 5x\n"                                                                     \
    "any, any, CH | 2x\n"

// Three GQ also fit the 1500x line of the macro, so their own line comes first. They pay 2000 for
// each coin up to 8000 at 4, and 20000 at 5 coins in place of 10000.
inline constexpr ScheduleText kPB5CM = {"GQ, GQ, GQ | 2000x 20000@5\n" PB_LOWER,
                                        PaySchedule::AnyOrder};

// Each XD multiplies by ten: 3B, 3B, 3B pays 30x, 3B, 3B, XD pays 300x and 3B, XD, XD pays 3000x.
// XD, XD, 1B and XD, XD, CH get their 1000x from the non-blank line, so that line must stay above
// the 100x ones. Mixed bars go from 5x to 50x with one XD. XD, CH, blank pays 50x, but XD, XD,
// blank fits no line, because the lines that accept a blank ask for a real CH.
#define DBO_LOWER                                                                                  \
    "7/XD, XD, XD | 5000x\n"                                                                       \
    "7/3B/XD, XD, XD | 3000x\n"                                                                    \
    "7/2B/3B/XD, XD, XD | 2000x\n"                                                                 \
    "non-blank, XD, XD | 1000x\n"                                                                  \
    "7/XD, 7/XD, XD | 500x\n"                                                                      \
    "3B/XD, 3B/XD, XD | 300x\n"                                                                    \
    "2B/XD, 2B/XD, XD | 200x\n"                                                                    \
    "1B/XD, 1B/XD, XD | 100x\n"                                                                    \
    "CH/XD, CH/XD, XD | 100x\n"                                                                    \
    "1B/2B/3B/CH/XD, 1B/2B/3B/CH/XD, XD | 50x\n"                                                   \
    "any, CH, XD | 50x\n"                                                                          \
    "7/XD, 7/XD, 7/XD | 50x\n"                                                                     \
    "3B/XD, 3B/XD, 3B/XD | 30x\n"                                                                  \
    "2B/XD, 2B/XD, 2B/XD | 20x\n"                                                                  \
    "1B/XD, 1B/XD, 1B/XD | 10x\n"                                                                  \
    "CH/XD, CH/XD, CH/XD | 10x\n"                                                                  \
    "1B/2B/3B/XD, 1B/2B/3B/XD, 1B/2B/3B/XD | 5x\n"                                                 \
    "any, CH/XD, CH | 5x\n"                                                                        \
    "any, any, CH | 2x\n"

// The top line matters at 3 coins alone: it pays 25000 there, while at 1 and 2 coins it gives the
// same 5000 and 10000 as the first shared line, which three XD would otherwise match for 15000 at
// 3 coins.
inline constexpr ScheduleText kDBO3CM = {"XD, XD, XD | 5000x 25000@3\n" DBO_LOWER,
                                         PaySchedule::AnyOrder};
// Three XD fall to the first rule: 7/XD, XD, XD.
inline constexpr ScheduleText kDBO5CM = {DBO_LOWER, PaySchedule::AnyOrder};

// Pays have neither an x nor a slash, so they are fixed and do not grow with the coins. Reel order
// decides between neighbours: WS, H7, WS fits the first mixed line and pays 239, while H7, WS, WS
// needs H7 on reel 2 for that and gets 150. Since order counts, pairs and single WS need three
// lines each, one for each position. The last line is in practice the award for three blanks,
// because a trio with WS in it has already been paid at least 2.
inline constexpr ScheduleText kQT1CM = {"WS, WS, WS | 5000\n"
                                        "R7/WS, H7/WS, B7/WS | 239\n"
                                        "R7/WS, R7/WS, R7/WS | 200\n"
                                        "H7/WS, H7/WS, H7/WS | 150\n"
                                        "B7/WS, B7/WS, B7/WS | 100\n"
                                        "R7/H7/B7/WS, R7/H7/B7/WS, R7/H7/B7/WS | 50\n"
                                        "RB/WS, HB/WS, BB/WS | 50\n"
                                        "BB/WS, BB/WS, BB/WS | 40\n"
                                        "HB/WS, HB/WS, HB/WS | 25\n"
                                        "R7/RB/WS, H7/HB/WS, B7/BB/WS | 20\n"
                                        "RB/WS, RB/WS, RB/WS | 10\n"
                                        "RB/HB/BB/WS, RB/HB/BB/WS, RB/HB/BB/WS | 5\n"
                                        "WS, WS, any | 5\n"
                                        "WS, any, WS | 5\n"
                                        "any, WS, WS | 5\n"
                                        "any, any, WS | 2\n"
                                        "any, WS, any | 2\n"
                                        "WS, any, any | 2\n"
                                        "R7/RB/WS, R7/RB/WS, R7/RB/WS | 2\n"
                                        "H7/HB/WS, H7/HB/WS, H7/HB/WS | 2\n"
                                        "B7/BB/WS, B7/BB/WS, B7/BB/WS | 2\n"
                                        "WS/blank, WS/blank, WS/blank | 1\n",
                                        PaySchedule::InOrder};

// Each DJ doubles: B7, B7, B7 pays 200x, DJ, B7, B7 pays 400x and DJ, DJ, B7 pays 800x. No slot
// accepts a blank, so one blank stop means no award, whatever the others show. DJ, R7, 1B misses
// all the sets and takes 4x from the line for one DJ and two non-blank stops, twice the 2x that
// three unrelated symbols earn. Three DJ use a list, so 2 coins pay 2500 and 3 pay 4000, against
// 1600 and 2400 from the 800x line below.
inline constexpr ScheduleText kWQUD3CM = {"DJ, DJ, DJ | 1000/2500/4000\n"
                                          "DJ, DJ, DJ/B7 | 800x\n"
                                          "DJ, DJ, DJ/R7/B7 | 400x\n"
                                          "DJ, DJ/B7, DJ/B7 | 400x\n"
                                          "DJ, DJ/R7, DJ/R7 | 200x\n"
                                          "DJ/B7, DJ/B7, DJ/B7 | 200x\n"
                                          "DJ, DJ, DJ/7B/R7/B7 | 160x\n"
                                          "DJ/R7, DJ/R7, DJ/R7 | 100x\n"
                                          "DJ, DJ/7B, DJ/7B | 80x\n"
                                          "DJ, DJ/7B/R7/B7, DJ/7B/R7/B7 | 40x\n"
                                          "DJ, DJ, non-blank | 40x\n"
                                          "DJ/7B, DJ/7B, DJ/7B | 40x\n"
                                          "DJ/7B/R7/B7, DJ/7B/R7/B7, DJ/7B/R7/B7 | 20x\n"
                                          "DJ, DJ/1B, DJ/1B | 20x\n"
                                          "DJ, non-blank, DJ/7B | 10x\n"
                                          "DJ/1B, DJ/1B, DJ/1B | 10x\n"
                                          "DJ/1B/7B, DJ/1B/7B, DJ/1B/7B | 5x\n"
                                          "DJ, non-blank, non-blank | 4x\n"
                                          "non-blank, non-blank, non-blank | 2x\n",
                                          PaySchedule::AnyOrder};

// DC doubles each time: H7, H7, H7 pays 150x, DC, H7, H7 pays 300x and DC, DC, H7 pays 600x. DC,
// DC, 1B takes 40x from the non-blank line, but DC, DC, blank has to wait for the 5x line near the
// end. One DC among unrelated stops pays 2x. That leaves just three blanks for the closing line,
// which returns the coins played: 3 coins pay 3. Three DC pay 4000 at 3 coins instead of 3000.
inline constexpr ScheduleText kLTL3CM = {"DC, DC, DC | 1000x 4000@3\n"
                                         "DC, DC, DC/R7 | 800x\n"
                                         "DC, DC, DC/R7/H7 | 600x\n"
                                         "DC, DC, DC/R7/H7/B7 | 400x\n"
                                         "DC, DC/R7, DC/R7 | 400x\n"
                                         "DC, DC/H7, DC/H7 | 300x\n"
                                         "DC, DC/B7, DC/B7 | 200x\n"
                                         "DC/R7, DC/R7, DC/R7 | 200x\n"
                                         "DC, DC, DC/3B/R7/H7/B7 | 160x\n"
                                         "DC/H7, DC/H7, DC/H7 | 150x\n"
                                         "DC, DC/R7/H7/B7, DC/R7/H7/B7 | 100x\n"
                                         "DC/B7, DC/B7, DC/B7 | 100x\n"
                                         "DC, DC, DC/2B/3B/R7/H7/B7 | 80x\n"
                                         "DC, DC/3B, DC/3B | 80x\n"
                                         "DC/R7/H7/B7, DC/R7/H7/B7, DC/R7/H7/B7 | 50x\n"
                                         "DC, DC, non-blank | 40x\n"
                                         "DC, DC/2B, DC/2B | 40x\n"
                                         "DC/3B, DC/3B, DC/3B | 40x\n"
                                         "DC, DC/1B, DC/1B | 20x\n"
                                         "DC/2B, DC/2B, DC/2B | 20x\n"
                                         "DC, DC/1B/2B/3B, DC/1B/2B/3B | 10x\n"
                                         "DC/1B, DC/1B, DC/1B | 10x\n"
                                         "DC/1B/2B/3B, DC/1B/2B/3B, DC/1B/2B/3B | 5x\n"
                                         "DC, DC, any | 5x\n"
                                         "DC, any, any | 2x\n"
                                         "DC/blank, DC/blank, DC/blank | C\n",
                                         PaySchedule::AnyOrder};

// XL and WD both stand in for other symbols, without multiplying. Three of one kind pay 500/5000,
// but a mixture of the two pays 400x, which is 800 at 2 coins, so the two pure lines must come
// first. Reel order matters for the colours: R7, XL, B7 pays 300x, while XL, XL, R7 has R7 on reel
// 3, misses that line and pays 200x as three R7. The 5x and 2x lines repeat for each position
// because the slots are fixed to reels.
inline constexpr ScheduleText kFOXH2CM = {"XL, XL, XL | 500/5000\n"
                                          "WD, WD, WD | 500/5000\n"
                                          "XL/WD, XL/WD, XL/WD | 400x\n"
                                          "XL/WD/R7, XL/WD/H7, XL/WD/B7 | 300x\n"
                                          "XL/WD/R7, XL/WD/R7, XL/WD/R7 | 200x\n"
                                          "XL/WD/H7, XL/WD/H7, XL/WD/H7 | 150x\n"
                                          "XL/WD/B7, XL/WD/B7, XL/WD/B7 | 100x\n"
                                          "XL/WD/R7/H7/B7, XL/WD/R7/H7/B7, XL/WD/R7/H7/B7 | 50x\n"
                                          "XL/WD/RB, XL/WD/HB, XL/WD/BB | 50x\n"
                                          "XL/WD/BB, XL/WD/BB, XL/WD/BB | 40x\n"
                                          "XL/WD/HB, XL/WD/HB, XL/WD/HB | 25x\n"
                                          "XL/WD/RB/R7, XL/WD/HB/H7, XL/WD/BB/B7 | 20x\n"
                                          "XL/WD/RB, XL/WD/RB, XL/WD/RB | 10x\n"
                                          "XL/WD/RB/HB/BB, XL/WD/RB/HB/BB, XL/WD/RB/HB/BB | 5x\n"
                                          "XL/WD, XL/WD, any | 5x\n"
                                          "XL/WD, any, XL/WD | 5x\n"
                                          "any, XL/WD, XL/WD | 5x\n"
                                          "XL/WD, any, any | 2x\n"
                                          "any, XL/WD, any | 2x\n"
                                          "any, any, XL/WD | 2x\n"
                                          "XL/WD/RB/R7, XL/WD/RB/R7, XL/WD/RB/R7 | 2x\n"
                                          "XL/WD/HB/H7, XL/WD/HB/H7, XL/WD/HB/H7 | 2x\n"
                                          "XL/WD/BB/B7, XL/WD/BB/B7, XL/WD/BB/B7 | 2x\n",
                                          PaySchedule::InOrder};

// JW fills each set without multiplying: JW, JW, ST pays 100x, the same as three ST. JW also
// counts as CH, so JW, JW, blank earns 5x from the pair line and JW, CH, 3B does too. JW, ST, 7
// fits no set and pays 2x for the single JW. Both users must place their three-JW line above this
// part, where the ST/JW line would take it for 100x.
#define LNRW_LOWER                                                                                 \
    "ST/JW, ST/JW, ST/JW | 100x\n"                                                                 \
    "JW/3B, JW/3B, JW/3B | 40x\n"                                                                  \
    "JW/2B, JW/2B, JW/2B | 20x\n"                                                                  \
    "JW/1B, JW/1B, JW/1B | 10x\n"                                                                  \
    "JW/CH, JW/CH, JW/CH | 10x\n"                                                                  \
    "any, JW/CH, JW/CH | 5x\n"                                                                     \
    "JW/1B/2B/3B, JW/1B/2B/3B, JW/1B/2B/3B | 5x\n"                                                 \
    "any, any, JW/CH | 2x\n"

// Both top awards are lists that favour the second coin: 1000 then 5000 for three JW, and 200 then
// 500 for sets of JW and 7. A third coin would add nothing, as counts past the end of a list take
// its last entry.
inline constexpr ScheduleText kLNRW2CM = {"JW, JW, JW | 1000/5000\n"
                                          "JW/7, JW/7, JW/7 | 200/500\n" LNRW_LOWER,
                                          PaySchedule::AnyOrder};
// Two coins pay 2000 for three JW, below the 5000 of the two-coin table; the jump comes at 3
// coins, with 10000 in place of 3000. For JW/7 the third coin gives 1000 where the product is 600.
inline constexpr ScheduleText kLNRW3CM = {"JW, JW, JW | 1000x 10000@3\n"
                                          "JW/7, JW/7, JW/7 | 200x 1000@3\n" LNRW_LOWER,
                                          PaySchedule::AnyOrder};

// A list that starts with 0 makes the seven awards wait for the second coin. With 1 coin, 7, 7, 7
// still matches its line and pays 0; the search ends there and matchingRule returns a valid index,
// so an index of 0 or more does not by itself mean a win. The bar and blank lines are fixed: 3B,
// 3B, 3B pays 100 for either coin count. Y7, Y7, Y7 must precede the mixed 7/Y7 line, or 2 coins
// would pay 50 instead of 1000.
inline constexpr ScheduleText kEMB72BP = {"Y7, Y7, Y7 | 0/1000\n"
                                          "3B, 3B, 3B | 100\n"
                                          "7, 7, 7 | 0/100\n"
                                          "2B, 2B, 2B | 50\n"
                                          "7/Y7, 7/Y7, 7/Y7 | 0/50\n"
                                          "1B, 1B, 1B | 10\n"
                                          "1B/2B/3B, 1B/2B/3B, 1B/2B/3B | 5\n"
                                          "blank, blank, blank | 1\n",
                                          PaySchedule::AnyOrder};

// No symbol stands in for another here. R7, H7, B7 on reels 1 to 3 pays 2400, 4800 and then 10000
// in place of 7200; in another order the same stops pay 80x. Three R7 follow a list whose steps
// are not multiples: 1199, 2400, 5000. R7, RB, H7 pays nothing, because this table has no line for
// loose mixtures of sevens and bars such as SKYE_LOWER ends with. Three blanks return the coins
// played.
inline constexpr ScheduleText kSPC3CM = {"R7, H7, B7 | 2400x 10000@3\n"
                                         "R7, R7, R7 | 1199/2400/5000\n"
                                         "H7, H7, H7 | 200x\n"
                                         "B7, B7, B7 | 150x\n"
                                         "R7/B7/H7, R7/B7/H7, R7/B7/H7 | 80x\n"
                                         "RB, HB, BB | 50x\n"
                                         "BB, BB, BB | 40x\n"
                                         "HB, HB, HB | 25x\n"
                                         "R7/RB, H7/HB, B7/BB | 20x\n"
                                         "RB, RB, RB | 10x\n"
                                         "RB/HB/BB, RB/HB/BB, RB/HB/BB | 5x\n"
                                         "R7/RB, R7/RB, R7/RB | 2x\n"
                                         "B7/BB, B7/BB, B7/BB | 2x\n"
                                         "H7/HB, H7/HB, H7/HB | 2x\n"
                                         "blank, blank, blank | C\n",
                                         PaySchedule::InOrder};

// DS is the wild; red is RB or R7, white HB or H7, blue BB or B7.
inline constexpr ScheduleText kSCPD3CM = {"S: DS, DS, DS | 1000/2000/10000\n"
                                          "R: R7, DS, DS | 1200x\n"
                                          "R: DS, H7, DS | 1200x\n"
                                          "R: DS, DS, B7 | 1200x\n"
                                          "R: R7, H7, DS | 600x\n"
                                          "R: R7, DS, B7 | 600x\n"
                                          "R: DS, H7, B7 | 600x\n"
                                          "R: DS, R7, DS | 480x\n"
                                          "R: DS, DS, R7 | 480x\n"
                                          "R: H7, DS, DS | 400x\n"
                                          "R: DS, DS, H7 | 400x\n"
                                          "R: B7, DS, DS | 320x\n"
                                          "R: DS, B7, DS | 320x\n"
                                          "R: R7, H7, B7 | 300x\n"
                                          "R: R7, R7, DS | 240x\n"
                                          "R: R7, DS, R7 | 240x\n"
                                          "R: DS, R7, R7 | 240x\n"
                                          "R: H7, DS, H7 | 200x\n"
                                          "R: DS, H7, H7 | 200x\n"
                                          "R: H7, H7, DS | 200x\n"
                                          "R: B7, DS, B7 | 160x\n"
                                          "R: DS, B7, B7 | 160x\n"
                                          "R: B7, B7, DS | 160x\n"
                                          "R: RB, DS, DS | 160x\n"
                                          "R: DS, HB, DS | 160x\n"
                                          "R: DS, DS, BB | 160x\n"
                                          "R: DS, BB, DS | 120x\n"
                                          "R: BB, DS, DS | 120x\n"
                                          "R: R7, R7, R7 | 120x\n"
                                          "R: H7, H7, H7 | 100x\n"
                                          "R: B7, B7, B7 | 80x\n"
                                          "S: R7/H7/B7, R7/H7/B7, DS | 80x\n"
                                          "R: RB, HB, DS | 80x\n"
                                          "R: RB, DS, BB | 80x\n"
                                          "R: DS, HB, BB | 80x\n"
                                          "R: DS, DS, HB | 80x\n"
                                          "R: HB, DS, DS | 80x\n"
                                          "R: BB, DS, BB | 60x\n"
                                          "R: DS, BB, BB | 60x\n"
                                          "R: BB, BB, DS | 60x\n"
                                          "S: R7/H7/B7, R7/H7/B7, R7/H7/B7 | 40x\n"
                                          "R: RB, HB, BB | 40x\n"
                                          "R: DS, HB, HB | 40x\n"
                                          "R: HB, DS, HB | 40x\n"
                                          "R: HB, HB, DS | 40x\n"
                                          "R: DS, HB/H7, BB/B7 | 40x\n"
                                          "R: RB/R7, DS, BB/B7 | 40x\n"
                                          "R: RB/R7, HB/H7, DS | 40x\n"
                                          "R: DS, DS, RB | 40x\n"
                                          "R: BB, BB, BB | 30x\n"
                                          "R: HB, HB, HB | 20x\n"
                                          "R: RB/R7, HB/H7, BB/B7 | 20x\n"
                                          "R: DS, RB, RB | 20x\n"
                                          "R: DS, RB, DS | 40x\n"
                                          "R: RB, DS, RB | 20x\n"
                                          "R: RB, RB, DS | 20x\n"
                                          "R: RB, RB, RB | 10x\n"
                                          "S: RB/HB/BB, RB/HB/BB, DS | 10x\n"
                                          "R: blank, DS, DS | 5x\n"
                                          "R: DS, blank, DS | 5x\n"
                                          "R: DS, DS, blank | 5x\n"
                                          "S: RB/HB/BB, RB/HB/BB, RB/HB/BB | 5x\n"
                                          "S: DS, RB/R7, RB/R7 | 4x\n"
                                          "S: DS, HB/H7, HB/H7 | 4x\n"
                                          "S: DS, BB/B7, BB/B7 | 4x\n"
                                          "S: RB/R7, RB/R7, RB/R7 | 2x\n"
                                          "S: HB/H7, HB/H7, HB/H7 | 2x\n"
                                          "S: BB/B7, BB/B7, BB/B7 | 2x\n"
                                          "S: DS, any, any | 2x\n"
                                          "S: blank, blank, blank | C\n",
                                          PaySchedule::InOrder};

// ---- line schedules of the multi-line machines (after the top award of the table) ----

inline constexpr ScheduleText kSPC3LnLine = {"R7, R7, R7 | 1000\n"
                                             "H7, H7, H7 | 200\n"
                                             "B7, B7, B7 | 150\n"
                                             "R7/H7/B7, R7/H7/B7, R7/H7/B7 | 80\n"
                                             "RB, HB, BB | 50\n"
                                             "BB, BB, BB | 40\n"
                                             "HB, HB, HB | 25\n"
                                             "R7/RB, H7/HB, B7/BB | 20\n"
                                             "RB, RB, RB | 10\n"
                                             "RB/HB/BB, RB/HB/BB, RB/HB/BB | 5\n"
                                             "R7/RB, R7/RB, R7/RB | 2\n"
                                             "H7/HB, H7/HB, H7/HB | 2\n"
                                             "B7/BB, B7/BB, B7/BB | 2\n"
                                             "blank, blank, blank | 1\n",
                                             PaySchedule::InOrder};

// The rules of COPL_LOWER in the same order, with the x removed from each pay. That makes them
// fixed amounts: 7, 7, XC pays 300 whatever coin count is passed to pay. The two texts are
// separate, so a change to one does not reach the other. There is no line for three XC alone;
// against this text they match the first rule and give 900.
#define COPL_LINE                                                                                  \
    "7/XC, XC, XC | 900\n"                                                                         \
    "7/3B/XC, XC, XC | 360\n"                                                                      \
    "7/XC, 7/XC, XC | 300\n"                                                                       \
    "7/2B/3B/XC, XC, XC | 180\n"                                                                   \
    "3B/XC, 3B/XC, XC | 120\n"                                                                     \
    "7/XC, 7/XC, 7/XC | 100\n"                                                                     \
    "non-blank, XC, XC | 90\n"                                                                     \
    "2B/XC, 2B/XC, XC | 60\n"                                                                      \
    "3B/XC, 3B/XC, 3B/XC | 40\n"                                                                   \
    "1B/XC, 1B/XC, XC | 30\n"                                                                      \
    "2B/XC, 2B/XC, 2B/XC | 20\n"                                                                   \
    "1B/2B/3B/XC, 1B/2B/3B/XC, XC | 15\n"                                                          \
    "1B/XC, 1B/XC, 1B/XC | 10\n"                                                                   \
    "XC, XC, any | 10\n"                                                                           \
    "1B/2B/3B/XC, 1B/2B/3B/XC, 1B/2B/3B/XC | 5\n"

// Without a line for one XC, stops such as XC, 7, 1B match nothing and pay 0; a single XC helps
// just by completing a set, as in XC, 7, 7 for 300.
inline constexpr ScheduleText kCOPLLine = {COPL_LINE, PaySchedule::AnyOrder};
// Adds 2 for a single XC on any reel, so XC, 7, 1B pays here. The line must stay last: it fits
// each trio with an XC in it, and higher up it would cut the larger awards down to 2.
inline constexpr ScheduleText kCOPL5LnLine = {COPL_LINE "any, any, XC | 2\n",
                                              PaySchedule::AnyOrder};

// Repeats the rules of PB_LOWER line by line with fixed pays, so the coin count passed to pay has
// no effect. CH, GQ, blank pays 25 and GQ, GQ, blank pays 25 from the same line. Three GQ match
// the first rule for 1500, since this text has no line of their own. It does not use the macro, so
// the two must be edited separately.
inline constexpr ScheduleText kPB5LnLine = {"R7/GQ, GQ, GQ | 1500\n"
                                            "R7/7B/GQ, GQ, GQ | 1250\n"
                                            "R7/7B/3B/GQ, GQ, GQ | 750\n"
                                            "R7/7B/2B/3B/GQ, GQ, GQ | 500\n"
                                            "R7/GQ, R7/GQ, GQ | 300\n"
                                            "non-blank, GQ, GQ | 250\n"
                                            "7B/GQ, 7B/GQ, GQ | 250\n"
                                            "R7/7B/GQ, R7/7B/GQ, GQ | 200\n"
                                            "3B/GQ, 3B/GQ, GQ | 150\n"
                                            "2B/GQ, 2B/GQ, GQ | 100\n"
                                            "R7/GQ, R7/GQ, R7/GQ | 60\n"
                                            "7B/GQ, 7B/GQ, 7B/GQ | 50\n"
                                            "1B/GQ, 1B/GQ, GQ | 50\n"
                                            "CH/GQ, CH/GQ, GQ | 50\n"
                                            "R7/7B/GQ, R7/7B/GQ, R7/7B/GQ | 40\n"
                                            "3B/GQ, 3B/GQ, 3B/GQ | 30\n"
                                            "7B/1B/2B/3B/CH/GQ, 7B/1B/2B/3B/CH/GQ, GQ | 25\n"
                                            "any, CH/GQ, GQ | 25\n"
                                            "2B/GQ, 2B/GQ, 2B/GQ | 20\n"
                                            "1B/GQ, 1B/GQ, 1B/GQ | 10\n"
                                            "CH/GQ, CH/GQ, CH/GQ | 10\n"
                                            "7B/1B/2B/3B/GQ, 7B/1B/2B/3B/GQ, 7B/1B/2B/3B/GQ | 5\n"
                                            "any, CH/GQ, CH/GQ | 5\n"
                                            "any, any, CH | 2\n",
                                            PaySchedule::AnyOrder};

// Each TJ multiplies by nine: 7, 7, 7 pays 60, 7, 7, TJ pays 540 and 7, TJ, TJ pays 4860; for 2B
// the steps are 20, 180 and 1620. TJ, TJ, 1B takes 810 from the non-blank line, nine times its 90
// with one TJ. TJ, CH, blank pays 45, but TJ, TJ, blank pays nothing, because the lines that take
// a blank need a CH on the reels. Three TJ fall to the first line.
inline constexpr ScheduleText kCCOP3LnLine = {"7/TJ, TJ, TJ | 4860\n"
                                              "7/3B/TJ, TJ, TJ | 3240\n"
                                              "7/2B/3B/TJ, TJ, TJ | 1620\n"
                                              "non-blank, TJ, TJ | 810\n"
                                              "7/TJ, 7/TJ, TJ | 540\n"
                                              "3B/TJ, 3B/TJ, TJ | 360\n"
                                              "2B/TJ, 2B/TJ, TJ | 180\n"
                                              "1B/TJ, 1B/TJ, TJ | 90\n"
                                              "CH/TJ, CH/TJ, TJ | 90\n"
                                              "7/TJ, 7/TJ, 7/TJ | 60\n"
                                              "1B/2B/3B/CH/TJ, 1B/2B/3B/CH/TJ, TJ | 45\n"
                                              "any, CH, TJ | 45\n"
                                              "3B/TJ, 3B/TJ, 3B/TJ | 40\n"
                                              "2B/TJ, 2B/TJ, 2B/TJ | 20\n"
                                              "1B/TJ, 1B/TJ, 1B/TJ | 10\n"
                                              "CH/TJ, CH/TJ, CH/TJ | 10\n"
                                              "1B/2B/3B/TJ, 1B/2B/3B/TJ, 1B/2B/3B/TJ | 5\n"
                                              "any, CH/TJ, CH | 5\n"
                                              "any, any, CH | 2\n",
                                              PaySchedule::AnyOrder};

// WD completes sets but does not multiply: 7, WD, WD pays the same 200 as 7, 7, 7. It counts as CH
// too, so WD, WD, blank pays 5 and a lone WD beside two blanks pays 2. Three WD fit all eight
// lines and get the first, 200. 7, WD, 1B completes no set and pays 2 for the WD.
inline constexpr ScheduleText kBNZT3LnLine = {"7/WD, 7/WD, 7/WD | 200\n"
                                              "3B/WD, 3B/WD, 3B/WD | 80\n"
                                              "2B/WD, 2B/WD, 2B/WD | 40\n"
                                              "1B/WD, 1B/WD, 1B/WD | 10\n"
                                              "CH/WD, CH/WD, CH/WD | 10\n"
                                              "any, CH/WD, CH/WD | 5\n"
                                              "1B/2B/3B/WD, 1B/2B/3B/WD, 1B/2B/3B/WD | 5\n"
                                              "any, any, CH/WD | 2\n",
                                              PaySchedule::AnyOrder};

// Each QW multiplies by four: 7, 7, 7 pays 60, 7, 7, QW pays 240 and 7, QW, QW pays 960; mixed
// bars go from 5 to 20 with one QW. QW, QW, CH gets 160 from the non-blank line, so that line has
// to stay above the 40 for CH, CH, QW, whose sets it also fits. QW, QW, blank pays nothing, while
// QW, CH, blank pays 20.
inline constexpr ScheduleText kWWOP3LnLine = {"7/QW, QW, QW | 960\n"
                                              "7/3B/QW, QW, QW | 480\n"
                                              "7/2B/3B/QW, QW, QW | 320\n"
                                              "7/QW, 7/QW, QW | 240\n"
                                              "non-blank, QW, QW | 160\n"
                                              "3B/QW, 3B/QW, QW | 120\n"
                                              "2B/QW, 2B/QW, QW | 80\n"
                                              "7/QW, 7/QW, 7/QW | 60\n"
                                              "1B/QW, 1B/QW, QW | 40\n"
                                              "CH/QW, CH/QW, QW | 40\n"
                                              "3B/QW, 3B/QW, 3B/QW | 30\n"
                                              "1B/2B/3B/CH/QW, 1B/2B/3B/CH/QW, QW | 20\n"
                                              "any, CH, QW | 20\n"
                                              "2B/QW, 2B/QW, 2B/QW | 20\n"
                                              "1B/QW, 1B/QW, 1B/QW | 10\n"
                                              "CH/QW, CH/QW, CH/QW | 10\n"
                                              "1B/2B/3B/QW, 1B/2B/3B/QW, 1B/2B/3B/QW | 5\n"
                                              "any, CH/QW, CH | 5\n"
                                              "any, any, CH | 2\n",
                                              PaySchedule::AnyOrder};

} // namespace schedules

#undef PUFR_LOWER
#undef XW_CH_LOWER
#undef SKYE_LOWER
#undef TMBL_LOWER
#undef JMBK_UPPER
#undef WOPL_LOWER
#undef COPL_LOWER
#undef PLUM_LOWER
#undef PB_LOWER
#undef DBO_LOWER
#undef LNRW_LOWER
#undef COPL_LINE
