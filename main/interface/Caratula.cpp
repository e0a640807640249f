// The cover check phase of a reading: office, destination type, importer, third
// parties, complementary information, country, broker, product code and GEN rules,
// amounts, the regime fields, gross income, packages, certificates and documents, and
// the purge of the cover fields.
#include <algorithm>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/LeeArchivo.h"
#include "interface/Comun.h"
#include "interface/LeeArchivo.h"
#include "rt/date.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace {

using detail::kLinea;
using detail::Registro;

constexpr const char* kFuente = "Verificación de datos de la carátula.";
constexpr const char* kFuenteTerceros = "Verificación de datos de terceros.";

// Digits only: a sign, a space or an empty text gives false.
bool EsEntero(const std::string& t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// The catalogue text of a number handed back as text; a text that is no number is
// reported as it is.
std::string TextoDe(const std::string& numero) {
    // At most eight digits reach stoi, which keeps the number within an int. "2005" becomes its
    // catalogue text, while a plain sentence is returned untouched.
    return EsEntero(numero) && numero.size() < 9 ? detail::TextoCatalogo(std::stoi(numero))
                                                 : numero;
}

// Runs the steps over a snapshot of the staged records. Steps that return bool can end the phase,
// because later ones need what they establish; the void ones just lower ok_ and let the reading go
// on, so that more errors are listed in one pass.
class Caratula {
  public:
    explicit Caratula(ado::RecordsetPtr& rs) : rs_(rs) {}

    bool Corre();

  private:
    // Replaces the whole snapshot, so pointers obtained earlier from Ddt must not be used after
    // it. It has to follow changes made directly to the set, or the next lookups see old records.
    void Refresca() { regs_ = detail::Registros(rs_); }
    // Gives the first record of that name, or null when the cover lacks the field; the pointer
    // lives inside regs_.
    Registro* Ddt(const std::string& campo) {
        for (auto& r : regs_)
            if (r.tabla == "DDT" && r.campo == campo) return &r;
        return nullptr;
    }
    // For an absent field or table: there is no record, so the row carries no line of the file.
    void Falta(const std::string& texto, const std::string& campo,
               const std::string& fuente = kFuente) {
        AgregaError("", fuente, "", texto + ", campo = " + campo);
        ok_ = false;
    }
    // For a value that is present but wrong. The campo argument names another field than the
    // record's, as the suspension term does with its motive.
    void EnLinea(const std::string& mensaje, const Registro& r, const std::string& numero = "",
                 const std::string& fuente = kFuente, const std::string& campo = "") {
        AgregaError("", fuente, numero,
                    mensaje + kLinea + r.linea + ", campo = " + (campo.empty() ? r.campo : campo));
        ok_ = false;
    }
    // Like EnLinea, with a catalogue text and the offending value in brackets; valor may come from
    // another record than the one whose line is shown.
    void ConValor(int32_t n, const Registro& r, const std::string& valor,
                  const std::string& fuente = kFuente, const std::string& campo = "") {
        AgregaError("", fuente, "",
                    detail::TextoCatalogo(n) + kLinea + r.linea + " ( " + valor + " )" +
                        ", campo = " + (campo.empty() ? r.campo : campo));
        ok_ = false;
    }
    // Holds no names until Indicadores has read the GEN row, so asking earlier would make every
    // field look required.
    bool NoRequerido(const std::string& campo) const {
        return std::find(noRequeridos_.begin(), noRequeridos_.end(), campo) != noRequeridos_.end();
    }

    bool Oficina();
    bool TipoDestino();
    bool Importador();
    void Terceros();
    void DatosComplementarios();
    void Pais();
    bool ImportadorValido();
    bool Despachante();
    bool Iext();
    bool ProductoYGen();
    void Indicadores();
    void Montos();
    bool Iva();
    void Regimen();

    ado::RecordsetPtr& rs_;
    // Snapshot of the set, valid until the next change made past it.
    std::vector<Registro> regs_;
    // The GEN row in force, found by ProductoYGen and read again by Indicadores, which therefore
    // has to run later.
    ado::RecordsetPtr gen_;
    std::vector<std::string> noRequeridos_;
    // Starts true and is only lowered by the methods of this class, so one error anywhere decides
    // the result.
    bool ok_ = true;
};

// An empty office in the connection refuses every file, since there is nothing to compare with.
bool Caratula::Oficina() {
    Refresca();
    const Registro* r = Ddt("CDDTBUR");
    if (!r) {
        Falta("No existe el campo CDDTBUR de la tabla DDT.", "CDDTBUR");
        return false;
    }
    // The office is the connection's, never taken from the file.
    if (Globales::gAduanaActual.empty() || r->valor != Globales::gAduanaActual) {
        EnLinea(detail::TextoCatalogo(9106), *r, "9106");
        return false;
    }
    return true;
}

bool Caratula::TipoDestino() {
    Registro* r = Ddt("ISTA");
    if (!r) {
        Falta("No existe el campo ISTA de la tabla DDT.", "ISTA");
        return false;
    }
    // The upper-case form is written back before validation, so the set and the later catalogue
    // lookups use the same spelling.
    detail::CambiaValor(rs_, *r, rt::UCase(r->valor));
    std::string tipo = r->valor, iddt, cddtprd, impExp, mensaje = "0";
    bool cancel = false;
    ValidaIsta(tipo, cancel, nullptr, "", iddt, cddtprd, impExp, mensaje, "");
    if (cancel) {
        EnLinea(mensaje, *r);
        return false;
    }
    // Set only after the type has been accepted. The catalogue lookups for third parties, product
    // and GEN rules, and the item block checks, read this global.
    Globales::gTipoDest = r->valor;
    return true;
}

bool Caratula::Importador() {
    const Registro* r = Ddt("NDDTIMMIOE");
    if (!r) {
        Falta("No existe el campo NDDTIMMIOE en la tabla DDT.", "NDDTIMMIOE");
        return false;
    }
    // Stored before it is validated, because Terceros compares third parties with it;
    // ImportadorValido judges it afterwards.
    Run().cuitImportador = r->valor;
    return true;
}

// The GEN indicator ITRC decides on the table: "O" demands it, "P" forbids it, and any other
// value, or no GEN row in force, leaves it optional. Blocks that are present and allowed are
// checked one by one, then compared for repeated numbers.
void Caratula::Terceros() {
    ado::RecordsetPtr gen;
    std::string itrc;
    if (detail::Vigente("GEN", "ISTA", Globales::gTipoDest, "DGENEFF", "DGENFIN", gen))
        itrc = UtilFnc::NzStr(gen->Value("ITRC"));
    Run().indTrc = itrc;
    const auto trc = detail::DeTabla(regs_, "TRC");
    std::vector<std::string> numeros;
    if (trc.empty()) {
        if (itrc == "O") {
            AgregaError("", kFuenteTerceros, "", std::string("Falta la tabla TRC.") + kLinea);
            ok_ = false;
        }
    } else if (itrc == "P") {
        AgregaError("", kFuenteTerceros, "",
                    std::string("La tabla TRC esta prohibida en esta destinación.") + kLinea +
                        trc.front().linea);
        ok_ = false;
    } else {
        CDataBase& db = Globales::DataBase();
        // A block without number or type is reported and skipped, and the remaining blocks are
        // still checked.
        for (int32_t b : detail::Bloques(trc)) {
            const auto bloque = detail::DeTabla(trc, "TRC", -1, b);
            const Registro* numero = detail::Busca(bloque, "TRC", "CTRCNUMDOC");
            if (!numero) {
                Falta("Falta el campo CTRCNUMDOC en la tabla TRC.", "CTRCNUMDOC", kFuenteTerceros);
                continue;
            }
            const Registro* tipo = detail::Busca(bloque, "TRC", "CTRCTIPDOC");
            if (!tipo) {
                Falta("Falta el campo CTRCTIPDOC en la tabla TRC.", "CTRCTIPDOC", kFuenteTerceros);
                continue;
            }
            // An unknown document type gives -1. It is reported, but the number is still compared
            // with the importer's and kept for the search for duplicates.
            const int16_t opcion = db.NatPtr("DOCTRC", tipo->valor);
            if (opcion == -1) ConValor(2020, *tipo, tipo->valor, kFuenteTerceros);
            if (numero->valor == Run().cuitImportador)
                EnLinea(detail::TextoCatalogo(2005), *numero, "", kFuenteTerceros);
            if (!numero->valor.empty()) numeros.push_back(numero->valor);
            // Only option 6 goes to the server; the number was collected before this line, so
            // duplicates are found among all types.
            if (opcion != 6) continue;
            bool fallo = false;
            std::string nombre, domicilio, mensaje;
            ValidaCuitTercero(numero->valor, fallo, nombre, domicilio, Run().cuitImportador,
                              mensaje);
            // Three outcomes follow: a failure is an error of the file; a message without failure
            // means that no answer came, which is noted without lowering ok_; otherwise the name
            // and address received replace the staged ones.
            if (fallo) {
                EnLinea(TextoDe(mensaje), *numero, "", kFuenteTerceros);
                continue;
            }
            if (!mensaje.empty()) {
                // The server could not be asked: the file's name and address stay.
                AgregaError("", kFuenteTerceros, "",
                            "No se pudo consultar el CUIT " + numero->valor + " en el servidor: " +
                                TextoDe(mensaje) + kLinea + numero->linea + ", campo = CTRCNUMDOC");
                Run().conCorrecciones = true;
                continue;
            }
            // An empty answer keeps the file's text, and a field that the block lacks is not
            // added. It walks regs_ and not the block's copy, so the snapshot's own record is
            // handed to CambiaValor.
            const auto reemplaza = [&](const char* campo, const std::string& valor) {
                if (valor.empty()) return;
                for (auto& r : regs_)
                    if (r.tabla == "TRC" && r.bloque == b && r.campo == campo) {
                        detail::CambiaValor(rs_, r, valor);
                        break;
                    }
            };
            reemplaza("LTRCNOMBRE", nombre);
            reemplaza("LTRCDOMIC", domicilio);
        }
    }
    // Compares each pair once and stops at the first match: for the numbers A, B, A the pair of
    // the first and third gives one row, however many more repeats follow.
    for (size_t i = 0; i < numeros.size(); ++i)
        for (size_t j = i + 1; j < numeros.size(); ++j)
            if (numeros[i] == numeros[j]) {
                AgregaError("", kFuenteTerceros, "",
                            detail::TextoCatalogo(9045) + ", campo = CTRCNUMDOC");
                ok_ = false;
                return;
            }
}

// ITEM 0 marks records of the cover. The block numbers are gathered first, because the filter then
// narrows the set to one block at a time; for block 3 it ends in "BLOQUE = 3". The snapshot is
// read again afterwards, as the check works on the set itself.
void Caratula::DatosComplementarios() {
    const auto cpl = detail::DeTabla(regs_, "CPL", 0);
    for (int32_t b : detail::Bloques(cpl)) {
        rs_->SetFilter("TABLA = 'CPL' AND ITEM = 0 AND BLOQUE = " + std::to_string(b));
        if (!VerificaCPL(rs_)) ok_ = false;
    }
    Refresca();
}

void Caratula::Pais() {
    const Registro* r = Ddt("CDDTPAIDST");
    ado::RecordsetPtr pay;
    // The country is optional: without the field nothing is looked up, and a code not in force is
    // reported without ending the phase.
    if (r && !detail::Vigente("PAY", "CPAY", r->valor, "DPAYEFF", "DPAYFIN", pay))
        EnLinea(detail::TextoCatalogo(440), *r);
}

// The validator works on local copies, so neither the run's CUIT nor the destination type changes;
// just cancel and the message are used.
bool Caratula::ImportadorValido() {
    std::string cuit = Run().cuitImportador, nombre, mensaje = "0", tipo = Globales::gTipoDest;
    bool cancel = false, conForm = false, sinUso = false;
    ValidaNddtimmioe(cuit, cancel, conForm, tipo, nombre, nullptr, mensaje, sinUso);
    if (cancel) {
        AgregaError("", kFuente, "", TextoDe(mensaje));
        ok_ = false;
        return false;
    }
    return true;
}

bool Caratula::Despachante() {
    const Registro* r = Ddt("CDDTAGR");
    if (!r) {
        Falta("No existe el campo CDDTAGR en la tabla DDT.", "CDDTAGR");
        return false;
    }
    // The broker must be the one connected; a valid CUIT of somebody else is refused too.
    if (r->valor != Globales::gCuit) {
        EnLinea("El CUIT del despachante, no pertenece al despachante de conexión.", *r);
        return false;
    }
    return true;
}

bool Caratula::Iext() {
    // The field is checked only where the CTRLIEXT setting equals the code for yes; elsewhere even
    // a missing IEXT passes.
    if (Globales::DataBase().PtrCNat("CTRLIEXT", 1) != Globales::gCodSi) return true;
    const Registro* r = Ddt("IEXT");
    if (!r) {
        AgregaError("", kFuente, "", "El campo  IEXT, no existe en la tabla  DDT");
        ok_ = false;
        return false;
    }
    if (!Catalogo::ValidaCuit(r->valor)) {
        EnLinea(detail::TextoCatalogo(2003), *r);
        return false;
    }
    return true;
}

// The product follows from the destination type, so a value in the file is overwritten and a
// missing one is added.
bool Caratula::ProductoYGen() {
    const std::string producto = DameCddtprd(Globales::gTipoDest);
    if (Registro* r = Ddt("CDDTPRD"))
        detail::CambiaValor(rs_, *r, producto);
    else
        AgregaRegistro(rs_, "DDT", "CDDTPRD", rt::Variant(producto), 1, 0, "", 200);
    Refresca();
    if (!detail::Vigente("GEN", "ISTA", Globales::gTipoDest, "DGENEFF", "DGENFIN", gen_)) {
        // The error needs a record to quote; CDDTPRD was changed or added above and the snapshot
        // renewed, so the lookup has one to find.
        EnLinea(detail::TextoCatalogo(492), *Ddt("CDDTPRD"));
        return false;
    }
    Run().indBul = UtilFnc::NzStr(gen_->Value("IBUL"));
    if (gen_->Fields().IndexOf("ICPL")) Run().indCpl = UtilFnc::NzStr(gen_->Value("ICPL"));
    return true;
}

// Columns of the GEN row bear the names of cover fields. With "F" or "P" the field is not
// required, and with "P" it is also deleted from the set. If the column IDAL holds "P", the record
// goes away and Regimen does not report IDAL as missing.
void Caratula::Indicadores() {
    auto& campos = gen_->Fields();
    for (long i = 0; i < campos.Count(); ++i) {
        const std::string nombre = rt::UCase(campos[i].Name());
        const std::string valor = UtilFnc::NzStr(campos[i].Value());
        if (valor != "F" && valor != "P") continue;
        noRequeridos_.push_back(nombre);
        if (valor == "P")
            if (const Registro* r = Ddt(nombre)) {
                detail::Borra(rs_, *r);
                // Needed at once: the snapshot still lists the deleted record until it is read
                // again.
                Refresca();
            }
    }
}

void Caratula::Montos() {
    struct Par {
        const char *moneda, *monto, *falta, *columnas;
        // Pointer to the run field that receives the amount, which lets one loop serve the three
        // pairs.
        rt::Decimal Corrida::*guardado;
    };
    static const Par kPares[] = {
        {"CDDTDEVFOB", "MDDTFOB", "Falta la divisa o el importe en el monto FOB.",
         "CDDTDEVFOB, MDDTFOB", &Corrida::montoFob},
        {"CDDTDEVFLE", "MDDTFLE", "Falta la divisa o el importe en el monto del FLETE.",
         "CDDTDEVFLE, MDDTFLE", &Corrida::montoFlete},
        {"CDDTDEVASS", "MDDTASS", "Falta la divisa o el importe en el monto del SEGURO.",
         "CDDTDEVASS, MDDTASS", &Corrida::montoSeguro},
    };
    for (const auto& p : kPares) {
        const Registro* moneda = Ddt(p.moneda);
        const Registro* monto = Ddt(p.monto);
        // Currency and amount go together: both absent is accepted, one alone is an error, and the
        // loop goes on with the next pair.
        if (!moneda && !monto) continue;
        if (!moneda || !monto) {
            AgregaError("", kFuente, "", p.falta);
            ok_ = false;
            continue;
        }
        // Staged numbers carry "," after the value check.
        const rt::Decimal importe =
            rt::Decimal::TryParse(rt::Replace(monto->valor, ",", ".")).value_or(rt::Decimal(0));
        std::string mensaje;
        if (ValidaMonedaMonto(moneda->valor, importe, mensaje)) {
            // Stored only when the pair is valid, so a refused amount does not reach the run
            // state.
            Run().*p.guardado = importe;
        } else {
            AgregaError("", kFuente, "", mensaje + p.columnas);
            ok_ = false;
        }
    }
}

bool Caratula::Iva() {
    Registro* r = Ddt("CDDTIVA");
    if (!r) return true;
    CDataBase& db = Globales::DataBase();
    // Without the server check, the code only has to exist in CONTRI; an unknown one lowers ok_,
    // but true is returned so that the phase continues.
    if (db.PtrCNat("CTRLIVA", 1) != "S") {
        if (db.NatPtr("CONTRI", r->valor) == -1) EnLinea(detail::TextoCatalogo(2020), *r);
        return true;
    }
    bool fallo = false;
    std::string condicion, error;
    int32_t numero = 0;
    CallCtrVrs(Run().cuitImportador, fallo, 0, condicion, numero, nullptr, error);
    if (fallo) {
        EnLinea(TextoDe(error), *r);
        return false;
    }
    // The server's condition wins over the file's. The difference is listed and counted as a
    // correction, not as an error, so ok_ stays as it was.
    if (condicion != r->valor) {
        AgregaError("", kFuenteTerceros, "",
                    "El Tipo de IVA de la tabla (" + condicion +
                        ") es distinto del archivo seleccionado (" + r->valor + ")");
        detail::CambiaValor(rs_, *r, condicion);
        Run().conCorrecciones = true;
    }
    return true;
}

// These checks do not stop one another. It needs the names gathered by Indicadores, since a
// missing IDAL, closing date or payment facility is an error only if the GEN row has not released
// it.
void Caratula::Regimen() {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr fila;
    // Destination office.
    if (const Registro* r = Ddt("CDDTBURDST"))
        if (!detail::Vigente("BUR", "CBUR", r->valor, "DBUREFF", "DBURFIN", fila))
            EnLinea(detail::TextoCatalogo(430), *r);
    // Motive and suspension term.
    const Registro* mot = Ddt("CDDTMOT");
    const Registro* plazo = Ddt("QDDTREGSUS");
    // Motive and term must come together or not at all; either one alone is reported.
    if (!mot) {
        if (plazo) Falta("Falta el campo CDDTMOT de la tabla DDT.", "QDDTREGSUS");
    } else if (!plazo) {
        Falta("Falta el campo QDDTREGSUS de la tabla DDT.", "QDDTREGSUS");
    } else {
        // An empty term counts as zero days, which keeps it comparable with the limit.
        const std::string termino = plazo->valor.empty() ? "0" : plazo->valor;
        if (!detail::Vigente("MOT", "CMOTMOT", mot->valor, "DMOTEFF", "DMOTFIN", fila)) {
            ConValor(450, *plazo, mot->valor, kFuente, "QDDTREGSUS");
        } else {
            const std::string nmotpla = UtilFnc::NzStr(fila->Value("NMOTPLA"));
            const auto limite = rt::Decimal::TryParse(nmotpla);
            const auto dado = rt::Decimal::TryParse(rt::Replace(termino, ",", "."));
            // Only the whole part of the term counts: with a limit of 90, "90,7" passes and "91"
            // does not. A motive whose NMOTPLA is empty or no number sets no limit.
            if (!nmotpla.empty() && limite && dado && *limite < dado->Truncate(0))
                EnLinea(detail::TextoCatalogo(452), *plazo, "", kFuente, "QDDTREGSUS");
        }
    }
    // Referenced declaration.
    Run().idalDDT.clear();
    if (const Registro* r = Ddt("IDAL")) {
        std::string idal = r->valor, mensaje = "0";
        bool cancel = false;
        ValidaIdal(idal, cancel, nullptr, mensaje);
        if (cancel)
            EnLinea(mensaje, *r, "", kFuente, "IDAL");
        else
            Run().idalDDT = r->valor;
    } else if (!NoRequerido("IDAL")) {
        Falta("Falta el campo IDAL en la tabla DDT.", "IDAL");
    }
    // Sale closing date.
    if (const Registro* r = Ddt("DDDTDJV")) {
        const auto valor = rt::Date::TryParse(r->valor);
        const auto operacion = rt::Date::TryParse(db.OperDate());
        // The closing date may not lie after the operation date; the same day passes.
        if (valor && operacion && *operacion < *valor) EnLinea(detail::TextoCatalogo(460), *r);
    } else if (!NoRequerido("DDDTDJV")) {
        Falta("No es una fecha de cierre de venta válida.", "DDDTDJV");
    }
    // Payment facility.
    if (const Registro* r = Ddt("CDDTFACPAG")) {
        if (!ValidaCddtfacpag(r->valor)) EnLinea(detail::TextoCatalogo(510), *r);
    } else if (!NoRequerido("CDDTFACPAG")) {
        Falta("No es una facilidad de pago válida.", "CDDTFACPAG");
    }
    // Sale condition.
    if (const Registro* r = Ddt("CDDTINCOTE"))
        if (!detail::Vigente("INC", "CINC", r->valor, "DINCEFF", "DINCFIN", fila))
            ConValor(470, *r, r->valor);
}

// The order carries data: the destination type and importer come before the third parties, the GEN
// row before the indicators, and those before the regime fields. A step that fails in one of the
// conditions ends the phase, and the later errors of the file are not listed.
bool Caratula::Corre() {
    if (!Oficina() || !TipoDestino() || !Importador()) return false;
    Terceros();
    DatosComplementarios();
    Pais();
    if (!ImportadorValido() || !Despachante() || !Iext() || !ProductoYGen()) return false;
    Indicadores();
    // Indicadores may have deleted fields, and Montos must not find them.
    Refresca();
    Montos();
    if (!Iva()) return false;
    // Brings the snapshot in line with a tax condition that Iva may have replaced.
    Refresca();
    Regimen();
    VerificaIngBrutos(rs_, ok_);
    VerificaBultos(rs_, ok_);
    VerificaCertificados(rs_, ok_);
    // Removes the filter left by the checks that work block by block, so the caller gets the whole
    // set back.
    rs_->SetFilter("");
    return ok_;
}

}  // namespace

bool VerificaCaratula(ado::RecordsetPtr& rs) {
    // A new object for each call, so the flag, snapshot and released fields of one reading do not
    // reach the next; what must outlast it is kept in Run() and Globales.
    Caratula caratula(rs);
    return caratula.Corre();
}

}  // namespace LeeArchivo
