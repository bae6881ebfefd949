#include "text/conversation.hpp"

#include "engine/assets.hpp"
#include "engine/draw.hpp"
#include "engine/world.hpp"

VM_REGISTER(objPhoneConversation)

// Every text is English until the language tables come, so no face is swapped for another.
void custom_draw_set_font(int number) { vm::draw_set_font(vm::assets().fontByNumber(number)); }

void scrGetMessageUniversal(double) { vm::world().create<objPhoneConversation>(0, 0); }
