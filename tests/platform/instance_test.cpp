/*
 * Checks that one InstanceClaim per program name holds the claim and that a later one can ask the
 * holder to come forward. The request reaches the holder as an ActivateInstance message without a
 * window, which activationArrives polls for in the queue. The fixture supplies a configuration
 * directory for the lock and socket files, a headless backend and an emptied queue. A forked child
 * serves as the program that dies while holding its claim.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ConfigDir.h"
#include "plat/headless.h"
#include "plat/instance.h"
#include "plat/queue.h"

namespace {

class Instance : public testing::Test {
protected:
    void SetUp() override {
        plat::installBackend(&backend);
        plat::resetQueue();
    }
    void TearDown() override {
        plat::resetQueue();
        plat::installBackend(nullptr);
    }

    // Waits (on the real clock, the listener is a real thread) for the request to arrive.
    static bool activationArrives() {
        // 200 rounds of 10 ms give the listener about two seconds; other messages found meanwhile
        // are dropped.
        for (int i = 0; i < 200; ++i) {
            plat::Message m;
            while (plat::peekMessage(m))
                if (!m.window && m.message == plat::Msg::ActivateInstance)
                    return true;
            ::usleep(10000);
        }
        return false;
    }

    ConfigDir config;
    plat::HeadlessBackend backend{plat::HeadlessBackend::ClockMode::Real};
};

TEST_F(Instance, TheFirstHoldsTheClaimAndALaterOneAsksItToComeForward) {
    plat::InstanceClaim first("Tavrin Slots");
    ASSERT_TRUE(first.held());
    EXPECT_FALSE(first.otherRunning());
    // The file name is the program name in lower case with the space turned into a hyphen.
    EXPECT_EQ(first.lockPath(), config.dir() / "tavrin-slots.lock");
    struct stat st;
    ASSERT_EQ(::stat(first.socketPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    plat::InstanceClaim second("Tavrin Slots");
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(second.otherRunning());
    EXPECT_TRUE(second.askHolderToActivate());
    EXPECT_TRUE(activationArrives());
}

TEST_F(Instance, OtherNamesDoNotMeetAndAReleasedClaimCanBeTakenAgain) {
    {
        plat::InstanceClaim game("Tavrin Slots");
        plat::InstanceClaim other("Another Program");
        EXPECT_TRUE(game.held());
        EXPECT_TRUE(other.held());
    }
    plat::InstanceClaim again("Tavrin Slots");
    EXPECT_TRUE(again.held());
    struct stat st;
    EXPECT_NE(::stat((config.dir() / "another-program.sock").c_str(), &st), 0)
        << "a released claim leaves no socket";
}

TEST_F(Instance, AClaimOfAProgramThatDiedIsTakenOver) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports its claim and then sleeps in pause, so SIGKILL ends it without running the
    // destructor that would release the claim.
    if (child == 0) {
        plat::InstanceClaim held("Tavrin Slots");
        char c = held.held() ? 'y' : 'n';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has tried for the claim, so the parent cannot get there first.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, 'y');
    {
        plat::InstanceClaim blocked("Tavrin Slots");
        EXPECT_TRUE(blocked.otherRunning());
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    // The dead game's socket file is still there; the new holder replaces it and listens.
    plat::InstanceClaim taken("Tavrin Slots");
    ASSERT_TRUE(taken.held());
    plat::InstanceClaim asking("Tavrin Slots");
    EXPECT_TRUE(asking.otherRunning());
    EXPECT_TRUE(asking.askHolderToActivate());
    EXPECT_TRUE(activationArrives());
}

} // namespace
