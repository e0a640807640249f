#pragma once
// The general messages of a tariff answer for one item or the cover: marks (message
// code as the name, its identifier as the id) kept as result variables and stored in
// LMSG under the declaration and item number for the uploads to send.
#include <memory>
#include <string>

#include "melquin/melquin.h"

class CMsgDesp {
  public:
    // The marks; a new empty collection when there are none yet (never nothing).
    std::shared_ptr<melquin::IVars> MsgGrl();
    void SetMsgGrl(std::shared_ptr<melquin::IVars> marcas);

    // Appends the marks to LMSG (the caller deleted that item's rows first); true.
    // Nothing is written, and no table opened, when there are none.
    bool ActualizaMsgs(std::string& iddt, std::string& nart);
    // The first mark whose name is the code; nullptr when none.
    std::shared_ptr<melquin::IVar> FindMsg(std::string& codigo);

  private:
    std::shared_ptr<melquin::IVars> marcas_;
};
