// Writes the machine archive: definition texts in, one scrambled record per reel-file name out,
// in the record order of the reel-file table.
//
//   mkarchive OUTPUT TEXT...
//
// Each text is placed by its file name (without directory, any letter case). Records between
// the first and the last text given that have no text are written empty, so that every record
// keeps its position; a machine whose record is empty fails to load, which is what a missing
// text should do.
#include <cstdint>
#include <filesystem>
#include <string>
#include <strings.h>
#include <vector>

#include "CommandLine.h"
#include "MachineArchiveFormat.h"

namespace {

int recordIndex(const std::string& name) {
    for (int i = 0; i < machine_archive::kRecordCount; ++i)
        if (strcasecmp(name.c_str(), machine_archive::kReelFiles[i]) == 0)
            return i;
    return -1;
}

void putShort(std::string& out, int value) {
    auto v = static_cast<std::uint16_t>(value);
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

} // namespace

int main(int argc, char** argv) {
    CommandLine cl(argc, argv, {"OUTPUT TEXT..."});
    return cl.run([](const CommandLine& cl) {
        const std::vector<std::string>& args = cl.args();
        if (args.size() < 2)
            throw UsageError("an output and at least one text are needed");
        std::vector<std::string> texts(machine_archive::kRecordCount);
        std::vector<bool> given(machine_archive::kRecordCount, false);
        int last = -1;
        for (std::size_t a = 1; a < args.size(); ++a) {
            std::filesystem::path path(args[a]);
            int index = recordIndex(path.filename().string());
            if (index < 0)
                throw Failure(args[a], "not a reel-file name of the archive");
            if (given[index])
                throw Failure(args[a], "record " + std::to_string(index) + " given twice");
            texts[index] = readWholeFile(args[a]);
            if (texts[index].size() > machine_archive::kMaxTextLength)
                throw Failure(args[a], "longer than a record can hold (" +
                                           std::to_string(machine_archive::kMaxTextLength) +
                                           " bytes)");
            given[index] = true;
            if (index > last)
                last = index;
        }

        std::string out;
        for (int i = 0; i <= last; ++i) {
            const std::string& text = texts[i];
            putShort(out, i);
            putShort(out, static_cast<int>(text.size()));
            for (std::size_t k = 0; k < text.size(); ++k)
                out.push_back(static_cast<char>(
                    text[k] ^ machine_archive::kKey[k % machine_archive::kKeyLength]));
        }
        writeWholeFile(args[0], out);
        return 0;
    });
}
