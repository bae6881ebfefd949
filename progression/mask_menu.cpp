#include "progression/mask_menu.hpp"

#include "engine/world.hpp"

using namespace vm;

VM_REGISTER(objMaskMenu)

// The menu's own drawing comes with the menu's items.
void scrDrawMaskMenu(objEffector&) {}
