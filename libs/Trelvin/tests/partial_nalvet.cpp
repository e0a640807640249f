// A card command library with only the power and error-text functions: what a
// command meets when the installed library lacks a function it calls.
#include <cstdint>
#include <cstring>

extern "C" {

__attribute__((visibility("default"))) int32_t g_powerOn = 0;
__attribute__((visibility("default"))) int32_t g_powerOff = 0;

__attribute__((visibility("default"))) int32_t CardPowerOn(void) {
    ++g_powerOn;
    return 0;
}

__attribute__((visibility("default"))) int32_t CardPowerOff(void) {
    ++g_powerOff;
    return 0;
}

__attribute__((visibility("default"))) int32_t TarjError(int32_t, char* room) {
    std::strcpy(room, "Error no documentado.");
    return 0;
}
}
