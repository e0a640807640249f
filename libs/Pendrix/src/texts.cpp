// The control's string table and its trace files.
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>

#include "internal.h"
#include "rt/encoding.h"
#include "rt/folders.h"

namespace pendrix {

// Supplies the control's message texts, and the helpers that turn values into text and put that
// text in the trace directory. The table is built on the first call and the same object is
// returned from then on, so the reference stays valid for callers. For a trace, TracePath picks
// the file, VarLine and the number formatters build the content, and WriteTrace converts it from
// UTF-8 to code page 1252 and stores it.
const tariffdialogue::StringTable& Table() {
    static const tariffdialogue::StringTable kTable = [] {
        tariffdialogue::StringTable t({
            {1, "Pendrix Control"},
            {201, "ERROR : La fecha es un dato primordial para el tratamiento y no fue enviada..."},
            {202, "0 - ART"},
            {203, "1 - COM"},
            {204, "2 - GEN"},
            {205, "3 - SUF"},
            {206, "4 - BNF"},
            {207, "5 - CON"},
            {1046, "Presupuesto Disponible"},
            {1047, "ATENCION"},
            {1049, "Problemas para abrir sesion con "},
            {1050, "Problema para enviar mensaje"},
            {1051, "Problema para recibir mensaje"},
            {1052, "Pregunta del arancel"},
            {1053, "Mensaje al declarante"},
            {1054, "La ejecucion del arancel ha sido cancelada por el usuario!!!"},
            {1055,
             "Se producido el siguiento error interno en la aplicacion : HOST - %s - %s / "
             "Error trace id = %s"},
            {1056, "Error Interno"},
            {1057, "Resulta imposible continuar con el tratamiento..."},
            {1058, "Se ha producido el siguiento error interno en la aplicacion : PC - %s - %s "},
            {1059,
             "El arancel ha detectado el uso de un dato complementario no especificado en "
             "el despacho !"},
            {1060, "Ingrese por favor el valor de %s :"},
            {1061, "Validar lo ingresado"},
            {1062, "Terminar el tratamiento"},
            {1063, "Ingreso de dato complementario"},
        });
        // The dialogue's report texts, same numbers (1006, 1007, 1011, 1027 to 1034).
        std::map<int, std::string> report;
        // Dialogue texts numbered 2000 and up are left out of this table.
        for (const auto& [n, text] : tariffdialogue::DialogueStrings())
            if (n < 2000) report.emplace(n, text);
        t.Merge(report);
        return t;
    }();
    return kTable;
}

// The two parts are joined before the cut, so a prefix without a final separator becomes part of
// the file name: "C:\temp" with "pendrix.trc" gives "temppendrix.trc", but "C:\temp\" gives
// "pendrix.trc".
std::string TracePath(std::string_view prefix, std::string_view name) {
    std::string joined = std::string(prefix) + std::string(name);
    size_t slash = joined.find_last_of("/\\");
    if (slash != std::string::npos) joined.erase(0, slash + 1);
    return (rt::folders::Trace() / joined).string();
}

bool WriteTrace(const std::string& path, std::string_view utf8, bool append) {
    int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0600);
    if (fd < 0) return false;
    std::string bytes = rt::Utf8ToCp1252(utf8);
    bool ok = true;
    // write may take fewer bytes than asked, so the loop goes on from done until all are out or a
    // call fails.
    for (size_t done = 0; done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // close stands first so that the descriptor is released even after a failed write.
    return ::close(fd) == 0 && ok;
}

std::string VarLine(const melquin::Text& name, const melquin::Text& value,
                    const melquin::Text* id) {
    std::string line = "\t" + name.value_or("") + " = " + value.value_or("");
    // A null id leaves out the brackets, while an id without a value still prints " ()".
    if (id) line += " (" + id->value_or("") + ")";
    return line + "\n";
}

std::string ShortestDecimal(double v) {
    // Fixed notation of a very small double needs over 300 characters, which 400 covers. The
    // result has just the digits needed to read the same value back: 12.5, 100, 0.1.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::string FixedSix(double v) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    return std::string(buf, r.ptr);
}

}  // namespace pendrix
