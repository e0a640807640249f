// One transaction: the info record and the request become one transaction stream, sent
// as one session packet over a new TCP connection to the agent; the reply stream comes
// back the same way and is parsed into the record and the reply message.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "internal.h"

namespace vostrin {
namespace {

constexpr int kFields = 10;

bool HasTilde(const char* s) {
    return std::strchr(s, '~') != nullptr;
}

// Fields are never escaped on the wire, so a "~" inside one would shift the others.
bool CheckParams(const VaskTpInfo* info) {
    bool ok = info->wrkSpc[0] != '\0' && info->service[0] != '\0' &&
              (info->callType != 1 || info->host[0] != '\0');
    ok = ok && !HasTilde(info->host) && !HasTilde(info->wrkSpc) && !HasTilde(info->uid) &&
         !HasTilde(info->passwd) && !HasTilde(info->service) && !HasTilde(info->txid);
    if (!ok) RecordError("TPC", -5, "VaskTpCheckParams()");
    return ok;
}

std::string AgentPort() {
    Context& c = Ctx();
    if (c.agtPortSet) return c.agtPort;
    return Setting("AGT_PORT").value_or("vask_shadow");
}

bool RemoteCall(VaskTpInfo* info, VaskTpData* request, VaskTpData* reply) {
    if (request == nullptr || request->data == nullptr || reply == nullptr) {
        RecordError("TPC", -2, "VaskTpRemoteCall()");
        return false;
    }
    Context& c = Ctx();
    VaskTpData* stream = VaskTpStructs2Stream(info, request);
    std::string port = AgentPort();
    int sock = SocketConnect(info->host, port.c_str());
    if (sock < 0) return false;
    PckRec out{};
    PckSetData(&out, stream->data, stream->len);
    SessionSet(sock, sock);
    c.maskStream = true;
    bool sent = SessionPacketSend(&out) == 1;
    PckFreeData(&out);
    PckRec in{};
    bool received = sent && SessionPacketReceive(&in) == 1;
    SessionEnd();
    c.maskStream = false;
    if (!received) return false;
    VaskTpData holder{in.len, in.data};
    bool ok = VaskTpStream2Structs(&holder, info, reply) == 1;
    DmmFree(holder.data);
    return ok;
}

bool ParseCount(const std::string& text, long* n) {
    if (text.size() > 9) return false;
    long v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
    }
    *n = v;
    return true;
}

}  // namespace
}  // namespace vostrin

using namespace vostrin;

extern "C" {

int32_t VaskTpCall(VaskTpInfo* info, VaskTpData* request, VaskTpData* reply) {
    if (info == nullptr) return 0;
    Context& c = Ctx();
    c.errRecorded = false;
    c.logStale = true;  // the log file's name is read anew for this transaction
    VaskTpSetInfoError(info, " ");
    info->status = 1;
    bool ok = CheckParams(info);
    if (ok && info->callType != 1) {
        RecordError("TPC", -1, "VaskTpCall()");
        ok = false;
    }
    if (ok) ok = RemoteCall(info, request, reply);
    if (!ok) {
        WriteErrorLog();
        info->status = 0;
        VaskTpSetInfoError(info, OneLineError(c.err).c_str());
    }
    c.errRecorded = false;
    return info->status;
}

VaskTpData* VaskTpStructs2Stream(VaskTpInfo* info, VaskTpData* data) {
    Context& c = Ctx();
    if (info == nullptr) return nullptr;
    long len = data && data->data ? data->len : 0;
    std::string s =
        Printf("%d~%s~%s~%s~%s~%s~%s~%d~%s~%ld~", info->callType, info->host, info->wrkSpc,
               info->uid, info->passwd, info->service, info->txid, info->status, info->error, len);
    if (len > 0) s.append(data->data, static_cast<size_t>(len));
    DmmFree(c.stream.data);
    c.stream.data = HeapCopy(s.data(), s.size());
    c.stream.len = static_cast<int32_t>(s.size());
    return &c.stream;
}

int32_t VaskTpStream2Structs(VaskTpData* stream, VaskTpInfo* info, VaskTpData* data) {
    if (info == nullptr || data == nullptr) return 0;
    if (stream == nullptr || stream->data == nullptr || stream->len <= 0) {
        RecordError("TPC", -3, "VaskTpStream2Structs()", {"0"});
        return 0;
    }
    std::string_view s(stream->data, static_cast<size_t>(stream->len));
    std::string f[kFields];
    size_t pos = 0;
    for (int i = 0; i < kFields; ++i) {
        size_t t = s.find('~', pos);
        if (t == std::string_view::npos) {
            RecordError("TPC", -3, "VaskTpStream2Structs()",
                        {Visible(s.data(), std::min<size_t>(s.size(), 64))});
            return 0;
        }
        f[i] = std::string(s.substr(pos, t - pos));
        pos = t + 1;
    }
    long n = 0;
    size_t rest = s.size() - pos;
    if (!ParseCount(f[9], &n) || static_cast<size_t>(n) > rest) {
        RecordError("TPC", -3, "VaskTpStream2Structs()", {Visible(f[9].data(), f[9].size())});
        return 0;
    }
    info->callType = static_cast<int32_t>(std::atol(f[0].c_str()));
    VaskTpSetInfoHost(info, f[1].c_str());
    VaskTpSetInfoWrkSpc(info, f[2].c_str());
    VaskTpSetInfoUid(info, f[3].c_str());
    VaskTpSetInfoPasswd(info, f[4].c_str());
    VaskTpSetInfoService(info, f[5].c_str());
    VaskTpSetInfoTxid(info, f[6].c_str());
    info->status = static_cast<int32_t>(std::atol(f[7].c_str()));
    VaskTpSetInfoError(info, f[8].c_str());
    if (n == 0)
        VaskTpSetDataMessage(data, nullptr, 0);
    else
        VaskTpSetDataMessage(data, s.data() + s.size() - n, static_cast<int32_t>(n));
    return 1;
}

void VaskTpSetDataMessage(VaskTpData* msg, const char* bytes, int32_t len) {
    if (msg == nullptr) return;
    if (bytes == nullptr) {
        msg->len = 0;
        msg->data = nullptr;
        return;
    }
    DmmFree(msg->data);
    if (len <= 0) {  // no bytes: an empty message
        msg->len = 0;
        msg->data = nullptr;
        return;
    }
    msg->data = HeapCopy(bytes, static_cast<size_t>(len));
    msg->len = len;
}

int32_t VaskTpGetDataLen(const VaskTpData* msg) {
    return msg ? msg->len : 0;
}
char* VaskTpGetDataMessage(const VaskTpData* msg) {
    return msg ? msg->data : nullptr;
}

void VaskTpSetInfoCallType(VaskTpInfo* i, int32_t v) {
    if (i) i->callType = v;
}
int32_t VaskTpGetInfoCallType(const VaskTpInfo* i) {
    return i ? i->callType : 0;
}
void VaskTpSetInfoStatus(VaskTpInfo* i, int32_t v) {
    if (i) i->status = v;
}
int32_t VaskTpGetInfoStatus(const VaskTpInfo* i) {
    return i ? i->status : 0;
}

#define VOSTRIN_TEXT_FIELD(Name, member, max)                \
    void VaskTpSetInfo##Name(VaskTpInfo* i, const char* v) { \
        if (i) CopyCut(i->member, v, max);                   \
    }                                                        \
    char* VaskTpGetInfo##Name(VaskTpInfo* i) {               \
        return i ? i->member : nullptr;                      \
    }

VOSTRIN_TEXT_FIELD(Host, host, VASKTP_HOST_MAX)
VOSTRIN_TEXT_FIELD(WrkSpc, wrkSpc, VASKTP_WRKSPC_MAX)
VOSTRIN_TEXT_FIELD(Uid, uid, VASKTP_UID_MAX)
VOSTRIN_TEXT_FIELD(Passwd, passwd, VASKTP_PASSWD_MAX)
VOSTRIN_TEXT_FIELD(Service, service, VASKTP_SERVICE_MAX)
VOSTRIN_TEXT_FIELD(Txid, txid, VASKTP_TXID_MAX)
VOSTRIN_TEXT_FIELD(Error, error, VASKTP_ERROR_MAX)
#undef VOSTRIN_TEXT_FIELD

VaskTpInfo* VaskTpcGetInfoPtr(void) {
    return &Ctx().info;
}
VaskTpData* VaskTpcGetDataInPtr(void) {
    return &Ctx().dataIn;
}
VaskTpData* VaskTpcGetDataOutPtr(void) {
    return &Ctx().dataOut;
}

char* CallService(const char* bytes, int32_t len, const char* host, const char* wrkSpc,
                  const char* service, int32_t callType) {
    Context& c = Ctx();
    VaskTpInfo* info = &c.info;
    info->callType = callType;
    VaskTpSetInfoHost(info, host);
    VaskTpSetInfoService(info, service);
    VaskTpSetInfoWrkSpc(info, wrkSpc);
    VaskTpSetInfoTxid(info, "");
    VaskTpSetInfoUid(info, "");
    VaskTpSetInfoPasswd(info, "");
    VaskTpSetInfoError(info, "");
    info->status = 1;
    if (c.callServiceFirst) {
        c.dataIn = VaskTpData{};
        c.dataOut = VaskTpData{};
        c.callServiceFirst = false;
    }
    VaskTpSetDataMessage(&c.dataIn, bytes ? bytes : "", bytes ? len : 0);
    // The previous reply is the thread's own: give it back before the next one comes.
    DmmFree(c.dataOut.data);
    c.dataOut = VaskTpData{};
    if (VaskTpCall(info, &c.dataIn, &c.dataOut) != 1) {
        GblErrorSet(info->error);
        return nullptr;
    }
    return c.dataOut.data;
}

void AgtSetPort(const char* port) {
    Context& c = Ctx();
    c.agtPort = std::string(port ? port : "").substr(0, 50);
    c.agtPortSet = true;
}

}  // extern "C"
