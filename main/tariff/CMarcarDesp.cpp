/*
 * Moves marks and rules between in-memory variable collections and the tables MRK and RGD, and
 * works out a declaration's marks from those of its items. Graba and Carga do the table work for
 * both kinds, and the public methods wrap them with error tagging and, for writes, a transaction.
 * Storing marks also runs MarcaInfractor, which flags a Mercosur conflict. TransfMarcas first
 * fills the collection with mark codes, then TransformarMarca puts a statistic into each position,
 * so the order must hold between the steps. Unknown codes are reported through
 * Globales::gMarcasValidas, not through the return value.
 */
#include "tariff/CMarcarDesp.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "com/com.h"
#include "core/CDataBase.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "forms/host.h"
#include "rt/error.h"
#include "rt/format.h"
#include "rt/text.h"

namespace {

std::string Texto(const melquin::Text& t) {
    return t.value_or(std::string());
}

bool SinValor(const std::string& v) {
    return v == "*" || v.empty();
}

// Replaces the error's source by the method's tag, the item's key and "]".
[[noreturn]] void Relanza(const rt::Error& e, const char* tag, const std::string& iddt,
                          const std::string& nart) {
    // The tags end in "[", so item 0001 of declaration X gives a source such as
    // "CMarcarDesp:LoadMarcas[X,0001]"; number and description pass through unchanged.
    rt::Raise(e.Number(), std::string(tag) + iddt + "," + nart + "]", e.Description());
}

// A decimal as the marks carry it: decimal comma whatever the regional settings, no
// thousands separator, no trailing zeros after the comma.
std::string TextoMarca(const rt::Decimal& d) {
    std::string t = d.ToString();
    const size_t punto = t.find('.');
    // Zeros are dropped only when there is a point, so "100" stays "100". "12.500" becomes "12.5"
    // and then "12,5"; "3.00" becomes "3." and then "3". The loop stops at the point at the
    // latest, so punto stays a valid index when the comma is written.
    if (punto != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.')
            t.pop_back();
        else
            t[punto] = ',';
    }
    return t;
}

// The values of one mark on the declaration's items; the cover's rows never count.
constexpr const char* kDondeMarca = " FROM MRK WHERE IDDT = ? AND MARCA = ? AND NART <> '0000'";

// Where a collection's elements are stored: the table and the columns of Name, Id and
// Value (names of the program's own, never from outside).
struct Columnas {
    const char* tabla;
    const char* nombre;
    const char* id;
    const char* valor;
};

// Appends one row per element through one updatable record set and one batch update;
// a value "*" or empty leaves its column null.
void Graba(const Columnas& c, melquin::IVars& vars, const std::string& iddt,
           const std::string& nart, const std::function<rt::Variant(const std::string&)>& valor) {
    const int32_t n = vars.Count();
    if (n == 0) return;
    ado::RecordsetPtr rs;
    // WHERE 1 = 0 matches no row: the query only supplies the columns that AddNew fills. An empty
    // result is what is wanted here, so the return value of GetRs is not looked at.
    Globales::DataBase().GetRs(std::string("SELECT IDDT, NART, ") + c.nombre + ", " + c.id + ", " +
                                   c.valor + " FROM " + c.tabla + " WHERE 1 = 0",
                               rs, CDataBase::kCmdText, CDataBase::kRsReadWrite);
    for (int32_t i = 0; i < n; ++i) {
        auto v = vars.Item(rt::Variant(i));
        rs->AddNew();
        rs->SetValue("IDDT", rt::Variant(iddt));
        rs->SetValue("NART", rt::Variant(nart));
        rs->SetValue(c.nombre, rt::Variant(Texto(v->Name())));
        rs->SetValue(c.id, rt::Variant(Texto(v->Id())));
        const std::string texto = Texto(v->Value());
        // The converter runs only on a real value, so it need not cope with "*" or an empty
        // string.
        if (!SinValor(texto)) rs->SetValue(c.valor, valor(texto));
        rs->Update();
    }
    rs->UpdateBatch();
    rs->Close();
}

// The item's stored rows into the collection, which keeps what it held when there is none.
void Carga(const Columnas& c, const std::string& iddt, const std::string& nart,
           const std::function<std::shared_ptr<melquin::IVars>()>& destino) {
    ado::RecordsetPtr rs;
    if (Globales::DataBase().GetRs(std::string("SELECT ") + c.nombre + ", " + c.id + ", " +
                                       c.valor + " FROM " + c.tabla +
                                       " WHERE IDDT = ? AND NART = ? ORDER BY rowid",
                                   {rt::Variant(iddt), rt::Variant(nart)}, rs)) {
        // The target is asked for only once rows are known to exist; without rows it is neither
        // created nor emptied. RemoveAll acts on the shared collection, so whoever else holds it
        // sees the new content too.
        auto vars = destino();
        vars->RemoveAll();
        for (; !rs->Eof(); rs->MoveNext()) {
            auto v = com::Create<melquin::IVar>(melquin::kProgIdVar);
            v->SetName(UtilFnc::NzStr(rs->Value(c.nombre)));
            v->SetId(UtilFnc::NzStr(rs->Value(c.id)));
            v->SetValue(UtilFnc::NzStr(rs->Value(c.valor)));
            vars->Add(v);
        }
    }
    rs->Close();
}

// The Mercosur rule over the open declaration: the first item (in item order) whose
// PAC and ROM marks add up to more than 1 gets the invalid status; its number, or "".
std::string MarcaInfractor() {
    // The declaration comes from the global gIddt, not from an argument, so it must be set before
    // ActualizaMarcas or ControlarMarcas is called.
    CDataBase& db = Globales::DataBase();
    const std::string& iddt = Globales::gIddt;
    ado::RecordsetPtr rs;
    db.GetRs(
        "SELECT M.NART AS NART, SUM(M.VALOR) AS TOTAL FROM MRK M INNER JOIN PTR P"
        " ON M.MARCA = P.LPTRNAT WHERE P.CTPT = 'MRCMER' AND M.IDDT = ?"
        " GROUP BY M.NART ORDER BY M.NART",
        {rt::Variant(iddt)}, rs);
    std::string item;
    for (; !rs->Eof(); rs->MoveNext()) {
        const rt::Variant total = rs->Value("TOTAL");
        // SUM is null when an item's matching marks hold no values, and such an item passes. A
        // total of exactly 1 passes as well: 1 and 0 is accepted, 1 and 1 gives 2 and stops the
        // search.
        if (!total.IsNull() && total.ToDecimal() > rt::Decimal(1)) {
            item = rt::Format(rs->Value("NART"), "0000");
            break;
        }
    }
    rs->Close();
    // Only the first conflicting item is updated, so a second one shows up on a later run, once
    // the first is corrected. Without a conflict ART is not touched, and a status set earlier
    // stays as it is.
    if (!item.empty())
        db.ExecuteSQL("UPDATE ART SET CARTSTUDEV = ?, CARTETA = ? WHERE IDDT = ? AND NART = ?",
                      {rt::Variant(Globales::gCodInvalido), rt::Variant(Globales::gCodInvalido),
                       rt::Variant(iddt), rt::Variant(item)});
    return item;
}

void AvisaMercosur(const std::string& item) {
    forms::MsgBox("Error en la declaracion de las marcas de mercosur para el Item:" + item +
                      ".Si Certifica PAC no debería Certificar ROM y viceversa en el mismo item",
                  forms::mb::OKOnly | forms::mb::Critical, "Errores en la declaracion");
}

}  // namespace

// The caller gets the member's own collection, not a copy: variables added through it are what
// ActualizaMarcas stores.
std::shared_ptr<melquin::IVars> CMarcarDesp::Marcas() {
    if (!marcas_) marcas_ = com::Create<melquin::IVars>(melquin::kProgIdVars);
    return marcas_;
}

// Assigning null is allowed: the next Marcas() call then creates a new empty collection.
void CMarcarDesp::SetMarcas(std::shared_ptr<melquin::IVars> marcas) {
    marcas_ = std::move(marcas);
}

std::shared_ptr<melquin::IVars> CMarcarDesp::Reglas() {
    if (!reglas_) reglas_ = com::Create<melquin::IVars>(melquin::kProgIdVars);
    return reglas_;
}

void CMarcarDesp::SetReglas(std::shared_ptr<melquin::IVars> reglas) {
    reglas_ = std::move(reglas);
}

// An rt::Error leaves the try block before Confirma is reached, so tx is destroyed unconfirmed
// before Relanza raises the error again with the item's key.
bool CMarcarDesp::ActualizaMarcas(const std::string& iddt, const std::string& nart) {
    try {
        CDataBase::Transaccion tx(Globales::DataBase());
        Graba({"MRK", "MARCA", "KRGLID", "VALOR"}, *Marcas(), iddt, nart,
              [](const std::string& v) { return rt::Variant(UtilFnc::DecimalPunto(v)); });
        // The check's invalid status joins the rows' transaction; its box comes after.
        const std::string item = MarcaInfractor();
        tx.Confirma();
        if (item.empty()) return true;
        // The box waits for the user, so it is shown after Confirma; showing it earlier would keep
        // the transaction open for as long as the user takes to answer.
        AvisaMercosur(item);
        return false;
    } catch (const rt::Error& e) {
        Relanza(e, "CMarcarDesp:ActualizaMarcas[", iddt, nart);
    }
}

// Runs the same check as ActualizaMarcas without storing marks. It opens no transaction of its
// own, and an rt::Error passes to the caller without a tag from this class.
bool CMarcarDesp::ControlarMarcas() {
    const std::string item = MarcaInfractor();
    if (item.empty()) return true;
    AvisaMercosur(item);
    return false;
}

bool CMarcarDesp::ActualizaReglas(const std::string& iddt, const std::string& nart) {
    try {
        CDataBase::Transaccion tx(Globales::DataBase());
        // In RGD a variable's Name goes to KRGLID, its Id to corrida and its Value to AZAR, the
        // last as unconverted text. LoadReglas must list the same columns in the same order, or
        // the fields come back swapped.
        Graba({"RGD", "KRGLID", "corrida", "AZAR"}, *Reglas(), iddt, nart,
              [](const std::string& v) { return rt::Variant(v); });
        tx.Confirma();
        return true;
    } catch (const rt::Error& e) {
        Relanza(e, "CMarcarDesp:ActualizaReglas[", iddt, nart);
    }
}

// True means that no error occurred, not that marks were found; a caller that must tell the two
// apart has to look at the collection.
bool CMarcarDesp::LoadMarcas(const std::string& iddt, const std::string& nart) {
    try {
        Carga({"MRK", "MARCA", "KRGLID", "VALOR"}, iddt, nart, [this] { return Marcas(); });
        return true;
    } catch (const rt::Error& e) {
        Relanza(e, "CMarcarDesp:LoadMarcas[", iddt, nart);
    }
}

bool CMarcarDesp::LoadReglas(const std::string& iddt, const std::string& nart) {
    try {
        Carga({"RGD", "KRGLID", "corrida", "AZAR"}, iddt, nart, [this] { return Reglas(); });
        return true;
    } catch (const rt::Error& e) {
        Relanza(e, "CMarcarDesp:LoadReglas[", iddt, nart);
    }
}

bool CMarcarDesp::TransfMarcas(const std::string& iddt, const std::string& fecha) {
    return rt::Extending("CMarcarDesp.TransfMarcas", [&] {
        // Set before the early return, so a declaration without marks counts as valid.
        // TransformarMarca can only turn it to false, so one bad code among several is enough to
        // leave it false.
        Globales::gMarcasValidas = true;
        // The inner query finds the lowest item that carries each mark, and the join keeps that
        // item's rows. With mark A on items 0002 and 0003 and B on 0001, the order is B, A. The
        // separate null test is needed because SQL equality does not match null with null.
        ado::RecordsetPtr rs;
        // Each mark once, in the order of its first row by item and then as stored: the
        // order the embedded file's item index gives a DISTINCT of these rows.
        if (!Globales::DataBase().GetRs(
                "SELECT M.MARCA AS MARCA FROM MRK M INNER JOIN (SELECT MARCA AS FM, MIN(NART) AS FN"
                " FROM MRK WHERE IDDT = ? AND NART <> '0000' GROUP BY MARCA) F"
                " ON (M.MARCA = F.FM OR (M.MARCA IS NULL AND F.FM IS NULL)) AND M.NART = F.FN"
                " WHERE M.IDDT = ? GROUP BY M.MARCA ORDER BY MIN(M.NART), MIN(M.rowid)",
                {rt::Variant(iddt), rt::Variant(iddt)}, rs)) {
            rs->Close();
            return true;
        }
        auto marcas = Marcas();
        marcas->RemoveAll();
        for (; !rs->Eof(); rs->MoveNext())
            marcas->AddVar(UtilFnc::NzStr(rs->Value("MARCA")), "", "");
        rs->Close();
        // The codes are all collected and the record set closed before the statistics run their
        // own queries. The index i is passed on because TransformarMarca writes its result back by
        // position.
        for (int32_t i = 0; i < marcas->Count(); ++i)
            TransformarMarca(Texto(marcas->Item(rt::Variant(i))->Name()), i, iddt, fecha);
        return true;
    });
}

// The date is taken by value, so whatever the lookup does to it stays within this call and the
// next mark starts from the caller's date.
void CMarcarDesp::TransformarMarca(const std::string& codigo, int32_t posicion,
                                   const std::string& iddt, std::string fecha) {
    rt::Extending("CMarcarDesp.TransformarMarca", [&] {
        CDataBase& db = Globales::DataBase();
        ado::RecordsetPtr rs;
        std::string estadistica;
        if (db.ValidaRef("MDES", "CMDESCOD", codigo, fecha, "DMDESINI", "DMDESFIN", rs)) {
            const auto tipo =
                static_cast<int16_t>(UtilFnc::NzDec(rs->Value("CMDESTIP")).ToDouble());
            rs->Close();
            estadistica = db.PtrCNat("TIPOMARCA", tipo);
        } else {
            if (rs) rs->Close();
            // An invalid code does not stop the run: estadistica stays empty, no branch below
            // matches, the mark gets an empty value and the remaining marks are still worked out.
            Globales::gMarcasValidas = false;
            forms::MsgBox("TransformarMarca - CMarcarDesp.TransformarMarca",
                          forms::mb::OKOnly | forms::mb::Critical, "MARCAS");
        }
        rt::Variant valor{std::string()};
        // PROME selects the average and MEDIA the median. A statistic outside this list leaves
        // valor as empty text.
        if (estadistica == "SUMA")
            valor = Agregado("Suma", "SUM", iddt, codigo);
        else if (estadistica == "MINI")
            valor = Agregado("Minimo", "MIN", iddt, codigo);
        else if (estadistica == "MAXI")
            valor = Agregado("Maximo", "MAX", iddt, codigo);
        else if (estadistica == "PROME")
            valor = Promedio(iddt, codigo);
        else if (estadistica == "MODA")
            valor = ModA(iddt, codigo);
        else if (estadistica == "DESES")
            valor = Agregado("DesvStd", "STDEV", iddt, codigo);
        else if (estadistica == "VAR")
            valor = Agregado("Varianza", "VAR", iddt, codigo);
        else if (estadistica == "MEDIA")
            valor = Mediana(iddt, codigo);
        else if (estadistica == "QMRKS")
            valor = rt::Variant(Cantidad(iddt, codigo));
        std::string texto;
        // Only decimals need the comma form; the integer from Cantidad and the empty text go
        // through ToString.
        if (valor.Type() == rt::VarType::Decimal)
            texto = TextoMarca(valor.ToDecimal());
        else
            texto = valor.ToString();
        Marcas()->Item(rt::Variant(posicion))->SetValue(texto);
    });
}

// rutina only names the routine in the error source. funcion is pasted into the SQL text, so it
// must remain a constant of the program, while the declaration and the mark travel as parameters.
rt::Variant CMarcarDesp::Agregado(const char* rutina, const char* funcion, const std::string& iddt,
                                  const std::string& codigo) {
    return rt::Extending(std::string("CMarcarDesp.") + rutina, [&] {
        rt::Variant valor{std::string()};
        ado::RecordsetPtr rs;
        if (Globales::DataBase().GetRs(
                std::string("SELECT ") + funcion + "(VALOR) AS VALOR" + kDondeMarca,
                {rt::Variant(iddt), rt::Variant(codigo)}, rs))
            valor = rt::Variant(UtilFnc::NzDec(rs->Value("VALOR")));
        rs->Close();
        return valor;
    });
}

// The most frequent value, provided it occurs at least twice: 5, 7, 7, 5, 9 gives 5, while 5, 7, 9
// gives empty text. Only the first row of the ordered result is read.
rt::Variant CMarcarDesp::ModA(const std::string& iddt, const std::string& codigo) {
    return rt::Extending("CMarcarDesp.ModA", [&] {
        rt::Variant valor{std::string()};
        ado::RecordsetPtr rs;
        // Among values of equal count the smallest is taken, so the answer is the same
        // on every run.
        if (Globales::DataBase().GetRs(std::string("SELECT VALOR, COUNT(*) AS N") + kDondeMarca +
                                           " GROUP BY VALOR HAVING COUNT(*) >= 2"
                                           " ORDER BY COUNT(*) DESC, VALOR",
                                       {rt::Variant(iddt), rt::Variant(codigo)}, rs))
            valor = rt::Variant(UtilFnc::NzDec(rs->Value("VALOR")));
        rs->Close();
        return valor;
    });
}

rt::Variant CMarcarDesp::Mediana(const std::string& iddt, const std::string& codigo) {
    return rt::Extending("CMarcarDesp.Mediana", [&] {
        ado::RecordsetPtr rs;
        std::vector<rt::Decimal> valores;
        if (Globales::DataBase().GetRs(std::string("SELECT VALOR") + kDondeMarca,
                                       {rt::Variant(iddt), rt::Variant(codigo)}, rs))
            for (; !rs->Eof(); rs->MoveNext())
                valores.push_back(UtilFnc::NzDec(rs->Value("VALOR")));
        rs->Close();
        // Must come before the index arithmetic: with n = 0, n / 2 - 1 would wrap around in
        // size_t.
        if (valores.empty()) return rt::Variant(std::string());
        // The middle of the values in their numeric order.
        std::sort(valores.begin(), valores.end());
        const size_t n = valores.size();
        // Five sorted values give index 2. Four give the mean of indexes 1 and 2, so 1, 2, 10, 20
        // yields 6.
        if (n % 2 == 1) return rt::Variant(valores[n / 2]);
        return rt::Variant((valores[n / 2 - 1] + valores[n / 2]) / rt::Decimal(2));
    });
}

// The average of the non-null values with at least six decimals (more when a value has
// more), computed here: a database server's AVG gives decimals of its own.
rt::Variant CMarcarDesp::Promedio(const std::string& iddt, const std::string& codigo) {
    return rt::Extending("CMarcarDesp.Promedio", [&] {
        ado::RecordsetPtr rs;
        if (!Globales::DataBase().GetRs(std::string("SELECT VALOR") + kDondeMarca,
                                        {rt::Variant(iddt), rt::Variant(codigo)}, rs)) {
            rs->Close();
            return rt::Variant(std::string());
        }
        rt::Decimal suma;
        long long n = 0;
        int decimales = 6;
        for (; !rs->Eof(); rs->MoveNext()) {
            const rt::Variant v = rs->Value("VALOR");
            // A null counts neither in the sum nor in n: 2, null, 4 averages 3, not 2.
            if (v.IsNull()) continue;
            const rt::Decimal d = v.ToDecimal();
            suma += d;
            decimales = std::max(decimales, d.Normalized().Scale());
            ++n;
        }
        rs->Close();
        // Reached when rows exist but their values are all null: the result is zero, not the empty
        // text given for no rows, and the division by zero is avoided.
        if (n == 0) return rt::Variant(rt::Decimal());
        // 1.5 and 2 give 1.750000, which TextoMarca later writes as "1,75".
        return rt::Variant((suma / rt::Decimal(n)).Rescaled(decimales));
    });
}

// Counts rows rather than values, so a mark stored with a null VALOR is included.
int32_t CMarcarDesp::Cantidad(const std::string& iddt, const std::string& codigo) {
    return rt::Extending("CMarcarDesp.Cantidad", [&] {
        int32_t n = 0;
        ado::RecordsetPtr rs;
        if (Globales::DataBase().GetRs(std::string("SELECT COUNT(*) AS N") + kDondeMarca,
                                       {rt::Variant(iddt), rt::Variant(codigo)}, rs))
            n = static_cast<int32_t>(UtilFnc::NzDec(rs->Value("N")).ToDouble());
        rs->Close();
        return n;
    });
}
