#pragma once
// The service buffer as the core uses it: lines and fields of text, the request of a
// customs service and, after the call, its answer. The service-buffer library
// installs the maker at start-up.
#include <cstdint>
#include <memory>
#include <string>

#include "core/later/Entrada.h"

namespace later {

class ISrvBuf {
  public:
    virtual ~ISrvBuf() = default;
    // Empties the buffer of all lines and fields.
    virtual void Clear() = 0;
    // The text at that line and field (both from 0); raises when either is missing.
    virtual std::string GetField(int16_t line, int16_t field) = 0;
    // Stores the text, growing the buffer as needed.
    virtual void SetField(int16_t line, int16_t field, const std::string& text) = 0;
    // The number of lines (1 for an answer that holds its status line alone).
    virtual int16_t MaxLine() const { NotAvailable("SrvBuf.MaxLine"); }
    // Replaces the content with the lines and fields of a buffer text (as ToStr wrote it).
    virtual void FromStr(const std::string& text) {
        (void)text;
        NotAvailable("SrvBuf.FromStr");
    }
    // False: the request text sent leaves its final end-of-buffer separator off.
    virtual void SetFinBuffer(bool on) {
        (void)on;
        NotAvailable("SrvBuf.FinBuffer");
    }
    // Sends the buffer as the request of the service to the host's work space and
    // replaces its content with the answer; raises when the call cannot be made.
    virtual void Call(const std::string& host, const std::string& service,
                      const std::string& workSpace) {
        (void)host, (void)service, (void)workSpace;
        NotAvailable("SrvBuf.Call");
    }
};

// A new empty buffer; fails as not available while no maker is installed.
inline Entrada<std::unique_ptr<ISrvBuf>()> NewSrvBuf{"SrvBuf"};

}  // namespace later
