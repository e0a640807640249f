// The check of one subitem (SBT) block of an item, and the value-suffix check it runs
// through the suffix library.
#include <memory>
#include <utility>

#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/SufVal.h"
#include "declaration/BCompartido.h"
#include "interface/BloquesItem.h"
#include "interface/LeeArchivo.h"
#include "rt/error.h"
#include "rt/text.h"

namespace LeeArchivo {

namespace {

// Rows under this source put the block in error; those under the next one report a value that was
// removed, and leave the result of the block as it is.
constexpr const char* kSbtFuenteError = "Verificación de datos de los subítems.";
constexpr const char* kSbtFuenteCorreccion = "Verificación de datos de los ítems.";
constexpr const char* kSbtVacios = "( ) no es Válido en los Sufijos";

// Forwards to the library's validator and keeps the number of a failed
// ProcesarSufijos, which tells a refusal of the suffixes from a broken check.
class SufValTestigo final : public later::ISufVal {
  public:
    explicit SufValTestigo(std::shared_ptr<later::ISufVal> v) : v_(std::move(v)) {}
    // Stays 0 unless ProcesarSufijos throws, so 0 after a failure means that no error passed
    // through this wrapper.
    long numero = 0;

    std::string CodAdu() const override { return v_->CodAdu(); }
    void SetCodAdu(std::string_view v) override { v_->SetCodAdu(v); }
    std::string ConnectionString() const override { return v_->ConnectionString(); }
    void SetConnectionString(std::string_view v) override { v_->SetConnectionString(v); }
    long Inicio() override { return v_->Inicio(); }
    // The error is noted and thrown on unchanged, so the code that calls the validator handles it
    // as it would without the wrapper.
    std::string ProcesarSufijos() override {
        try {
            return v_->ProcesarSufijos();
        } catch (const rt::Error& e) {
            numero = e.Number();
            throw;
        }
    }
    void Finalizar() override { v_->Finalizar(); }
    std::string Sufijos() const override { return v_->Sufijos(); }
    void SetSufijos(std::string_view v) override { v_->SetSufijos(v); }
    std::string FechaOper() const override { return v_->FechaOper(); }
    void SetFechaOper(std::string_view v) override { v_->SetFechaOper(v); }
    std::string PosVedidozaria() const override { return v_->PosVedidozaria(); }
    void SetPosVedidozaria(std::string_view v) override { v_->SetPosVedidozaria(v); }

  private:
    std::shared_ptr<later::ISufVal> v_;
};

// Failures carry the message constants with a negative sign. These two are verdicts on the
// suffixes; any other number means the check itself broke down.
bool SbtEsRechazo(long numero) {
    return numero == -tiravo::kMsgSufijosInvalidos || numero == -tiravo::kMsgOrdenar;
}

}  // namespace

// The text of sufijos is both input and output: replaced by the validator's form when valid,
// emptied when processing fails or is refused, and left alone when the start-up fails. A caller
// that still needs the original must pass a copy.
bloques::Sufijos bloques::CompruebaSufijos(const std::string& posicion, std::string& sufijos,
                                           std::string& mensaje) {
    std::shared_ptr<SufValTestigo> v;
    try {
        v = std::make_shared<SufValTestigo>(later::SufVal::Nuevo());
        // The start-up comes first because it prepares the validator for the position; processing
        // runs on that same object.
        if (!BCompartido::IniciaSufijos(*v, posicion, mensaje)) {
            // The message holds the start-up's own failure, not a verdict on the suffixes.
            v->Finalizar();
            return Sufijos::Falla;
        }
        if (!BCompartido::ProcesarSufijos(sufijos, *v, mensaje)) {
            sufijos.clear();
            v->Finalizar();
            // The wrapper's number is read here because the shared function reports failure just
            // as a false and a message.
            return SbtEsRechazo(v->numero) ? Sufijos::Rechazados : Sufijos::Falla;
        }
        // Spaces are a reason to look closer, not an error. "AA( )-" holds "()-" once they are
        // removed and is refused, while "AA(B C)-" goes on.
        if (sufijos.find("()-") != std::string::npos || sufijos.find(' ') != std::string::npos) {
            if (rt::Replace(sufijos, " ", "").find("()-") != std::string::npos) {
                sufijos.clear();
                mensaje = kSbtVacios;
                v->Finalizar();
                return Sufijos::Rechazados;
            }
        }
        sufijos = v->Sufijos();
        v->Finalizar();
        return Sufijos::Validos;
    } catch (const rt::Error& e) {
        mensaje = e.Description();
        return Sufijos::Falla;
    }
}

// Merges a refusal and a failed check into false; callers that must treat them differently use
// CompruebaSufijos.
bool ValidaSufijos(const std::string& posicion, std::string& sufijos, std::string& mensaje) {
    return bloques::CompruebaSufijos(posicion, sufijos, mensaje) == bloques::Sufijos::Validos;
}

// Checks the block and also edits the set: unit values from the file are replaced by a computed
// one, bad suffixes are removed, and the item's product code may be deleted. The caller's filter
// is put back after the edits to the block.
bool VerificaSBT(ado::RecordsetPtr& rs, int16_t ordinal, const std::string& posicion,
                 const std::string& sufv, int32_t item, int32_t bloque) {
    using bloques::Cuatro;
    // Kept because the filter is set again after records are added or deleted, so that the visible
    // block matches the set.
    const rt::Variant filtro = rs->Filter();
    // The later checks read this copy, so the deletions below do not disturb them; its bookmarks
    // lead back to the staged records.
    bloques::Bloque b = bloques::LeeBloque(rs);
    // A unit value never comes from the file.
    bool borrados = false;
    for (const auto& c : b.campos)
        if (c.nombre == "MSBTUNITAR") {
            // The loop walks the copied fields and jumps by bookmark, so deleting does not upset
            // the iteration.
            rs->SetBookmark(c.marca);
            rs->Delete();
            rs->UpdateBatch();
            borrados = true;
        }
    const std::string nart = b.Valor("NART");
    const std::string isbt = b.Valor("ISBT");
    const std::string fob = b.Valor("MSBTFOB");
    const std::string dcl = b.Valor("QSBTUNTDCL");
    const std::string est = b.Valor("QSBTUNTEST");
    const std::string ean = b.Valor("CSBTCODEAN");
    const bloques::Campo* svl = b.Busca("CSBTSVL");
    const std::string sufijos = svl ? svl->valor : std::string();

    const rt::Decimal cantidad = bloques::Numero(dcl);
    bool agregado = false;
    // The quantity is the divisor, so no unit value is staged when it is missing or zero. With
    // MSBTFOB "100" and QSBTUNTDCL "8" the result 12.5 is stored as "12,5", with the decimal comma
    // of staged numbers.
    if (!cantidad.IsZero()) {
        const rt::Decimal unitario =
            UtilFnc::Redondea(rt::Variant(bloques::Numero(fob) / cantidad), 4).Normalized();
        AgregaRegistro(rs, "SBT", "MSBTUNITAR",
                       rt::Variant(rt::Replace(unitario.ToString(), ".", ",")), bloque, item, "",
                       131);
        agregado = true;
    }
    if (borrados || agregado) rs->SetFilter(filtro);
    if (rs->RecordCount() > 0) rs->MoveFirst();

    // The item of the messages is the block's own.
    const std::string textoItem = Cuatro(b.vacio ? item : b.item);
    const std::string textoOrdinal = Cuatro(ordinal);
    const std::string enPosicion = "Ítem Nº " + textoItem + ", subítem: " + textoOrdinal;
    bool limpio = true;
    const auto error = [&](const std::string& texto) {
        AgregaError(textoItem, kSbtFuenteError, "", texto);
        limpio = false;
    };
    const auto campo = [](const char* nombre) { return std::string(", campo = ") + nombre; };

    // Subitem "0000" may not carry a declared quantity. The block is given up here, since further
    // rows would rest on a wrong subitem number.
    if (isbt == "0000" && !cantidad.IsZero()) {
        error("Falta el campo ISBT de la tabla SBT.Ítem Nº " + textoItem + ", subítem: 0000" +
              campo("ISBT"));
        return false;
    }
    if (nart.empty())
        error("Falta el campo NART de la tabla SBT." + enPosicion + campo("NART"));
    else if (nart != textoItem)
        error("El campo NART no coincide con el ítem: " + textoItem + ", subítem: " + textoOrdinal +
              campo("NART"));
    // ISBT is judged in this order: missing, above 300, then different from the ordinal. With
    // ordinal 12, "0012" passes and "12" fails as a text.
    const auto numeroSbt = bloques::Entero(isbt);
    if (isbt.empty())
        error("Falta el campo ISBT de la tabla SBT." + enPosicion + campo("ISBT"));
    else if (numeroSbt && *numeroSbt > 300)
        error("La cantidad de subitems, es mayor a la permitida. " + enPosicion + campo("ISBT"));
    else if (isbt != "0000" && isbt != textoOrdinal)
        error("El campo ISBT no coincide con el subítem: " + textoOrdinal +
              " del ítem: " + textoItem + campo("ISBT"));
    // Subitem "0000" is exempt from the three amounts. For the others, zero counts as missing,
    // because Numero gives 0 for both.
    if (isbt != "0000") {
        if (bloques::Numero(fob).IsZero())
            error("Falta el campo MSBTFOB de la tabla SBT. " + enPosicion + campo("MSBTFOB"));
        if (cantidad.IsZero())
            error("Falta el campo QSBTUNTDCL de la tabla SBT." + enPosicion + campo("QSBTUNTDCL"));
        if (bloques::Numero(est).IsZero())
            error("Falta el campo QSBTUNTEST de la tabla SBT." + enPosicion + campo("QSBTUNTEST"));
    }

    // Value suffixes by the position's indicator.
    CDataBase& db = Globales::DataBase();
    // Removes the suffix record and marks the run as corrected without clearing limpio, so the
    // block can still pass. It uses svl directly, which holds because it is called only when
    // sufijos is not empty, and that needs a record found.
    const auto quitaSufijos = [&](const std::string& texto) {
        AgregaError(textoItem, kSbtFuenteCorreccion, "",
                    texto + " - " + enPosicion + campo("CSBTSVL"));
        rs->SetBookmark(svl->marca);
        rs->Delete();
        rs->UpdateBatch();
        rs->SetFilter(filtro);
        if (rs->RecordCount() > 0) rs->MoveFirst();
        Run().conCorrecciones = true;
    };
    // The indicator selects the treatment: the first TABON code has the suffixes checked, the
    // second has them removed unseen, and any other leaves them as staged.
    if (!sufijos.empty() && !sufv.empty()) {
        if (sufv == db.PtrCNat("TABON", 1)) {
            // A copy is checked, because the check may empty or rewrite its text; the staged value
            // is not altered by a valid result.
            std::string texto = sufijos;
            std::string mensaje = "0";
            switch (bloques::CompruebaSufijos(posicion, texto, mensaje)) {
                case bloques::Sufijos::Validos:
                    break;
                case bloques::Sufijos::Rechazados:
                    quitaSufijos(mensaje);
                    break;
                case bloques::Sufijos::Falla:
                    // The check was not made: the suffixes stay and the block is in error.
                    error(mensaje + " - " + enPosicion + campo("CSBTSVL"));
                    break;
            }
        } else if (sufv == db.PtrCNat("TABON", 2)) {
            quitaSufijos("No se deben informar sufijos de valor");
        }
    }

    // A product code of the subitem takes the place of the item's.
    if (!ean.empty()) {
        const auto numeroArt = bloques::Entero(nart);
        // The limit keeps the number within 32 bits before the cast. NART "0003" looks for
        // CARTCODEAN in table ART of item 3, and finding none is no error.
        if (numeroArt && *numeroArt < 1'000'000'000L)
            bloques::RegistroDelItem(rs, "ART", static_cast<int32_t>(*numeroArt), "CARTCODEAN",
                                     true);
    }
    return limpio;
}

}  // namespace LeeArchivo
