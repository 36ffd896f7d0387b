/*
 * Turns a machine id from 1 to 50 into a new object of that machine's class, handing the window
 * pointer to the constructor unchanged. The object comes from plain new and no record of it is
 * kept here, so the caller owns it, and two calls with the same id give two separate machines.
 */
#include "Machines.h"

zSlotMachine* createMachine(int id, zSlotMainWnd* w) {
    // The cases must agree with the machine numbers in Machines.h. Swapping two of them would
    // still compile, because the constructors all take the same argument.
    switch (id) {
    case 1:
        return new SKYE2CM(w);
    case 2:
        return new SKYE3CM(w);
    case 3:
        return new JMBK2CM(w);
    case 4:
        return new JMBK3CM(w);
    case 5:
        return new WHRL2CM(w);
    case 6:
        return new WHRL3CM(w);
    case 7:
        // Ids do not follow the class names: DBO5CM is 7 while DBO3CM is 15.
        return new DBO5CM(w);
    case 8:
        return new SPC3Ln(w);
    case 9:
        return new EMB73BP(w);
    case 10:
        return new COPL5Ln(w);
    case 11:
        return new LPLM3CM(w);
    case 12:
        return new OPNQ3CM(w);
    case 13:
        return new SPC3CM(w);
    case 14:
        return new SPC3BP(w);
    case 15:
        return new DBO3CM(w);
    case 16:
        return new EMB72BP(w);
    case 17:
        return new LPLM5CM(w);
    case 18:
        return new PB5CM(w);
    case 19:
        return new PB5Ln(w);
    case 20:
        return new QT1CM(w);
    case 21:
        return new WQUD3CM(w);
    case 22:
        return new SCPD3CM(w);
    case 23:
        return new FOXH2CM(w);
    case 24:
        return new WOPL3CM(w);
    case 25:
        return new PUFR2CM(w);
    case 26:
        return new PUFR3CM(w);
    case 27:
        return new PUFR5CM(w);
    case 28:
        return new TAFR2CM(w);
    case 29:
        return new TAFR3CM(w);
    case 30:
        return new BMHP2CM(w);
    case 31:
        return new BMHP3CM(w);
    case 32:
        return new HOPN2CM(w);
    case 33:
        return new HOPN3CM(w);
    case 34:
        return new CCOP3CM(w);
    case 35:
        return new CCOP3Ln(w);
    case 36:
        return new SLP3CM(w);
    case 37:
        return new SLP5CM(w);
    case 38:
        return new LTL3CM(w);
    case 39:
        return new TMBL2CM(w);
    case 40:
        return new TMBL3CM(w);
    case 41:
        return new WOPL5Ln(w);
    case 42:
        return new COPL2CM(w);
    case 43:
        return new VLFT2CM(w);
    case 44:
        return new VLFT3CM(w);
    case 45:
        return new BNZT3Ln(w);
    case 46:
        return new WOPLG5CM(w);
    case 47:
        return new WWOP3Ln(w);
    case 48:
        return new LNRW2CM(w);
    case 49:
        return new LNRW3CM(w);
    case 50:
        return new COPL9Ln(w);
    default:
        // Reached for 0, negative ids and anything above 50, so callers must test the result
        // before using it.
        return nullptr;
    }
}
