// Reading an interface file: its bytes and lines, the syntax pass, the value tests, the
// error file and the reading's driver.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/frmVerErrores.h"
#include "core/later/LeeArchivo.h"
#include "forms/controls.h"
#include "forms/host.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "interface/frmRecupASCII_DDT.h"
#include "rt/date.h"
#include "rt/encoding.h"
#include "rt/error.h"
#include "rt/text.h"

namespace fs = std::filesystem;

namespace LeeArchivo {

namespace {

using detail::kLinea;
constexpr const char* kFuenteSintaxis = "Verificación de Sintaxis.";
constexpr const char* kTituloLectura = "Lectura de Archivos";
constexpr const char* kTituloSistema = "Sistema Informático Novra";
// The program's default title, for the boxes that name none.
constexpr const char* kTituloPrograma = "VOR";

// The lines of an interface file, read in one sequential pass. A byte-order mark, or
// valid UTF-8 holding a multi-byte sequence, means UTF-8; anything else is
// Windows-1252. CR LF, CR and LF each end a line; a final Ctrl-Z is dropped.
class LectorLineas {
  public:
    // The whole file is read at once (a file of 999 items is some hundred kilobytes).
    explicit LectorLineas(const std::string& ruta) {
        // Binary mode keeps CR, LF and Ctrl-Z as they are in the file, since Siguiente interprets
        // them itself.
        std::ifstream in(ruta, std::ios::binary);
        if (!in) rt::Raise(53, "LeeArchivo.VerificaSintaxis", "File not found: " + ruta);
        std::ostringstream todo;
        todo << in.rdbuf();
        bytes_ = std::move(todo).str();
        // The detection also sets bom_, so it has to come before the starting position is chosen;
        // the three bytes of the mark must not become part of the first line.
        utf8_ = DetectaUtf8();
        pos_ = bom_ ? 3 : 0;
    }
    bool Utf8() const { return utf8_; }
    // The next line as UTF-8; false at the end of the file.
    bool Siguiente(std::string& linea) {
        const size_t n = bytes_.size();
        // A line end closes a line and does not open another: "A" followed by CR LF yields one
        // line, not a second empty one.
        if (pos_ >= n) return false;
        size_t fin = pos_;
        while (fin < n && bytes_[fin] != '\r' && bytes_[fin] != '\n') ++fin;
        std::string_view bytes(bytes_.data() + pos_, fin - pos_);
        // CR LF is taken as one line end and a lone CR or LF as one byte. In "A", CR, LF, "B" the
        // end is found at 1 and reading resumes at 3. The length test comes before the look at the
        // next byte.
        if (fin < n) fin += bytes_[fin] == '\r' && fin + 1 < n && bytes_[fin + 1] == '\n' ? 2 : 1;
        pos_ = fin;
        // Only in the last line, and only as its last byte, is Ctrl-Z an end mark; elsewhere it
        // stays and TieneControl refuses the line.
        if (pos_ >= n && !bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
        // A line of plain ASCII is the same in both forms: copied into the line's buffer.
        if (utf8_ || std::all_of(bytes.begin(), bytes.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            linea.assign(bytes);
        else
            linea = rt::Cp1252ToUtf8(bytes);
        return true;
    }

  private:
    // Walks the bytes with faltan as the number of continuation bytes still owed. The letter Ñ as
    // C3 91 sets it to 1 and back to 0, which speaks for UTF-8; as the Windows-1252 byte D1
    // followed by a plain letter it breaks the sequence and settles the answer at once.
    bool DetectaUtf8() {
        if (bytes_.size() >= 3 && bytes_[0] == '\xef' && bytes_[1] == '\xbb' &&
            bytes_[2] == '\xbf') {
            bom_ = true;
            return true;
        }
        bool multibyte = false;
        int faltan = 0;
        for (const char c : bytes_) {
            const auto u = static_cast<unsigned char>(c);
            if (faltan > 0) {
                // A continuation byte has the form 10xxxxxx.
                if ((u & 0xc0) != 0x80) return false;
                --faltan;
                continue;
            }
            if (u < 0x80) continue;
            // C0 and C1 cannot start a valid sequence, nor can bytes above F4, which would lie
            // beyond the Unicode range; they end in the last branch.
            if (u >= 0xc2 && u <= 0xdf)
                faltan = 1;
            else if (u >= 0xe0 && u <= 0xef)
                faltan = 2;
            else if (u >= 0xf0 && u <= 0xf4)
                faltan = 3;
            else
                return false;
            multibyte = true;
        }
        // Plain ASCII gives false, as does a sequence cut off by the end of the file. For plain
        // ASCII the lines read the same, but the error file is then written as Windows-1252.
        return multibyte && faltan == 0;
    }

    std::string bytes_;
    size_t pos_ = 0;
    bool utf8_ = false;
    bool bom_ = false;
};

// An empty line counts as blank; one holding a tab does not and goes on to the parser.
bool Blanca(const std::string& linea) {
    return linea.find_first_not_of(' ') == std::string::npos;
}

// A control character other than tab cannot stand in a line.
bool TieneControl(const std::string& linea) {
    // The unsigned type matters: with a signed char the bytes of accented letters would be
    // negative and pass for control characters.
    for (unsigned char c : linea)
        if ((c < 0x20 && c != '\t') || c == 0x7f) return true;
    return false;
}

bool SoloDigitos(const std::string& t) {
    // Empty text is refused so that callers may pass an accepted text to std::stoi.
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string Dos(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The file named by the path, its case kept; a name that differs only in case is found.
std::optional<fs::path> BuscaArchivo(const std::string& ruta) {
    std::error_code ec;
    const fs::path p(ruta);
    // The exact name wins, so the folder is searched only when that fails.
    if (fs::is_regular_file(p, ec)) return p;
    const fs::path dir = p.has_parent_path() ? p.parent_path() : fs::path(".");
    const std::string nombre = rt::UCase(p.filename().string());
    // A folder that can't be opened gives no entries here instead of an exception, and the file
    // counts as not found. If several names differ only in case, the first one listed is taken.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file(ec) && rt::UCase(e.path().filename().string()) == nombre)
            return e.path();
    return std::nullopt;
}

}  // namespace

// ---- The syntax pass ----

bool VerificaSintaxis(const std::string& ruta, ado::RecordsetPtr& rs) {
    LectorLineas lector(ruta);
    // Kept for GrabaErrores, which writes the error file in the encoding of the file read.
    Run().utf8 = lector.Utf8();
    CreaRsArchivo(rs);
    std::string tabla;
    int32_t bloque = 0, item = 0, numero = 0;
    // Says whether the next TABLA line opens a new block. It starts true so that the first table
    // gets block 1. A TABLA line directly after another takes over its block number, as no field
    // came between: DDT, field, ART, field gives blocks 1 and 2; DDT, ART, field gives only block
    // 1.
    bool abierto = true;
    bool alguno = false;
    std::string linea;
    // The records are saved together at the end (or when the user cancels).
    while (true) {
        // The result is false for a cancel as well as for an empty file; the driver looks at
        // gCancelar to tell them apart.
        if (Globales::gCancelar) {
            rs->UpdateBatch();
            return false;
        }
        detail::Avanza();
        if (!lector.Siguiente(linea)) break;
        // Counted before blank lines are skipped, so the numbers in the messages agree with the
        // file as seen in an editor.
        ++numero;
        if (Blanca(linea)) continue;
        std::string tipo, nombre, valor, mensaje;
        bool bien;
        if (TieneControl(linea)) {
            mensaje = "Error de sintaxis.";
            bien = false;
        } else {
            bien = ParseaLinea(linea, tipo, nombre, valor, mensaje);
        }
        if (!bien) {
            // A parser message may have the form "code-text". The part before the first hyphen is
            // passed on separately and only the rest becomes the description; without a hyphen the
            // whole message does.
            const size_t guion = mensaje.find('-');
            if (guion != std::string::npos)
                AgregaError(mensaje.substr(0, guion), kFuenteSintaxis, "",
                            mensaje.substr(guion + 1) + kLinea + std::to_string(numero));
            else
                AgregaError("", kFuenteSintaxis, "", mensaje + kLinea + std::to_string(numero));
            // The pass goes on after a faulty line, so one reading lists them all. Such a line
            // stores nothing and leaves the table, block and item as they were.
            continue;
        }
        if (tipo == "TABLA") {
            tabla = nombre;
            // Records ahead of the first ART carry item 0. Tables that follow an ART belong to its
            // item until the next ART line.
            if (nombre == "ART") ++item;
            if (abierto) ++bloque;
            abierto = false;
        } else {
            // CDDTIMPEXP is not stored, though it still closes the header: the next TABLA line
            // gets a new block number.
            if (nombre != "CDDTIMPEXP") {
                detail::Agrega(*rs, true, tabla, nombre, std::move(valor), bloque, item,
                               std::to_string(numero), 0, false);
                alguno = true;
            }
            abierto = true;
        }
    }
    // Reached also by a file that holds only table headers, since headers are not records.
    if (!alguno) {
        AgregaError("", kFuenteSintaxis, "", "El archivo esta vacio o corrupto.");
        return false;
    }
    rs->UpdateBatch();
    return true;
}

// ---- Value tests ----

bool ValidaFecha(const std::string& texto, std::string& mensaje) {
    // Accepts only dd/mm/yyyy with a year from 1800 to 3000. The message is written on failure
    // only, so it means nothing when the result is true.
    static const std::string kInvalida = "no contiene una fecha válida.";
    static const std::string kFormato = "no contiene un formato de fecha válido.";
    // The fixed length also protects the cuts below, as substr throws when its start lies beyond
    // the text.
    if (texto.size() != 10) {
        mensaje = kInvalida;
        return false;
    }
    const std::string d = texto.substr(0, 2), m = texto.substr(3, 2), a = texto.substr(6, 4);
    if (!SoloDigitos(d) || !SoloDigitos(m) || !SoloDigitos(a)) {
        mensaje = kInvalida;
        return false;
    }
    const int dia = std::stoi(d), mes = std::stoi(m), anio = std::stoi(a);
    // Checks the calendar: 31/02/2020 consists of digits but is no date.
    if (!rt::Date::IsValid(anio, mes, dia)) {
        mensaje = kInvalida;
        return false;
    }
    // The separators have not been looked at until now. Rebuilding the text with slashes exposes
    // them: "31-12-2020" holds a real date and so gets the format message instead of the other
    // one.
    if (texto != Dos(dia) + "/" + Dos(mes) + "/" + a) {
        mensaje = kFormato;
        return false;
    }
    if (anio < 1800 || anio > 3000) {
        mensaje = kInvalida;
        return false;
    }
    return true;
}

bool ValidaNumero(const std::string& valor, int32_t enteros, int32_t decimales,
                  std::string& mensaje) {
    static const std::string kNoValido = "no contiene un número válido.";
    // Digits with one "." at most; a "," is read as a separator so that it is told apart.
    bool digito = false;
    int puntos = 0;
    for (char c : valor) {
        if (c >= '0' && c <= '9')
            digito = true;
        else if (c == '.')
            ++puntos;
        else if (c != ',' && !(c == '-' && &c == &valor[0])) {
            mensaje = kNoValido;
            return false;
        }
    }
    // An empty text ends here too, having no digit, so the looks at the first and last character
    // further down have something to read.
    if (!digito || puntos > 1) {
        mensaje = kNoValido;
        return false;
    }
    // The comma gets its own message, but only if the rest could be a number: "1,5" is told about
    // the separator, whereas "1,2.3.4" has already failed for its two points.
    if (valor.find(',') != std::string::npos) {
        mensaje = "contiene un separador numérico inválido.";
        return false;
    }
    // A point needs digits on both sides: ".5" and "5." are refused.
    if (valor[0] == '-' || valor[0] == '.' || valor.back() < '0' || valor.back() > '9') {
        mensaje = kNoValido;
        return false;
    }
    const size_t punto = valor.find('.');
    int32_t nEnteros;
    if (punto == std::string::npos) {
        // Leading zeros don't use up the allowed digits: "0012" counts as 2. A text of zeros alone
        // counts as 1.
        const size_t primero = valor.find_first_not_of('0');
        nEnteros = primero == std::string::npos ? 1 : static_cast<int32_t>(valor.size() - primero);
    } else {
        // With a point, the characters before it are all counted, zeros included: "0012.5" gives
        // 4.
        nEnteros = static_cast<int32_t>(punto);
    }
    if (nEnteros > enteros) {
        mensaje = "contiene demasiados números enteros.";
        return false;
    }
    if (punto != std::string::npos) {
        // Trailing zeros carry no precision and are not counted: "1.500" has one decimal, and
        // "2.000" passes even where no decimals are allowed.
        std::string dec = valor.substr(punto + 1);
        while (!dec.empty() && dec.back() == '0') dec.pop_back();
        if (static_cast<int32_t>(dec.size()) > decimales) {
            mensaje = "contiene demasiados números decimales.";
            return false;
        }
    }
    return true;
}

// ---- The error file ----

std::string RutaErrores(const std::string& archivo) {
    // The error file stands beside the file read, with its extension replaced and the case
    // followed: "datos.txt" gives "datos.err" and "DATOS.TXT" gives "DATOS.ERR". A missing
    // extension, one without letters or one in mixed case gives ".ERR".
    const fs::path p(archivo);
    const std::string ext = p.extension().string();
    std::string base = archivo.substr(0, archivo.size() - ext.size());
    const bool minuscula = !ext.empty() && rt::LCase(ext) == ext && rt::UCase(ext) != ext;
    return base + (minuscula ? ".err" : ".ERR");
}

// Replaces the error file of the previous reading with the rows gathered in this one, shows them
// and releases the list. Each way out releases it, so a caller must not count on the rows
// afterwards.
void GrabaErrores(const std::string& rutaErrores) {
    auto& lista = RsErrores();
    // Runs a step until it succeeds or the user gives up, and tells which. A step may run several
    // times, so it has to be repeatable from its start.
    const auto reintenta = [&](const auto& paso) {
        while (true) {
            try {
                paso();
                return true;
            } catch (const std::exception& e) {
                const auto r =
                    forms::MsgBox(std::string("Error al Escribir Mensajes - ") + e.what(),
                                  forms::mb::RetryCancel | forms::mb::Critical, kTituloLectura);
                if (r != forms::Answer::Retry) return false;
            }
        }
    };
    const bool borrado = reintenta([&] {
        std::error_code ec;
        // A file that isn't there is no failure. The old file goes even when there are no new
        // rows, so it can't be taken for the result of this reading.
        if (fs::exists(rutaErrores, ec) && !fs::remove(rutaErrores, ec) && ec)
            throw std::runtime_error(ec.message());
    });
    if (!borrado || !lista || lista->RecordCount() == 0) {
        LiberaErrores();
        return;
    }
    std::string texto;
    // An earlier filter would hide rows from the file.
    lista->SetFilter("");
    for (lista->MoveFirst(); !lista->Eof(); lista->MoveNext()) {
        texto += UtilFnc::NzStr(lista->Value("ERRNRO")) + "\t" +
                 UtilFnc::NzStr(lista->Value("SOURCE")) + "\t" +
                 UtilFnc::NzStr(lista->Value("DESC")) + "\t" +
                 UtilFnc::NzStr(lista->Value("NART")) + "\r\n";
    }
    // The rows are gathered as UTF-8 and converted once at the end, so the error file matches the
    // encoding of its source.
    if (!Run().utf8) texto = rt::Utf8ToCp1252(texto);
    const bool escrito = reintenta([&] {
        // Binary mode keeps the CR LF already in the text from being changed again.
        std::ofstream out(rutaErrores, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("No se puede crear el archivo " + rutaErrores);
        out << texto;
        // Closed before the test because buffered text may reach the disk only now; a full disk
        // would otherwise go unnoticed.
        out.close();
        if (!out) throw std::runtime_error("No se puede escribir el archivo " + rutaErrores);
    });
    if (escrito) {
        // The viewer works on the same list, so it has to come before the release. It is not shown
        // if the file could not be written.
        frmVerErrores visor;
        visor.SetCaption(rutaErrores + " - " + visor.Caption());
        visor.InitForm("", lista, nullptr);
    }
    LiberaErrores();
}

// ---- The driver ----

namespace {

struct Panel {
    forms::Control* panel = nullptr;

    void Leyenda(const std::string& texto) const {
        if (auto* l = Run().leyenda) l->SetCaption(texto);
        // Lets the new text be painted and a waiting click be handled between phases, as the
        // reading holds the window's thread.
        forms::DoEvents();
    }
    void Muestra(bool visible) const {
        if (panel) panel->SetVisible(visible);
    }
    void Reinicia() const {
        if (auto* b = Run().barra) b->SetValue(b->Min());
    }
};

// The common ending for a reading that stops early. It returns false so that callers can end with
// "return Cierre(...)". The pointer is set back before the box opens, as the box waits for the
// user.
bool Cierre(ado::RecordsetPtr& rs, const Panel& panel) {
    rs.reset();
    panel.Reinicia();
    panel.Muestra(false);
    forms::SetScreenMousePointer(forms::MousePointer::Default);
    forms::MsgBox("Lectura de Archivos Finalizada", forms::mb::Information, kTituloSistema);
    Globales::gIddt.clear();
    return false;
}

}  // namespace

// Drives a reading from the choice of file to the insertion: syntax, tables, fields, data, cover,
// items and records. Up to the cover, a failed phase ends the reading, because the next one builds
// on its recordset. Errors found in the items or the records are gathered together and prevent the
// insertion.
bool LecturaArchivo(forms::Form& principal, const std::string& rutaDada) {
    // Comes first because the label and the progress bar found below are stored in the state that
    // this resets.
    ReiniciaCorrida();
    Globales::gCancelar = false;
    LiberaErrores();
    detail::LiberaCatalogo();
    Panel panel;
    panel.panel = principal.Find("picCancelar");
    // A control that is missing or of another type gives null, and the reading then runs without
    // it.
    Run().leyenda = dynamic_cast<forms::Label*>(principal.Find("lblMensajes"));
    Run().barra = dynamic_cast<forms::ProgressBar*>(principal.Find("pgrLee"));
    if (panel.panel) {
        const int w = panel.panel->Width(), h = panel.panel->Height();
        // Centered across, with a third of the free height above: in a form 900 wide and 600 high,
        // a panel of 300 by 150 goes to 300, 150.
        panel.panel->Move({(principal.Width() - w) / 2, (principal.Height() - h) / 3, w, h});
    }
    // An earlier run's batch-validation log is never shown as this reading's errors.
    if (!Globales::gPathBatchLog.empty()) {
        // The error code is received and ignored: a log that is absent or can't be removed must
        // not stop the reading.
        std::error_code ec;
        std::filesystem::remove(Globales::gPathBatchLog, ec);
    }
    ado::RecordsetPtr rs;
    std::string ruta = rutaDada;
    if (ruta.empty()) {
        frmRecupASCII_DDT form;
        form.Show(forms::ShowMode::Modal, &principal);
        ruta = form.gArchivo;
        form.Unload();
        // No file chosen in the dialog: the reading ends without an error file.
        if (ruta.empty()) return Cierre(rs, panel);
    }
    forms::SetScreenMousePointer(forms::MousePointer::Hourglass);
    // Built from the name as given, before the file is looked for, so that a missing file can be
    // reported too.
    const std::string rutaErr = RutaErrores(ruta);
    panel.Muestra(true);
    panel.Leyenda("Verificando la sintaxis ...");
    const auto archivo = BuscaArchivo(ruta);
    if (!archivo) {
        AgregaError("", "Archivo", "", "No se encuentra el archivo.");
        GrabaErrores(rutaErr);
        return Cierre(rs, panel);
    }
    // The name as it stands on disk, which may differ in case from the one requested; the file is
    // opened by this one.
    const std::string leido = archivo->string();
    // Only rt::Error becomes a row of the error file; other exceptions pass on to the caller.
    try {
        struct Fase {
            const char* leyenda;
            bool (*correr)(ado::RecordsetPtr&);
        };
        const auto detiene = [&] {
            panel.Muestra(false);
            GrabaErrores(rutaErr);
            return Cierre(rs, panel);
        };
        if (!VerificaSintaxis(leido, rs)) {
            // A cancel writes no error file, even if rows have been gathered.
            if (Globales::gCancelar) return Cierre(rs, panel);
            return detiene();
        }
        // Catches a cancel that arrived after the pass had made its last test.
        if (Globales::gCancelar) return Cierre(rs, panel);
        static const Fase kFases[] = {
            {"Verificando estructura de tablas ...", VerificaTablas},
            {"Verificando estructura de campos ...", VerificaCampos},
            {"Verificando los datos ...", VerificaDatos},
            {"Verificando los datos de la Carátula ...", VerificaCaratula},
        };
        for (const auto& f : kFases) {
            panel.Leyenda(f.leyenda);
            if (!f.correr(rs)) return detiene();
            if (Globales::gCancelar) return Cierre(rs, panel);
        }
        panel.Leyenda("Verificando los datos de los ítems ...");
        // Item errors don't end the reading here, so that the record check below can add its own
        // rows to the same file.
        bool errores = !later::LeeArchivo::VerificaItems(rs, Run().leyenda);
        if (Globales::gCancelar) return Cierre(rs, panel);
        if (!errores) {
            panel.Leyenda("Insertando los datos en la base de datos...");
        }
        panel.Reinicia();
        panel.Muestra(false);
        // The call stands to the left of the "or" on purpose: the other way round, an item error
        // would skip the record check and its rows would be missing.
        errores = !VerificaRegistros(rs) || errores;
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        if (errores) {
            // This way out bypasses Cierre: the error viewer takes the place of the closing
            // message.
            GrabaErrores(rutaErr);
            rs.reset();
            return false;
        }
        const bool avisos = Run().conCorrecciones;
        // Corrections and leftover rows are shown to the user, but they don't prevent the
        // insertion that follows.
        if (avisos || (RsErrores() && RsErrores()->RecordCount() > 0)) GrabaErrores(rutaErr);
        std::string iddt, error;
        {
            // The inner block ends the hourglass before one of the message boxes below opens.
            forms::Hourglass reloj;
            InsertaDeclaracion(rs, iddt, leido, &error);
        }
        rs.reset();
        // An empty number is how a failed insertion is recognized; the error text is added only if
        // there is one.
        if (iddt.empty()) {
            std::string texto = "No se pudo cargar la nueva Declaración.";
            if (!error.empty()) texto += "\r\n" + error;
            forms::MsgBox(texto, forms::mb::Critical, kTituloPrograma);
            return false;
        }
        forms::MsgBox(
            "El archivo se ha cargado con éxito.\r\nEl número provisorio de la "
            "declaración es: " +
                iddt,
            forms::mb::Information, avisos ? kTituloPrograma : kTituloLectura);
        // True means loaded without corrections. With corrections the declaration has been loaded
        // as well, so a caller must not read false as "nothing was inserted".
        return !avisos;
    } catch (const rt::Error& e) {
        // A failure of a phase: reported as a row of the error file, the reading ends.
        AgregaError("", e.Source().empty() ? kTituloLectura : e.Source(),
                    std::to_string(e.Number()), e.Description());
        // The panel is hidden first because GrabaErrores can open boxes and the viewer.
        panel.Muestra(false);
        GrabaErrores(rutaErr);
        return Cierre(rs, panel);
    }
}

}  // namespace LeeArchivo
