#pragma once
// The trios a machine may force for one win class, read from a short notation:
//   415        one trio: 4 on reel 1, 1 on reel 2, 5 on reel 3
//   11.12.13   the same with numbers of more than one digit
//   *133       every distinct arrangement of the three numbers
//   all{1,4}   every trio whose places each hold one of the numbers
//   {5,1}x{6,1}x{7,1}   reel 1 from the first set, reel 2 from the second, reel 3 from the third
// A group may be followed by "but <trio> ..." (those trios removed) or, for all{...},
// "with <n>" (only trios that hold n). Groups are separated by blanks or ";". A trio or group
// written twice stands twice.
#include <array>
#include <vector>

using WinTrio = std::array<int, 3>;

// Throws zError on a notation it cannot read.
std::vector<WinTrio> parseWinList(const char* notation);
