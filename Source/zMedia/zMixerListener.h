#pragma once
// Told of the mixer's events: a = program id, b = request index, or a count or error code.
class zMixerListener {
public:
    enum MIXER_EVENT {
        MIXER_STARTED = 0,
        MIXER_PROGRAM_DONE = 1,
        MIXER_PROGRAM_STEP = 2,
        MIXER_CLOSED = 3,
        MIXER_BUFFER_ADDED = 4,
        MIXER_OPEN_FAILED = 5,
        MIXER_WRITE_FAILED = 6,
    };
    virtual void mixerNotify(MIXER_EVENT event, unsigned long a, unsigned long b) = 0;

protected:
    ~zMixerListener() = default;
};
