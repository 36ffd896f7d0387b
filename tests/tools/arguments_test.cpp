// Each program with bad arguments: the exit code and the message a user reads. --help answers
// on stdout with 0, a bad argument names what is wrong (and the range) with the usage on stderr
// and 2, a failure one line naming the file and the reason with 1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "TempDir.h"

namespace {

struct Result {
    int code = -1; // exit status, or 128 + signal
    std::string out, err;
};

// A file that cannot be opened reads as an empty string, just like an empty file; a test that
// depends on the content has to check for that itself.
std::string slurp(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// Runs program with args in folder dir (no shell between), capturing both streams.
Result run(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
           const TempDir& scratch) {
    // The captured streams are files in scratch, which the tests here also use as the working
    // folder, so the names stdout and stderr are taken there.
    std::string outPath = scratch / "stdout", errPath = scratch / "stderr";
    pid_t child = fork();
    if (child == 0) {
        // Exit codes 126 (no such working folder) and 127 (execv came back) are ones no test here
        // expects, so a program that never started shows up as a wrong code. _exit keeps the
        // forked copy from running the test framework's own clean-up.
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        // O_TRUNC matters because one test runs several programs over the same two files: without
        // it a short answer would keep the tail of a longer one before it.
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        // execv wants a null-terminated array of non-const pointers. They point into program and
        // args, which stay alive until the process image is replaced.
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    Result r;
    // A program ended by signal 11 gives 139, so a crash cannot be mistaken for one of the exit
    // codes tested here.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // Read only after waitpid, when the program has ended and what it wrote is complete.
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    return r;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string name(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The members are initialised in the order they are declared, and that order counts: dir_ must
// exist before the texts are written into it, and opaline_ must be read before the three faulty
// copies are made from it. The framework builds a new fixture for each test, so no test sees
// another's files.
class Arguments : public ::testing::Test {
protected:
    TempDir dir_;
    // A text that is not a definition text, one too long for a record, and a folder.
    std::string notText_ = dir_.write("notes.txt", "SS:12 a title\nthis is no stop line\n");
    // 70000 bytes is well past the 32767 that the expected message gives as the limit of a record.
    std::string longText_ = dir_.write("long.txt", std::string(70000, 'x'));
    // The comma expression writes an empty file only to bring the folder into being, then yields
    // the folder's path.
    std::string folder_ = (dir_.write("folder/keep", ""), dir_ / "folder");
    std::string qt_ = std::string(MACHINES_DIR) + "/qt_1cm.txt";
    // Machine 24's own text with one fault put in: a strip line out of turn, a strip stop
    // renamed so that a weight line no longer finds it, a token (all through) no symbol has.
    std::string opaline_ = slurp(MACHINES_DIR "/wopl_3cm.txt");
    // Only the first match changes, so one strip reads 4, 6, 6 and the program has to complain of
    // a 6 where 5 was due.
    std::string skipped_ = dir_.write("skipped.txt", replaced(opaline_, "Line #5 ", "Line #6 "));
    std::string misplaced_ =
        dir_.write("misplaced.txt", replaced(opaline_, "Line #3 ~~ ~~ 7", "Line #3 ~~ ~~ QQ"));
    // Replaced throughout, so that strip and weight lines still agree with each other and the
    // unknown symbol is the fault that remains. The leading blank ties the match to the start of a
    // token.
    std::string unknown_ = dir_.write("unknown.txt", replacedAll(opaline_, " XW", " QQ"));

    // Changes the first occurrence only. A phrase that is not there fails the test and leaves the
    // text as it was, so a change in the machine's text cannot quietly turn a faulty copy into a
    // good one. EXPECT is used because ASSERT cannot return from a function that has a value to
    // give.
    static std::string replaced(std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }
    // The search goes on behind the inserted text, so it ends even when to contains from. Unlike
    // replaced, it does not complain when nothing matches.
    static std::string replacedAll(std::string text, const std::string& from,
                                   const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }
};

TEST_F(Arguments, EachProgramAnswersHelpOnStdoutWithItsNameAndExitZero) {
    for (const char* program : {MKARCHIVE_PATH, SLOT_ODDS_PATH, SLOT_STRIPS_PATH, HOST_PATH}) {
        Result r = run(program, {"--help"}, dir_.path(), dir_);
        EXPECT_EQ(r.code, 0) << program;
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // output begins with this text. The blank after the name rules out a longer name that
        // merely starts the same way.
        EXPECT_EQ(r.out.rfind("usage: " + name(program) + " ", 0), 0u) << program << r.out;
        EXPECT_EQ(r.err, "") << program;
    }
}

TEST_F(Arguments, BadArgumentsAreNamedWithTheUsageOnStderrAndExitTwo) {
    // The rows sit at the edges of the ranges: 0 and 51 around the ids 1 to 50, and 4294967296 one
    // past the largest seed. '1abc' shows that digits followed by other characters are refused.
    // Coin counts depend on the machine: 2 is within the range of machine 1 but refused for
    // machine 20.
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string message; // the first line of stderr
    } cases[] = {
        {SLOT_ODDS_PATH, {}, "a command is needed"},
        {SLOT_ODDS_PATH, {"spin"}, "unknown command 'spin'"},
        {SLOT_ODDS_PATH, {"odds", "0"}, "'0': machine ids are 1 to 50"},
        {SLOT_ODDS_PATH, {"odds", "-3"}, "'-3': machine ids are 1 to 50"},
        {SLOT_ODDS_PATH, {"odds", "51"}, "'51': machine ids are 1 to 50"},
        {SLOT_ODDS_PATH, {"odds", "abc"}, "'abc': machine ids are 1 to 50"},
        {SLOT_ODDS_PATH,
         {"odds", "1", "2"},
         "odds takes a machine id or all, and optionally "
         "--text FILE"},
        {SLOT_ODDS_PATH,
         {"odds", "all", "--text", "x"},
         "a definition text is one machine's: give its id"},
        {SLOT_ODDS_PATH,
         {"pay", "1", "1abc", "a", "b", "c"},
         "'1abc': coin counts of machine 1 are 1 to 2"},
        {SLOT_ODDS_PATH,
         {"pay", "24", "4", "XW", "XW", "XW"},
         "'4': coin counts of machine 24 are 1 to 3"},
        {SLOT_ODDS_PATH, {"list", "x"}, "list takes no arguments"},
        {SLOT_ODDS_PATH,
         {"simulate", "20", "1"},
         "simulate takes an id, a coin count and a spin count"},
        {SLOT_ODDS_PATH, {"exact", "20"}, "exact takes an id and a coin count"},
        {SLOT_ODDS_PATH,
         {"simulate", "20", "2", "10"},
         "'2': coin counts of machine 20 are 1 to 1"},
        {SLOT_ODDS_PATH,
         {"simulate", "20", "1", "-1"},
         "'-1': spin counts are 0 to 9223372036854775807"},
        {SLOT_ODDS_PATH, {"simulate", "20", "1", "10", "--seed"}, "--seed needs a value"},
        {SLOT_ODDS_PATH,
         {"simulate", "20", "1", "10", "--seed", "x"},
         "'x': seeds are 0 to 4294967295"},
        {SLOT_ODDS_PATH, {"exact", "20", "1", "--seed", "3"}, "unexpected argument '--seed'"},
        {SLOT_ODDS_PATH,
         {"exact", "20", "1", "--file", "o.txt", "--file", "p.txt"},
         "unexpected argument '--file'"},
        {SLOT_STRIPS_PATH, {"1"}, "six arguments are needed"},
        {SLOT_STRIPS_PATH, {"51", "1", "1", "1", "100", "o.txt"}, "'51': machine ids are 1 to 50"},
        {SLOT_STRIPS_PATH,
         {"abc", "1", "1", "1", "100", "o.txt"},
         "'abc': machine ids are 1 to 50"},
        {SLOT_STRIPS_PATH,
         {"1", "1", "1", "-5", "100", "o.txt"},
         "'-5': iteration counts are 0 to 20000000"},
        {SLOT_STRIPS_PATH,
         {"1", "1", "1", "99999999999", "100", "o.txt"},
         "'99999999999': iteration counts are 0 to 20000000"},
        {SLOT_STRIPS_PATH,
         {"1", "1", "1", "10", "-100", "o.txt"},
         "'-100': weight totals are 22 to 1320"},
        {SLOT_STRIPS_PATH,
         {"1", "x1", "1", "10", "100", "o.txt"},
         "'x1': ss numbers are 0 to 32767"},
        {MKARCHIVE_PATH, {"out.bin"}, "an output and at least one text are needed"},
        {HOST_PATH, {"--backend=bogus"}, "unknown backend '--backend=bogus'"},
        {HOST_PATH, {"--fullscreen"}, "unknown argument '--fullscreen'"},
        {HOST_PATH, {"--seed=abc"}, "'abc': seeds are 0 to 4294967295"},
        {HOST_PATH, {"--seed=4294967296"}, "'4294967296': seeds are 0 to 4294967295"},
    };
    for (const Case& c : cases) {
        std::string what = name(c.program) + " " + testing::PrintToString(c.args);
        Result r = run(c.program, c.args, dir_.path(), dir_);
        EXPECT_EQ(r.code, 2) << what;
        // For slot-strips with one argument this is "slot-strips: six arguments are needed", a
        // line break and "usage: slot-strips". Only this beginning is compared, so the rest of the
        // usage text may change freely.
        std::string prefix = name(c.program) + ": " + c.message + "\nusage: " + name(c.program);
        EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << what << "\n" << r.err;
        EXPECT_EQ(r.out, "") << what;
    }
    // Several rows name o.txt as their output and run in dir_, so one look after the loop covers
    // them: access must fail because the file is not there.
    EXPECT_NE(access((dir_ / "o.txt").c_str(), F_OK), 0) << "a refused run wrote its output";
}

TEST_F(Arguments, FailuresAreOneLineNamingTheFileAndTheReasonWithExitOne) {
    // The failures are chosen to come out the same for any user, root included. /etc/passwd is a
    // file, so a path below it gives "Not a directory" whatever the permissions, and /dev/full
    // refuses each write with "No space left on device". Relative names such as folder and
    // skipped.txt are found because the programs run in dir_.
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string line; // the whole of stderr, after the program's name
    } cases[] = {
        {MKARCHIVE_PATH,
         {"/etc/passwd/out.bin", qt_},
         "/etc/passwd/out.bin: its folder cannot be made: Not a directory"},
        {MKARCHIVE_PATH,
         {"out.bin", folder_ + "/qt_1cm.txt"},
         folder_ + "/qt_1cm.txt: No such file or directory"},
        {MKARCHIVE_PATH, {folder_, qt_}, folder_ + ": is a folder, not a file"},
        {MKARCHIVE_PATH, {"out.bin", notText_}, notText_ + ": not a reel-file name of the archive"},
        {MKARCHIVE_PATH,
         {"/dev/full", qt_},
         "/dev/full: cannot be written: No space left on device"},
        {SLOT_ODDS_PATH,
         {"odds", "3", "--text", "missing.txt"},
         "missing.txt: No such file or directory"},
        {SLOT_ODDS_PATH, {"odds", "3", "--text", "folder"}, "folder: is a folder, not a file"},
        {SLOT_ODDS_PATH,
         {"odds", "3", "--text", "long.txt"},
         "long.txt: longer than a record can hold (32767 bytes)"},
        {SLOT_ODDS_PATH,
         {"odds", "3", "--text", "notes.txt"},
         "notes.txt: machine 3's reels do not load from it: line 2: no strip lines (\"Line #\") "
         "follow the header"},
        {SLOT_ODDS_PATH,
         {"odds", "24", "--text", "skipped.txt"},
         "skipped.txt: machine 24's reels do not load from it: line 6: strip line 6 where 5 was "
         "due (the strip has 22)"},
        {SLOT_ODDS_PATH,
         {"odds", "24", "--text", "misplaced.txt"},
         "misplaced.txt: machine 24's reels do not load from it: line 36: reel 3's token 7 is "
         "not the next stop of its strip"},
        {SLOT_ODDS_PATH,
         {"odds", "24", "--text", "unknown.txt"},
         "unknown.txt: machine 24's reels do not load from it: the token QQ is not one of the "
         "machine's symbols"},
        {SLOT_ODDS_PATH,
         {"simulate", "20", "1", "10", "--file", "folder"},
         folder_ + ": cannot be opened for appending"},
        {SLOT_ODDS_PATH,
         {"exact", "20", "1", "--file", "/etc/passwd/log.txt"},
         "/etc/passwd/log.txt: cannot be opened for appending"},
        {SLOT_STRIPS_PATH,
         {"1", "1", "1", "0", "100", "/etc/passwd/o.txt"},
         "/etc/passwd/o.txt: its folder cannot be made: Not a directory"},
    };
    for (const Case& c : cases) {
        std::string what = name(c.program) + " " + testing::PrintToString(c.args);
        Result r = run(c.program, c.args, dir_.path(), dir_);
        EXPECT_EQ(r.code, 1) << what;
        // The whole of stderr is compared, so a second line or an added usage text fails the row.
        EXPECT_EQ(r.err, name(c.program) + ": " + c.line + "\n") << what;
    }
}

TEST_F(Arguments, ARelativeTextIsReadFromWhereTheProgramStarted) {
    std::string text = slurp(MACHINES_DIR "/wopl_3cm.txt");
    // Guards against a missing source text, which slurp would hand over as an empty string.
    ASSERT_FALSE(text.empty());
    dir_.write("mine/wopl_3cm.txt", text);
    Result relative =
        run(SLOT_ODDS_PATH, {"odds", "24", "--text", "mine/wopl_3cm.txt"}, dir_.path(), dir_);
    Result archive = run(SLOT_ODDS_PATH, {"odds", "24"}, dir_.path(), dir_);
    EXPECT_EQ(relative.code, 0) << relative.err;
    EXPECT_EQ(archive.code, 0) << archive.err;
    // Two empty outputs would be equal too, so the comparison below counts only once there is
    // something to compare.
    EXPECT_FALSE(archive.out.empty());
    EXPECT_EQ(relative.out, archive.out);
}

TEST_F(Arguments, SeededSimulationsRepeatAndBothRunsAppendToTheirFile) {
    std::vector<std::string> seeded = {"simulate", "35", "3", "2000", "--seed", "9"};
    Result first = run(SLOT_ODDS_PATH, seeded, dir_.path(), dir_);
    Result again = run(SLOT_ODDS_PATH, seeded, dir_.path(), dir_);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, again.out);
    // The input is spins times coins: 2000 * 3 = 6000.
    EXPECT_NE(first.out.find("\nInput 6000 output "), std::string::npos) << first.out;
    // A different seed must change the output; otherwise the repeat above could come from a seed
    // that is ignored.
    Result other =
        run(SLOT_ODDS_PATH, {"simulate", "35", "3", "2000", "--seed", "10"}, dir_.path(), dir_);
    EXPECT_NE(other.out, first.out);

    // A relative file is taken where the program started; both runs append to it.
    std::vector<std::string> logged = seeded;
    logged.insert(logged.end(), {"--file", "logs/sim.txt"});
    // Written only to create the logs folder before the programs open their file in it.
    dir_.write("logs/keep", "");
    ASSERT_EQ(run(SLOT_ODDS_PATH, logged, dir_.path(), dir_).code, 0);
    Result exact =
        run(SLOT_ODDS_PATH, {"exact", "35", "3", "--file", "logs/sim.txt"}, dir_.path(), dir_);
    ASSERT_EQ(exact.code, 0) << exact.err;
    // Here the input is 8000000 spins of 3 coins, 24000000 in all, matching the spin count looked
    // for in the log below.
    EXPECT_NE(exact.out.find("\nInput 24000000 output "), std::string::npos);
    std::string log = dir_.read("logs/sim.txt");
    const std::size_t title = first.out.find('\n');
    const std::string body = first.out.substr(title + 1); // the lines after the title
    // The log must start with a blank line, the title, a line with spins and coins, and then the
    // same body as on stdout. Finding this at position 0 after the second run also shows that
    // exact did not overwrite what simulate had logged.
    EXPECT_EQ(
        log.rfind("\n" + first.out.substr(0, title + 1) + "Spins = 2000, Coins Playd = 3\n" + body,
                  0),
        0u)
        << log;
    // The simulation's entry is longer than body alone, so a search from body.size() still starts
    // ahead of the entry appended by exact.
    EXPECT_NE(log.find("Spins = 8000000, Coins Playd = 3\n", body.size()), std::string::npos);
}

TEST_F(Arguments, SlotStripsSaysWhenItStopsShortOfTheBands) {
    // 0 iterations is a valid count, so the run is accepted but has no chance to improve the odds.
    // It ends with 3, apart from the 1 of a failure and the 2 of a bad argument, and still leaves
    // a text behind.
    Result r = run(SLOT_STRIPS_PATH, {"1", "1", "1", "0", "100", "o.txt"}, dir_.path(), dir_);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("slot-strips: stopped after 0 iterations with the odds outside their "
                         "bands"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(slurp(dir_ / "o.txt").rfind("SS:1 ", 0), 0u) << "the best text is written";
}

} // namespace
