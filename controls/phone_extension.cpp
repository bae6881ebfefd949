// Stand-in for the phone's controller extension, which this machine does not have.
#include <array>

#include "controls/controls.hpp"

namespace {

// Indices 0 to 21 are the ones the pad reads; a few spare ones cost nothing.
std::array<double, 32> g_values{};
bool g_connected = false;
int g_gameEnds = 0;

bool inRange(int index) { return index >= 0 && index < static_cast<int>(g_values.size()); }

}  // namespace

double getControllerValue(int index) { return inRange(index) ? g_values[index] : 0.0; }
bool isControllerConnected() { return g_connected; }
double iosGameEnd() {
    ++g_gameEnds;
    return 0;
}

void phoneExtensionSet(int index, double value) {
    if (inRange(index)) g_values[index] = value;
}
void phoneExtensionConnect(bool connected) { g_connected = connected; }
void phoneExtensionReset() {
    g_values.fill(0.0);
    g_connected = false;
    g_gameEnds = 0;
}
int phoneExtensionGameEnds() { return g_gameEnds; }
