#pragma once
// Reading machine-definition texts out of the machine archive "slots/machines.bin".

// Index 0-49 of the reel-file name (no directory, any letter case), or -1.
int findMachineFile(const char* name);

// The plain text of record index as a new buffer of length + 1 bytes, zero-terminated, with
// length set; null with length 0 on any failure. The caller frees it with zApp::free.
char* readMachineRecord(int index, int& length);

// XORs count bytes in place with the archive key (the same call scrambles and unscrambles).
void unscrambleRecord(char* buffer, int count);
