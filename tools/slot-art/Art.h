#pragma once
// Every picture of the game's data tree, drawn at the size and with the key the cabinet
// layout needs. Positions named here are the cabinet's (1024 x 690 display).
#include <string>
#include <vector>

#include "Picture.h"

struct MachineRow;

namespace art {

// The machine face: 318 x 422 at (354, 75), framing the reel windows, meters and buttons.
Picture face(const MachineRow& row);
// The largest picture number of the machine's symbol table.
int lastImage(const MachineRow& row);
// Picture `image` of the machine's reels (56 x 42, on white); machine 19's content keeps to
// the middle half of the height.
Picture symbol(const MachineRow& row, int image);
// Belly glass of logo record 70..101: title and pay highlights, 330 x 127.
Picture logo(int logoRecord);
// Side art of leftrite.obl record k (0..99).
Picture sideArt(int k);
// The machines in leftrite/logo order: the k-th row of logoFrame's table.
const MachineRow& sideMachine(int k);

// common.obl records 0..101 in order.
std::vector<Picture> commonPictures();
// lever.obl frames 0..5.
std::vector<Picture> leverFrames();
Picture splash();

} // namespace art
