#pragma once
// The game's object sounds: one sound of an object library played on the mixer, shared by
// the machine (the lever) and the main window (messages 4046 and 4047). Starting one stops
// every sound in the main window's list of running sounds; the one started is the current
// sound until the next start or freeCurrentSound. User-interface thread only.
#include "zString.h"

// Plays sound soundId of the library at libraryPath (the shared "common.obl" when the path is
// its data path) at full volume, once or endlessly; only while the application is active. A
// library or record that does not load plays nothing.
void playObjSound(const zString& libraryPath, int soundId, bool loop);
// Stops the current sound, if one plays.
void freeCurrentSound();
// Stops every sound in the main window's list of running sounds and empties the list.
void stopRunningSounds();
// Takes a sound the mixer has finished out of the list of running sounds, which would
// otherwise gain an id for every reel stop, win and button sound of a session.
void forgetEndedSound(int id);
