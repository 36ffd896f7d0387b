/*
 * Measures what a machine pays back, either by spinning it at random or by walking every
 * combination of its pick lists. Both ways go through runReport, which checks the reels, opens the
 * file, lets a body drive the machine and then prints the figures. The body sets the stops, asks
 * the machine for its pay and hands it to Run::record, which keeps the totals and fills a pay
 * combination list that lives outside the run. That list is cleared when a Run is built, so runs
 * must not overlap. Both ways change the machine, and onTwin keeps a live one out of that.
 */
#include "zSimulation.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "MachineCatalogue.h"
#include "zLogWindow.h"
#include "zMachineInfo.h"
#include "zOutputFile.h"
#include "zPayCombination.h"
#include "zSimulationReport.h"
#include "zSlotMachine.h"

namespace {

constexpr int kStops = zReelSet::kStops;

// The attribute lets the compiler check the arguments against the format string, as it does for
// printf.
zString format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
zString format(const char* fmt, ...) {
    char line[512];
    va_list args;
    va_start(args, fmt);
    // Text past 511 characters is cut, as the size passed includes the closing zero.
    std::vsnprintf(line, sizeof line, fmt, args);
    va_end(args);
    return zString(line);
}

// Sends lines to the report and the file. Counts are 64-bit; printed with the same widths,
// a value that fits 32 bits gives the same text as a 32-bit one.
class Output {
public:
    // Either pointer may be null, which turns that destination off. Neither is owned, so both must
    // outlive this object.
    Output(zSimulationReport* report, zOutputFile* file) : report_(report), file_(file) {}

    void line(const zString& text) const {
        if (report_)
            report_->addLine(text);
        if (file_)
            file_->writeLine(text);
    }
    void reportOnly(const zString& text) const {
        if (report_)
            report_->addLine(text);
    }
    // Writes the bytes as they are, so the text must bring its own line ends.
    void fileOnly(const zString& text) const {
        if (file_)
            file_->writeBytes(text.c_str(), text.length());
    }
    void progress(const zString& text) const {
        if (report_)
            report_->setProgress(text);
    }
    // Without a report there is nobody to cancel, so the run goes on to its end.
    bool keepRunning() const { return !report_ || report_->keepRunning(); }

private:
    zSimulationReport* report_;
    zOutputFile* file_;
};

// The figures of one run as it goes.
class Run {
public:
    // Clears the shared combination list, so the entry numbers kept in entries_ belong to this run
    // alone.
    Run(zSlotMachine& m, int coins) : m_(m), coins_(coins) { clearPayCombinations(); }

    // count visits of the combination the reels show, which paid pay.
    void record(std::int32_t pay, std::uint64_t count) {
        int index[3];
        for (int r = 0; r < 3; ++r) {
            // Pointer subtraction gives the stop's index, 0 to 21, so each reel must show a stop
            // of its own strip and not null.
            index[r] = static_cast<int>(m_.reelSet.getStop(r) - m_.reelSet.stopAt(r, 0));
            counters_[r][index[r]] += count;
        }
        // Stop names do not change during a run: a combination is found by its stops and pay.
        const std::uint64_t key =
            static_cast<std::uint64_t>((index[0] * kStops + index[1]) * kStops + index[2]) << 32 |
            static_cast<std::uint32_t>(pay);
        auto it = entries_.find(key);
        if (it == entries_.end()) {
            std::size_t entry =
                addPayCombination(m_.reelSet.getStop(0)->name, m_.reelSet.getStop(1)->name,
                                  m_.reelSet.getStop(2)->name, pay, count);
            entries_.emplace(key, entry);
        } else {
            addToPayCombination(it->second, count);
        }
        // A weighted visit counts as that many spins: with 3 coins, a pay of 10 and a count of 24
        // it adds 72 to played_ and 240 to won_.
        spins_ += count;
        played_ += static_cast<std::int64_t>(coins_) * static_cast<std::int64_t>(count);
        won_ += static_cast<std::int64_t>(pay) * static_cast<std::int64_t>(count);
    }

    void report(const Output& out) const {
        // A machine without info is looked up as id 0, and a missing row gives an empty title.
        const MachineRow* row = machineRow(m_.info ? m_.info->machineId : 0);
        zString title = format("---------------%s---------------", row ? row->title : "");
        // The file has the title after a blank line, and the size of the run below it.
        out.reportOnly(title);
        out.fileOnly(format("\n%s\n", title.c_str()));
        out.fileOnly(format("Spins = %" PRIu64 ", Coins Playd = %i\n", spins_, coins_));
        for (int s = 0; s < kStops; ++s) {
            char line[256];
            int at = std::snprintf(line, sizeof line, "%2i. ", s + 1);
            for (int r = 0; r < 3; ++r) {
                const char* name = m_.reelSet.stopAt(r, s)->name;
                // record() adds the same count to one stop of each reel, so a reel's counters sum
                // to spins_ and its shares to 100, apart from rounding.
                double share = spins_ > 0 ? static_cast<double>(counters_[r][s]) * 100.0 /
                                                static_cast<double>(spins_)
                                          : 0.0;
                at += std::snprintf(line + at, sizeof line - static_cast<std::size_t>(at),
                                    "%2s %6" PRIu64 " (%7.4f)  ", name ? name : "", counters_[r][s],
                                    share);
            }
            out.line(zString(line));
        }
        // With 300 played and 270 won the rate is 0.9, printed as 90.00%. A run that played
        // nothing shows 0 instead of dividing by zero.
        double rate = played_ > 0 ? static_cast<double>(won_) / static_cast<double>(played_) : 0.0;
        out.line(format("Input %" PRId64 " output %" PRId64 ", return rate = %.02f%%", played_,
                        won_, rate * 100.0));
    }

    zSimulationResult result(bool cancelled) const {
        zSimulationResult r;
        r.ran = true;
        r.cancelled = cancelled;
        r.spins = spins_;
        r.played = played_;
        r.won = won_;
        // Worked out in 64 bits and then clamped, because a long run can win or lose more than the
        // 32-bit field holds.
        std::int64_t credits = zSimulation::kStartCredits - played_ + won_;
        r.credits = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(credits, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()));
        return r;
    }

    std::uint64_t spins() const { return spins_; }

private:
    zSlotMachine& m_;
    int coins_;
    std::uint64_t counters_[3][kStops] = {};
    std::unordered_map<std::uint64_t, std::size_t> entries_;
    std::uint64_t spins_ = 0;
    std::int64_t played_ = 0;
    std::int64_t won_ = 0;
};

// Shows "%i%%" at every progress step; answers whether the run goes on.
class Progress {
public:
    // The step is at least 1, which keeps at() from dividing by zero when there are fewer than 100
    // visits. The Output is held by reference and must outlive this object.
    Progress(const Output& out, std::uint64_t total)
        : out_(out), step_(std::max<std::uint64_t>(total / 100, 1)) {}

    // Before visits done .. done + count - 1: a step is shown where one of them is a multiple
    // of the step (a weighted visit may cover several: it shows the first).
    bool at(std::uint64_t done, std::uint64_t count = 1) {
        // Rounds up to the first step not before done. With a step of 10, done 95 and count 10,
        // next is 10, and visit 100 lies within 95 to 104, so "10%" is shown.
        const std::uint64_t next = (done + step_ - 1) / step_;
        if (next * step_ < done + count) {
            out_.progress(format("%i%%", static_cast<int>(next)));
            sincePump_ = 0;
            return out_.keepRunning();
        }
        // Between steps the report is still asked at intervals, so a long run can be cancelled.
        // This counts calls, not visits: a weighted visit adds one whatever its count.
        if (++sincePump_ >= zSimulationReport::kPumpInterval) {
            sincePump_ = 0;
            return out_.keepRunning();
        }
        return true;
    }

private:
    const Output& out_;
    std::uint64_t step_;
    long sincePump_ = 0;
};

// An empty pick list would leave its reel on whatever it showed before, possibly null, and
// record() needs a real stop.
bool reelsDrawable(zSlotMachine& m) {
    if (!m.ReelsLoaded())
        return false;
    for (int r = 0; r < 3; ++r)
        if (m.reelSet.getTotal(r) <= 0)
            return false;
    return true;
}

// Leaves ran at its default; Run::result() is what sets it, so callers can tell a refused run from
// one that played nothing.
zSimulationResult notRun(const zString& why) {
    zLogWindow::logit(zLogWindow::LOG_WARN, "zSimulation: %s", why.c_str());
    zSimulationResult r;
    r.why = why;
    return r;
}

// The shared frame of both runs: the checks, the file, the report.
zSimulationResult runReport(zSlotMachine& m, int coins, zSimulationReport* report,
                            const zString& fileName,
                            const std::function<bool(Run&, const Output&)>& body) {
    // Checked first, so a refused run opens no file.
    if (!reelsDrawable(m))
        return notRun("the machine has no reels to draw from: nothing was run");
    std::unique_ptr<zOutputFile> file;
    if (!fileName.empty()) {
        file = std::make_unique<zOutputFile>(fileName);
        if (!file->OpenFile(true, zFile::zOutputFlags(1)))
            return notRun(zString("Cannot open file ") + fileName);
    }
    Output out(report, file.get());
    // Built before the body runs, because its constructor empties the list that the body fills and
    // printPayCombinations() prints.
    Run run(m, coins);
    bool finished = body(run, out);
    // Shown after a cancelled run too. The figures then cover the visits made so far, and the
    // result's cancelled flag tells the difference.
    out.progress(zString("100%"));
    run.report(out);
    zSimulation::printPayCombinations(report, file.get());
    if (file)
        file->close();
    return run.result(!finished);
}

} // namespace

// Plays random spins and records each with a count of 1. The machine keeps the changes afterwards:
// bet, lastBet, the lostTime counters and the stops shown.
zSimulationResult zSimulation::simulate(zSlotMachine& m, std::uint64_t spins, int coins,
                                        zSimulationReport* report, const zString& fileName) {
    return runReport(m, coins, report, fileName, [&](Run& run, const Output& out) {
        Progress progress(out, spins);
        // The guaranteed hit of the extra-high payouts is drawn for the coins of this run,
        // not for whatever the cabinet last had bet.
        m.bet = coins;
        for (std::uint64_t i = 0; i < spins; ++i) {
            // Asked before the spin, so a cancelled run has recorded exactly i spins.
            if (!progress.at(i))
                return false;
            m.lastBet = coins;
            m.SpinReelEngine();
            std::int32_t pay = m.TotalPay();
            // A spin that pays nothing raises all the lostTime counters, which stop at the maximum
            // because signed overflow is undefined.
            if (pay == 0)
                for (std::int32_t& counter : m.lostTime)
                    if (counter < std::numeric_limits<std::int32_t>::max())
                        ++counter;
            run.record(pay, 1);
        }
        return true;
    });
}

// Visits every combination of pick list entries once instead of drawing at random, so a trio
// counts as often as the product of its stops' weights. It leaves lastBet and the stops shown
// changed.
zSimulationResult zSimulation::exactOdds(zSlotMachine& m, int coins, zSimulationReport* report,
                                         const zString& fileName, Walk walk) {
    // A caller that names a walk bypasses this choice.
    if (walk == Walk::Automatic) {
        // These machines' pay re-spins the reels at random: only the visit-by-visit walk
        // follows the pick lists as the rest do.
        int id = m.info ? m.info->machineId : 0;
        walk = id == 1 || id == 2 || id == 5 || id == 6 ? Walk::EachVisit : Walk::Weighted;
    }
    const bool wasCaching = m.CachingLinePays();
    m.CacheLinePays(true);
    // The destructor puts the caching setting back on every way out, including a refused or
    // cancelled run.
    struct Restore {
        zSlotMachine& m;
        bool on;
        ~Restore() { m.CacheLinePays(on); }
    } restore{m, wasCaching};

    return runReport(m, coins, report, fileName, [&](Run& run, const Output& out) {
        zReelSet& reels = m.reelSet;
        // Needs 64 bits: 22 stops of weight 127 make 2794 entries a reel, and three such reels
        // about 21.8 billion visits.
        std::uint64_t total = 1;
        for (int r = 0; r < 3; ++r)
            total *= static_cast<std::uint64_t>(reels.getTotal(r));
        Progress progress(out, total);
        // The reels must already show the trio, since both the pay and record() read it from
        // there.
        auto visit = [&](std::uint64_t count) {
            m.lastBet = coins;
            run.record(m.TotalPay(), count);
        };
        if (walk == Walk::EachVisit) {
            for (int a = 0; a < reels.getTotal(0); ++a)
                for (int b = 0; b < reels.getTotal(1); ++b)
                    for (int c = 0; c < reels.getTotal(2); ++c) {
                        // The spins recorded so far are the visits done, so no separate counter is
                        // needed.
                        if (!progress.at(run.spins()))
                            return false;
                        reels.setStop(0, reels.getPick(0, a));
                        reels.setStop(1, reels.getPick(1, b));
                        reels.setStop(2, reels.getPick(2, c));
                        visit(1);
                    }
            return true;
        }
        // Each distinct stop once, in the order of its first entry in the pick list, with the
        // number of its entries: the trios then come up in the order their first visits have
        // in the visit-by-visit walk, so the list and the figures are the same.
        struct Drawn {
            zReelSymbol* stop;
            std::uint64_t entries;
        };
        std::vector<Drawn> drawn[3];
        for (int r = 0; r < 3; ++r) {
            for (int n = 0; n < reels.getTotal(r); ++n) {
                zReelSymbol* stop = reels.getPick(r, n);
                // Compared by address, not by name: two stops with the same token have different
                // neighbours and are counted apart. A strip has 22 stops, so the linear search
                // stays short.
                auto it = std::find_if(drawn[r].begin(), drawn[r].end(),
                                       [&](const Drawn& d) { return d.stop == stop; });
                if (it == drawn[r].end())
                    drawn[r].push_back({stop, 1});
                else
                    ++it->entries;
            }
        }
        for (const Drawn& a : drawn[0])
            for (const Drawn& b : drawn[1])
                for (const Drawn& c : drawn[2]) {
                    // Stops with 2, 3 and 4 entries stand for 24 visits, paid once and recorded 24
                    // times. Over all trios the counts add up to total.
                    const std::uint64_t count = a.entries * b.entries * c.entries;
                    // Passes the count, so a progress step that falls inside the group is not
                    // missed.
                    if (!progress.at(run.spins(), count))
                        return false;
                    reels.setStop(0, a.stop);
                    reels.setStop(1, b.stop);
                    reels.setStop(2, c.stop);
                    visit(count);
                }
        return true;
    });
}

// Runs on a fresh machine of the same class where one can be made, which leaves live alone.
// Otherwise it runs on live itself and puts the saved fields back afterwards.
zSimulationResult zSimulation::onTwin(zSlotMachine& live,
                                      const std::function<zSimulationResult(zSlotMachine&)>& run) {
    std::unique_ptr<zSlotMachine> twin;
    if (live.info)
        twin.reset(createMachine(live.info->machineId, nullptr));
    const zSlotMachine* made = twin.get();
    // Compares the actual classes, since a twin of another class could pay by other rules.
    if (made && typeid(*made) == typeid(live)) {
        // The twin starts from live's lostTime counters; no other state is carried over here.
        std::copy(std::begin(live.lostTime), std::end(live.lostTime), std::begin(twin->lostTime));
        return run(*twin);
    }
    twin.reset();
    struct Saved {
        zSlotMachine& m;
        std::int32_t credits, lastBet, bet, win, lostTime[4];
        std::int16_t paid;
        std::uint8_t forcedTopAward, randomBit;
        zReelSymbol* stops[3];
        explicit Saved(zSlotMachine& machine)
            : m(machine), credits(m.credits), lastBet(m.lastBet), bet(m.bet),
              win(m.win), lostTime{m.lostTime[0], m.lostTime[1], m.lostTime[2], m.lostTime[3]},
              paid(m.paid), forcedTopAward(m.forcedTopAward),
              randomBit(m.randomBit), stops{m.reelSet.getStop(0), m.reelSet.getStop(1),
                                            m.reelSet.getStop(2)} {}
        // Runs after the result has been made, and also if run throws. The stops are pointers into
        // live's own strips, so they stay valid as long as the reel set exists.
        ~Saved() {
            m.credits = credits;
            m.lastBet = lastBet;
            m.bet = bet;
            m.win = win;
            std::copy(std::begin(lostTime), std::end(lostTime), std::begin(m.lostTime));
            m.paid = paid;
            m.forcedTopAward = forcedTopAward;
            m.randomBit = randomBit;
            for (int r = 0; r < 3; ++r)
                m.reelSet.setStop(r, stops[r]);
        }
    } saved(live);
    return run(live);
}

void zSimulation::printPayCombinations(zSimulationReport* report, zOutputFile* file) {
    if (!report && !file)
        return;
    Output out(report, file);
    const std::vector<zPayCombination>& list = payCombinations();
    out.line(zString("----------------------"));
    out.line(
        format("Pay Combination List: (%i different combinations)", static_cast<int>(list.size())));
    out.line(format("%8s %-8s -> %-7s cumulative", "#", "comb.", "pays"));
    std::int64_t cumulative = 0;
    for (const zPayCombination& e : list) {
        // The running total of pay times count: 3 visits paying 10 and then 4 paying 5 show 30 and
        // 50. Entries that pay nothing leave it unchanged, so their lines omit it.
        cumulative += static_cast<std::int64_t>(e.pay) * static_cast<std::int64_t>(e.count);
        if (e.pay != 0)
            out.line(format("%8" PRIu64 " %2s %2s %2s -> %-7i (%8" PRId64 ")", e.count,
                            e.names[0].c_str(), e.names[1].c_str(), e.names[2].c_str(),
                            static_cast<int>(e.pay), cumulative));
        else
            out.line(format("%8" PRIu64 " %2s %2s %2s -> %-7i", e.count, e.names[0].c_str(),
                            e.names[1].c_str(), e.names[2].c_str(), 0));
    }
}
