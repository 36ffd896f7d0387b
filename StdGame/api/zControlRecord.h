#pragma once
// One dialog item reached through zDialogEx: its id, the type code its wrapper was made for,
// the wrapper (owned by the shell, deleted with its control) and a free value for the dialog.
#include "zAlloc.h"

class zControl;

struct zControlRecord {
    Z_ALLOCATOR

    int id = 0;
    int type = 0;
    zControl* control = nullptr;
    int userData = 0;
};
