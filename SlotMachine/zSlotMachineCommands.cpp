// The commands and notices zSlotMachine answers: the main window's commands and user
// messages, which buttons may be pressed, a button's start and the end of its sound or
// picture sequence.
#include "zSlotMachine.h"

bool zSlotMachine::IsButtonEnabled(int) {
    return false;
}
bool zSlotMachine::OnSpriteNotify(int) {
    return false;
}
bool zSlotMachine::OnImageSequence(int) {
    return true;
}
bool zSlotMachine::OnButtonClick(int) {
    return false;
}
void zSlotMachine::FinishButtonAction(int) {}
bool zSlotMachine::HandleCommand(int, unsigned long, long) {
    return false;
}
