#pragma once
// The beeps as short sounds on the sound device: through the mixer while one holds the
// device, else through the simple player.
class zBeep {
public:
    // Answers false when no sound device plays it (the caller rings the backend's bell).
    static bool play(unsigned kind);
};
