#pragma once
// A test that restarts itself: it runs its own binary again as a second process, filtered to
// the one test, with the phase to play and a folder both share in the environment as
// <prefix>_PHASE and <prefix>_DIR. The phase reads them back with testPhase() and testPhaseDir().
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

// Runs the test named by filter as phase in its own process; answers its exit status (128 +
// the signal when one ended it, -1 when it could not be run).
inline int runTestPhase(const std::string& filter, const std::string& prefix,
                        const std::string& phase, const std::string& dir) {
    std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=" + filter};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {prefix + "_DIR=" + dir, prefix + "_PHASE=" + phase};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind(prefix + "_", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The phase this process plays, or empty in the test's first process.
inline std::string testPhase(const std::string& prefix) {
    const char* p = std::getenv((prefix + "_PHASE").c_str());
    return p ? p : "";
}
inline std::string testPhaseDir(const std::string& prefix) {
    const char* p = std::getenv((prefix + "_DIR").c_str());
    return p ? p : "";
}
