#pragma once

// Puts every shared variable, and every registered hand-over, back to its
// start value.
void Reset_Globals();
