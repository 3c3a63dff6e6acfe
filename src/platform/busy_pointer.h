#pragma once

// The busy (hourglass) pointer over the whole application. Routines that
// turn it on leave it on; the dialog or the preview that follows puts the
// normal pointer back. Repeated calls do not stack.
void Busy_Pointer();
void Normal_Pointer();
bool Pointer_Is_Busy();
