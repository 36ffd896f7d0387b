#pragma once
// Whether a kind of sound may play. The main window's Sound command (4056) silences every
// sound; below it each kind has its own off switch in the player's settings.
enum class SoundKind { Spinning = 1, SpinStop = 2, Other = 0 };

// false when the Sound command is unchecked (or the main window has no menus); otherwise
// false only when the kind's setting is present and non-zero.
bool isSoundEnabled(int kind);
inline bool isSoundEnabled(SoundKind kind) {
    return isSoundEnabled(static_cast<int>(kind));
}
