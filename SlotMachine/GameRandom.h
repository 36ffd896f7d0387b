#pragma once
// The game's one random generator, shared by the reels, the outcome engine and the machines.
//
// The main window installs the generator it creates; until then (and for the tools and the
// simulation, which run machines without a main window) a generator seeded from the clock
// stands in.
class zRandom;

zRandom& gameRandom();
// Installs generator as the game's generator; null returns to the stand-in.
void setGameRandom(zRandom* generator);
