#pragma once
// The Vostrin transaction client: line-and-field buffers, transactions to the customs
// transaction agent over TCP (8-digit length-prefixed packets), per-thread context and
// error records, trace and log files, the library heap, and text, date and cipher helpers.
//
// Every function is a plain C export. Memory the library hands out (BufToStr texts,
// data-message and packet bytes, new texts of the Str family) is freed with DmmFree.
// Each thread that calls the library registers with EheInitThread and releases with
// EheDeInitThread; registration is counted, so nested users on one thread share one
// context that lives until the last of them releases it.
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define VOSTRIN_API __attribute__((visibility("default")))
#define VOSTRIN_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define VOSTRIN_API
#define VOSTRIN_PRINTF(f, a)
#endif

// ---------------------------------------------------------------- records

// Maximum characters of the text fields of the transaction info record.
enum {
    VASKTP_HOST_MAX = 19,
    VASKTP_WRKSPC_MAX = 19,
    VASKTP_UID_MAX = 24,
    VASKTP_PASSWD_MAX = 24,
    VASKTP_SERVICE_MAX = 49,
    VASKTP_TXID_MAX = 51,
    VASKTP_ERROR_MAX = 256
};

// The transaction info record: one request or its reply, field by field.
typedef struct VaskTpInfo {
    int32_t callType;  // 1: remote call of a service
    char host[VASKTP_HOST_MAX + 1];
    char wrkSpc[VASKTP_WRKSPC_MAX + 1];
    char uid[VASKTP_UID_MAX + 1];
    char passwd[VASKTP_PASSWD_MAX + 1];
    char service[VASKTP_SERVICE_MAX + 1];
    char txid[VASKTP_TXID_MAX + 1];
    int32_t status;  // 1 success
    char error[VASKTP_ERROR_MAX + 1];
} VaskTpInfo;

// A data message: a private copy of bytes in the library heap, with its length.
typedef struct VaskTpData {
    int32_t len;
    char* data;
} VaskTpData;

// A session packet's payload in the library heap.
typedef struct PckRec {
    char* data;
    int32_t len;
} PckRec;

// A line-and-field buffer (opaque; the pointer is the buffer's handle).
typedef struct BufRec BufRec;

// What BufGetField and BufGetCurField answer for a missing line or field.
#define BUF_NO_FIELD ((char*)(intptr_t)-1)

// Date record of the Gbl date functions.
typedef struct GblDateRec {
    int32_t day;      // 1-31
    int32_t month;    // 0-11
    int32_t year;     // four digits
    int32_t hour;     // 0-23
    int32_t minute;   // 0-59
    int32_t second;   // 0-59
    int32_t pm;       // 1 after noon
    int32_t weekday;  // 0 Monday ... 6 Sunday
} GblDateRec;

// A list of texts ending with a null pointer (argument vector or environment block).
typedef struct ArgList {
    int32_t capacity;
    int32_t count;
    char** vector;  // capacity + 1 pointers, the last always null
} ArgList;

// ---------------------------------------------------------------- transactions

VOSTRIN_API int32_t VaskTpCall(VaskTpInfo* info, VaskTpData* request, VaskTpData* reply);
VOSTRIN_API VaskTpData* VaskTpStructs2Stream(VaskTpInfo* info, VaskTpData* data);
// 1 when the stream holds ten fields and a data length that the stream can carry; else
// 0 with error TPC -3 recorded and the record and message left unchanged.
VOSTRIN_API int32_t VaskTpStream2Structs(VaskTpData* stream, VaskTpInfo* info, VaskTpData* data);
VOSTRIN_API void VaskTpSetDataMessage(VaskTpData* msg, const char* bytes, int32_t len);
VOSTRIN_API int32_t VaskTpGetDataLen(const VaskTpData* msg);
VOSTRIN_API char* VaskTpGetDataMessage(const VaskTpData* msg);
VOSTRIN_API void VaskTpSetInfoCallType(VaskTpInfo* info, int32_t v);
VOSTRIN_API int32_t VaskTpGetInfoCallType(const VaskTpInfo* info);
VOSTRIN_API void VaskTpSetInfoHost(VaskTpInfo* info, const char* v);
VOSTRIN_API char* VaskTpGetInfoHost(VaskTpInfo* info);
VOSTRIN_API void VaskTpSetInfoWrkSpc(VaskTpInfo* info, const char* v);
VOSTRIN_API char* VaskTpGetInfoWrkSpc(VaskTpInfo* info);
VOSTRIN_API void VaskTpSetInfoUid(VaskTpInfo* info, const char* v);
VOSTRIN_API char* VaskTpGetInfoUid(VaskTpInfo* info);
VOSTRIN_API void VaskTpSetInfoPasswd(VaskTpInfo* info, const char* v);
VOSTRIN_API char* VaskTpGetInfoPasswd(VaskTpInfo* info);
VOSTRIN_API void VaskTpSetInfoService(VaskTpInfo* info, const char* v);
VOSTRIN_API char* VaskTpGetInfoService(VaskTpInfo* info);
VOSTRIN_API void VaskTpSetInfoTxid(VaskTpInfo* info, const char* v);
VOSTRIN_API char* VaskTpGetInfoTxid(VaskTpInfo* info);
VOSTRIN_API void VaskTpSetInfoError(VaskTpInfo* info, const char* v);
VOSTRIN_API char* VaskTpGetInfoError(VaskTpInfo* info);
VOSTRIN_API void VaskTpSetInfoStatus(VaskTpInfo* info, int32_t v);
VOSTRIN_API int32_t VaskTpGetInfoStatus(const VaskTpInfo* info);
VOSTRIN_API VaskTpInfo* VaskTpcGetInfoPtr(void);
VOSTRIN_API VaskTpData* VaskTpcGetDataInPtr(void);
VOSTRIN_API VaskTpData* VaskTpcGetDataOutPtr(void);
VOSTRIN_API char* CallService(const char* bytes, int32_t len, const char* host, const char* wrkSpc,
                              const char* service, int32_t callType);
VOSTRIN_API void AgtSetPort(const char* port);

// ---------------------------------------------------------------- packets and sockets

VOSTRIN_API void PckSetData(PckRec* pck, const char* bytes, int32_t len);
VOSTRIN_API char* PckGetData(const PckRec* pck);
VOSTRIN_API int32_t PckGetLen(const PckRec* pck);
VOSTRIN_API void PckFreeData(PckRec* pck);
VOSTRIN_API PckRec* PckGetInPtr(void);
VOSTRIN_API PckRec* PckGetOutPtr(void);
VOSTRIN_API void SessionSet(int recvSock, int sendSock);
VOSTRIN_API int32_t SessionPacketSend(PckRec* pck);
// The packets in order, as SessionPacketSend sends them one after the other (the same
// bytes in the same pieces, stopping at the first that fails), the pieces handed to the
// system together. 1 when all went out, else 0.
VOSTRIN_API int32_t SessionPacketsSend(PckRec* pcks, int32_t count);
VOSTRIN_API int32_t SessionPacketReceive(PckRec* pck);
VOSTRIN_API int32_t SessionEnd(void);
// While set on a thread, its socket waits (connecting, reading) ask cancelled(arg) about
// every 100 ms and end with IO -9 once it answers non-zero. Null clears it.
typedef int32_t (*VaskCancelFn)(void* arg);
VOSTRIN_API void SessionSetCancel(VaskCancelFn cancelled, void* arg);
VOSTRIN_API int32_t SessionProcessSendAlarm(int sig);
VOSTRIN_API int32_t SessionProcessReceiveAlarm(int sig);
VOSTRIN_API int32_t SocketStartUp(void);
VOSTRIN_API int32_t SocketCleanUp(void);
VOSTRIN_API int SocketConnect(const char* host, const char* port);
// The TCP port of a service name: the system's services database, then the registry
// store's Software\Ralvec\Vask\Services; a number is taken as it is; 0 when unknown.
VOSTRIN_API int SocketServicePort(const char* service);
VOSTRIN_API int SocketPassive(const char* service);
VOSTRIN_API int SocketActive(int listenSock);
VOSTRIN_API char* SocketGetAddr(int sock, char* out);
VOSTRIN_API char* SocketGetHostName(int sock);

// ---------------------------------------------------------------- context and errors

VOSTRIN_API int32_t EheInitThread(void);
VOSTRIN_API int32_t EheDeInitThread(void);
VOSTRIN_API int32_t ErrGetError(void);
VOSTRIN_API char* ErrGetCapaId(void);
VOSTRIN_API char* ErrGetFnc(void);
VOSTRIN_API char* ErrGetMsg(void);
VOSTRIN_API char* ErrGetCause(void);
VOSTRIN_API char* ErrGetAction(void);
VOSTRIN_API char* ErrGetParam(int32_t index);
VOSTRIN_API char** ErrGetParamsPtr(char** params);
VOSTRIN_API int32_t ErrGetParamsCnt(const char* text);
VOSTRIN_API char* ErrGetOldMsg(char* out);
VOSTRIN_API void GblErrorSet(const char* text);
VOSTRIN_API char* GblErrorGet(void);
VOSTRIN_API void ExeInfoPutName(const char* name);

// ---------------------------------------------------------------- trace and log files

VOSTRIN_API void DebugStdWrite(const char* format, ...) VOSTRIN_PRINTF(1, 2);
VOSTRIN_API void DevLogStdWrite(const char* format, ...) VOSTRIN_PRINTF(1, 2);
VOSTRIN_API void LogStdSetFile(void);
VOSTRIN_API char* LogStdGetFile(void);
VOSTRIN_API void LogStdWrite(const char* bytes, int32_t len);
VOSTRIN_API void BufPrint(int32_t value);
VOSTRIN_API void GblStructPrint(int32_t value);

// ---------------------------------------------------------------- library heap

VOSTRIN_API void* DmmAlloc(size_t size);
VOSTRIN_API void* DmmRealloc(void* block, size_t size);
VOSTRIN_API void DmmFree(void* block);
VOSTRIN_API void* StdAlloc(size_t size);
VOSTRIN_API void* StdRealloc(void* block, size_t size);
VOSTRIN_API void StdFree(void* block);
VOSTRIN_API void* HugeAlloc(size_t size);
VOSTRIN_API void* HugeReAlloc(void* block, size_t size);
VOSTRIN_API void HugeFree(void* block);
VOSTRIN_API char* HugeInit(char* buffer, int byte, size_t size);
VOSTRIN_API char* HugeCopy(char* dest, const char* src);
VOSTRIN_API char* HugeCat(char* dest, const char* src);
VOSTRIN_API char* HugeNCopy(char* dest, const char* src, size_t n);
VOSTRIN_API char* HugeNMove(char* dest, const char* src, size_t n);
VOSTRIN_API int32_t HugeCmp(const char* a, const char* b);
VOSTRIN_API size_t HugeLen(const char* text);

// ---------------------------------------------------------------- line-and-field buffers

VOSTRIN_API BufRec* BufCreate(void);
VOSTRIN_API void BufClear(BufRec* buf);
VOSTRIN_API void BufFree(BufRec* buf);
VOSTRIN_API void BufSetField(BufRec* buf, uint16_t line, uint16_t field, const char* text);
VOSTRIN_API void BufSetCurField(BufRec* buf, const char* text);
VOSTRIN_API char* BufGetField(BufRec* buf, uint16_t line, uint16_t field);
VOSTRIN_API char* BufGetCurField(BufRec* buf);
VOSTRIN_API void BufSetCurPosField(BufRec* buf, uint16_t line, uint16_t position);
VOSTRIN_API uint16_t BufGetCurPosField(const BufRec* buf, uint16_t line);
VOSTRIN_API uint16_t BufGetMaxField(const BufRec* buf, uint16_t line);
VOSTRIN_API uint16_t BufGetNumField(const BufRec* buf, uint16_t line);
VOSTRIN_API void BufSetCurLine(BufRec* buf, uint16_t line);
VOSTRIN_API uint16_t BufGetCurLine(const BufRec* buf);
VOSTRIN_API uint16_t BufGetMaxLine(const BufRec* buf);
VOSTRIN_API uint16_t BufGetNumLine(const BufRec* buf);
VOSTRIN_API void BufGoNextLine(BufRec* buf);
VOSTRIN_API void BufGoNextField(BufRec* buf);
// A text that sets a line or field at index 65525 or beyond gives null: the counts are
// 16-bit, and a value is never dropped nor wrapped onto another line.
VOSTRIN_API BufRec* BufFromStr(char fieldSep, char lineSep, char bufSep, const char* text);
// As BufFromStr with the indexes kept below `limit` (at most 65525); when refused,
// *line and *field (when given) tell where the first value beyond it was.
VOSTRIN_API BufRec* BufFromStrWithin(char fieldSep, char lineSep, char bufSep, const char* text,
                                     uint16_t limit, uint32_t* line, uint32_t* field);
VOSTRIN_API char* BufToStr(char fieldSep, char lineSep, char bufSep, BufRec* buf);

// ---------------------------------------------------------------- multi-buffers

VOSTRIN_API int32_t EBufCreate(void);
VOSTRIN_API int32_t EBufClear(int32_t h);
VOSTRIN_API int32_t EBufFree(int32_t h);
VOSTRIN_API int32_t EBufSetField(int32_t h, int32_t buf, uint16_t line, uint16_t field,
                                 const char* text);
VOSTRIN_API int32_t EBufSetCurField(int32_t h, const char* text);
VOSTRIN_API int32_t EBufGetField(int32_t h, int32_t buf, uint16_t line, uint16_t field, char* dest,
                                 int32_t* size);
VOSTRIN_API int32_t EBufGetCurField(int32_t h, char* dest, int32_t* size);
VOSTRIN_API int32_t EBufSetCurPosField(int32_t h, int32_t buf, uint16_t line, uint16_t pos);
VOSTRIN_API int32_t EBufGetCurPosField(int32_t h, int32_t buf, uint16_t line);
VOSTRIN_API int32_t EBufGetMaxField(int32_t h, int32_t buf, uint16_t line);
VOSTRIN_API int32_t EBufGetNumField(int32_t h, int32_t buf, uint16_t line);
VOSTRIN_API int32_t EBufGoNextField(int32_t h, int32_t buf);
VOSTRIN_API int32_t EBufSetCurLine(int32_t h, int32_t buf, uint16_t line);
VOSTRIN_API int32_t EBufGetCurLine(int32_t h, int32_t buf);
VOSTRIN_API int32_t EBufGetMaxLine(int32_t h, int32_t buf);
VOSTRIN_API int32_t EBufGetNumLine(int32_t h, int32_t buf);
VOSTRIN_API int32_t EBufGoNextLine(int32_t h, int32_t buf);
VOSTRIN_API int32_t EBufSetCurBuf(int32_t h, int32_t buf);
VOSTRIN_API int32_t EBufGetCurBuf(int32_t h);
VOSTRIN_API int32_t EBufGetMaxBuf(int32_t h);
VOSTRIN_API int32_t EBufGetNumBuf(int32_t h);
VOSTRIN_API int32_t EBufGoNextBuf(int32_t h);
VOSTRIN_API int32_t EBufFromStr(int32_t h, int32_t buf, char fieldSep, char lineSep, char bufSep,
                                const char* text);
VOSTRIN_API int32_t EBufToStr(int32_t h, int32_t buf, char fieldSep, char lineSep, char bufSep,
                              char* dest, int32_t* size);
VOSTRIN_API int32_t EBufAllToStr(int32_t h, char fieldSep, char lineSep, char bufSep, char* dest,
                                 int32_t* size);
VOSTRIN_API int32_t EBufAllFromStr(int32_t h, char fieldSep, char lineSep, char bufSep,
                                   const char* text);

// ---------------------------------------------------------------- argument lists

VOSTRIN_API ArgList* ArgCreate(int32_t capacity);
VOSTRIN_API int32_t ArgSet(ArgList* list, int32_t index, const char* text);
VOSTRIN_API char* ArgGet(const ArgList* list, int32_t index);
VOSTRIN_API char** ArgGetPtr(ArgList* list);
VOSTRIN_API void ArgFree(ArgList* list);
VOSTRIN_API ArgList* EnvCreate(int32_t capacity);
VOSTRIN_API int32_t EnvSet(ArgList* list, int32_t index, const char* name, const char* value);
VOSTRIN_API char* EnvGet(const ArgList* list, int32_t index);
VOSTRIN_API char** EnvGetPtr(ArgList* list);
VOSTRIN_API int32_t EnvCount(const ArgList* list);
VOSTRIN_API void EnvFree(ArgList* list);

// ---------------------------------------------------------------- string utilities

VOSTRIN_API char* StrAllTrim(char* text);
VOSTRIN_API char* AllTrim(char* text);
VOSTRIN_API int32_t StrIsNumeric(const char* text);
VOSTRIN_API char* StrToUpper(char* text);
VOSTRIN_API char* StrToLower(char* text);
VOSTRIN_API int32_t StrCopy(char* dest, const char* src);
VOSTRIN_API int32_t StrCompare(const char* a, const char* b);
VOSTRIN_API int32_t StrNCompare(const char* a, const char* b, size_t n);
VOSTRIN_API long Atol(const char* text);
VOSTRIN_API char* EatChar(const char* text, char c);
VOSTRIN_API char* StrCut(const char* text, const char* prefix);
VOSTRIN_API char* GetTime(char* place);
VOSTRIN_API char* GetParam(const char* text, int32_t n, char sep, char* place, int32_t size);
VOSTRIN_API char* GetWord(const char* text, int32_t n, char sep, char* place, int32_t size);
VOSTRIN_API char* AllocString(const char* text);
VOSTRIN_API char* Char2Lower(const char* text);
VOSTRIN_API char* Char2Upper(const char* text);
VOSTRIN_API char* CharToStr(char c, char* place);
VOSTRIN_API char* LongToStr(int32_t value, char* place);
VOSTRIN_API int32_t FindCharInStr(const char* text, char c);
VOSTRIN_API char* GetFullPath(const char* name, const char* folder, char* place);
VOSTRIN_API char* AlterChar(unsigned char byte, char* place);
VOSTRIN_API int32_t Access(const char* path, int mode);

// ---------------------------------------------------------------- dates and times

VOSTRIN_API GblDateRec* GblDateToStruct(const char* text, const char* format, GblDateRec* rec);
VOSTRIN_API char* GblStructToDate(const GblDateRec* rec, const char* format, char* out);
VOSTRIN_API char* GblConvDate(const char* text, const char* inFormat, const char* outFormat,
                              char* out);
VOSTRIN_API int32_t GblVerifyDate(const char* text, const char* format);
VOSTRIN_API int32_t GblDateDiff(const char* first, const char* second, const char* format);
VOSTRIN_API char* GblAddSecDate(char* text, const char* format, uint32_t seconds);
VOSTRIN_API char* GblSubSecDate(char* text, const char* format, uint32_t seconds);
VOSTRIN_API long GblConvDaySec(long days);
VOSTRIN_API long GblDateAFecha(const char* text);
VOSTRIN_API long GblDaysFromDate(const char* text);
VOSTRIN_API int32_t GblAnioCompleto(int32_t year);
VOSTRIN_API int32_t GblAnioBisiesto(int32_t year);
VOSTRIN_API int32_t GblNroDeMes(const char* name);
VOSTRIN_API char* GblGetDayName(int32_t weekday, char* out);
VOSTRIN_API char* GblGetDate(const char* format, char* out);
VOSTRIN_API char* GblGetTime(char* out);
VOSTRIN_API char* GblLongToTime(long seconds, char* out);
VOSTRIN_API const char* GblStrStr(const char* text, const char* prefix);
VOSTRIN_API char* GblGetInternalDate(const char* expression, char* out);

// ---------------------------------------------------------------- text cipher

VOSTRIN_API int32_t SlkAlphaInit(const char* key1, const char* key2, const char* alphabet);
VOSTRIN_API int32_t SlkAlphaDeInit(void);
VOSTRIN_API int32_t SlkEncrypt(const char* input, char* output);
VOSTRIN_API int32_t SlkDecrypt(const char* input, char* output);

#ifdef __cplusplus
}
#endif
