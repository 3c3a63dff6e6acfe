#pragma once

// Names the application "Tavro5" so that the settings store and the data
// folder (~/.local/share/Tavro5) are found where the system keeps them.
void Init_App_Identity();
