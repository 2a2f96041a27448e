// The table of the game's screens; filled in as the screens land.
