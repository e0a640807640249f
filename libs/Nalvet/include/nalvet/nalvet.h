#pragma once
// The Nalvet card command library: commands to the broker's smart card (files, memory,
// secret codes, serial number), the reader channel (one per process) and the texts of
// its result codes. Every function is a plain C export returning a 32-bit signed code:
// 0 success, negative failure; a few positive codes (reader warnings) and 22222 (a
// status word the library does not know) are failures too.
//
// Callers bind it by name (dlopen of libNalvet.so, dlsym of each function); the
// NalvetFn_* types are the functions' types for that.
//
// Text rooms: TarjError writes at most 200 bytes (NUL included; UTF-8 text, cut at a
// character boundary), GetCardSerialNumber at most 17 (16 hexadecimal capitals and NUL).
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define NALVET_API __attribute__((visibility("default")))
#else
#define NALVET_API
#endif

enum { NALVET_ERROR_ROOM = 200, NALVET_SERIAL_ROOM = 17, NALVET_CODE_LENGTH = 8 };

// ------------------------------------------------------------- reader channel
NALVET_API int32_t OpenChannel(void);
NALVET_API int32_t OpenSession(void);
NALVET_API int32_t CloseSession(void);
NALVET_API int32_t CloseChannel(void);
NALVET_API int32_t CardPowerOn(void);
NALVET_API int32_t CardPowerOff(void);

// ------------------------------------------------------------- card commands
// Offsets are in words of 4 bytes. Codes are always 8 bytes.
NALVET_API int32_t RdFil(int32_t file, int32_t length, unsigned char* buffer, int32_t offset);
NALVET_API int32_t UpdFil(int32_t file, int32_t length, const unsigned char* data, int32_t offset);
NALVET_API int32_t WrFil(int32_t file, int32_t length, const unsigned char* data, int32_t offset);
NALVET_API int32_t ErFil(int32_t file);
NALVET_API int32_t MkFil(int32_t first, int32_t second);
NALVET_API int32_t MkFilX(int32_t first, int32_t second, int32_t third, int32_t fourth,
                          int32_t fifth);
NALVET_API int32_t LokFil(int32_t file, int32_t flag1, int32_t flag2, int32_t flag3, int32_t flag4);
NALVET_API int32_t ChkCod(int32_t number, const unsigned char* code);
NALVET_API int32_t LoaCod(int32_t number, const unsigned char* code);
NALVET_API int32_t LoaCodX(int32_t number, const unsigned char* code, int16_t value);
NALVET_API int32_t UpdCod(int32_t number, const unsigned char* code);
NALVET_API int32_t CnlCod(int32_t number, const unsigned char* code);
NALVET_API int32_t UnlCod(int32_t number, const unsigned char* code);
NALVET_API int32_t RdMem(int32_t address, int32_t length, unsigned char* buffer);
NALVET_API int32_t WrMem(int32_t address, int32_t length, const unsigned char* data);
NALVET_API int32_t StCard(unsigned char* buffer14);
// The status word of the last exchange.
NALVET_API int32_t Status(void);
// The card's serial number (memory 0-7) as 16 hexadecimal capitals; -99 with no channel.
NALVET_API int32_t GetCardSerialNumber(char* text17);
// The text of a code: "<text> (<code>)" or "Error no documentado. (<code>)"; returns 0.
NALVET_API int32_t TarjError(int32_t code, char* text200);

// ------------------------------------------------------------- function types
typedef int32_t (*NalvetFn_Void)(void);  // the channel functions and Status
typedef int32_t (*NalvetFn_RdFil)(int32_t, int32_t, unsigned char*, int32_t);
typedef int32_t (*NalvetFn_UpdFil)(int32_t, int32_t, const unsigned char*, int32_t);
typedef int32_t (*NalvetFn_ErFil)(int32_t);
typedef int32_t (*NalvetFn_MkFil)(int32_t, int32_t);
typedef int32_t (*NalvetFn_MkFilX)(int32_t, int32_t, int32_t, int32_t, int32_t);
typedef int32_t (*NalvetFn_LokFil)(int32_t, int32_t, int32_t, int32_t, int32_t);
typedef int32_t (*NalvetFn_Cod)(int32_t, const unsigned char*);  // ChkCod, LoaCod, UpdCod, ...
typedef int32_t (*NalvetFn_LoaCodX)(int32_t, const unsigned char*, int16_t);
typedef int32_t (*NalvetFn_RdMem)(int32_t, int32_t, unsigned char*);
typedef int32_t (*NalvetFn_WrMem)(int32_t, int32_t, const unsigned char*);
typedef int32_t (*NalvetFn_StCard)(unsigned char*);
typedef int32_t (*NalvetFn_GetCardSerialNumber)(char*);
typedef int32_t (*NalvetFn_TarjError)(int32_t, char*);

#ifdef __cplusplus
}
#endif
