/*
 * Holds a raw 16-bit stream in memory and searches it by sample index. A test takes a reference
 * sound from gameSound, then looks for it with find when it plays alone, or with findOver when a
 * loop plays under it. The positions they answer count samples from the stream's start, and the
 * samples stay as the constructor read them.
 */
#include "SoundRecording.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "zDigSound.h"
#include "zError.h"
#include "zObjFile.h"
#include "zSndObj.h"

SoundRecording::SoundRecording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // A file that cannot be opened gives no samples, and an odd last byte is dropped: 5 bytes make
    // 2 samples.
    samples_.resize(bytes.size() / 2);
    // Low byte first. Without the unsigned casts a low byte of 0x80 or more would sign-extend over
    // the high one; 0x80 0x01 must give 384.
    for (std::size_t i = 0; i < samples_.size(); ++i)
        samples_[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                                static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
}

SoundRecording::Samples SoundRecording::gameSound(const std::string& library, int record) {
    try {
        zObjFile lib{zString(library.c_str())};
        zDigSound sound(lib, record);
        const zSndObj* data = sound.getSound();
        if (!data || !data->samples || data->bits != 16 || data->channels != 1)
            return {};
        const auto* first = reinterpret_cast<const std::int16_t*>(data->samples);
        // length counts bytes, hence the half; the samples are copied out before sound and lib go.
        return Samples(first, first + data->length / 2);
    } catch (const zError&) {
        return {};
    }
}

std::size_t SoundRecording::loudSamples() const {
    return static_cast<std::size_t>(
        std::count_if(samples_.begin(), samples_.end(), [](std::int16_t s) { return s != 0; }));
}

std::vector<std::size_t> SoundRecording::find(const Samples& part) const {
    std::vector<std::size_t> at;
    // An empty part would match at once and advance by nothing, without end.
    if (part.empty())
        return at;
    // Sounds begin and end near silence, which fills most of the stream: a searcher that
    // skips ahead by the part's last samples keeps this fast.
    const std::boyer_moore_horspool_searcher searcher(part.begin(), part.end());
    for (auto it = samples_.begin();
         (it = std::search(it, samples_.end(), searcher)) != samples_.end();
         it += static_cast<long>(part.size()))
        at.push_back(static_cast<std::size_t>(it - samples_.begin()));
    return at;
}

std::vector<std::size_t> SoundRecording::findOver(const Samples& part, const Samples& loop,
                                                  std::size_t from, std::size_t to) const {
    std::vector<std::size_t> at;
    to = std::min(to, samples_.size());
    if (part.empty() || loop.empty())
        return at;
    // A sound starts quietly: its first loud sample shows where it began.
    std::size_t lead = 0;
    while (lead < part.size() && std::abs(part[lead]) < 64)
        ++lead;
    std::size_t base = from; // where the loop's current round began, shortages included
    auto under = [&](std::size_t p) { return static_cast<int>(loop[(p - base) % loop.size()]); };
    for (std::size_t p = from; p < to;) {
        const int heard = samples_[p];
        if (std::abs(heard - under(p)) <= 1) {
            ++p;
            continue;
        }
        if (heard == 0) {
            // Silence the device played while the loop's next samples were late.
            std::size_t gap = 0;
            while (p + gap < to && samples_[p + gap] == 0)
                ++gap;
            // Moving base along with p keeps the loop's phase: it resumes at the sample where the
            // silence cut in.
            base += gap;
            p += gap;
            continue;
        }
        // Part may have begun up to lead samples back, still quiet.
        std::size_t found = 0;
        for (std::size_t back = 0; back <= lead && back <= p - from && !found; ++back) {
            const std::size_t start = p - back;
            std::size_t same = 0, n = 0;
            for (std::size_t j = 0; j < part.size() && start + j < to; ++j, ++n)
                same += std::abs(samples_[start + j] - under(start + j) - part[j]) <= 2;
            // 19 of 20 samples must agree, 950 of 1000, and part must fit whole before to. found
            // holds start + 1, so that 0 can mean no match.
            if (n == part.size() && same * 20 >= n * 19)
                found = start + 1;
        }
        if (found) {
            at.push_back(found - 1);
            p = found - 1 + part.size();
        } else {
            ++p;
        }
    }
    return at;
}

std::size_t SoundRecording::silence(std::size_t from, std::size_t to, std::size_t run) const {
    std::size_t total = 0, quiet = 0;
    to = std::min(to, samples_.size());
    for (std::size_t i = from; i < to; ++i) {
        // A stretch counts once it reaches run, then grows by one: with run 3, two zeros add
        // nothing and five add 3 + 1 + 1.
        quiet = samples_[i] == 0 ? quiet + 1 : 0;
        if (quiet == run)
            total += run;
        else if (quiet > run)
            ++total;
    }
    return total;
}
