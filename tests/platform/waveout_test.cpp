/*
 * Checks wave output against a headless device whose clock the tests move by hand: which samples
 * are played, when headers come back, and which opens and writes are refused. Notices reach a
 * plain callback or a window procedure, and both append to one global list that SetUp empties for
 * each test. A playing test prepares a header, writes it, advances the backend and then compares
 * the list and the bytes the device says it played. Headers and their sample stores are locals of
 * the test, so they must stay in place until the device has given them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plat/headless.h"
#include "plat/queue.h"
#include "plat/waveout.h"
#include "plat/window.h"

namespace {

using plat::WaveHeader;
using plat::WaveResult;

struct Notice {
    std::uint32_t message;
    plat::WaveHeader* header;
};
std::vector<Notice> g_notices;

// The callback is a plain function, so what it hears goes into the global list. The 77 is the
// instance value open() passes, and it must come through unchanged with each notice.
void record(plat::WaveOut, std::uint32_t message, std::uintptr_t instance, std::uintptr_t p1,
            std::uintptr_t) {
    EXPECT_EQ(instance, 77u);
    g_notices.push_back({message, reinterpret_cast<WaveHeader*>(p1)});
}

// Messages outside the Open to Done range add nothing to the list, since a window also hears
// ordinary window messages. The header pointer travels in the last parameter.
plat::LResult windowProc(plat::Window, std::uint32_t m, plat::WParam w, plat::LParam l) {
    if (m >= plat::WaveMsg::Open && m <= plat::WaveMsg::Done) {
        EXPECT_NE(w, 0u);
        g_notices.push_back({m, reinterpret_cast<WaveHeader*>(l)});
    }
    return 0;
}

plat::PcmFormat mono16() {
    return plat::PcmFormat{};
}

class WaveOutTest : public testing::Test {
protected:
    void SetUp() override {
        plat::installBackend(&backend);
        plat::resetQueue();
        g_notices.clear();
    }
    void TearDown() override {
        plat::resetQueue();
        plat::resetWindows();
        plat::installBackend(nullptr);
    }
    plat::WaveOut open() {
        plat::WaveOut d = nullptr;
        EXPECT_EQ(plat::openWaveOut(&d, plat::waveMapper, mono16(), {nullptr, &record, 77}),
                  WaveResult::Ok);
        return d;
    }
    // A header of n samples, each its own index plus base.
    WaveHeader header(std::vector<short>& store, int n, int base) {
        // The header points into store, so the caller must keep store alive and must not resize it
        // while the header is in use.
        store.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            store[static_cast<std::size_t>(i)] = static_cast<short>(base + i);
        WaveHeader h;
        h.data = reinterpret_cast<char*>(store.data());
        // The length is in bytes: 441 samples of two bytes make 882.
        h.bufferLength = static_cast<std::uint32_t>(n * 2);
        return h;
    }
    std::vector<WaveHeader*> done() const {
        std::vector<WaveHeader*> out;
        for (const Notice& n : g_notices)
            if (n.message == plat::WaveMsg::Done)
                out.push_back(n.header);
        return out;
    }
    plat::HeadlessBackend backend;
};

TEST_F(WaveOutTest, HeadersComeBackOnceInOrderAndThenSilence) {
    plat::WaveOut d = open();
    ASSERT_EQ(g_notices.size(), 1u);
    EXPECT_EQ(g_notices[0].message, plat::WaveMsg::Open);
    std::vector<short> a, b;
    WaveHeader ha = header(a, 441, 1000), hb = header(b, 220, 2000);
    EXPECT_EQ(plat::writeWaveOut(d, &ha), WaveResult::Unprepared);
    ASSERT_EQ(plat::prepareWaveHeader(d, &ha), WaveResult::Ok);
    ASSERT_EQ(plat::prepareWaveHeader(d, &hb), WaveResult::Ok);
    ASSERT_EQ(plat::writeWaveOut(d, &ha), WaveResult::Ok);
    ASSERT_EQ(plat::writeWaveOut(d, &hb), WaveResult::Ok);
    // Both headers are still queued, so ha can't be written again and the device can't be closed.
    EXPECT_EQ(plat::writeWaveOut(d, &ha), WaveResult::StillPlaying);
    EXPECT_EQ(plat::closeWaveOut(d), WaveResult::StillPlaying);
    // At 22050 samples a second 441 samples last 20 ms and the next 220 just under 10 ms, so at 25
    // ms only ha is finished.
    backend.advance(25);
    EXPECT_EQ(done(), (std::vector<WaveHeader*>{&ha}));
    backend.advance(100);
    EXPECT_EQ(done(), (std::vector<WaveHeader*>{&ha, &hb}));
    EXPECT_TRUE(hb.flags & plat::WaveHeaderFlag::Done);
    std::vector<unsigned char> played = backend.audioDevice().played();
    // 125 ms come to 2756 whole samples, or 5512 bytes: the device goes on playing silence after
    // the last header, which ends with sample 660.
    ASSERT_EQ(played.size(), 125u * 22050 / 1000 * 2);
    const short* s = reinterpret_cast<const short*>(played.data());
    EXPECT_EQ(s[0], 1000);
    EXPECT_EQ(s[440], 1440);
    EXPECT_EQ(s[441], 2000);
    EXPECT_EQ(s[660], 2219);
    EXPECT_EQ(s[661], 0);
    EXPECT_EQ(plat::unprepareWaveHeader(d, &ha), WaveResult::Ok);
    EXPECT_EQ(plat::closeWaveOut(d), WaveResult::Ok);
    EXPECT_EQ(g_notices.back().message, plat::WaveMsg::Close);
    EXPECT_EQ(plat::writeWaveOut(d, &ha), WaveResult::InvalidHandle);
}

TEST_F(WaveOutTest, ALoopingHeaderRepeatsUntilReset) {
    plat::WaveOut d = open();
    std::vector<short> a, b;
    WaveHeader loop = header(a, 100, 1), after = header(b, 100, 500);
    loop.flags = plat::WaveHeaderFlag::BeginLoop | plat::WaveHeaderFlag::EndLoop;
    loop.loops = plat::waveLoopForever;
    plat::prepareWaveHeader(d, &loop);
    plat::prepareWaveHeader(d, &after);
    plat::writeWaveOut(d, &loop);
    plat::writeWaveOut(d, &after);
    backend.advance(1000);
    EXPECT_TRUE(done().empty());
    std::vector<unsigned char> played = backend.audioDevice().played();
    const short* s = reinterpret_cast<const short*>(played.data());
    // After 150 passes of 100 samples, index 7 of the next pass holds 1 + 7 = 8, so the passes
    // join without a gap.
    EXPECT_EQ(s[100 * 150 + 7], 8);
    ASSERT_EQ(plat::resetWaveOut(d), WaveResult::Ok);
    // Reset hands back queued headers too: after gets its Done notice though none of it was
    // played.
    EXPECT_EQ(done(), (std::vector<WaveHeader*>{&loop, &after}));
    EXPECT_EQ(plat::closeWaveOut(d), WaveResult::Ok);
}

TEST_F(WaveOutTest, ACountedLoopPlaysItsCount) {
    plat::WaveOut d = open();
    std::vector<short> a;
    WaveHeader loop = header(a, 100, 1);
    loop.flags = plat::WaveHeaderFlag::BeginLoop | plat::WaveHeaderFlag::EndLoop;
    loop.loops = 3;
    plat::prepareWaveHeader(d, &loop);
    plat::writeWaveOut(d, &loop);
    backend.advance(100);
    EXPECT_EQ(done().size(), 1u);
    std::vector<unsigned char> played = backend.audioDevice().played();
    const short* s = reinterpret_cast<const short*>(played.data());
    // loops is the total number of passes: three times 100 samples fill indexes 0 to 299, and
    // silence follows.
    EXPECT_EQ(s[299], 100);
    EXPECT_EQ(s[300], 0);
    plat::closeWaveOut(d);
}

TEST_F(WaveOutTest, WindowsHearByMessageAndMayCloseInTheirHandler) {
    plat::Window w = plat::createWindow("WaveTest", &windowProc);
    plat::WaveOut d = nullptr;
    ASSERT_EQ(plat::openWaveOut(&d, 0, mono16(), {w, nullptr, 0}), WaveResult::Ok);
    std::vector<short> a;
    WaveHeader h = header(a, 100, 1);
    plat::prepareWaveHeader(d, &h);
    plat::writeWaveOut(d, &h);
    EXPECT_TRUE(g_notices.empty()); // posted, not called
    backend.advance(10);
    plat::Message m;
    while (plat::peekMessage(m))
        plat::dispatchMessage(m);
    ASSERT_EQ(g_notices.size(), 2u);
    EXPECT_EQ(g_notices[0].message, plat::WaveMsg::Open);
    EXPECT_EQ(g_notices[1].message, plat::WaveMsg::Done);
    EXPECT_EQ(g_notices[1].header, &h);
    EXPECT_EQ(plat::closeWaveOut(d), WaveResult::Ok);
}

TEST_F(WaveOutTest, OpenRefusals) {
    plat::WaveOut d = nullptr;
    plat::PcmFormat f = mono16();
    f.samplesPerSec = 48000;
    f.avgBytesPerSec = 96000;
    EXPECT_EQ(plat::openWaveOut(&d, plat::waveMapper, f, {}), WaveResult::BadFormat);
    EXPECT_EQ(plat::openWaveOut(&d, 3, mono16(), {}), WaveResult::BadDeviceId);
    // The failure applies to one open only: the open() below succeeds.
    backend.audioDevice().failNextOpen(WaveResult::Error);
    EXPECT_EQ(plat::openWaveOut(&d, plat::waveMapper, mono16(), {}), WaveResult::Error);
    plat::WaveOut first = open();
    EXPECT_EQ(plat::openWaveOut(&d, plat::waveMapper, mono16(), {}), WaveResult::Allocated);
    plat::closeWaveOut(first);
    plat::WaveOutCaps caps;
    ASSERT_EQ(plat::waveOutCaps(plat::waveMapper, caps), WaveResult::Ok);
    EXPECT_EQ(caps.formats, 0xFFFu);
    EXPECT_EQ(plat::waveFormatFlag(22050, 8, 2), plat::WaveFormat::F2S08);
    EXPECT_EQ(plat::waveFormatFlag(44100, 16, 2), plat::WaveFormat::F4S16);
    plat::installBackend(nullptr);
    EXPECT_EQ(plat::openWaveOut(&d, plat::waveMapper, mono16(), {}), WaveResult::NoDriver);
    // The backend goes back in so that TearDown finds what SetUp installed.
    plat::installBackend(&backend);
}

} // namespace
