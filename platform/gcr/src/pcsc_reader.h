#pragma once
// The PC/SC back end of the reader layer, over pcsc-lite (pcscd serves the readers).
#include <cstdint>
#include <string>

#include <winscard.h>

#include "gcr/gcr.h"

namespace gcr {

class PcscReader : public Reader {
  public:
    ~PcscReader() override;
    int16_t Open(const ChannelDescription& description) override;
    int16_t Close() override;
    int16_t PowerOn(SessionRecord* session) override;
    int16_t PowerOff() override;
    int16_t Exchange(const Command& command, Response* response) override;
    int16_t ReaderCommand(int32_t argument, const uint8_t* command, int32_t length,
                          int32_t replyRoom, uint8_t* reply, int32_t* replyLength) override;

  private:
    std::string name_;
    SCARDCONTEXT context_ = 0;
    SCARDHANDLE card_ = 0;
    bool hasContext_ = false;
    bool hasCard_ = false;
    DWORD protocol_ = 0;
};

}  // namespace gcr
