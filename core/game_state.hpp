// The game's state that outlives the world: the globals, the store platform's records, the music player and
// the snapshot state. One call puts all of it back as a new run has it; a run restart makes it, and so does
// every test fixture.
#pragma once

void resetGameState();
