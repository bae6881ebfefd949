// The lock-on search: which hostile the aim locks onto.
#pragma once

#include <span>
#include <vector>

#include "engine/object.hpp"
#include "engine/value.hpp"

// Of the candidates (nulls skipped), the one nearest to (x, y) that has no solid wall on the straight line
// between it and the player; on equal distances the later candidate wins. The no-target mark -1234 when
// every candidate is walled off, none is given, or there is no player to see from.
vm::Id scrInstanceNearestExt(double x, double y, std::span<vm::Instance* const> candidates);
// Every instance of the six lock-on kinds, kind by kind in this order, each kind in instance order:
// objEnemy, objEnemyIdle, objEHideM16, objBoss, objPanther, objMiscEnemy (an idle enemy comes twice).
std::vector<vm::Instance*> lockOnCandidates();
