/*
 * Registers objEnemy, the parent kind of the enemies, by VM_REGISTER.
 */
#include "enemies/enemies.hpp"

VM_REGISTER(objEnemy)
