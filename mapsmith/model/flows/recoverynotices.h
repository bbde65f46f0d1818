#pragma once
// What the recovery files say to the map maker: never a box in the middle of
// painting, one line on the notices line.
namespace mapsmith {

class Notices;
class Recovery;

// A failed write of the own file is told, and taken back by the next good
// write (only that notice, no other); a file set aside from the own file's
// place is told.
void reportRecovery(Recovery& recovery, Notices& notices);

} // namespace mapsmith
