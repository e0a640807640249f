#pragma once
// The cover sheet's destination-type field, as the numbering reads it. Installed at
// start-up by the cover-sheet group.
#include <functional>
#include <string>

namespace later::FCaratula {

struct Services {
    std::function<std::string()> AcIstaValue;  // the field's Value as text
    std::function<void()> AcIstaSetFocus;      // gives the field the input focus
};

void Install(Services services);
// Each raises 429 while not installed.
std::string AcIstaValue();
void AcIstaSetFocus();

}  // namespace later::FCaratula
