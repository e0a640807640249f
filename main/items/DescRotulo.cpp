// The goods description and label: the destination type's rule, the reader, the item
// form's writers and item-level load, and the total validation's check of the stored rows.
#include "items/DescRotulo.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "ado/recordset.h"
#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/UtilFnc.h"
#include "core/later/FDescItem.h"
#include "forms/host.h"
#include "forms/msgbox.h"
#include "items/BatchFnc.h"
#include "items/FItem.h"
#include "items/TercerorsOrg.h"
#include "rt/error.h"
#include "rt/text.h"
#include "tables/TipoDest.h"

namespace BatchFnc {
namespace {

// ISBT of the rows that belong to the item as a whole; the rows of sub-item lines carry the line's
// number instead, starting at "0001".
constexpr const char* kItem = "0000";

// Characters 6 to 9 of the current declaration's number, counted from 1: "ABCDE1234X" gives
// "1234". CargoRtlyDSN cuts the same slice, so the two must change together.
std::string TipoDestDelRotulo() {
    return rt::Mid(Globales::gIddt, 6, 4);
}

// Pads on the left by keeping the last four characters: 7 becomes "00007" and then "0007", 12
// becomes "000012" and then "0012". The fixed width makes the text order of ISBT in the queries
// follow the order of the lines.
std::string Cuatro(int n) {
    return rt::Right("0000" + std::to_string(n), 4);
}

// The rule for one destination type and item type: whether a description and a label apply, and
// how many blocks the description may fill. The defaults mean that nothing applies.
struct Indicadores {
    bool descripcion = false;
    bool rotulo = false;
    long bloques = 0;
};

Indicadores Aplica(const std::string& tipoDest, const std::string& tipoItem) {
    Indicadores r;
    const int16_t n = TipoDest::IndicadoresDescRotulo(
        tipoDest, tipoItem, Globales::DataBase().OperDate(), r.descripcion, r.rotulo);
    // A negative count is taken as no blocks, so the limits worked out from it never fall below
    // zero. With 0 blocks a description that applies must be empty to pass.
    r.bloques = n < 0 ? 0 : n;
    return r;
}

// The label code is valid for the destination type at the operation date.
bool RotuloValido(const std::string& tipoDest, const std::string& codigo) {
    // ValidaRotulo also hands back a description of the label; it is dropped here because the
    // callers need the verdict alone.
    std::string fecha = Globales::DataBase().OperDate(), descripcion;
    return TercerorsOrg::ValidaRotulo(tipoDest, fecha, codigo, descripcion);
}

}  // namespace

// With 600 characters the blocks hold 250, 250 and 100. The cut ignores words and adds no mark, so
// joining the blocks in order gives back the text exactly, which is what the readers rely on.
std::vector<std::string> Bloques(const std::string& texto) {
    // One pass over the UTF-8 text: a block ends before its kLargoBloque + 1-th character
    // (a character starts at every byte that is not a continuation byte).
    std::vector<std::string> bloques;
    size_t inicio = 0;
    long caracteres = 0;
    for (size_t i = 0; i < texto.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character already counted. Skipping them counts
        // "ñ", two bytes long, once, and keeps a cut from falling between its bytes.
        if ((static_cast<unsigned char>(texto[i]) & 0xC0) == 0x80) continue;
        // Tested before the character is counted, so a cut needs a 251st character. A text of
        // exactly 250 leaves the loop uncut and goes out whole below, with no empty block after
        // it.
        if (caracteres == kLargoBloque) {
            bloques.push_back(texto.substr(inicio, i - inicio));
            inicio = i;
            caracteres = 0;
        }
        ++caracteres;
    }
    // The rest after the last cut. For the empty text 0 < 0 is false, so the result has no blocks
    // and Actualiza_DSN writes no row.
    if (inicio < texto.size()) bloques.push_back(texto.substr(inicio));
    return bloques;
}

std::string RecuperoDescYRotulo(bool conDescripcion, bool conRotulo, const std::string& iddt,
                                const std::string& nart, const std::string& isbt,
                                std::string& codRotulo, std::string& valRotulo) {
    return rt::Extending("BatchFnc.RecuperoDescYRotulo", [&] {
        CDataBase& db = Globales::DataBase();
        std::string descripcion;
        // Both outputs are emptied before any query, so a label that is not wanted or has no row
        // never leaves the caller's earlier values in place.
        codRotulo.clear();
        valRotulo.clear();
        if (conDescripcion) {
            ado::RecordsetPtr rs;
            db.GetRs(
                "SELECT CDSNDSC FROM DSN WHERE IDDT = ? AND NART = ? AND ISBT = ? "
                "ORDER BY NDSNBLQ",
                {iddt, nart, isbt}, rs);
            // The blocks are joined with nothing between them, the reverse of Bloques; the order
            // by NDSNBLQ is what puts the text back together.
            for (; !rs->Eof(); rs->MoveNext()) descripcion += UtilFnc::NzStr(rs->Value("CDSNDSC"));
            rs->Close();
        }
        if (conRotulo) {
            ado::RecordsetPtr rs;
            // The result of GetRs guards the reads below, since Value needs a current row. Only
            // the first row is used; the set is closed in either case.
            if (db.GetRs("SELECT CRTLROT, CRTLVALOR FROM RTL WHERE IDDT = ? AND NART = ? AND "
                         "ISBT = ?",
                         {iddt, nart, isbt}, rs)) {
                codRotulo = UtilFnc::NzStr(rs->Value("CRTLROT"));
                valRotulo = UtilFnc::NzStr(rs->Value("CRTLVALOR"));
            }
            rs->Close();
        }
        return descripcion;
    });
}

void LeeFilas(ado::Recordset& rs, std::initializer_list<const char*> campos,
              const std::function<void(const rt::Variant* const* valores)>& fila) {
    // The names are resolved to positions once, before the rows, so that a long set costs no
    // search by name on each row.
    ado::Fields& f = rs.Fields();
    std::vector<long> indices;
    indices.reserve(campos.size());
    for (const char* c : campos) {
        const auto i = f.IndexOf(c);
        // Called for its error alone: the dereference on the next line needs it not to return when
        // the field is missing.
        if (!i) f.Item(c);  // raises as a read of a missing field does
        indices.push_back(*i);
    }
    // The callback's first argument is not passed on. `fila` receives the array in the order of
    // `campos`, so v[0] is the first name given by the caller.
    rs.ForEachRow(indices, [&](const rt::Variant&, const rt::Variant* const* v) { fila(v); });
}

// Unlike the single reader it takes no flags: both parts are read whatever the destination type's
// rule says. Errors carry the single reader's name in their source, so both report alike.
std::map<std::string, DescYRotulo> RecuperoDescYRotulos(const std::string& iddt,
                                                        const std::string& nart) {
    return rt::Extending("BatchFnc.RecuperoDescYRotulo", [&] {
        CDataBase& db = Globales::DataBase();
        std::map<std::string, DescYRotulo> r;
        // Appends the value's text as NzStr gives it.
        const auto agrega = [](std::string& a, const rt::Variant& v) {
            // The text is appended straight from the variant when it holds a string, which spares
            // a temporary per block; Null adds nothing.
            if (const std::string* s = v.StringPtr())
                a += *s;
            else if (!v.IsNull())
                a += v.ToString();
        };
        // operator[] creates the entry when it is first asked for, so an ISBT with only a label,
        // or only a description, still gets one, with the other fields empty.
        const auto de = [&](const rt::Variant& isbt) -> DescYRotulo& {
            if (const std::string* s = isbt.StringPtr()) return r[*s];
            return r[UtilFnc::NzStr(isbt)];
        };
        ado::RecordsetPtr rs;
        db.GetRs(
            "SELECT ISBT, CDSNDSC FROM DSN WHERE IDDT = ? AND NART = ? "
            "ORDER BY ISBT, NDSNBLQ",
            {iddt, nart}, rs);
        // The rows of one ISBT come together: its entry is looked up once for them.
        std::string isbt;
        // Kept across rows while the map grows: inserting into a std::map does not move its other
        // entries, so the pointer stays valid. Another container could break this.
        DescYRotulo* actual = nullptr;
        LeeFilas(*rs, {"ISBT", "CDSNDSC"}, [&](const rt::Variant* const* v) {
            const std::string* s = v[0]->StringPtr();
            // A new lookup is made for the first row, for a changed ISBT and for a value that is
            // not a string. For rows "0001", "0001", "0002" the map is searched twice.
            if (!s || !actual || *s != isbt) {
                actual = &de(*v[0]);
                if (s) isbt = *s;
            }
            agrega(actual->descripcion, *v[1]);
            // A value that is not a string leaves `isbt` at the last string seen. Without this
            // reset, a following row equal to that old string would be added to the wrong entry.
            if (!s) actual = nullptr;
        });
        rs->Close();
        db.GetRs("SELECT ISBT, CRTLROT, CRTLVALOR FROM RTL WHERE IDDT = ? AND NART = ?",
                 {iddt, nart}, rs);
        // Runs after the descriptions and fills the entries they made, or makes new ones for an
        // ISBT without description blocks.
        LeeFilas(*rs, {"ISBT", "CRTLROT", "CRTLVALOR"}, [&](const rt::Variant* const* v) {
            DescYRotulo& d = de(*v[0]);
            d.codRotulo = UtilFnc::NzStr(*v[1]);
            d.valRotulo = UtilFnc::NzStr(*v[2]);
        });
        rs->Close();
        return r;
    });
}

namespace {

// Runs the statements of rows over `valores`, each given its slice by `slice`.
template <class Slice>
void InsertaFilasCon(const std::string& insercion, size_t columnas, size_t total, Slice slice) {
    // At most 999 parameters a statement, the smallest limit the engine has had.
    const size_t porSentencia = std::max<size_t>(1, 999 / columnas);
    // One row's placeholders: with 5 columns, "(?, ?, ?, ?, ?)". `columnas` must be at least 1, as
    // it also divides the 999 above.
    std::string fila = "(?";
    for (size_t c = 1; c < columnas; ++c) fila += ", ?";
    fila += ")";
    CDataBase& db = Globales::DataBase();
    // desde and hasta count values, not rows. With 5 columns a statement takes 199 rows or 995
    // values, so 450 rows (2250 values) go as 0-995, 995-1990 and 1990-2250. The total must be a
    // multiple of `columnas` for the values to match the placeholders; with no values no statement
    // is sent.
    for (size_t desde = 0; desde < total; desde += porSentencia * columnas) {
        const size_t hasta = std::min(total, desde + porSentencia * columnas);
        std::string sql = insercion + " VALUES ";
        for (size_t i = desde; i < hasta; i += columnas) sql += (i == desde ? "" : ", ") + fila;
        db.ExecuteSQL(sql, slice(desde, hasta));
    }
}

}  // namespace

void InsertaFilas(const std::string& insercion, size_t columnas,
                  const std::vector<rt::Variant>& valores) {
    InsertaFilasCon(insercion, columnas, valores.size(), [&](size_t desde, size_t hasta) {
        return std::vector<rt::Variant>(valores.begin() + static_cast<long>(desde),
                                        valores.begin() + static_cast<long>(hasta));
    });
}

void InsertaFilas(const std::string& insercion, size_t columnas,
                  std::vector<rt::Variant>&& valores) {
    // Moving is possible because the slices never overlap: each value is taken by one statement.
    // The caller's vector keeps its size but its values are spent, also when a later statement
    // fails.
    InsertaFilasCon(insercion, columnas, valores.size(), [&](size_t desde, size_t hasta) {
        return std::vector<rt::Variant>(
            std::make_move_iterator(valores.begin() + static_cast<long>(desde)),
            std::make_move_iterator(valores.begin() + static_cast<long>(hasta)));
    });
}

bool EscribeFilasItem(items::FItem& item, const char* borrado, const std::string& insercion,
                      size_t columnas,
                      const std::function<void(std::vector<rt::Variant>&)>& filas) {
    CDataBase& db = Globales::DataBase();
    try {
        // Declared inside the try block so that leaving by an error ends the transaction before
        // the handler runs; the message box then does not wait on the user with the transaction
        // open.
        CDataBase::Transaccion tx(db);
        // The placeholders are bound by position, so `borrado` must name IDDT before NART. A null
        // pointer skips the delete and the new rows are added to the stored ones.
        if (borrado) db.ExecuteSQL(borrado, {item.gAraCall.Iddt, item.gAraCall.Nart});
        std::vector<rt::Variant> valores;
        // Runs inside the transaction, so an rt::Error raised while the rows are gathered also
        // undoes the delete. If it adds nothing, the delete alone is confirmed.
        filas(valores);
        InsertaFilas(insercion, columnas, std::move(valores));
        tx.Confirma();
        return true;
    } catch (const rt::Error& e) {
        forms::MsgBox(e.Description(), forms::mb::OKOnly | forms::mb::Critical, item.Caption());
        return false;
    }
}

// Works on the caller's strings in place and either returns true or raises; there is no path that
// returns false.
bool ValidaDescYRotulo(const std::string& tipoDest, const std::string& tipoItem,
                       std::string& descripcion, std::string& codRotulo, std::string& valRotulo) {
    return rt::Extending("BatchFnc.ValidaDescYRotulo", [&] {
        const Indicadores ind = Aplica(tipoDest, tipoItem);
        // With neither part applicable all three texts are dropped and nothing is checked, so an
        // invalid label code raises no error here.
        if (!ind.descripcion && !ind.rotulo) {
            descripcion.clear();
            codRotulo.clear();
            valRotulo.clear();
            return true;
        }
        // Each line break becomes one blank (a lone CR or LF as well).
        std::string texto = rt::Replace(descripcion, "\r\n", " ");
        // Comes after the CR LF pairs are replaced: taken singly first, each pair would leave two
        // blanks and lengthen the text.
        texto = rt::Replace(rt::Replace(texto, "\r", " "), "\n", " ");
        // Stored before the length check, so blanks at the ends do not count towards the limit,
        // and the caller has the cleaned text even when -9999 is raised.
        descripcion = rt::Trim(texto);
        if (ind.descripcion) {
            // The limit in characters: 3 blocks allow 750, so a text of 750 passes and one of 751
            // raises. RevisaDescripcion compares the same count with stored blocks instead.
            const long limite = ind.bloques * kLargoBloque;
            if (rt::Len(descripcion) > limite)
                rt::Raise(-9999, "Descripcion de la mercaderia",
                          "La descripcion de la mercaderia no puede superar los " +
                              std::to_string(limite) + " Caracteres");
        } else {
            descripcion.clear();
        }
        if (!ind.rotulo) {
            codRotulo.clear();
            // An empty code is accepted without looking at the value, since a label is not
            // compulsory here; once a code is given, it must be valid and then have a value.
            valRotulo.clear();
        } else if (!codRotulo.empty()) {
            if (!RotuloValido(tipoDest, codRotulo))
                rt::Raise(-2242, "Rotulo", Catalogo::GetMensaje(2242));
            if (valRotulo.empty()) rt::Raise(-2243, "Rotulo", Catalogo::GetMensaje(2243));
        }
        return true;
    });
}

namespace {

// Replaces the item's rows of one table from the form. agrega gives the values of a
// line's (or the item's) rows.
template <class Agrega>
bool Actualiza(items::FItem& item, const char* tabla, const char* insercion, size_t columnas,
               Agrega agrega) {
    const std::string borrado =
        std::string("DELETE FROM ") + tabla + " WHERE IDDT = ? AND NART = ?";
    return EscribeFilasItem(
        item, borrado.c_str(), insercion, columnas, [&](std::vector<rt::Variant>& valores) {
            forms::ListView& lista = item.LVSItem;
            // Either the lines or the item itself is written, never both: as soon as there is one
            // line, the item's own description and label are left out.
            if (lista.ItemCount() > 0) {
                for (int k = 1; k <= lista.ItemCount(); ++k) {
                    const forms::ListItem& l = lista.Item(k);
                    // Subitems 13, 14 and 15 of a line hold its description, label code and label
                    // value, the order in which `agrega` takes them.
                    agrega(Cuatro(k), l.SubItem(13), l.SubItem(14), l.SubItem(15), valores);
                }
            } else {
                agrega(kItem, later::FDescItem::DescArt(item), later::FDescItem::CodRotulo(item),
                       later::FDescItem::ValRotulo(item), valores);
            }
        });
}

}  // namespace

bool Actualiza_RTL(items::FItem& item) {
    const rt::Variant iddt(item.gAraCall.Iddt), nart(item.gAraCall.Nart);
    return Actualiza(item, "RTL", "INSERT INTO RTL (IDDT, NART, ISBT, CRTLROT, CRTLVALOR)", 5,
                     [&](const std::string& isbt, const std::string&, const std::string& codigo,
                         const std::string& valor, std::vector<rt::Variant>& valores) {
                         // A line without a label code gets no row, even when it has a value.
                         if (codigo.empty()) return;
                         valores.insert(valores.end(), {iddt, nart, isbt, codigo, valor});
                     });
}

bool Actualiza_DSN(items::FItem& item) {
    const rt::Variant iddt(item.gAraCall.Iddt), nart(item.gAraCall.Nart);
    return Actualiza(
        item, "DSN", "INSERT INTO DSN (IDDT, NART, ISBT, NDSNBLQ, CDSNDSC)", 5,
        [&](const std::string& isbt, const std::string& descripcion, const std::string&,
            const std::string&, std::vector<rt::Variant>& valores) {
            int16_t n = 0;
            // An empty description gives no blocks, so the line ends up without rows in DSN.
            for (const std::string& bloque : Bloques(descripcion))
                valores.insert(valores.end(),
                               {iddt, nart, isbt, static_cast<int16_t>(++n), bloque});
        });
}

namespace {

// Which rows the item has in DSN or RTL: its own ("0000") and its sub-items'. Read before
// the deletes, so that a delete that would find nothing is not sent (in the total
// validation this read was asked for ahead with the item's others).
struct Partes {
    bool propias = false, subitems = false, otras = false;  // otras: without a number
    // Rows with a Null ISBT count here, where the delete by IDDT and NART covers them. The deletes
    // that compare ISBT with '0000' do not match Null, so they are not sent on their account.
    bool Alguna() const { return propias || subitems || otras; }
};

// `sql` must return a column ISBT and take the values of `clave` in order. Finding nothing leaves
// every mark false.
Partes PartesDe(CDataBase& db, const char* sql, const std::vector<rt::Variant>& clave) {
    Partes p;
    ado::RecordsetPtr rs;
    if (db.GetRs(sql, clave, rs))
        for (; !rs->Eof(); rs->MoveNext()) {
            const rt::Variant isbt = rs->Value("ISBT");
            if (isbt.IsNull()) p.otras = true;
            // The column compares blind to trailing blanks and case, as its deletes do.
            else if (rt::UCase(rt::RTrim(isbt.ToString())) == kItem)
                p.propias = true;
            else
                p.subitems = true;
        }
    rs->Close();
    return p;
}

// The checks of the stored description blocks; "" when they pass.
std::string RevisaDescripcion(CDataBase& db, const std::string& iddt, const std::string& nart,
                              bool conSubitems, long limite) {
    const std::vector<rt::Variant> clave{iddt, nart};
    ado::RecordsetPtr rs;
    std::string error;
    // Rows of the kind the item may not have are removed first, so the checks below see only the
    // kind that remains.
    const Partes partes = PartesDe(db, lecturas::kPartesDsn, clave);
    if (!conSubitems) {
        if (partes.subitems)
            db.ExecuteSQL("DELETE FROM DSN WHERE IDDT = ? AND NART = ? AND ISBT <> '0000'", clave);
        db.GetRs(
            "SELECT NDSNBLQ FROM DSN WHERE IDDT = ? AND NART = ? AND ISBT = '0000' "
            "ORDER BY NDSNBLQ",
            clave, rs);
        // Counts the rows and gives the number expected next: blocks 1, 2, 4 fail at the third,
        // where 4 is compared with 3. With no rows it stays 0 and the description passes.
        long k = 0;
        for (; !rs->Eof() && error.empty(); rs->MoveNext())
            if (UtilFnc::NzDec(rs->Value("NDSNBLQ")) != rt::Decimal(++k)) error = "2238";
        // After the loop k is the number of blocks: 4 blocks with a limit of 3 give "2239". A
        // numbering error found earlier takes precedence.
        if (error.empty() && k > limite) error = "2239";
    } else {
        if (partes.propias)
            db.ExecuteSQL("DELETE FROM DSN WHERE IDDT = ? AND NART = ? AND ISBT = '0000'", clave);
        db.GetRs(
            "SELECT ISBT, NDSNBLQ FROM DSN WHERE IDDT = ? AND NART = ? "
            "ORDER BY ISBT, NDSNBLQ",
            clave, rs);
        // `actual` is the sub-item being counted and `cuenta` its blocks so far. Starting at 1
        // with none lets the first row of "0001" go through the same branch as later ones.
        long actual = 1, cuenta = 0;
        for (; !rs->Eof() && error.empty(); rs->MoveNext()) {
            // The padded text becomes a number, "0012" giving 12, so that a step to the next
            // sub-item can be tested as actual + 1.
            const long subitem = static_cast<long>(rt::Val(UtilFnc::NzStr(rs->Value("ISBT"))));
            const rt::Decimal bloque = UtilFnc::NzDec(rs->Value("NDSNBLQ"));
            if (subitem == actual) {
                if (bloque != rt::Decimal(cuenta + 1)) error = "2238";
                ++cuenta;
            } else if (cuenta > limite) {
                // A row of another sub-item closes the current one, so its count is judged here,
                // before the new row's own number is looked at.
                error = "2239";
            } else if (subitem != actual + 1) {
                // With rows 1/1, 1/2, 2/1, 4/1 (sub-item/block) the last arrives while `actual` is
                // 2; 4 is not 3, hence "2240".
                error = "2240";
            } else if (bloque != rt::Decimal(1)) {
                error = "2238";
            } else {
                actual = subitem;
                cuenta = 1;
            }
        }
        // The last sub-item has no following row to close it, so its count is checked here.
        if (error.empty() && cuenta > limite) error = "2239";
    }
    rs->Close();
    return error;
}

// The checks of the stored labels; "" when they pass.
std::string RevisaRotulos(CDataBase& db, const std::string& iddt, const std::string& nart,
                          bool conSubitems, const std::string& tipoDest) {
    const std::vector<rt::Variant> clave{iddt, nart};
    const Partes partes = PartesDe(db, lecturas::kPartesRtl, clave);
    // A single kind is excluded: the item's own row when it has sub-items, the sub-items' rows
    // otherwise. The delete is sent only if such a row was found, and before the read below, so
    // excluded labels are not checked.
    if (conSubitems ? partes.propias : partes.subitems)
        db.ExecuteSQL(conSubitems
                          ? "DELETE FROM RTL WHERE IDDT = ? AND NART = ? AND ISBT = '0000'"
                          : "DELETE FROM RTL WHERE IDDT = ? AND NART = ? AND ISBT <> '0000'",
                      clave);
    ado::RecordsetPtr rs;
    db.GetRs("SELECT CRTLROT, CRTLVALOR FROM RTL WHERE IDDT = ? AND NART = ? ORDER BY ISBT", clave,
             rs);
    std::string error;
    // Stops at the first failing label, testing its code before its value. An item without labels
    // passes.
    for (; !rs->Eof() && error.empty(); rs->MoveNext()) {
        if (!RotuloValido(tipoDest, UtilFnc::NzStr(rs->Value("CRTLROT"))))
            error = "2242";
        else if (UtilFnc::NzStr(rs->Value("CRTLVALOR")).empty())
            error = "2243";
    }
    rs->Close();
    return error;
}

}  // namespace

bool ValidaDescYRotuloBatch(const std::string& nart, const std::string& tipoItem,
                            std::string& error, const std::string& cArtSBItem) {
    CDataBase& db = Globales::DataBase();
    const std::string& iddt = Globales::gIddt;
    const std::string tipoDest = TipoDestDelRotulo();
    const bool conSubitems = cArtSBItem == Globales::gCodSi;
    const Indicadores ind = Aplica(tipoDest, tipoItem);
    const std::vector<rt::Variant> clave{iddt, nart};
    // The description is settled before the label: if its check fails the function returns at
    // once, and the labels are neither checked nor deleted.
    if (!ind.descripcion) {
        if (PartesDe(db, lecturas::kPartesDsn, clave).Alguna())
            db.ExecuteSQL("DELETE FROM DSN WHERE IDDT = ? AND NART = ?", clave);
    } else {
        error = RevisaDescripcion(db, iddt, nart, conSubitems, ind.bloques);
        if (!error.empty()) return false;
    }
    if (!ind.rotulo) {
        if (PartesDe(db, lecturas::kPartesRtl, clave).Alguna())
            db.ExecuteSQL("DELETE FROM RTL WHERE IDDT = ? AND NART = ?", clave);
        // When neither part applies `error` is not written at all, so callers should read it only
        // after a false result.
        return true;
    }
    error = RevisaRotulos(db, iddt, nart, conSubitems, tipoDest);
    return error.empty();
}

}  // namespace BatchFnc

namespace items {

// Fills the description form's three values from the item's own rows, those that Actualiza writes
// back when the form has no sub-item lines.
void FItem::CargoRtlyDSN() {
    rt::Extending("FItem.CargoRtlyDSN", [&] {
        bool descripcion = false, rotulo = false;
        // Only the two flags are used here; the block count returned is ignored because loading
        // sets no limit.
        TipoDest::IndicadoresDescRotulo(rt::Mid(Globales::gIddt, 6, 4), AcCarttyp.Text(),
                                        Globales::DataBase().OperDate(), descripcion, rotulo);
        std::string codRotulo, valRotulo;
        const std::string desc = BatchFnc::RecuperoDescYRotulo(
            descripcion, rotulo, Globales::gIddt, gAraCall.Nart, "0000", codRotulo, valRotulo);
        // Set even when empty, so values left by an item shown before do not pass to this one.
        later::FDescItem::SetDescArt(*this, desc);
        later::FDescItem::SetCodRotulo(*this, codRotulo);
        later::FDescItem::SetValRotulo(*this, valRotulo);
    });
}

}  // namespace items
