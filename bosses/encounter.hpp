// The frame every boss fight and one-off fight of the story runs in: it waits for its opening, holds the
// player for a talk, takes its checkpoint, watches for the restart after a death and at the end hands the
// room back. The encounter object keeps its whole progress (`state`, `wait`) in its own fields, so that a
// checkpoint reload resumes it where the snapshot caught it.
#pragma once

#include "engine/object.hpp"
#include "text/conversation.hpp"

struct objPlayerMouse;
struct objPlayerMouseHouse;

namespace encounter {

// `state` of an encounter whose player is gone: it stops and does nothing more.
inline constexpr double kPlayerGone = 1000;

// The room's controller, of whatever kind, has faded in completely.
bool fadedIn();

// The talk hand-over: the combat player, if one exists, becomes a frozen story player at the same place with
// its look and rounds and the mask on (global.maskon too). Returns the story player, or null when there is
// none (a room with no player).
objPlayerMouseHouse* holdPlayer();
// Holds the player and opens talk `key` of this room at `speaker`.
vm::Id openTalk(ConvKey key, const vm::Instance& speaker);
// A conversation box is open.
bool talkOpen();
// Back from the talk: every story player becomes a combat player at the same place with its look, its
// rounds unless `keepAmmo` is false, the mask on and global.maskindex. Returns the last one made.
objPlayerMouse* releasePlayer(bool keepAmmo = true);

// The controller hand-back after the last talk: every room controller gives way to a gameplay controller
// at (x, y), already faded in, whose letterbox bars carry on the story controller's and withdraw. The
// view stays where it was.
void handBackController(double x, double y);

// The encounter's checkpoint: "tempsave.sav" taken with every touch finger free, so that a reload starts
// with no control held; the finger slots are put back at once.
void snapshot();

// The restart after a death: the room controller fades out to the checkpoint, when no player lives (and,
// with `corpse`, only while the dead player lies there). A request while the player lives does nothing.
void restart(bool corpse = false);

}  // namespace encounter

// A boss's sprite drawn over its shadow (1 px down and right, black at half alpha).
void drawShadowed(vm::SpriteId s, double frame, double x, double y, double angle);

// Start (pad button 5) or the main button (11) held, a corpse lying and no player: the death reload, every
// step the buttons are held.
void scrXboxRestartDead();
