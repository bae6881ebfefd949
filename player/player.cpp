#include "player/player.hpp"

VM_REGISTER(objPlayer)
VM_REGISTER(objPlayerAnotherDead)
VM_REGISTER(objPlayerDead)
