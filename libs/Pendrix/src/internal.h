#pragma once
// What the control's sources share: its string table and its trace files.
#include <string>
#include <string_view>

#include "melquin/melquin.h"
#include "tariffdialogue/texts.h"

namespace pendrix {

// The control's own string table (Spanish only, no number shift).
const tariffdialogue::StringTable& Table();
inline std::string Text(int number) {
    return Table().Base(number);
}

// A trace file of the control: the name is the folder prefix and the file's name joined
// as they stand, of which only the last name (after the last "/" or "\") is kept; the
// file lives in the Tekal folder's owner-only trace directory.
std::string TracePath(std::string_view prefix, std::string_view name);
// Writes UTF-8 text into a trace file in the system's code page (Windows-1252):
// rewritten from the start, or appended to. False when it cannot be opened or written.
bool WriteTrace(const std::string& path, std::string_view utf8, bool append = false);

// One line of a collection dump or listing: "\t%s = %s\n", or "\t%s = %s (%s)\n" with
// the id.
std::string VarLine(const melquin::Text& name, const melquin::Text& value, const melquin::Text* id);

// The shortest "." decimal text that reads back as the same number (no exponent).
std::string ShortestDecimal(double v);
// "%f" in the "C" locale: six decimals, "." as the decimal point.
std::string FixedSix(double v);

}  // namespace pendrix
