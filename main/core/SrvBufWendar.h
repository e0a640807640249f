#pragma once
// The core's service buffer over the service-buffer library: start-up installs it so
// that every procedure's later::NewSrvBuf() gets a real Wendar32 buffer.
#include <memory>

#include "core/later/SrvBuf.h"
#include "wendar32/srvbuf.h"

namespace core {

class WendarSrvBuf final : public later::ISrvBuf {
  public:
    explicit WendarSrvBuf(std::shared_ptr<wendar32::ISrvBuf> buffer) : buffer_(std::move(buffer)) {}
    void Clear() override { buffer_->Clear(); }
    std::string GetField(int16_t line, int16_t field) override {
        return buffer_->GetField(line, field);
    }
    void SetField(int16_t line, int16_t field, const std::string& text) override {
        buffer_->SetField(line, field, text);
    }
    int16_t MaxLine() const override { return buffer_->MaxLine(); }
    void FromStr(const std::string& text) override { buffer_->FromStr(text); }
    void SetFinBuffer(bool on) override { buffer_->SetFinBuffer(on ? 1 : 0); }
    void Call(const std::string& host, const std::string& service,
              const std::string& workSpace) override {
        buffer_->SetHost(host);
        buffer_->SetService(service);
        buffer_->SetWorkSpace(workSpace);
        buffer_->Call();
    }
    // The library's buffer, for the service-call layer (host, service, Call).
    wendar32::ISrvBuf& Library() { return *buffer_; }

  private:
    std::shared_ptr<wendar32::ISrvBuf> buffer_;
};

// Installs the factory; buffers are created by ProgID through the factory table, as
// the program creates its library objects.
void InstallWendarSrvBuf();
// While a buffer waits on a server, the hourglass shows and the host's event loop keeps
// running, so the windows never freeze.
void InstallWendarWaitHooks();
// While a call waits on the database server, the same: the hourglass, windows that paint
// and take no input.
void InstallDatabaseWaitHooks();

}  // namespace core
