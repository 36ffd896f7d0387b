/*
 * Turns a format code known at run time into an object with that format's mixing kernel. The
 * switch is needed because a template argument must be a constant. Codes outside 1-12 give null,
 * which the caller must handle.
 */
#include "zSndObjFormat.h"

zSndObj* zMakeFormatSndObj(zSoundDefs::zSndFormat code) {
    switch (code) {
    case 1:
        return new zSndObjFormat<1>;
    case 2:
        return new zSndObjFormat<2>;
    case 3:
        return new zSndObjFormat<3>;
    case 4:
        return new zSndObjFormat<4>;
    case 5:
        return new zSndObjFormat<5>;
    case 6:
        return new zSndObjFormat<6>;
    case 7:
        return new zSndObjFormat<7>;
    case 8:
        return new zSndObjFormat<8>;
    case 9:
        return new zSndObjFormat<9>;
    case 10:
        return new zSndObjFormat<10>;
    case 11:
        return new zSndObjFormat<11>;
    case 12:
        return new zSndObjFormat<12>;
    default:
        return nullptr;
    }
}
