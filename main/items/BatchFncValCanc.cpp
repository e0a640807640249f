// The cancellation check of the item form and of the post-shipment item form: the whole
// cancellation list as one unit before the item is accepted, budgeted or stored.
//
// lstCancel's columns read and written here (column 0 is the line's text): 0 cancelled
// declaration, 1 item, 2 sub-item, 3 position, 4 quantity, 5 file number, 6 order number,
// 7 weighting factor, 8 position indicator, 10 drawback flag, 11 internal identifier, 12-15
// the two drawback taxes and amounts, 16 note, 17 original quantity (post-shipment form),
// 18 QETI, 19 QIIM, 20 certificate marker; the line's tag is the yes code once validated.
#include <memory>
#include <string>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Frontera.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "declaration/BCompartido.h"
#include "forms/host.h"
#include "forms/listview.h"
#include "forms/msgbox.h"
#include "items/BatchFnc.h"
#include "items/CInsumos.h"
#include "items/CItos.h"
#include "items/FItem.h"
#include "items/FormaCancelaciones.h"
#include "items/ItemDb.h"
#include "items/ValCancComun.h"
#include "rt/format.h"
#include "tables/TipoDest.h"
#include "tables/TiposDestino.h"

namespace BatchFnc {

namespace {

using namespace valcanc;

// Shown once after all lines were tried; the reason for each refusal is on the line itself.
constexpr const char* kErroresCancelaciones = "Errores en las cancelaciones";  // string 865
constexpr const char* kSinLineasCtc =
    "Se se informa el CTC debe indicar las declaraciones que cancela";  // string 1102

// Sub-item n of a line is its column n.
constexpr int kItem = 1, kSubItem = 2, kPosicion = 3, kCantidad = 4, kExpediente = 5, kOrden = 6,
              kFactor = 7, kIndicador = 8, kDbk = 10, kIdInterno = 11, kTax1 = 12, kMonto1 = 13,
              kTax2 = 14, kMonto2 = 15, kNota = 16, kOriginal = 17, kQeti = 18, kQiim = 19,
              kMarcaCtc = 20;

void Caja(const std::string& texto, const std::string& titulo) {
    forms::MsgBox(texto, forms::mb::OKOnly | forms::mb::Critical, titulo);
}

std::string Numero2(const rt::Variant& v) {
    return rt::Format(UtilFnc::NzDec(v), "#,##0.00");
}

// A whole-number text without leading zeros ("0003" is "3").
std::string SinCeros(const std::string& texto) {
    return std::to_string(Entero(texto));
}

// One run of the check: the original's run state, dropped when the run ends.
class Corrida {
  public:
    // Keeps references to the form, its list and the certificate object, so these must outlive the
    // run. The item's own type is derived from gIddt here, once, so the global must already name
    // the item's declaration. The day, too, is read once, which gives every line the same one.
    Corrida(items::IFormaCancelaciones& forma, const std::string& fecha,
            const std::string& posicion, const std::string& untDcl, const rt::Decimal& qartUntDcl,
            bool post, const std::string& cStaDbk, CCtc& ctc, const std::string& tipoItem)
        : forma_(forma),
          lista_(forma.ListaCancelaciones()),
          fecha_(fecha),
          posicion_(posicion),
          untDcl_(untDcl),
          qartUntDcl_(qartUntDcl),
          post_(post),
          cStaDbk_(cStaDbk),
          ctc_(ctc),
          tipoItem_(tipoItem),
          propio_(TipoDe(Globales::gIddt)),
          hoy_(Globales::DataBase().OperDate()),
          si_(Globales::gCodSi),
          no_(Globales::gCodNo) {}

    // May be called once for each object: totals, pairings and flags start empty in the
    // constructor and are not reset here.
    bool Valida();

  private:
    bool Aplica();
    bool LlevaNoCancDit();
    bool RevisaLinea(forms::ListItem& fila);
    bool VerificaLinea(forms::ListItem& fila, const rt::Decimal& cantidad, bool certificado);
    bool LineaCertificado(forms::ListItem& fila, const rt::Decimal& cantidad,
                          const rt::Decimal& original);
    void AgregaDrawBack(forms::ListItem& fila, const rt::Decimal& cantidad,
                        const rt::Decimal& original);
    void LeeAsociada();
    // Both overloads show the refusal and return false, so a check can end with "return
    // Rechaza(...)". This one takes a catalogue number, the other a finished text.
    bool Rechaza(int32_t numero, const std::string& sufijo = {}) {
        Catalogo::MsgError(numero, sufijo);
        return false;
    }
    bool Rechaza(const std::string& texto) {
        Caja(texto, forma_.Titulo());
        return false;
    }

    items::IFormaCancelaciones& forma_;
    forms::ListView& lista_;
    const std::string fecha_;
    const std::string posicion_;
    const std::string untDcl_;
    const rt::Decimal qartUntDcl_;
    const bool post_;
    const std::string cStaDbk_;
    CCtc& ctc_;
    const std::string tipoItem_;
    const std::string propio_;
    const std::string hoy_;
    const std::string si_;
    const std::string no_;
    // The certificate's identifier, read by Valida before the lines. Empty means that the item has
    // no certificate, which changes the path of each line and the checks after them.
    std::string ictc_;

    // Set by Valida before the lines are reviewed, as RevisaLinea relies on it to tell authority
    // lines apart.
    bool salida_ = false;
    Pareos pareos_;
    // At least one line waits in pedido_; Valida then calls the drawback service once, after the
    // loop.
    bool lineasDbk_ = false;
    // At least one line was counted against a certificate input. With a certificate given, Valida
    // refuses the item if this is still false.
    bool lineasCtc_ = false;
    // A service refused some line. It does not stop the run at once, so the remaining lines are
    // still checked and annotated before Valida refuses the whole list.
    bool rechazado_ = false;
    std::string asociada_;
    Totales totales_;
    CItos itos_;
    // Request and reply of the drawback service, created together with the first queued line and
    // null until then.
    ado::RecordsetPtr pedido_;
    ado::RecordsetPtr respuesta_;
};

bool Corrida::Aplica() {
    // The post-shipment form is judged by its own official date, the item form by the date handed
    // to the run.
    std::string fecha = forma_.EsPostEmbarque() ? forma_.FechaOficializacion() : fecha_;
    std::string idal;
    // The check applies to a suspensive type or when a Canbi identifier is found; the second
    // question is asked only if the first answers no.
    return Catalogo::StaSuspensiva(fecha, propio_, true) || ItemDb::GetIdalCanbi(idal);
}

bool Corrida::LlevaNoCancDit() {
    // The benefit counts only for types in group STAEXC; for others the answer is no, even if the
    // item carries it.
    if (!EnGrupo("STAEXC", propio_)) return false;
    // A form that shows a benefits list is read from the screen, so changes not yet stored count.
    // Without such a list the stored SRG rows decide.
    if (forms::ListView* ventajas = forma_.ListaVentajas()) {
        // List items are numbered from 1, here and in the other loops over forms::ListView.
        for (int i = 1; i <= ventajas->ItemCount(); ++i)
            if (ventajas->Item(i).Text() == "NOCANCDIT") return true;
        return false;
    }
    ado::RecordsetPtr rs;
    const bool hay = Globales::DataBase().GetRs(
        "SELECT CSRG FROM SRG WHERE ISRG = ? AND NART = ? AND CSRG = 'NOCANCDIT'",
        {rt::Variant(forma_.Iddt()), rt::Variant(forma_.Nart())}, rs);
    rs->Close();
    return hay;
}

// The associated declaration, read again for every line; a declaration that is not found
// keeps the previous line's value.
void Corrida::LeeAsociada() {
    ado::RecordsetPtr rs;
    // The two forms identify their declaration by different columns, IDDT after shipment and
    // IDDTEXT before it, so the query must follow the form.
    const char* sql = forma_.EsPostEmbarque() ? "SELECT IDAL FROM DDT WHERE IDDT = ?"
                                              : "SELECT IDAL FROM DDT WHERE IDDTEXT = ?";
    if (Globales::DataBase().GetRs(sql, {rt::Variant(forma_.Iddt())}, rs))
        asociada_ = UtilFnc::NzStr(rs->Value("IDAL"));
    rs->Close();
}

void Corrida::AgregaDrawBack(forms::ListItem& fila, const rt::Decimal& cantidad,
                             const rt::Decimal& original) {
    // Lines are only queued here. Their order in pedido_ matters, because MarcaRespuestaDbk
    // matches reply and request by position.
    if (!pedido_) later::DrawBack::CreaRsDbk(pedido_, respuesta_);
    later::DrawBack::AgregaLineaDbk(fila.Text(), fila.SubItem(kItem), fila.SubItem(kSubItem),
                                    cantidad, fila.SubItem(kExpediente),
                                    std::to_string(Entero(fila.SubItem(kOrden))),
                                    fila.SubItem(kFactor), original, pedido_);
    lineasDbk_ = true;
}

// A line booked against a certificate input, checked with the certificate service; its
// reply annotates the line (refused: the reason; accepted: position, marker and tag).
bool Corrida::LineaCertificado(forms::ListItem& fila, const rt::Decimal& cantidad,
                               const rt::Decimal& original) {
    ado::RecordsetPtr respuesta;
    std::string mensaje;
    if (!later::CtcFnc::VerificaCanCtc(
            fila.Text(), SinCeros(fila.SubItem(kItem)), SinCeros(fila.SubItem(kSubItem)), cantidad,
            ictc_, respuesta, ItemDb::GetImportador(Globales::gIddt), posicion_, untDcl_,
            Globales::DataBase().PtrCNat("PROCDDT", post_ ? 3 : 1), original, mensaje))
        return false;
    // An empty recordset has no first row to move to, hence the test before MoveFirst; a null
    // reply skips the loop as well.
    if (respuesta && !respuesta->Bof() && !respuesta->Eof()) respuesta->MoveFirst();
    for (; respuesta && !respuesta->Eof(); respuesta->MoveNext()) {
        const std::string ok = UtilFnc::NzStr(respuesta->Value("OK"));
        if (ok != "OK") {
            later::BatchFnc::ResaltaFila(fila, ok);
            // The refusal is remembered and the loop goes on. The method still returns true, so
            // Valida reaches the other lines before it refuses.
            rechazado_ = true;
            continue;
        }
        fila.SetSubItem(kPosicion, UtilFnc::NzStr(respuesta->Value("C4")));
        fila.SetSubItem(kDbk, no_);
        fila.SetSubItem(kMarcaCtc, UtilFnc::NzStr(respuesta->Value("C5")));
        fila.SetToolTipText("");
        // The tag marks the line as validated: RevisaLinea then does not ask again and, straight
        // after this call, counts its quantity against the input named by the marker just stored.
        fila.SetTag(si_);
    }
    return true;
}

// A line not yet validated: to the certificate service, to the drawback request, or to
// "sd_canc" at once. False after the line's refusal was shown.
bool Corrida::VerificaLinea(forms::ListItem& fila, const rt::Decimal& cantidad, bool certificado) {
    const rt::Decimal anterior = Decimal(fila.SubItem(kOriginal));
    if (certificado) {
        // The smaller of the two quantities: 8 now against 10 before gives 8, 12 against 10 gives
        // 10.
        const rt::Decimal original = cantidad > anterior ? anterior : cantidad;
        // A line that already has a certificate marker goes to the certificate service now; one
        // without it is queued for the drawback service.
        if (!rt::Trim(fila.SubItem(kMarcaCtc)).empty())
            return LineaCertificado(fila, cantidad, original);
        AgregaDrawBack(fila, cantidad, original);
        return true;
    }
    const std::string item = SinCeros(fila.SubItem(kItem));
    const std::string subItem = SinCeros(fila.SubItem(kSubItem));
    // After shipment only the increase is checked, since the original quantity was already
    // cancelled: 12 now against 10 before asks for 2. The item form asks for the full quantity.
    const rt::Decimal aVerificar = post_ ? cantidad - anterior : cantidad;
    const int16_t tipoId = BCompartido::VerifIddtCancelada("", fila.Text());
    std::string vence, indicador, posicionApu, mensaje;
    rt::Decimal disponible = cantidad;
    const bool ok =
        post_ ? ValidaCancelacionSrvPost(fila.Text(), item, subItem, vence, disponible, aVerificar,
                                         posicion_, indicador, posicionApu, mensaje, tipoId)
              : ValidaCancelacionSrv(fila.Text(), item, subItem, vence, disponible, aVerificar,
                                     posicion_, indicador, posicionApu, mensaje, tipoId);
    if (!ok) {
        Caja(mensaje + " - " + fila.Text() + " Item:" + item + " Subitem:" + subItem,
             forma_.Titulo() + " - " + fila.Text());
        return false;
    }
    // Only the post-shipment form marks the line as validated here; in the item form the tag stays
    // as it was.
    if (post_) fila.SetTag(si_);
    return true;
}

// Steps 7a to 7i for one line; false after a refusal was shown.
bool Corrida::RevisaLinea(forms::ListItem& fila) {
    const std::string tipoLinea = TipoDe(fila.Text());
    // Every line feeds the pairing rules, even one already validated, because Valida asks for what
    // is missing only after the last line.
    pareos_.Evalua(propio_, tipoLinea);
    std::string sinNombre;
    const bool conOrganismo = TipoDest::GetOrganismo(tipoLinea, hoy_, sinNombre);
    // Narrower than conOrganismo: the authority must exist and the item's own type must be an exit
    // type. The certificate count at the end uses conOrganismo alone, so the two are not
    // interchangeable.
    const bool lineaOrganismo = salida_ && conOrganismo;
    const rt::Decimal cantidad = Decimal(fila.SubItem(kCantidad));

    // A quantity goes either to the authority totals or to the suspensive ones, never to both;
    // Valida checks the first against the item's quantity and the second in the balance.
    if (lineaOrganismo)
        itos_.Update(getOrganismo(tipoLinea, hoy_), cantidad);
    else if (TipoDest::EsSuspensivo(tipoLinea, ""))
        totales_.SumaSuspensivo(cantidad);

    LeeAsociada();
    if (!asociada_.empty()) {
        // Splits the quantities for the balance: with 5 on the associated declaration and 3 on
        // another, asociado grows by 5 and otro by 3. Without an associated declaration neither
        // changes.
        if (fila.Text() == asociada_)
            totales_.asociado += cantidad;
        else
            totales_.otro += cantidad;
    }

    if (!post_) {
        const std::string factor = UtilFnc::ValidaFactorPonderacion(fila.SubItem(kFactor), true);
        if (!factor.empty()) {
            Caja(factor, "Error");
            return false;
        }
    }

    if (lineaOrganismo) {
        // Starts at -1 so that a refusal that sets no number is not taken for error 16, which has
        // its own catalogue message.
        int32_t error = -1;
        if (!ValidaSCT_Srv(propio_, tipoLinea, error)) {
            if (error == 16) return Rechaza(16, " [sd_cansal]");
            Caja(propio_ + kNoHabilitado + tipoLinea, forma_.Titulo() + " - " + fila.Text());
            return false;
        }
    }

    // Lines already validated, flagged as drawback or belonging to an authority skip the service.
    // The totals above are outside this test, because each run starts them from zero.
    if (fila.Tag() != si_ && fila.SubItem(kDbk) != si_ && !lineaOrganismo) {
        if (!VerificaLinea(fila, cantidad, !ictc_.empty())) return false;
    }

    // Must follow the verification, which may have set the tag a moment ago. A line just queued
    // for drawback has no tag from this run yet and is not counted.
    if (fila.Tag() == si_ && !ictc_.empty() && fila.SubItem(kDbk) != si_ && !conOrganismo) {
        later::CCtc::Insumos(ctc_).SumaCantUtil(Entero(fila.SubItem(kMarcaCtc)), cantidad);
        lineasCtc_ = true;
    }
    return true;
}

// The order matters: general conditions first, then each line, then the checks that need all lines
// together. True can also mean that the rules do not apply to this item, so the list was not
// looked at.
bool Corrida::Valida() {
    if (!Aplica()) return true;
    salida_ = UtilFnc::EsDestSalida(propio_, hoy_);
    if (!ItemCancela(tipoItem_, propio_)) return true;

    const bool noCancDit = LlevaNoCancDit();
    // The benefit exempts the item from cancelling: lines given all the same are refused.
    if (noCancDit && lista_.ItemCount() > 0) return Rechaza(2218);

    // The date is copied afresh before each catalogue question, so a change made to the variable
    // by one call cannot reach the next.
    std::string fecha = fecha_;
    if (lista_.ItemCount() == 0 && Catalogo::StaSuspensiva(fecha, propio_, false) &&
        cStaDbk_ != "S" && !noCancDit) {
        // An empty list is tolerated for types in group SINCTRL, but not on the post-shipment
        // form.
        if (!EnGrupo("SINCTRL", propio_) || forma_.EsPostEmbarque()) {
            Rechaza(6005);
            forma_.EnfocaDeclaracionApu();
            return false;
        }
    }

    ictc_ = ctc_.ICTC();
    fecha = fecha_;
    const bool requiere = Catalogo::StaRctc(fecha, propio_);
    fecha = fecha_;
    if (requiere && Catalogo::StaQItemc(fecha, propio_, 2) && ictc_.empty()) {
        // The normal mouse pointer is restored before the message waits for the user.
        forms::SetScreenMousePointer(forms::MousePointer::Default);
        return Rechaza(157);
    }
    // Only the first ten characters of the position are compared, so positions that differ after
    // the tenth still match. The unit must match in full.
    if (!ictc_.empty() && (rt::Left(posicion_, 10) != later::CCtc::PosNCM(ctc_) ||
                           untDcl_ != later::CCtc::UniMed(ctc_)))
        return Rechaza(158);

    // The first refusal ends the loop, and later lines are then neither checked nor annotated.
    for (int i = 1; i <= lista_.ItemCount(); ++i)
        if (!RevisaLinea(lista_.Item(i))) return false;

    if (lista_.ItemCount() > 0) {
        // Falta gives the number of the message for the missing pairing, or 0 when nothing is
        // missing. An empty list is not asked, since it was judged above.
        if (const int32_t falta = pareos_.Falta()) {
            Rechaza(falta);
            forma_.EnfocaDeclaracionApu();
            return false;
        }
    }

    // One call sends all queued lines together, which is why it waits until the loop has ended.
    if (lineasDbk_) {
        std::string mensaje;
        if (!later::DrawBack::CallSdDbk(
                ItemDb::GetImportador(Globales::gIddt), posicion_, untDcl_, qartUntDcl_,
                Globales::DataBase().PtrCNat("PROCDDT", forma_.EsPostEmbarque() ? 3 : 1), pedido_,
                respuesta_, mensaje))
            return false;
        if (MarcaRespuestaDbk(pedido_, respuesta_, lista_)) rechazado_ = true;
    }
    // Gathers refusals from both services; it has to come after the drawback reply was marked on
    // the list.
    if (rechazado_) return Rechaza(kErroresCancelaciones);

    std::string orden, expediente;
    if (!later::BatchFnc::ValInsumoProducto(forma_.Forma(), orden, expediente))
        return Rechaza(Mensaje(1067) + " - Orden: " + orden + " - Expediente: " + expediente);

    if (!ictc_.empty() && !lineasCtc_) return Rechaza(kSinLineasCtc);

    if (!ictc_.empty()) {
        fecha = fecha_;
        // Two ways to pass with a certificate: if StaEcnc answers yes for 1, the inputs must agree
        // with the product; if not, it must answer yes for 2, or message 165 is shown.
        if (Catalogo::StaEcnc(fecha, propio_, 1)) {
            int32_t numero = 0;
            if (!later::CCtc::VerifInsProd(ctc_, numero))
                return Rechaza(Mensaje(numero) + " - CTC: " + ictc_);
        } else {
            fecha = fecha_;
            if (!Catalogo::StaEcnc(fecha, propio_, 2))
                return Rechaza(Mensaje(165) + " - CTC: " + ictc_);
        }
    }

    std::string idal;
    const bool canbi = ItemDb::GetIdalCanbi(idal);
    // The balance is checked whenever a Canbi identifier exists. Otherwise it is needed only if
    // some total was gathered and neither a certificate nor a drawback line took part.
    if (canbi || (ictc_.empty() && !lineasDbk_ && totales_.Alguno())) {
        // The question whether only CanBi is cancelled is passed as a function, so the list is
        // walked only if the balance rules ask for it.
        switch (VerificaBalance(propio_, forma_.CantidadDeclarada(), totales_,
                                [this] { return CancelaSoloCanBi(lista_); })) {
            case Balance::Temporal:
                return Rechaza(6005, " temporal");
            case Balance::Difiere:
                return Rechaza(6006);
            case Balance::Cuadra:
                break;
        }
    }

    // Runs only for exit types, the only case in which RevisaLinea adds to itos_.
    if (salida_ && !itos_.VerifCantidad(qartUntDcl_)) return Rechaza(kTercerosOrg);
    return true;
}

}  // namespace

bool ValidaCancelaciones(items::IFormaCancelaciones& forma, const std::string& fecha,
                         const std::string& posicion, const std::string& untDcl,
                         const rt::Decimal& qartUntDcl, bool post, const std::string& cStaDbk,
                         CCtc& ctc, const std::string& tipoItem, const std::string& /*payOri*/,
                         const std::string& /*payPrc*/, const rt::Decimal& /*unitario*/,
                         const std::string& /*untEst*/, const rt::Decimal& /*qartUntEst*/,
                         const std::string& /*uso*/, const std::string& /*sufijos*/) {
    try {
        // A new run for each call, so totals and flags of an earlier check cannot leak into this
        // one. An rt::Error raised inside is shown and becomes a plain false.
        Corrida corrida(forma, fecha, posicion, untDcl, qartUntDcl, post, cStaDbk, ctc, tipoItem);
        return corrida.Valida();
    } catch (const rt::Error& e) {
        Frontera::MuestraErrorNumero(e);
        return false;
    }
}

// Item and subItem must arrive without leading zeros: only the list's side is stripped here, so
// "3" finds "0003" but "0003" finds nothing.
int32_t BuscaFilaCancel(const std::string& id, const std::string& item, const std::string& subItem,
                        forms::ListView& lista) {
    for (int i = 1; i <= lista.ItemCount(); ++i) {
        const forms::ListItem& fila = lista.Item(i);
        if (fila.Text() == id && SinCeros(fila.SubItem(kItem)) == item &&
            SinCeros(fila.SubItem(kSubItem)) == subItem)
            return i;
    }
    // One past the end means not found: with 4 lines the answer is 5. Callers must compare with
    // ItemCount() before using the result as an index.
    return lista.ItemCount() + 1;
}

// Writes the drawback reply onto the list. The result is true when some line was refused, the
// opposite sense of the checks around it.
bool MarcaRespuestaDbk(const ado::RecordsetPtr& pedido, const ado::RecordsetPtr& respuesta,
                       forms::ListView& lista) {
    return rt::Extending("BatchFnc.MarcaRespuestaDbk", [&] {
        const std::string si = Globales::gCodSi;
        bool rechazo = false;
        if (!pedido->Bof() || !pedido->Eof()) pedido->MoveFirst();
        if (!respuesta->Bof() || !respuesta->Eof()) respuesta->MoveFirst();
        for (; !respuesta->Eof(); respuesta->MoveNext()) {
            // Reply rows carry no usable key here and are matched by position, so a longer reply
            // cannot be assigned and raises an error.
            if (pedido->Eof())
                rt::Raise(rt::err::kInvalidProcedureCall, "BatchFnc.MarcaRespuestaDbk",
                          "La respuesta de Draw Back tiene más líneas que el pedido");
            const int32_t pos =
                BuscaFilaCancel(UtilFnc::NzStr(pedido->Value("IddApu")),
                                SinCeros(UtilFnc::NzStr(pedido->Value("NartApu"))),
                                SinCeros(UtilFnc::NzStr(pedido->Value("IsbtApu"))), lista);
            // Moves on before the reply is judged, so the "continue" of a refused line cannot
            // shift the pairing for the rows after it.
            pedido->MoveNext();
            if (pos > lista.ItemCount())
                rt::Raise(rt::err::kInvalidProcedureCall, "BatchFnc.MarcaRespuestaDbk",
                          "La línea de Draw Back no está en la lista de cancelaciones");
            forms::ListItem& fila = lista.Item(pos);
            const std::string ok = UtilFnc::NzStr(respuesta->Value("OK"));
            if (ok != "OK") {
                // A refused line is highlighted with the service's text and keeps its earlier
                // drawback values and tag.
                later::BatchFnc::ResaltaFila(fila, ok);
                rechazo = true;
                continue;
            }
            fila.SetSubItem(kIndicador, UtilFnc::NzStr(respuesta->Value("NCMS")));
            fila.SetSubItem(kDbk, si);
            fila.SetSubItem(kIdInterno, UtilFnc::NzStr(respuesta->Value("C1")));
            fila.SetSubItem(kTax1, UtilFnc::NzStr(respuesta->Value("C3")));
            fila.SetSubItem(kMonto1, Numero2(respuesta->Value("Q630")));
            fila.SetSubItem(kTax2, UtilFnc::NzStr(respuesta->Value("TAX632")));
            fila.SetSubItem(kMonto2, Numero2(respuesta->Value("Q632")));
            fila.SetSubItem(kNota, "");
            fila.SetSubItem(kQeti, Numero2(respuesta->Value("QETI")));
            fila.SetSubItem(kQiim, Numero2(respuesta->Value("QIIM")));
            fila.SetToolTipText("");
            // With this tag and the yes flag in column 10, the next run of the check does not send
            // the line again.
            fila.SetTag(si);
        }
        return rechazo;
    });
}

}  // namespace BatchFnc

namespace items {

// Read from the field each time it is asked; Valida compares the cancelled totals with this
// quantity in the balance.
rt::Decimal FItem::CantidadDeclarada() {
    return UtilFnc::NzDec(AcQartuntdcl.Value());
}

}  // namespace items
