#pragma once
// Two print routines that stand apart from the print job: the reverse side of the form,
// printed as many times as the user asks, and the printable value of a complementary
// information line.
#include <string>

namespace print::Impresiones {

// Asks for the number of copies and prints the reverse side once with that copies count.
// An empty answer prints nothing; an answer that is no whole number from 1 to 32767
// shows message 831.
void ImprimirReversos();

// The text printed for a complementary information code: the replacement text of its
// "NOIMPRICPL" parameter row when that row has one (an empty text included), else the
// stored value unchanged.
std::string DameValorCpl(const std::string& code, const std::string& value);

}  // namespace print::Impresiones
