// The simulated reader library a trial workstation names in its settings (see
// gcr::kReaderLibraryKey): the PC/SC reader list of fake_pcsc.cpp, which lists
// "Lector simulado 0", and the road's card in that reader: the broker's holder card with
// his personal code and a fresh history, kept for the life of the process.
#include "gcr/gcr.h"
#include "testsupport/sim_card.h"

extern "C" __attribute__((visibility("default"))) gcr::Reader* TekalLectorSimulado() {
    static auto* card = new testsupport::SimCard;  // lives until the process ends
    return card;
}
