// The Convert object: properties and their checks, the generation of both documents,
// the file names, the error record and the value helpers every section writer uses.
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <utility>

#include "brumet/brumet.h"
#include "convert_impl.h"
#include "rt/error.h"
#include "rt/text.h"

namespace zintel {
namespace {

struct Texto {
    long numero;
    const char* texto;
};
// This text stands apart from the table because the two steps that look up the declaration report
// it too.
constexpr const char* kSinDatosDdt =
    "Error: No existen datos en la tabla ddt para la declaración seleccionada, por lo tanto no "
    "se podrán generar los archivos";
constexpr Texto kMensajes[] = {
    {kMsgConnectionString, "Debe setear el valor de ConnectionString"},
    {kMsgOpcion, "Debe setear el valor de Opcion"},
    {kMsgIddtDef, "Debe setear el valor de IddtDef"},
    {kMsgFechaOper, "Debe setear el valor de FechaOper"},
    {kMsgCanal, "Debe setear el valor de Canal"},
    {kMsgLongitud, "El valor de PathSalida excede la longitud permitida"},
    {kMsgCamino, "PathSalida no indica un camino válido"},
    {kMsgBaseDatos, "Error al conectarse a la base de datos"},
    {kMsgSinDdt, kSinDatosDdt},
    {kMsgCodigo, "Código inválido"},
    {kMsgPathSalida, "Debe setear el valor de PathSalida"},
    {kMsgDespacho, "Debe setear el valor de Despacho"},
};

// The limit is in characters, not bytes, and includes the "/" that SetPathSalida appends.
constexpr size_t kLongitudMaxima = 260;

[[noreturn]] void Lanza(long numero, std::string texto) {
    // A status of 0 would read as success to a caller that checks the number.
    if (numero == 0) numero = kDispException;
    // The text is copied into the thread's error information first and moved into the exception
    // last. In the other order the information would get an emptied string.
    com::SetErrorInfo({texto, kProgId, kInterfaceName});
    throw rt::Error(numero, kProgId, std::move(texto));
}

[[noreturn]] void LanzaMensaje(long mensaje) {
    // Message 104 is thrown as status -104, with its text from the table.
    Lanza(-mensaje, Mensaje(mensaje));
}

size_t Caracteres(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. "ñ" is the bytes C3 B1
    // and counts as one character.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool EsCarpeta(const std::string& camino) {
    struct stat st {};
    return !camino.empty() && ::stat(camino.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A file-name identifier: 16 digits, capitals or "@".
bool IdentificadorValido(const std::string& id) {
    // The identifier becomes part of a path, so the length is fixed and the characters are
    // limited. Neither "/" nor "." can get in, and the file stays in the output folder.
    if (id.size() != 16) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '@')) return false;
    return true;
}

// The parts "key=value" of a connection text, with whether each names the password.
std::vector<std::pair<std::string, bool>> Partes(const std::string& conexion) {
    std::vector<std::pair<std::string, bool>> partes;
    size_t i = 0;
    // The condition is <= so that the part after the last ";" is also taken, even when it is
    // empty. "uid=a;PWD=b" gives "uid=a" with false and "PWD=b" with true, and an empty text gives
    // one empty part.
    while (i <= conexion.size()) {
        size_t fin = conexion.find(';', i);
        if (fin == std::string::npos) fin = conexion.size();
        std::string parte = conexion.substr(i, fin - i);
        const size_t igual = parte.find('=');
        // Blanks and capitals around the key do not matter, so " Pwd =b" is still recognised as
        // the password. A part without "=" has an empty key.
        const std::string clave =
            igual == std::string::npos ? "" : rt::LCase(rt::Trim(parte.substr(0, igual)));
        partes.emplace_back(std::move(parte), clave == "pwd" || clave == "password");
        i = fin + 1;
    }
    return partes;
}

locale_t LocaleC() {
    // The locale is created once and kept for the life of the process. Numbers read and printed
    // with it do not depend on the locale the program has set.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The leading number of the text with "," read as ".", 0 when it has none.
double NumeroDe(std::string valor) {
    for (char& c : valor)
        if (c == ',') c = '.';
    // Reading stops at the first character that does not belong to a number: "12,5 kg" gives 12.5,
    // and "kg" gives 0. In a locale with a decimal comma, plain strtod would stop at the point.
    return strtod_l(valor.c_str(), nullptr, LocaleC());
}

template <typename T>
std::string Imprime(const char* formato, T valor) {
    // snprintf takes its decimal point from the current locale. uselocale changes it for this
    // thread alone, and the former one must be put back before returning.
    const locale_t anterior = uselocale(LocaleC());
    // The largest double has 309 digits before the point. With "%18.6f" that makes 316 characters
    // and a sign, so the text fits. The type of valor must match the format: double for "f", int
    // for "d".
    char buf[512];
    std::snprintf(buf, sizeof buf, formato, valor);
    uselocale(anterior);
    return buf;
}

bool EsCaracterXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Printable ASCII, tab, line feed and carriage return: a text that is its own XML text.
bool AsciiXml(std::string_view s) {
    // DEL (0x7F) is valid in XML but is not printable ASCII, so it takes the longer way through
    // TextoXml, which accepts it.
    for (unsigned char c : s)
        if (c >= 0x7F || (c < 0x20 && c != 0x9 && c != 0xA && c != 0xD)) return false;
    return true;
}

// The value as UTF-8 text that XML 1.0 can carry (a stray byte read as its Windows-1252
// character, as the runtime reads it); raises kTextoNoXml at the first character it cannot.
std::string TextoXml(const std::string& valor, std::string_view tabla, std::string_view columna) {
    // Most texts would come out of the conversion unchanged when they are plain ASCII, so those
    // skip it and the character checks.
    if (AsciiXml(valor)) return valor;
    const std::u32string texto = rt::ToU32(valor);
    for (size_t i = 0; i < texto.size(); ++i) {
        if (EsCaracterXml(texto[i])) continue;
        char codigo[16];
        std::snprintf(codigo, sizeof codigo, "U+%04X", static_cast<unsigned>(texto[i]));
        // With a table the message names the column in capitals and its table. Without one,
        // columna holds the name of a property or argument, as in "El valor de Canal".
        const std::string origen =
            tabla.empty() ? "El valor de " + std::string(columna)
                          : "La columna " + rt::UCase(columna) + " de " + std::string(tabla);
        throw rt::Error(kTextoNoXml, kProgId,
                        origen + " tiene un carácter que no se puede escribir en XML (" + codigo +
                            ", posición " + std::to_string(i + 1) + ")");
    }
    // The text is encoded again and not returned as it came, because stray bytes have now become
    // proper characters and must be written as UTF-8.
    return rt::FromU32(texto);
}

// The table a section's query reads: the word after "from".
std::string TablaDe(std::string_view consulta) {
    // The lower-case copy serves for searching, and the name is cut from the original at the same
    // positions. In "select * from DDT where ...", " from " is at 8, the name starts at 14 and
    // ends before the next blank: "DDT".
    const std::string minusculas = rt::LCase(consulta);
    size_t i = minusculas.find(" from ");
    if (i == std::string::npos) return {};
    i += 6;
    const size_t fin = minusculas.find(' ', i);
    return std::string(consulta.substr(i, fin == std::string::npos ? fin : fin - i));
}

}  // namespace

std::string Mensaje(long numero) {
    for (const Texto& t : kMensajes)
        if (t.numero == numero) return t.texto;
    return {};
}

std::string LeerCampo(ado::Recordset& rs, std::string_view columna) {
    const rt::Variant v = rs.Value(columna);
    // Null and empty become "", which the attribute writers take as "no value".
    if (v.IsNull() || v.IsEmpty()) return {};
    return v.ToString();
}

void AgregarAtributo(pugi::xml_node elemento, const char* nombre, const std::string& valor,
                     std::string_view tabla, std::string_view columna) {
    // A missing value gives no attribute at all, not an empty one. All three writers keep this
    // rule.
    if (valor.empty()) return;
    elemento.append_attribute(nombre).set_value(TextoXml(valor, tabla, columna).c_str());
}

void AgregarAtributoNum(pugi::xml_node elemento, const char* nombre, const std::string& valor,
                        const char* formato) {
    if (valor.empty()) return;
    // The padding of the format goes into the document: "12,5" with "%15.2f" becomes ten blanks
    // and "12.50". A text without a number in front is written as 0.
    elemento.append_attribute(nombre).set_value(Imprime(formato, NumeroDe(valor)).c_str());
}

void AgregarAtributoEntero(pugi::xml_node elemento, const char* nombre, const std::string& valor,
                           const char* formato) {
    if (valor.empty()) return;
    // The fraction is cut off towards zero, not rounded: "7,9" gives 7 and "-7,9" gives -7.
    const double d = std::trunc(NumeroDe(valor));
    // Converting a double outside the range of int is undefined in C++, so the value is limited
    // first. NaN is tested before the limits because all comparisons with it are false and it
    // would reach the cast.
    const int n = std::isnan(d)          ? 0
                  : d >= double(INT_MAX) ? INT_MAX
                  : d <= double(INT_MIN) ? INT_MIN
                                         : static_cast<int>(d);
    elemento.append_attribute(nombre).set_value(Imprime(formato, n).c_str());
}

void PonAtributos(pugi::xml_node e, ado::Recordset& rs, const std::vector<Atributo>& atributos,
                  std::string_view tabla) {
    for (const Atributo& a : atributos) {
        const std::string valor = LeerCampo(rs, a.columna);
        // The format chooses the writer: none for text, one ending in "d" for a whole number,
        // anything else for a decimal. A format must not be an empty string, since its last
        // character is read.
        if (!a.formato)
            AgregarAtributo(e, a.nombre, valor, tabla, a.columna);
        else if (std::string_view(a.formato).back() == 'd')
            AgregarAtributoEntero(e, a.nombre, valor, a.formato);
        else
            AgregarAtributoNum(e, a.nombre, valor, a.formato);
    }
}

Convert::Convert() {
    detail::ObjetoCreado();
}

Convert::~Convert() {
    detail::ObjetoDestruido();
}

std::string Convert::ConnectionString() const {
    std::string limpio;
    for (const auto& [parte, clave] : Partes(connectionString_)) {
        // Password and empty parts are left out and the rest is joined again: "dsn=a;;pwd=b;uid=c"
        // reads back as "dsn=a;uid=c".
        if (clave || parte.empty()) continue;
        if (!limpio.empty()) limpio += ';';
        limpio += parte;
    }
    return limpio;
}

std::string Convert::SinConexion(std::string texto) const {
    // The whole connection text comes first in the list. If a password were replaced before it,
    // the whole text would no longer be found and its other parts would stay in the message.
    std::vector<std::string> secretos{connectionString_};
    // The value is taken from after the first "=", so a password that itself contains "=" stays in
    // one piece: "pwd=a=b" gives "a=b".
    for (const auto& [parte, clave] : Partes(connectionString_))
        if (clave) secretos.push_back(parte.substr(parte.find('=') + 1));
    for (const std::string& s : secretos) {
        if (rt::Trim(s).empty()) continue;
        for (size_t p; (p = texto.find(s)) != std::string::npos;)
            texto.replace(p, s.size(), "****");
    }
    return texto;
}

void Convert::SetPathSalida(std::string_view v) {
    pathSalida_ = v;
    // With the "/" always at the end, file names can simply be appended. An empty value becomes
    // "/", which Generar refuses as not being a folder once it has cut the slash off.
    if (pathSalida_.empty() || pathSalida_.back() != '/') pathSalida_ += '/';
}

void Convert::Falla(long numero, std::string descripcion, const char* marca) {
    numError_ = numero;
    // Descriptions can come from the database and quote the connection text, so they are cleaned
    // here, before they are stored. A null mark keeps the one from before.
    descError_ = SinConexion(std::move(descripcion));
    if (marca) marcaPaso_ = marca;
}

void Convert::FallaPor(const std::exception& e, const char* marca) {
    // An rt::Error keeps its own number and description. Other exceptions have no number and are
    // recorded as kEFail.
    if (const auto* err = dynamic_cast<const rt::Error*>(&e))
        Falla(err->Number(), err->Description(), marca);
    else
        Falla(kEFail, e.what(), marca);
}

ado::RecordsetPtr Convert::Consulta(std::string_view sql, const std::vector<rt::Variant>& valores) {
    auto p = std::make_shared<ado::Parameters>();
    // The parameters have no names: the first value fills the first "?", the second the next, and
    // so on. The list must therefore follow the order of the query. The database has to be open,
    // and errors pass to the caller.
    for (const auto& v : valores) p->Add("", ado::adEmpty, ado::adParamInput, 0, v);
    return baseDatos_->GetRecordSet(sql, rt::Variant(rt::ObjectPtr(p)), brumet::E_CMD_TEXT,
                                    brumet::E_RS_READ_ONLY);
}

void Convert::Generar(std::string_view pRamo) {
    // The mark of an earlier run would otherwise appear in front of this run's error.
    marcaPaso_.clear();
    ramo_ = pRamo;
    // The checks stop at the first property that is missing, so their order decides which message
    // the caller sees. IddtDef and Canal are required whatever the option, and pRamo is not
    // checked.
    if (connectionString_.empty()) LanzaMensaje(kMsgConnectionString);
    if (pathSalida_.empty()) LanzaMensaje(kMsgPathSalida);
    if (despacho_.empty()) LanzaMensaje(kMsgDespacho);
    if (opcion_ == -1) LanzaMensaje(kMsgOpcion);
    if (iddtDef_.empty()) LanzaMensaje(kMsgIddtDef);
    if (fechaOper_.empty()) LanzaMensaje(kMsgFechaOper);
    if (canal_.empty()) LanzaMensaje(kMsgCanal);
    if (Caracteres(pathSalida_) > kLongitudMaxima) LanzaMensaje(kMsgLongitud);
    // The folder is tested without its closing slash: "/out/" is looked up as "/out".
    if (!EsCarpeta(pathSalida_.substr(0, pathSalida_.size() - 1))) LanzaMensaje(kMsgCamino);

    baseDatos_.reset();
    try {
        baseDatos_ = com::Create<brumet::IBrumetRW>(brumet::kProgIdIndependent);
    } catch (const rt::Error&) {
        baseDatos_.reset();
    }
    // Creating the object can fail by throwing or by giving nothing. Both end here with the same
    // message.
    if (!baseDatos_) LanzaMensaje(kMsgBaseDatos);
    try {
        baseDatos_->Open(connectionString_);
    } catch (const rt::Error& e) {
        baseDatos_.reset();
        // A failed Open keeps the number of the data-access object. Its text may quote the
        // connection, so the password is taken out before it is thrown.
        Lanza(e.Number(), SinConexion(e.Description()));
    }

    const bool bien = GenerarDocumentos();
    // The database is closed on every path; a failed generation's own error matters
    // more than a close that fails after it.
    try {
        baseDatos_->Close();
    } catch (const rt::Error& e) {
        if (bien) Lanza(e.Number(), SinConexion(e.Description()));
    }
    if (!bien) {
        const long long n = numError_;
        // Steps record numbers of either sign, and the caller always gets a negative one: 20004
        // becomes -20004, while -111 stays as it is. The text is the step's mark, " - " and the
        // description.
        Lanza(static_cast<long>(-std::llabs(n)), marcaPaso_ + " - " + descError_);
    }
}

bool Convert::GenerarDocumentos() {
    std::string caratula, items;
    // The names are worked out first, so an unknown declaration or an invalid identifier fails
    // before any file is written.
    if (!NombrarArchivos(caratula, items)) return false;
    documento_.reset();
    nodoRaiz_ = documento_.append_child("DESPACHO_CARATULA");
    std::string iddt;
    // This step has to come before the sections: it creates nodoCaratula_, where they write, and
    // finds the iddt they select by.
    if (!LeerDespacho(iddt)) return false;
    // The calls run from left to right and stop at the first that fails, so the recorded error is
    // that one's. Their order is also the order of the elements in the document.
    if (!EscribirTerceros(iddt) || !EscribirInfComplementarias(nodoCaratula_, iddt, "0000") ||
        !EscribirBultos(iddt) || !EscribirDocumentos(nodoCaratula_, iddt, "0000") ||
        !EscribirIngresosBrutosGeneral(iddt) || !EscribirLiquidaciones(iddt) ||
        !EscribirPagos(iddt) || !EscribirLiquidacion(iddt) || !EscribirGarantias(iddt) ||
        !EscribirBeneficiosReintegros(nodoCaratula_, iddt, "0000") ||
        !EscribirBeneficiosCaratula(iddt) ||
        !EscribirBeneficiosDrawBack(nodoCaratula_, iddt, "0000") ||
        !EscribirLiquidacionItem(nodoCaratula_, iddt, "0000") ||
        !EscribirResolucionesDrawBack(iddt))
        return false;
    // Both documents are built in documento_, so the cover must be on disk before the items can
    // begin.
    if (!Guardar(caratula)) return false;

    // The node points into the document that is about to be reset, so it is cleared first.
    nodoCaratula_ = {};
    documento_.reset();
    nodoRaiz_ = documento_.append_child("DESPACHO_ITEMS");
    if (!EscribirArticulos(iddt)) {
        // The two files are delivered as a pair. When the items fail, the cover already written is
        // removed so that it does not stay alone in the folder.
        LimpiarSalida(caratula);
        return false;
    }
    if (!Guardar(items)) {
        LimpiarSalida(caratula);
        return false;
    }
    nodoArticulo_ = {};
    nodoRaiz_ = {};
    documento_.reset();
    return true;
}

// UTF-8, no byte-order mark, no declaration, no added whitespace.
bool Convert::Guardar(const std::string& archivo) {
    // An existing file of the same name is overwritten. When saving fails, whatever was written is
    // deleted before the error is recorded, so no partial document stays behind.
    if (documento_.save_file(archivo.c_str(), "", pugi::format_raw | pugi::format_no_declaration,
                             pugi::encoding_utf8))
        return true;
    ::unlink(archivo.c_str());
    Falla(kEFail, "No se pudo escribir el archivo " + archivo, "f_bajo_dbf_espec");
    return false;
}

bool Convert::LimpiarSalida(const std::string& archivo) {
    // The result tells whether a file was really removed. The callers do not look at it, as they
    // are already returning an earlier error.
    return ::unlink(archivo.c_str()) == 0;
}

bool Convert::NombrarArchivos(std::string& caratula, std::string& items) {
    try {
        auto rs = Consulta("select * from DDT where IDDTEXT = ?", {rt::Variant(despacho_)});
        // The declaration must exist even with option 1, where the identifier comes from the
        // property and the row is not otherwise needed here.
        if (rs->Eof()) {
            rs->Close();
            Falla(kSinDeclaracion, kSinDatosDdt, "f_bajo_dbf_espec");
            return false;
        }
        const std::string id = opcion_ == 1 ? iddtDef_ : LeerCampo(*rs, "iddtext");
        rs->Close();
        if (!IdentificadorValido(id)) {
            Falla(kIdentificadorInvalido, "Identificador inválido para el nombre de archivo",
                  "f_genero_archivos");
            return false;
        }
        // With the folder "/out/" and the identifier "ABCD000000001234", the cover is
        // "/out/CABCD000000001234.RET" and the items file differs just in the "I".
        caratula = pathSalida_ + "C" + id + ".RET";
        items = pathSalida_ + "I" + id + ".RET";
        return true;
    } catch (const std::exception& e) {
        FallaPor(e, "f_genero_archivos");
        return false;
    }
}

bool Convert::LeerDespacho(std::string& iddt) {
    try {
        auto rs = Consulta("select * from DDT where IDDTEXT = ?", {rt::Variant(despacho_)});
        // The row is looked up a second time, so it can be gone by now. That case has its own
        // number, 112, where NombrarArchivos reports 20004.
        if (rs->Eof()) {
            rs->Close();
            Falla(kMsgSinDdt, kSinDatosDdt, "f_bajo_ddt");
            return false;
        }
        // The result is kept so that the recordset is closed after a failure as well as after
        // success.
        const bool bien = EscribirCaratula(*rs, iddt);
        rs->Close();
        return bien;
    } catch (const std::exception& e) {
        FallaPor(e, "f_bajo_ddt");
        return false;
    }
}

bool Convert::EscribirSeccion(pugi::xml_node padre, const Seccion& s,
                              const std::vector<rt::Variant>& valores, const PorFila& porFila) {
    try {
        auto rs = Consulta(s.consulta, valores);
        const std::string tabla = TablaDe(s.consulta);
        // The container element is created when there is at least one row. A section without rows
        // leaves no trace in the document and counts as success.
        if (!rs->Eof()) {
            pugi::xml_node contenedor = padre.append_child(s.contenedor);
            // NRO_LINEA starts at 1 and follows the order in which the query returns the rows.
            for (int linea = 1; !rs->Eof(); rs->MoveNext(), ++linea) {
                pugi::xml_node fila = contenedor.append_child(s.fila);
                if (s.numerada) fila.append_attribute("NRO_LINEA").set_value(linea);
                PonAtributos(fila, *rs, s.atributos, tabla);
                // porFila may be empty. When given, it runs after the row's own attributes are
                // written and can add to the element. If it returns false, it must have recorded
                // the error itself, because nothing is recorded here.
                if (porFila && !porFila(fila, *rs)) {
                    rs->Close();
                    return false;
                }
            }
        }
        rs->Close();
        return true;
    } catch (const std::exception& e) {
        FallaPor(e, s.marca);
        return false;
    }
}

std::shared_ptr<IConvert> CreateConvert() {
    return std::make_shared<Convert>();
}

}  // namespace zintel
