// The total validation's checks of an item: one per ART field, deciding from the field's
// usage whether its rule runs, clearing a prohibited field; the advantages, complementary
// information and sub-items of the item; and the log row of a failed check.
#include <string>
#include <vector>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/BatchFnc.h"
#include "core/later/FItem.h"
#include "declaration/BCompartido.h"
#include "dorquin/types.h"
#include "items/BatchFnc.h"
#include "items/ItemDb.h"
#include "items/TotalesItems.h"
#include "rt/text.h"
#include "server/TekalSrv.h"

namespace BatchFnc {

namespace {

namespace reglas = later::BatchFnc;

// Usage codes that decide what a field check does. Any other code neither runs the common checks
// nor clears the field: with 2, Codigo and Monto return true and leave the stored value alone.
constexpr int32_t kObligatorio = 0;
constexpr int32_t kOpcional = 1;
constexpr int32_t kProhibido = -100;
constexpr long kMaxSubItems = 300;

// The test is made on the text form, so an amount field holding 0 counts as having a value.
// ValidaMartFobBatch tests for zero itself instead of using this.
bool ConValor(const ado::Field& campo) {
    return !UtilFnc::NzStr(campo).empty();
}

// Usage 0, or 1 with a value.
bool Corre(int32_t uso, bool conValor) {
    // An obligatory field runs its rule even when blank, so the rule itself has to refuse the
    // missing value. Usage 0 with "" runs, usage 1 with "" is skipped, usage 1 with "A" runs.
    return uso == kObligatorio || (uso == kOpcional && conValor);
}

// Writes straight into the caller's row: 0 for an amount, empty text for a code. Update is not
// called here, so saving the row is left to whoever owns the recordset.
void Vacia(const ado::Field& campo, bool monto) {
    campo.SetValue(monto ? rt::Variant(int32_t{0}) : rt::Variant(std::string()));
}

// The common form over a code field: the rule gets the value as text.
template <class Regla>
bool Codigo(int32_t uso, const ado::Field& campo, Regla&& regla) {
    // The rule's verdict is the result. When the rule does not run the result is true, so true can
    // mean "passed" or "not checked".
    if (Corre(uso, ConValor(campo))) return regla(UtilFnc::NzStr(campo));
    // A prohibited field is cleared without a message and the check passes; a value typed where
    // none is allowed does not fail the item.
    if (uso == kProhibido) Vacia(campo, false);
    return true;
}

// The common form over an amount or quantity field: the rule gets the value as amount.
template <class Regla>
bool Monto(int32_t uso, const ado::Field& campo, Regla&& regla) {
    // Since ConValor looks at the text, an optional amount stored as 0 still reaches its rule,
    // which must accept or refuse the zero.
    if (Corre(uso, ConValor(campo))) return regla(UtilFnc::NzDec(campo));
    if (uso == kProhibido) Vacia(campo, true);
    return true;
}

// Tells message numbers from message texts, and numeric usages from other texts. Blanks around the
// digits are ignored, one leading minus is accepted and a lone "-" is not a number: "-9999"
// passes, "12a" and "" do not.
bool EsNumero(const std::string& texto) {
    const std::string t = rt::Trim(texto);
    if (t.empty()) return false;
    const size_t desde = t[0] == '-' ? 1 : 0;
    // The limit of 10 characters includes the minus sign.
    return t.size() > desde && t.size() <= 10 &&
           t.find_first_not_of("0123456789", desde) == std::string::npos;
}

// Call it after EsNumero has said yes: std::stol throws on text that does not start with a number.
int32_t Numero(const std::string& texto) {
    return static_cast<int32_t>(std::stol(rt::Trim(texto)));
}

std::string TextoDe(int32_t numero) {
    std::string sufijo;
    return Catalogo::GetErrMsg(numero, sufijo);
}

}  // namespace

// ---- Field checks ----

bool ValidaNartextBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    // The pattern of most checks below: the lambda captures mensaje by reference, so what the rule
    // writes there reaches the caller, and mensaje stays as it was when the rule does not run.
    return Codigo(uso, campo,
                  [&](const std::string& v) { return reglas::ValidaNartext(v, mensaje); });
}

bool ValidaCartTypBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    return Codigo(uso, campo, [&](const std::string& v) {
        return reglas::ValidaCartTyp(v, Globales::gTipoDest, mensaje);
    });
}

bool ValidaPosicionBatch(const std::string& uso, const ado::Field& campo, std::string& unidadEst,
                         std::string& unidadEsp, items::CAraCallCampos& araCall,
                         std::string& mensaje) {
    // A usage text that is no number is none of 0, 1 and -100.
    const int32_t codigo = EsNumero(uso) ? Numero(uso) : -10000;
    // The usage arrives as text here and is turned into a code first. The fallback -10000 differs
    // from kProhibido, so an unreadable usage skips the rule without clearing the position.
    return Codigo(codigo, campo, [&](const std::string& v) {
        // The rule works on a copy of the position, so a change it makes there is not written back
        // to the field.
        std::string posicion = v, conSufijos, descripcion;
        const bool ok = reglas::ValidaPosicion(posicion, unidadEst, conSufijos, unidadEsp,
                                               descripcion, mensaje);
        // Both values are stored before the verdict is returned, so they are replaced even when
        // the position is refused. When the rule does not run, araCall keeps what it held before.
        araCall.DescVOR = descripcion;
        araCall.PosTieneSuf = conSufijos == Globales::gCodSi;
        return ok;
    });
}

bool ValidaCartPagRegBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    return Codigo(uso, campo,
                  [&](const std::string& v) { return reglas::ValidaCartPagReg(v, mensaje); });
}

bool ValidaCartCalDstBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    return Codigo(uso, campo,
                  [&](const std::string& v) { return reglas::ValidaCartCalDst(v, mensaje); });
}

bool ValidaNartPrdFinBatch(const std::string& tipoItem, const ado::Field& campo,
                           std::string& mensaje) {
    // The item type decides here, not a usage code: type "D" runs the rule even on a blank field,
    // and the other types have the field cleared and pass.
    if (tipoItem == "D") return reglas::ValidaNartPrdFin(UtilFnc::NzStr(campo), mensaje);
    Vacia(campo, false);
    return true;
}

bool ValidaIespNalgatBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    return Codigo(uso, campo, [&](const std::string& v) {
        // The rule hands back a type that this check has no use for, so it is dropped.
        std::string tipo;
        return reglas::ValidaIespNalgat(v, tipo, mensaje);
    });
}

bool ValidaListaBatch(int32_t uso, const ado::Field& campo, const std::string& nalgat,
                      std::string& mensaje) {
    return Codigo(uso, campo, [&](const std::string& v) {
        // Inside the lambda uso can be just 0 or 1, because Corre lets no other code through; the
        // rule gets it to tell an obligatory list from an optional one.
        return reglas::ValidaLista(uso, v, nalgat, mensaje);
    });
}

bool ValidaCartUsoBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    return Codigo(uso, campo,
                  [&](const std::string& v) { return reglas::ValidaCartUso(uso, v, mensaje); });
}

bool ValidaCartPayOriBatch(int32_t uso, const ado::Field& campo, const std::string& nalgat,
                           std::string& mensaje) {
    // The digit usages "1" and "3" (codes 2 and 4) run even without a value.
    const bool corre = Corre(uso, ConValor(campo)) || uso == 2 || uso == 4;
    // With usage 2 or 4 and a blank field the rules below still run, which Codigo would not do;
    // this is why the check is written out in full.
    if (!corre) {
        if (uso == kProhibido) Vacia(campo, false);
        return true;
    }
    // The order matters: the second rule runs when the first has passed, so mensaje comes from the
    // first refusal. ExistePayOri receives the field itself, the second rule its text.
    return reglas::ExistePayOri(uso, campo, mensaje) &&
           reglas::ValidaCartPayOri(uso, UtilFnc::NzStr(campo), nalgat, mensaje);
}

bool ValidaCartPayPrcBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    return Codigo(uso, campo,
                  [&](const std::string& v) { return reglas::ValidaCartPayPrc(uso, v, mensaje); });
}

bool ValidaMartFobBatch(int32_t uso, const ado::Field& campo, const rt::Decimal& fobCaratula,
                        const std::string& tipoItem, const std::string& nartext,
                        std::string& mensaje) {
    // The FOB holds a value only when it is not 0.
    if (Corre(uso, !UtilFnc::NzDec(campo).IsZero()))
        return reglas::ValidaMartFob(UtilFnc::NzDec(campo), fobCaratula, tipoItem, nartext,
                                     mensaje);
    // Reached when the rule did not run. An optional FOB of 0 passes here untouched, while an
    // obligatory FOB of 0 has already gone to the rule above.
    if (uso == kProhibido) Vacia(campo, true);
    return true;
}

bool ValidaMartAssBatch(int32_t uso, const ado::Field& campo, const rt::Decimal& seguroCaratula,
                        const std::string& tipoItem, const std::string& nartext,
                        std::string& mensaje) {
    return Monto(uso, campo, [&](const rt::Decimal& v) {
        return reglas::ValidaMartAss(uso, v, seguroCaratula, tipoItem, nartext, mensaje);
    });
}

bool ValidaMartFleBatch(int32_t uso, const ado::Field& campo, const rt::Decimal& fleteCaratula,
                        const std::string& tipoItem, const std::string& nartext,
                        std::string& mensaje) {
    return Monto(uso, campo, [&](const rt::Decimal& v) {
        return reglas::ValidaMartFle(uso, v, fleteCaratula, tipoItem, nartext, mensaje);
    });
}

bool ValidaMartAjuIncBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    return Monto(uso, campo,
                 [&](const rt::Decimal& v) { return reglas::ValidaMartAjuInc(v, mensaje); });
}

bool ValidaMartAjuDedBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    return Monto(uso, campo,
                 [&](const rt::Decimal& v) { return reglas::ValidaMartAjuDed(v, mensaje); });
}

bool ValidaMartInsTmpBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    return Monto(uso, campo,
                 [&](const rt::Decimal& v) { return reglas::ValidaMartInsTmp(v, mensaje); });
}

bool ValidaMartInsConBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    return Monto(uso, campo,
                 [&](const rt::Decimal& v) { return reglas::ValidaMartInsCon(v, mensaje); });
}

bool ValidaCartUntOfiBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    // Unlike the common form, an optional unit is not checked even when it has a value; it passes
    // as it stands.
    if (uso == kObligatorio) return reglas::ValidaCartUntOfi(UtilFnc::NzStr(campo), mensaje);
    if (uso == kProhibido) Vacia(campo, false);
    return true;
}

bool ValidaCartUntDclBatch(int32_t uso, const ado::Field& campo, std::string& mensaje) {
    return Codigo(uso, campo, [&](const std::string& v) { return reglas::ValidaUMM(v, mensaje); });
}

bool ValidaQartUntDclBatch(int32_t uso, const ado::Field& campo, const rt::Decimal& fob,
                           rt::Decimal& unitario, const std::string& unidadDcl,
                           const std::string& unidadEst, const rt::Decimal& cantidadEst,
                           const rt::Decimal& kilos, const std::string& unidadEsp,
                           const rt::Decimal& cantidadEsp, std::string& mensaje) {
    return Monto(uso, campo, [&](const rt::Decimal& v) {
        // Copies, because the parameters are const and the rule may write to its arguments.
        // Changes to these three are lost; unitario is passed on directly, so a new unit price can
        // reach the caller.
        rt::Decimal est = cantidadEst, kg = kilos, esp = cantidadEsp;
        return reglas::ValidaQartUntDcl(v, fob, unitario, unidadDcl, unidadEst, est, kg, unidadEsp,
                                        esp, mensaje);
    });
}

bool ValidaQartUntEstBatch(int32_t uso, const ado::Field& campo, const std::string& unidadDcl,
                           const std::string& unidadEst, const ado::Field& kilos,
                           const ado::Field& cantidadDcl, std::string& mensaje) {
    return Monto(uso, campo, [&](const rt::Decimal& v) {
        // The rule fills comparacion, the quantity the declared one is measured against further
        // down, and may adjust kg.
        rt::Decimal kg = UtilFnc::NzDec(kilos), comparacion;
        if (!reglas::ValidaQartUntEst(v, unidadDcl, unidadEst, kg, comparacion, mensaje))
            return false;
        // The weight is written back once the rule has passed and before the comparison, so it
        // stays in the row even if the check then refuses with 1043.
        kilos.SetValue(rt::Variant(kg));
        // A Null declared quantity is not compared.
        const rt::Variant declarada = cantidadDcl.Value();
        // The two quantities must agree when both are in the same unit. With equal units, 10
        // declared and a comparison value of 12 are refused; with different units nothing is
        // compared.
        if (unidadEst == unidadDcl && !declarada.IsNull() &&
            UtilFnc::NzDec(cantidadDcl) != comparacion) {
            // The message is left as a number in text form; GrabaFallaBatch looks up its wording
            // when the failure is logged.
            mensaje = "1043";
            return false;
        }
        return true;
    });
}

bool ValidaQartKgrNetBatch(int32_t uso, const ado::Field& campo, const std::string& unidadEst,
                           const rt::Decimal& cantidadEst, std::string& mensaje) {
    return Monto(uso, campo, [&](const rt::Decimal& v) {
        return reglas::ValidaQartKgrNet(v, unidadEst, cantidadEst, mensaje);
    });
}

bool ValidaCartCodEanBatch(int32_t uso, const ado::Field& campo, items::CAraCallCampos& araCall,
                           std::string& mensaje) {
    return Codigo(uso, campo, [&](const std::string& v) {
        std::string codigo = v;
        const bool ok = reglas::ValidaEAN(codigo, mensaje);
        // The code is written back as the rule left it, whatever the verdict, and the catalogue
        // flag is raised in both cases. When the rule does not run, neither is touched.
        campo.SetValue(rt::Variant(codigo));
        araCall.CArtCatal = true;
        return ok;
    });
}

// An item without advantages passes. The loop stops at the first refused advantage, so mensaje
// belongs to that one and later rows are not looked at.
bool ValidaVentajasBatch(const std::string& nart, std::string& mensaje) {
    ado::RecordsetPtr srg;
    if (!Globales::DataBase().GetRs(lecturas::kSrg,
                                    {rt::Variant(Globales::gIddt), rt::Variant(nart)}, srg))
        return true;
    bool ok = true;
    for (; ok && !srg->Eof(); srg->MoveNext()) {
        std::string etiqueta;
        ok = reglas::ValidaVentaja(UtilFnc::NzStr(srg->Value("CSRG")), etiqueta, mensaje);
    }
    srg->Close();
    return ok;
}

void GrabaFallaBatch(const std::string& nartext, const std::string& operacion,
                     const std::string& mensaje) {
    // The checks leave either a number or a finished text in mensaje. "1043" is logged under 1043
    // with its wording from the catalogue; any other text is logged as it is under "-9999".
    if (EsNumero(mensaje))
        BCompartido::GrabaErrorRs(nartext, operacion, mensaje, TextoDe(Numero(mensaje)), "", "");
    else
        BCompartido::GrabaErrorRs(nartext, operacion, "-9999", mensaje, "", "");
}

// ---- Complementary information and sub-items ----

bool ValidaCplBatch(const std::string& nart, std::string& mensaje, const std::string& tipoFila) {
    // Checks each complementary row of the item in two steps, the code and then its value, and
    // stops at the first refusal. An item without such rows passes.
    ado::RecordsetPtr cpl;
    if (!Globales::DataBase().GetRs(
            lecturas::kCpl,
            {rt::Variant(Globales::gIddt), rt::Variant(nart), rt::Variant(tipoFila)}, cpl))
        return true;
    for (; !cpl->Eof(); cpl->MoveNext()) {
        const std::string codigo = UtilFnc::NzStr(cpl->Value("CCPL"));
        std::string tipo, mascaraNumero;
        dorquin::CK_TIPOS mascara{};
        int32_t largo = 0;
        if (!reglas::ValidaCzcp(codigo, tipo, mascara, largo, mascaraNumero, mensaje)) {
            // The number must become text before the code is appended: "1043 - X" would no longer
            // pass EsNumero, and GrabaFallaBatch would log it without its wording.
            if (EsNumero(mensaje)) mensaje = TextoDe(Numero(mensaje));
            mensaje += " - " + codigo;
            return false;
        }
        // The value check works on a copy: the stored value stays as it is.
        bool valido = false;
        std::string valor = UtilFnc::NzStr(cpl->Value("MCPL"));
        if (!TekalSrv::ValidaDatoComplementario(valido, codigo, valor, mensaje)) return false;
    }
    return true;
}

bool ValidaSCantEspBatch(const rt::Decimal& cantidad, const std::string& unidadEsp,
                         std::string& mensaje) {
    // A special unit of "N" or blank means the sub-item has no special quantity to check, so the
    // stored quantity is ignored.
    if (unidadEsp == "N" || unidadEsp.empty()) return true;
    return reglas::ValidaSCantEsp(cantidad, mensaje);
}

// True when no other sub-item of the same item has both the same suffix and the same unit price.
// Two rows with suffix "A" and price 10 fail; "A" at 10 and "A" at 12 pass. The ISBT condition
// keeps the row from matching itself.
bool ValidaSufPrecioSbt(ado::Recordset& sbt) {
    ado::RecordsetPtr otro;
    return !Globales::DataBase().GetRs(
        "SELECT ISBT FROM SBT WHERE IDDT = ? AND NART = ? AND CSBTSVL = ? AND MSBTUNITAR = ? "
        "AND ISBT <> ?",
        {rt::Variant(Globales::gIddt), rt::Variant(UtilFnc::NzStr(sbt["NART"])),
         rt::Variant(UtilFnc::NzStr(sbt["CSBTSVL"])),
         rt::Variant(UtilFnc::NzDec(sbt["MSBTUNITAR"])), rt::Variant(UtilFnc::NzStr(sbt["ISBT"]))},
        otro);
}

std::string GetSufValItem(const std::string& nart) {
    ado::RecordsetPtr sbt;
    if (!Globales::DataBase().GetRs(lecturas::kSufijos,
                                    {rt::Variant(Globales::gIddt), rt::Variant(nart)}, sbt))
        return "";
    // Takes the suffix text of the first row returned; an item without rows gives "".
    return UtilFnc::NzStr(sbt->Value("CSBTSVL"));
}

// Builds the list of readings for one item and runs none of them. The statements and parameters
// for kCpl, kSrg, kSufijos and kSubitems match those the checks here use, so a change to one side
// needs the same change on the other.
std::vector<ado::Connection::Query> LecturasItemBatch(const std::string& nart,
                                                      const std::string& tipoCpl,
                                                      int32_t usoNartext, const ado::Field& nartext,
                                                      const ItemDb::TotalesItems& totales) {
    // The bind order is declaration first, then item, and must follow the order of the
    // placeholders in each statement.
    const rt::Variant iddt(Globales::gIddt), item(nart);
    std::vector<ado::Connection::Query> q;
    if (Corre(usoNartext, ConValor(nartext)))
        q.push_back({lecturas::kNartext, {iddt, rt::Variant(UtilFnc::NzStr(nartext))}});
    q.push_back({lecturas::kCpl, {iddt, item, rt::Variant(tipoCpl)}});
    for (const char* sql :
         {lecturas::kSrg, lecturas::kAfi, lecturas::kSufijos, lecturas::kCid, lecturas::kSubitems,
          lecturas::kPartesDsn, lecturas::kPartesRtl, lecturas::kEstado})
        q.push_back({sql, {iddt, item}});
    q.push_back(ItemDb::ConsultaUltimoItem(Globales::gIddt, 0));
    q.push_back(totales.ConsultaPropios(UtilFnc::NzStr(nartext)));
    return q;
}

std::vector<ado::Connection::Query> LecturasItemsBatch(ado::Recordset& art, const std::string& ista,
                                                       const std::string& tipoCpl,
                                                       const ItemDb::TotalesItems& totales) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr siguientes = art.Clone();
    // Starts the clone on the current row of art, so that item is included; moving the clone
    // leaves the position of art as the caller had it.
    siguientes->SetBookmark(art.Bookmark());
    std::vector<ado::Connection::Query> q;
    // A row skipped by the continue below still counts towards kItemsAdelante, so the limit is on
    // rows visited, not on items that give readings.
    for (int n = 0; n < kItemsAdelante && !siguientes->Eof(); ++n, siguientes->MoveNext()) {
        ado::Recordset& fila = *siguientes;
        ado::RecordsetPtr gea;
        std::string fecha;
        if (!db.ValidaRefCompuestos("gea", "ista", ista, "carttyp",
                                    UtilFnc::NzStr(fila.Value("CARTTYP")), fecha, "dgeaeff",
                                    "dgeafin", gea))
            continue;
        // The usage of NARTEXT depends on the item's own type, so it is worked out again for each
        // row; it decides whether that item's list includes the kNartext reading.
        const int32_t uso = BCompartido::CodigoIndicador(UtilFnc::NzStr((*gea)["NARTEXT"]));
        for (auto& una : LecturasItemBatch(UtilFnc::NzStr(fila.Value("NART")), tipoCpl, uso,
                                           fila["NARTEXT"], totales))
            q.push_back(std::move(una));
    }
    return q;
}

// Checks and completes the sub-items of one item. The three sums are handed back just on success,
// and a refusal leaves them as the caller had them; araCall and the sub-item rows change along the
// way.
bool ValidaSubItemsBatch(items::CAraCallCampos& araCall, const std::string& nart,
                         const std::string& unidadEsp, const std::string& tipoItem,
                         const std::string& nartext, rt::Decimal& sumaFob, int32_t usoCodEan,
                         rt::Decimal& sumaCantidad, rt::Decimal& sumaEstadistica,
                         std::string& mensaje, const std::string* sufijosItem) {
    araCall.CArtSBItem = Globales::gCodSi;
    ado::RecordsetPtr sbt;
    if (!Globales::DataBase().GetRs(lecturas::kSubitems,
                                    {rt::Variant(Globales::gIddt), rt::Variant(nart)}, sbt,
                                    CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
        // Without sub-items the suffixes come from the item. A caller that has already read them
        // passes sufijosItem; a null pointer makes GetSufValItem read them.
        araCall.CArtSBItem = Globales::gCodNo;
        araCall.SufijosIng = sufijosItem ? *sufijosItem : GetSufValItem(nart);
        return true;
    }
    // An item has no sub-items or at least two, and at most 300.
    sbt->MoveLast();
    const long cuantos = sbt->RecordCount();
    // One sub-item gives 2136 and 301 give 9082; 2 and 300 are both accepted.
    if (cuantos == 1 || cuantos > kMaxSubItems) {
        mensaje = cuantos == 1 ? "2136" : "9082";
        return false;
    }
    // Needed after MoveLast: without it the loop would begin on the last sub-item and leave out
    // the others.
    sbt->MoveFirst();
    // Starts as true, and one sub-item without a product code is enough to turn it false for the
    // whole item.
    araCall.CArtCatal = true;
    rt::Decimal fob, cantidad, estadistica;
    for (; !sbt->Eof(); sbt->MoveNext()) {
        if (!ValidaSufPrecioSbt(*sbt)) {
            mensaje = "2139";
            sbt->Close();
            return false;
        }
        const rt::Decimal qDcl = UtilFnc::NzDec(sbt->Value("QSBTUNTDCL"));
        const rt::Decimal mFob = UtilFnc::NzDec(sbt->Value("MSBTFOB"));
        const rt::Decimal qEst = UtilFnc::NzDec(sbt->Value("QSBTUNTEST"));
        // The rules run from left to right and stop at the first refusal, which sets mensaje.
        // ValidaSCant must stay ahead of the unit price further down, which divides by qDcl.
        if (!reglas::ValidaSCant(qDcl, mensaje) ||
            !ValidaSCantEspBatch(UtilFnc::NzDec(sbt->Value("QSBTDE")), unidadEsp, mensaje) ||
            !reglas::ValidaMsbtFob(mFob, mensaje) || !reglas::ValidaQsbtUntEst(qEst, mensaje))
            return false;
        // The product code by the usage of the item's own.
        if (usoCodEan <= kProhibido) {
            // A prohibited code is stored as Null, not as empty text. The test also takes in
            // usages below -100, unlike the equality used by the field checks.
            sbt->SetValue("CSBTCODEAN", rt::Variant(rt::Null));
            araCall.CArtCatal = false;
        } else {
            std::string codigo = UtilFnc::NzStr(sbt->Value("CSBTCODEAN"));
            if (Corre(usoCodEan, !codigo.empty())) {
                // The rule may rewrite codigo, and the rewritten code is what the next line
                // stores. An optional blank code skips this block, so its column is not written.
                if (!reglas::ValidaEAN(codigo, mensaje)) return false;
                sbt->SetValue("CSBTCODEAN", UtilFnc::NuloSiVacio(rt::Variant(codigo)));
            }
            if (codigo.empty()) araCall.CArtCatal = false;
        }
        fob += mFob;
        cantidad += qDcl;
        estadistica += qEst;
        // The quantity rule has made sure the declared quantity is above 0.
        sbt->SetValue("MSBTUNITAR", rt::Variant(mFob / qDcl));
        sbt->SetValue("QSBTUNTDSP", sbt->Value("QSBTUNTDCL"));
        araCall.SufijosIng += UtilFnc::NzStr(sbt->Value("CSBTSVL"));
        // Each row is sent before the next is checked, so a refusal at the third sub-item comes
        // after the first two have been written.
        sbt->Update();
        sbt->UpdateBatch();
    }
    // Once all rows have passed, their FOB total is checked together with the declaration's FOB.
    // This needs the complete sum, so it cannot move into the loop.
    if (!ItemDb::SumaItems(rt::Variant(fob), "MARTFOB", rt::Variant(araCall.MDDTFOB), tipoItem,
                           nartext)) {
        mensaje = "2131";
        return false;
    }
    sumaFob = fob;
    sumaCantidad = cantidad;
    sumaEstadistica = estadistica;
    sbt->Close();
    return true;
}

}  // namespace BatchFnc
