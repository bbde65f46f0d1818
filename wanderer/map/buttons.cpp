#include "map/map1.h"

// The return button, the bag key and the sword token: filled in later.
void map1::connectHandlers() {}
void map1::Image3_MouseDown() {}
void map1::Image3_MouseMove() {}
void map1::Image3_MouseUp() {}
void map1::Image3_Click() {}
void map1::Label3_MouseDown() {}
void map1::Label3_MouseMove() {}
void map1::Label3_MouseUp() {}
void map1::Label3_Click() {}
void map1::Label1_MouseMove() {}
void map1::Image2_Click() {}
void map1::BagKey() {}
