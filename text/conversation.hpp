// The conversation box and the drawing font of the language in use.
#pragma once

#include "engine/object.hpp"

// The conversation box: it exists while a conversation runs.
struct objPhoneConversation : vm::Instance {
    VM_CLASS(objPhoneConversation, vm::Instance)
};

// Opens conversation `key` of the room in play in the conversation box. Until the conversation tables
// exist the box opens without pages.
void scrGetMessageUniversal(double key);

// Sets the drawing font by its number in the font table.
void custom_draw_set_font(int number);
