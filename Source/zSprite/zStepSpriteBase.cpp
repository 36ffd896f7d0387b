/*
 * Ignores the report by default, for steps that need none.
 */
#include "zStepSpriteBase.h"

void zStepSpriteBase::animDone(zAnimatorS*, bool) {}
