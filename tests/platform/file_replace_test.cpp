// Whole-file replacement's leftovers: the temporaries of writers killed midway.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "plat/file_replace.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// The id of a process that has ended (and been reaped).
pid_t goneProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(FileReplace, OnlyTheTemporariesOfGoneProcessesAreRemoved) {
    TempDir dir;
    const std::string path = dir / "players.dat";
    const std::string gone = std::to_string(goneProcess());
    const std::string own = std::to_string(::getpid());
    const std::string live = std::to_string(::getppid()); // the test's runner
    struct Case {
        std::string name;
        bool stays;
    };
    const Case cases[] = {
        {"players.dat", true},             // the file itself
        {"players.dat.tmp" + gone, false}, // a writer killed midway
        {"players.dat.tmp" + own, false},  // a killed writer whose id this process now has
        {"players.dat.tmp" + live, true},  // a live writer's write in progress
        {"players.dat.tmp", true},         // no process id: not a temporary of ours
        {"players.dat.tmp12x", true},      //
        {"players.dat.bad", true},         // a damaged file kept aside
        {"user.reg.tmp" + gone, true},     // another file's temporary
        {"players.dat.tmp0", false},       // no process has id 0
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        dir.write(c.name, "half a file");
        if (c.stays)
            expected.push_back(c.name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(plat::removeStaleReplacements(path), 3);
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_EQ(plat::removeStaleReplacements(path), 0);
    // A folder that is not there has nothing to remove.
    EXPECT_EQ(plat::removeStaleReplacements(dir / "none/players.dat"), 0);
}
