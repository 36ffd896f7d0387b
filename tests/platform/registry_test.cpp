/*
 * Drives the registry store from both ends: values go in and come out through the plat calls,
 * while the files that hold them are listed, parsed, damaged or replaced directly. The tests that
 * store values first create a ConfigDir, which points the store at a folder of its own, so exact
 * file lists can be compared. Where a second process matters, a test forks and reads the outcome
 * from the child's exit status. The parser and formatter are also fed hand-written text, which
 * pins down the file format without touching the disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ConfigDir.h"
#include "KilledWriter.h"
#include "plat/error.h"
#include "plat/registry.h"

namespace fs = std::filesystem;
using plat::RegRoot;
using plat::RegType;
using plat::RegValue;

namespace {

// Sets the type together with the text, since the type tells a reader which of the two value
// members counts.
RegValue text(const std::string& s) {
    RegValue v;
    v.type = RegType::Text;
    v.text = s;
    return v;
}

RegValue number(std::int32_t n) {
    RegValue v;
    v.type = RegType::Number;
    v.number = n;
    return v;
}

// Sorts the bare file names because directory_iterator promises no order and the callers compare
// with a literal list. A missing folder throws, which fails the test.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The levels are separated by backslashes. Parsed data is looked up by the lower-case form,
// "software\\tavrin\\slot".
const char* const kKey = "Software\\Tavrin\\Slot";

} // namespace

TEST(Registry, ValuesKeepTheirTypeAndRootAcrossReads) {
    ConfigDir config;
    // The text holds a quote, a backslash, a line break and a byte above 0x7F. The file is made of
    // lines with quoted items, so written raw the first three would end an item or a line early.
    ASSERT_TRUE(plat::regSetValue(RegRoot::CurrentUser, kKey, "Name", text("Ann \"A\" \\ \n\xe9")));
    // The same key and value name go into both roots with different numbers, so a mix-up of the
    // roots would show as -20 read for 7 or the reverse.
    ASSERT_TRUE(plat::regSetValue(RegRoot::CurrentUser, kKey, "Left", number(-20)));
    ASSERT_TRUE(plat::regSetValue(RegRoot::LocalMachine, kKey, "Left", number(7)));

    RegValue v;
    ASSERT_TRUE(plat::regGetValue(RegRoot::CurrentUser, kKey, "Name", v));
    EXPECT_EQ(v.type, RegType::Text);
    EXPECT_EQ(v.text, "Ann \"A\" \\ \n\xe9");
    ASSERT_TRUE(plat::regGetValue(RegRoot::CurrentUser, kKey, "Left", v));
    EXPECT_EQ(v.type, RegType::Number);
    EXPECT_EQ(v.number, -20);
    ASSERT_TRUE(plat::regGetValue(RegRoot::LocalMachine, kKey, "Left", v));
    EXPECT_EQ(v.number, 7);
    // "Name" was stored for the current user alone; a read from the machine root must not fall
    // through to it.
    EXPECT_FALSE(plat::regGetValue(RegRoot::LocalMachine, kKey, "Name", v));

    // A rewrite replaces the value, type and all.
    ASSERT_TRUE(plat::regSetValue(RegRoot::CurrentUser, kKey, "Left", text("x")));
    // The last successful read left a number in v, so finding Text here shows that a read sets the
    // type as well as the content.
    ASSERT_TRUE(plat::regGetValue(RegRoot::CurrentUser, kKey, "Left", v));
    EXPECT_EQ(v.type, RegType::Text);

    // Each root has its file, and no temporary file is left behind.
    EXPECT_EQ(filesIn(config.dir().path()), (std::vector<std::string>{"machine.reg", "user.reg"}));
}

TEST(Registry, MissingKeysAndValuesAreNotFound) {
    ConfigDir config;
    RegValue v;
    // Clears the error first, so that FileNotFound below can only come from the failed read.
    plat::setLastError(plat::Error::None);
    EXPECT_FALSE(plat::regGetValue(RegRoot::CurrentUser, kKey, "Name", v)) << "no file yet";
    EXPECT_EQ(plat::lastError(), plat::Error::FileNotFound);
    ASSERT_TRUE(plat::regSetValue(RegRoot::CurrentUser, kKey, "Name", text("Ann")));
    // The file exists from here on, so the three reads miss for different reasons: no such value
    // in the key, no such key, and a key that exists merely as a level above the one written.
    EXPECT_FALSE(plat::regGetValue(RegRoot::CurrentUser, kKey, "Other", v));
    EXPECT_FALSE(plat::regGetValue(RegRoot::CurrentUser, "Software\\Tavrin\\Other", "Name", v));
    EXPECT_FALSE(plat::regGetValue(RegRoot::CurrentUser, "Software\\Tavrin", "Name", v))
        << "a value belongs to its own key, not to the keys above it";
}

TEST(Registry, NamesIgnoreCaseAndKeysGetEveryLevel) {
    ConfigDir config;
    ASSERT_TRUE(plat::regSetValue(RegRoot::CurrentUser, "Software\\Tavrin\\Slot\\Window", "Left",
                                  number(1)));
    // Differs from the first write in case alone, so it must overwrite that value rather than add
    // a second one; the read in a third spelling then gives 2.
    ASSERT_TRUE(plat::regSetValue(RegRoot::CurrentUser, "SOFTWARE\\tavrin\\slot\\WINDOW", "LEFT",
                                  number(2)));
    RegValue v;
    ASSERT_TRUE(
        plat::regGetValue(RegRoot::CurrentUser, "software\\TAVRIN\\Slot\\window", "left", v));
    EXPECT_EQ(v.number, 2);

    plat::RegData data;
    // Parses the file itself, because the levels that a write creates on the way down cannot be
    // seen through regGetValue.
    ASSERT_TRUE(plat::parseRegistry(config.dir().read("user.reg"), data));
    std::vector<std::string> paths;
    for (const auto& [folded, key] : data.keys)
        paths.push_back(key.path);
    // The map is keyed by the folded path while key.path keeps the spelling first written. The
    // expected list relies on the map's order, in which a parent comes before its children,
    // starting with the root's empty path.
    EXPECT_EQ(paths, (std::vector<std::string>{"", "Software", "Software\\Tavrin",
                                               "Software\\Tavrin\\Slot",
                                               "Software\\Tavrin\\Slot\\Window"}));
    const auto& values = data.keys.at("software\\tavrin\\slot\\window").values;
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values.begin()->second.name, "Left") << "the case first written stays";
}

TEST(Registry, AnotherProcessReadsWhatWasWritten) {
    ConfigDir config;
    ASSERT_TRUE(plat::regSetValue(RegRoot::CurrentUser, kKey, "LastPlayerName", text("Ann")));
    ASSERT_TRUE(plat::regSetValue(RegRoot::LocalMachine, kKey, "Count", number(12345)));
    // The child inherits the environment, and with it the folder that ConfigDir chose, so both
    // processes look at the same files.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RegValue a;
        RegValue b;
        // A failed expectation in the child would be recorded in the child's own memory and lost,
        // so the result is gathered in one bool and passed on as the exit status.
        bool ok = plat::regGetValue(RegRoot::CurrentUser, kKey, "LastPlayerName", a) &&
                  a.text == "Ann" && plat::regGetValue(RegRoot::LocalMachine, kKey, "Count", b) &&
                  b.number == 12345;
        // Ends the child at once: config's destructor does not run there, and the child does not
        // go on to run the remaining tests.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status means something only after a normal exit; a child ended by a signal fails
    // here instead.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Registry, ACorruptFileIsKeptAsideAndReadsAsEmpty) {
    ConfigDir config;
    // A good header and key, then a text without its closing quote, line break or end line, as if
    // the file had been cut off in the middle.
    const std::string bad = "tavrin-registry 1\nkey \"Software\"\ntext \"Name\" \"Ann";
    config.dir().write("user.reg", bad);
    RegValue v;
    // The failed read has a side effect: it moves the damaged file to a new name, which the next
    // two checks look for.
    EXPECT_FALSE(plat::regGetValue(RegRoot::CurrentUser, "Software", "Name", v));
    EXPECT_EQ(config.dir().read("user.reg.bad"), bad) << "the damaged file is kept";
    EXPECT_FALSE(fs::exists(config.dir() / "user.reg"));

    // The next write starts afresh; a second damaged file does not replace the first one.
    ASSERT_TRUE(plat::regSetValue(RegRoot::CurrentUser, "Software", "Name", text("Bo")));
    ASSERT_TRUE(plat::regGetValue(RegRoot::CurrentUser, "Software", "Name", v));
    EXPECT_EQ(v.text, "Bo");
    // This process has just read "Bo" through the store, so the read below also shows that a file
    // changed from outside is noticed.
    config.dir().write("user.reg", "garbage");
    EXPECT_FALSE(plat::regGetValue(RegRoot::CurrentUser, "Software", "Name", v));
    EXPECT_EQ(config.dir().read("user.reg.bad"), bad);
    // With user.reg.bad already taken, the second damaged file gets a number after its name.
    EXPECT_EQ(config.dir().read("user.reg.bad.1"), "garbage");
}

TEST(Registry, AWriteThatCannotBeStoredFailsWithTheReason) {
    ConfigDir config; // restores the setting afterwards
    TempDir t;
    t.write("file", "");
    // An ordinary file stands where the folder should be, so nothing can be created below it.
    // Unlike a folder without write permission, this also stops a test run as root.
    std::string blocked = t / "file";
    ASSERT_EQ(::setenv("TAVRIN_CONFIG_DIR", blocked.c_str(), 1), 0);
    EXPECT_FALSE(plat::regSetValue(RegRoot::CurrentUser, kKey, "Name", text("Ann")));
    EXPECT_EQ(plat::lastError(), plat::Error::PathNotFound);
    RegValue v;
    // The value that could not be stored must not be readable afterwards from memory either.
    EXPECT_FALSE(plat::regGetValue(RegRoot::CurrentUser, kKey, "Name", v));
}

// Sets an environment variable for the object's lifetime.
class EnvSetting {
public:
    // Copies the old value before changing anything, because setenv may invalidate the pointer
    // that getenv returned. A null value removes the variable. The name is kept as a pointer, so
    // it must outlive the object; the callers pass literals.
    EnvSetting(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            previous_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Brings back absence as well as a value. Nested settings are undone in reverse order of
    // creation, so an inner block uncovers what the outer one had set.
    ~EnvSetting() {
        if (previous_)
            ::setenv(name_, previous_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty when the variable was not set, which differs from a variable set to an empty string.
    std::optional<std::string> previous_;
};

// A write never changes the file a reader has open: the new text goes to a temporary file
// that then takes the old one's name, so a crash mid-write leaves the old text whole.
TEST(Registry, AWriteReplacesTheFileAndLeavesAnOpenReaderTheOldText) {
    ConfigDir config;
    ASSERT_TRUE(plat::regSetValue(RegRoot::CurrentUser, kKey, "Name", text("first")));
    std::string path = plat::registryFile(RegRoot::CurrentUser);
    // The word struct is needed because stat is also the name of the function called below.
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    // Opened before the second write, the stream stays tied to the old file even after its name
    // goes to another. It also keeps the old inode in use, so the new file cannot receive the same
    // number.
    std::ifstream reader(path, std::ios::binary);
    ASSERT_TRUE(reader);

    ASSERT_TRUE(plat::regSetValue(RegRoot::CurrentUser, kKey, "Name", text("second")));
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "written in place";

    // The text is fetched after the rewrite, so an in-place write would show up here. The extra
    // parentheses keep the line from being parsed as a function declaration.
    std::string old((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
    EXPECT_NE(old.find("first"), std::string::npos) << old;
    EXPECT_EQ(old.find("second"), std::string::npos) << old;
    RegValue v;
    ASSERT_TRUE(plat::regGetValue(RegRoot::CurrentUser, kKey, "Name", v));
    EXPECT_EQ(v.text, "second");
}

TEST(Registry, FilesLiveInTheConfigFolders) {
    {
        ConfigDir config;
        EXPECT_EQ(plat::registryFile(RegRoot::CurrentUser), config.dir() / "user.reg");
        EXPECT_EQ(plat::registryFile(RegRoot::LocalMachine), config.dir() / "machine.reg");
    }
    // Made after the block above has ended, because ConfigDir works through the same variable.
    // With it gone, the path has to come from XDG_CONFIG_HOME or HOME.
    EnvSetting noDir("TAVRIN_CONFIG_DIR", nullptr);
    EnvSetting home("HOME", "/home/ann");
    {
        EnvSetting xdg("XDG_CONFIG_HOME", "/xdg/config");
        EXPECT_EQ(plat::registryFile(RegRoot::CurrentUser), "/xdg/config/tavrin-slots/user.reg");
    }
    {
        EnvSetting xdg("XDG_CONFIG_HOME", "relative"); // not absolute: ignored
        EXPECT_EQ(plat::registryFile(RegRoot::CurrentUser),
                  "/home/ann/.config/tavrin-slots/user.reg");
    }
    std::string machine = plat::registryFile(RegRoot::LocalMachine);
    // The machine folder is not spelled out; the test asks for an absolute path with the right
    // file name.
    EXPECT_EQ(machine.front(), '/');
    EXPECT_TRUE(machine.ends_with("/machine.reg"));
}

TEST(RegistryFile, ParsesOnlyWhatTheWriterWrites) {
    // The number is part of the header: the "other header" case differs from the shortest valid
    // file just by having 2 there.
    const std::string head = "tavrin-registry 1\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
    };
    // Numbers must fit 32 bits and have a single spelling: -2147483648 passes, one below it or
    // 2147483648 fails, and so do 07, -0 and +7. Names are compared without case, so "n" and "N"
    // in one key, or keys "A" and "a", count as duplicates. Hex escapes take two digits in either
    // case, as \x0a and \xE9 show.
    const Case cases[] = {
        {"empty file", "", false},
        {"header and end", head + "end\n", true},
        {"whole file", head + "key \"A\" \"B\"\ntext \"n\" \"v\"\nnumber \"m\" -2147483648\nend\n",
         true},
        {"root key", head + "key\ntext \"\" \"default\"\nend\n", true},
        {"escapes", head + "key \"A\"\ntext \"n\" \"\\\"\\\\\\x0a\\xE9\"\nend\n", true},
        {"no end", head + "key \"A\"\n", false},
        {"cut last line", head + "end", false},
        {"after end", head + "end\nkey \"A\"\n", false},
        {"other header", "tavrin-registry 2\nend\n", false},
        {"value before a key", head + "text \"n\" \"v\"\nend\n", false},
        {"unknown kind", head + "key \"A\"\nbinary \"n\" \"v\"\nend\n", false},
        {"blank line", head + "\nend\n", false},
        {"empty level", head + "key \"\"\nend\n", false},
        {"level with separator", head + "key \"A\\\\B\"\nend\n", false},
        {"unterminated text", head + "key \"A\"\ntext \"n\" \"v\nend\n", false},
        {"raw control byte", head + "key \"A\"\ntext \"n\" \"a\tb\"\nend\n", false},
        {"bad escape", head + "key \"A\"\ntext \"n\" \"\\q\"\nend\n", false},
        {"short hex escape", head + "key \"A\"\ntext \"n\" \"\\x4\"\nend\n", false},
        {"trailing blank", head + "key \"A\" \nend\n", false},
        {"two blanks", head + "key \"A\"\ntext \"n\"  \"v\"\nend\n", false},
        {"extra item", head + "key \"A\"\nnumber \"n\" 1 2\nend\n", false},
        {"number too big", head + "key \"A\"\nnumber \"n\" 2147483648\nend\n", false},
        {"number too small", head + "key \"A\"\nnumber \"n\" -2147483649\nend\n", false},
        {"leading zero", head + "key \"A\"\nnumber \"n\" 07\nend\n", false},
        {"minus zero", head + "key \"A\"\nnumber \"n\" -0\nend\n", false},
        {"plus sign", head + "key \"A\"\nnumber \"n\" +7\nend\n", false},
        {"no digits", head + "key \"A\"\nnumber \"n\" -\nend\n", false},
        {"value twice", head + "key \"A\"\nnumber \"n\" 1\nnumber \"N\" 2\nend\n", false},
        {"key twice", head + "key \"A\"\nnumber \"n\" 1\nkey \"a\"\nnumber \"m\" 2\nend\n", false},
    };
    for (const Case& c : cases) {
        plat::RegData data;
        EXPECT_EQ(plat::parseRegistry(c.bytes, data), c.ok) << c.what;
        if (!c.ok) {
            // Some cases fail late: "value twice" breaks at its second number, after a key and a
            // value were accepted. The output must still be empty, so a caller cannot pick up half
            // a file.
            EXPECT_TRUE(data.keys.empty()) << c.what;
        }
    }
}

TEST(RegistryFile, WritingWhatWasReadGivesTheSameData) {
    const std::string file = "tavrin-registry 1\nkey \"Software\" \"Tavrin\"\n"
                             "text \"Name\" \"\\x01\\\"q\\\"\\xFF\"\nnumber \"N\" -5\nend\n";
    plat::RegData data;
    ASSERT_TRUE(plat::parseRegistry(file, data));
    // Both lookups use folded names. at() throws when one is missing, which fails the test.
    const auto& named = data.keys.at("software\\tavrin").values.at("name");
    EXPECT_EQ(named.value.text, "\x01\"q\"\xff");
    std::string again = plat::formatRegistry(data);
    plat::RegData back;
    ASSERT_TRUE(plat::parseRegistry(again, back));
    // Compares two formatted texts rather than the first with the input, so the test does not fix
    // how the formatter spells or arranges things, just that a further round changes nothing.
    EXPECT_EQ(plat::formatRegistry(back), again);
    EXPECT_EQ(back.keys.at("software\\tavrin").values.at("n").value.number, -5);
}

// A writer killed at random moments of its writes, the moments spread over a few writes'
// time as measured in this run: every kill leaves a file that reads, holding the value before
// the write in flight or after it, and the next process's first use removes the temporary
// the kill left.
TEST(Registry, AWriterKilledAnywhereLeavesTheOldOrTheNewFile) {
    ConfigDir config;
    // A file of some size, so that a write takes a while.
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(plat::regSetValue(
            RegRoot::CurrentUser, std::string(kKey) + "\\Window" + std::to_string(i % 7),
            "Value" + std::to_string(i), text(std::string(40, static_cast<char>('a' + i % 26)))));
    auto setCount = [](std::int32_t n) {
        return plat::regSetValue(RegRoot::CurrentUser, kKey, "Count", number(n));
    };
    // Besides measuring, these writes leave the count at 20, which the check on the starting count
    // below relies on.
    const auto perWrite =
        timePerWrite(20, [&](std::uint32_t n) { return setCount(static_cast<std::int32_t>(n)); });
    // Everything but the count, as written: it must come through every kill unchanged.
    auto withoutCount = [](plat::RegData data, std::int32_t& count) {
        // The data came in by value, so erasing the count leaves the caller's copy whole. at()
        // throws if a kill lost the key or the count.
        auto& values = data.keys.at("software\\tavrin\\slot").values;
        count = values.at("count").value.number;
        values.erase("count");
        return plat::formatRegistry(data);
    };
    plat::RegData start;
    // The file now holds sixty texts over seven Window keys, plus the count. Value8, for example,
    // is forty times the letter i under Window1.
    ASSERT_TRUE(plat::parseRegistry(config.dir().read("user.reg"), start));
    std::int32_t count = 0;
    const std::string rest = withoutCount(start, count);
    ASSERT_EQ(count, 20);

    std::mt19937 random(std::random_device{}());
    // The delay is in microseconds, from none up to six average writes: at 50 us a write it lies
    // between 0 and 300.
    std::uniform_int_distribution<long> moment(0, 6 * perWrite.count());
    int midWrite = 0;
    int newValue = 0;
    const int kills = 200;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE(kill);
        // withoutCount updates count in each round, so this is the value the previous kill left,
        // not a fixed start.
        const std::int32_t before = count;
        // The first callback confirms that the store still gives the count of the last round; the
        // second makes the n-th write store before + n, so the count tells how many writes landed.
        const KilledWrites run = killWriterAfter(
            std::chrono::microseconds(moment(random)),
            [&] {
                RegValue v;
                return plat::regGetValue(RegRoot::CurrentUser, kKey, "Count", v) &&
                       v.number == before;
            },
            [&](std::uint32_t n) { return setCount(before + static_cast<std::int32_t>(n)); });
        ASSERT_TRUE(run.ready && run.killed);

        plat::RegData data;
        // Parses the file directly: a read through the store would move a damaged file aside and
        // hide the evidence.
        ASSERT_TRUE(plat::parseRegistry(config.dir().read("user.reg"), data));
        EXPECT_EQ(withoutCount(data, count), rest);
        const auto done = static_cast<std::int32_t>(run.done);
        // The writer may die after a write landed but before it was counted. With before at 20 and
        // 3 writes done, the file may hold 23, or 24 if the fourth had taken its place.
        ASSERT_TRUE(count == before + done || count == before + done + 1)
            << count << " after " << before << " and " << done << " writes";
        newValue += count == before + done + 1;
        EXPECT_FALSE(fs::exists(config.dir() / "user.reg.bad"));
        // The temporary's name ends in the writer's process id. If it is still there, the kill
        // came after its creation and before the rename.
        const std::string temp = config.dir() / ("user.reg.tmp" + std::to_string(run.pid));
        midWrite += fs::exists(temp);

        // The next start: a new process's first read.
        const pid_t next = fork();
        ASSERT_GE(next, 0);
        // The fork copies the parent's memory, so whatever the parent remembers of its own first
        // use must not keep the child from clearing up.
        if (next == 0) {
            RegValue v;
            _exit(plat::regGetValue(RegRoot::CurrentUser, kKey, "Count", v) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(next, &status, 0), next);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // The exact list rules out a leftover temporary and a .bad file at once; machine.reg is
        // absent because this test writes to the user root alone.
        EXPECT_EQ(filesIn(config.dir().path()), std::vector<std::string>{"user.reg"});
    }
    // Kills inside the writes themselves, not only between them.
    EXPECT_GT(midWrite, 0);
    // The two counts do not overlap, since a landed write has used up its temporary. The remaining
    // kills fell between writes or before a temporary was created.
    std::printf("%d kills (%ld us a write): %d amid a write (a temporary left), %d after the "
                "write in flight had landed\n",
                kills, static_cast<long>(perWrite.count()), midWrite, newValue);
}
