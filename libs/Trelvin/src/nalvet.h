#pragma once
// The card command library, bound by name: each function is looked up in libNalvet.so
// of the program's own library folder when it is first called. A missing library or
// function raises a run-time error (53, 453) that the calling command or form catches.
#include <cstdint>
#include <string>

namespace trelvin::nalvet {

inline constexpr const char* kFileName = "libNalvet.so";

int32_t CardPowerOn();
int32_t CardPowerOff();
int32_t RdFil(int32_t file, int32_t length, unsigned char* buffer, int32_t offset);
int32_t UpdFil(int32_t file, int32_t length, const unsigned char* data, int32_t offset);
int32_t ChkCod(int32_t number, const unsigned char* code);
int32_t UpdCod(int32_t number, const unsigned char* code);
int32_t GetCardSerialNumber(char* room);
int32_t TarjError(int32_t code, char* room);

// The folder the library is loaded from: the folder of this library's own file.
std::string Folder();
// Loads from another folder from now on (tests of a missing or partial library);
// "" goes back to the program's own folder. Forgets every binding made.
void UseFolderForTests(const std::string& folder);

}  // namespace trelvin::nalvet
