/*
 * Holds one GameState, built with its defaults at the first call.
 */
#include "GameState.h"

GameState& gameState() {
    static GameState state;
    return state;
}
