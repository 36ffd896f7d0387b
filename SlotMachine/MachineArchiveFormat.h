#pragma once
// Layout constants of the machine archive "slots/machines.bin", shared by the game's reader and
// the tool that writes the archive.
//
// The archive is a plain run of records, one per machine in the order of the reel-file table:
// a signed 16-bit index, a signed 16-bit text length and the definition text, each byte i XORed
// with key[i mod 12]. All numbers are little-endian. The key only keeps the texts from being
// read at a glance; it is a format constant, not a secret.
#include <cstddef>

namespace machine_archive {

inline constexpr int kRecordCount = 50;
inline constexpr std::size_t kKeyLength = 12;
inline constexpr char kKey[kKeyLength + 1] = "Tv7#rLp2Zk9m";
// The longest text a record holds: its length is a signed 16-bit number.
inline constexpr std::size_t kMaxTextLength = 0x7FFF;

// Reel-file names in record order; names are matched without regard to letter case.
inline constexpr const char* kReelFiles[kRecordCount] = {
    "DBOOS3CM.TXT", "DBOOS5CM.TXT", "PBOOS5CM.TXT", "PBOOS_5L.TXT", "QT_1CM.TXT",   "F&H_2CM.TXT",
    "WQUID3CM.TXT", "WWOPL_3L.TXT", "WOPLG5CM.TXT", "WOPL_3CM.TXT", "WOPL_5L.TXT",  "OPLQ_3CM.TXT",
    "SCPD_3CM.TXT", "SPC_3CBP.TXT", "SPC_3CM.TXT",  "SPC_3L.TXT",   "EMB72CBP.TXT", "EMB73CBP.TXT",
    "COPL_2CM.TXT", "COPL_5L.TXT",  "CCOPL3CM.TXT", "CCOPL_3L.TXT", "LPL_3CM.TXT",  "LPL_5CM.TXT",
    "SKYE_2CM.TXT", "SKYE_3CM.TXT", "PUFR_2CM.TXT", "PUFR_3CM.TXT", "PUFR_5CM.TXT", "TAFR_2CM.TXT",
    "tafr_3cm.txt", "LNRW_2CM.TXT", "LNRW_3CM.TXT", "SLP_3CM.TXT",  "SLP_5CM.TXT",  "JMBK_2CM.TXT",
    "JMBK_3CM.TXT", "BNZTK_3L.TXT", "BMHP_2CM.TXT", "BMHP_3CM.TXT", "TMBL_2CM.TXT", "TMBL_3CM.TXT",
    "HOPN_2CM.TXT", "HOPN_3CM.TXT", "LTLD_3CM.TXT", "VLFT_2CM.TXT", "VLFT_3CM.TXT", "WHRL_2CM.TXT",
    "WHRL_3CM.TXT", "COPL_9L.TXT",
};

} // namespace machine_archive
