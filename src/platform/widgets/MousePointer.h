#pragma once

// The mouse pointer of the whole program, as one state (not a stack): the
// long commands set the hourglass and the default again, whatever happened
// in between.
namespace pointer {
void setWait();
void setDefault();
bool isWait();
}  // namespace pointer
