/*
 * Keeps the documents asked for by priced items in a recordset that is saved whole to one disk
 * file, and carries them from the tariff result to that file and into the form's list.
 * GuardaDocsPresup opens the file or starts an empty recordset, completes each document from the
 * database, appends its row and rewrites the file. The list routines add rows, update them by
 * document code and check that they are complete. Saving appends and does not replace, so the file
 * grows until Borra removes it.
 */
#include "items/PresupDoc.h"

#include <string>
#include <system_error>

#include "core/CDataBase.h"
#include "core/Catalogo.h"
#include "core/Globales.h"
#include "core/Recursos.h"
#include "core/UtilFnc.h"
#include "forms/listview.h"
#include "items/CAraCall.h"
#include "items/ItemDb.h"
#include "melquin/melquin.h"
#include "rt/error.h"
#include "rt/folders.h"
#include "rt/text.h"

namespace PresupDoc {

std::filesystem::path Ruta() {
    if (!Globales::gPathPresupDoc.empty()) return Globales::gPathPresupDoc;
    return rt::folders::Root() / "PRESUPDOC.TEKAL";
}

bool Existe() {
    std::error_code ec;
    return std::filesystem::exists(Ruta(), ec);
}

void Borra() {
    std::error_code ec;
    const auto ruta = Ruta();
    if (!std::filesystem::exists(ruta, ec)) return;
    // A file that was not there is no error, but one that cannot be removed raises 75, because
    // GuardaDocsPresup would append to the rows left in it.
    if (!std::filesystem::remove(ruta, ec) || ec)
        rt::Raise(75, "PresupDoc.Borra", "Path/File access error: " + ruta.string());
}

ado::RecordsetPtr Nuevo() {
    auto rs = ado::Recordset::Create();
    auto& f = rs->Fields();
    // A recordset opened without a source takes its structure from the fields appended beforehand,
    // so they must come before Open. The sizes are the ones GuardaDocsPresup cuts its texts to.
    f.Append("NART", ado::adInteger);
    f.Append("NARTEXT", ado::adBSTR, kNartext);
    f.Append("DOCUMENTO", ado::adBSTR, kDocumento);
    f.Append("DESCRIP", ado::adBSTR, kDescrip);
    f.Append("TAG", ado::adBSTR, kTag);
    f.Append("PRESENCIA", ado::adBSTR, kPresencia);
    f.Append("REFERENCIA", ado::adBSTR, kReferencia);
    f.Append("RTAARA", ado::adBSTR, kRtaAra);
    rs->SetCursorLocation(ado::adUseClient);
    rs->Open({}, nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic);
    return rs;
}

ado::RecordsetPtr Abre() {
    auto rs = ado::Recordset::Create();
    rs->SetCursorLocation(ado::adUseClient);
    rs->Open(Ruta().string(), nullptr, ado::adOpenStatic, ado::adLockBatchOptimistic,
             ado::adCmdFile);
    return rs;
}

void Guarda(ado::Recordset& rs) {
    // Save writes only the rows the filter lets through, so a filter left on would drop the others
    // from the file. The caller's recordset stays unfiltered afterwards.
    rs.SetFilter(rt::Variant(int32_t(ado::adFilterNone)));
    rs.Save(Ruta(), ado::adPersistADTG);
}

std::string CriterioNart(long nart) {
    return "NART = " + std::to_string(nart);
}

// Doubled quotes keep the value inside its literal: TAG and A'B give TAG = 'A''B'.
std::string CriterioTexto(const std::string& campo, const std::string& valor) {
    return campo + " = '" + rt::Replace(valor, "'", "''") + "'";
}

}  // namespace PresupDoc

namespace BatchFnc {

namespace {

std::string Corta(const std::string& texto, long largo) {
    return rt::Left(texto, largo);
}

// "0003" → 3; the file keeps item numbers as whole numbers.
int32_t NumeroItem(const std::string& nart) {
    return static_cast<int32_t>(rt::Val(nart));
}

std::string Texto(const melquin::Text& t) {
    return t.value_or("");
}

}  // namespace

bool GuardaDocsPresup(items::CAraCall& llamada) {
    ado::RecordsetPtr rs;
    try {
        rs = PresupDoc::Existe() ? PresupDoc::Abre() : PresupDoc::Nuevo();
        auto documentos = llamada.Documentos();
        for (int32_t i = 0; i < documentos->Count(); ++i) {
            auto doc = documentos->Item(rt::Variant(i));
            const std::string codigo = Texto(doc->Name());
            const std::string respuesta = Texto(doc->Value());
            std::string descripcion, momento, presencia, referencia;
            DatosDocItem(llamada.Nart, codigo, descripcion, momento, presencia, referencia);
            // The stored reference goes before the result's own Id. For the presence the order is
            // reversed: an answer of "SI" or "NO" overrides the stored one, and another answer
            // leaves it.
            if (referencia.empty()) referencia = Texto(doc->Id());
            if (respuesta == "SI") presencia = Globales::gCodSi;
            if (respuesta == "NO") presencia = Globales::gCodNo;
            rs->AddNew();
            rs->SetValue("NART", rt::Variant(NumeroItem(llamada.Nart)));
            rs->SetValue("NARTEXT", rt::Variant(Corta(llamada.nartext, PresupDoc::kNartext)));
            // DOCUMENTO takes the description, DESCRIP the moment and TAG the code, by which
            // InsertaDocLista finds a row.
            rs->SetValue("DOCUMENTO", rt::Variant(Corta(descripcion, PresupDoc::kDocumento)));
            rs->SetValue("DESCRIP", rt::Variant(Corta(momento, PresupDoc::kDescrip)));
            rs->SetValue("REFERENCIA", rt::Variant(Corta(referencia, PresupDoc::kReferencia)));
            rs->SetValue("PRESENCIA", rt::Variant(Corta(presencia, PresupDoc::kPresencia)));
            rs->SetValue("TAG", rt::Variant(Corta(codigo, PresupDoc::kTag)));
            rs->SetValue("RTAARA", rt::Variant(Corta(respuesta, PresupDoc::kRtaAra)));
            rs->Update();
            rs->UpdateBatch();
        }
        // Written once after the loop, so an error on one document leaves the file as it was.
        PresupDoc::Guarda(*rs);
        rs->Close();
        return true;
    } catch (rt::Error& e) {
        if (rs && rs->State() != ado::adStateClosed) rs->Close();
        e.Extend("BatchFnc.GuardaDocsPresup");
        throw;
    }
}

void DatosDoc(const std::string& codigo, std::string& descripcion, std::string& momento) {
    CDataBase& db = Globales::DataBase();
    std::string fecha;
    ado::RecordsetPtr rs;
    // A code without a valid DOC row still gets texts: resource string 720 and the text of moment
    // 1.
    if (db.ValidaRef("DOC", "CDOC", codigo, fecha, "DDOCINI", "DDOCFIN", rs)) {
        descripcion = UtilFnc::NzStr(rs->Value("ldocdesc"));
        momento = db.NatLNat("DOCMOM", UtilFnc::NzStr(rs->Value("cdocmom")));
    } else {
        descripcion = Recursos::LoadResString(720);
        momento = db.PtrLNat("DOCMOM", 1);
    }
}

void DatosDocItem(const std::string& nart, const std::string& codigo, std::string& descripcion,
                  std::string& momento, std::string& presencia, std::string& referencia) {
    DatosDoc(codigo, descripcion, momento);
    presencia.clear();
    referencia.clear();
    ado::RecordsetPtr rs;
    // nart is compared as passed, such as "0003", not as the whole number the file uses. Of
    // several rows the one with the lowest rowid counts; with none both texts stay empty.
    if (Globales::DataBase().GetRs(
            "SELECT * FROM DVD WHERE IDVD = ? AND NART = ? AND CDVDDOC = ? ORDER BY rowid",

            {rt::Variant(Globales::gIddt), rt::Variant(nart), rt::Variant(codigo)}, rs)) {
        presencia = UtilFnc::NzStr(rs->Value("CDVDPRSDOC"));
        referencia = UtilFnc::NzStr(rs->Value("LDVDREFDOC"));
    }
}

bool TieneDocs(const std::string& nart) {
    return rt::Extending("BatchFnc.TieneDocs", [&] {
        auto rs = PresupDoc::Abre();
        bool tiene = false;
        // Bof and Eof together mean no rows. The second test runs under the filter, so it tells
        // whether this item has a document.
        if (!(rs->Bof() && rs->Eof())) {
            rs->SetFilter(rt::Variant(PresupDoc::CriterioNart(NumeroItem(nart))));
            tiene = !(rs->Bof() && rs->Eof());
        }
        rs->Close();
        return tiene;
    });
}

bool CargaListaDocs(forms::ListView& lista, ado::Recordset& rs) {
    try {
        // Reads from the current row on and adds below what the list already holds, so position
        // and filter are the caller's to set. After an error the rows already added stay.
        while (!rs.Eof()) {
            forms::ListItem& fila = lista.AddItem(UtilFnc::NzStr(rs.Value("DOCUMENTO")));
            fila.SetSubItem(1, UtilFnc::NzStr(rs.Value("DESCRIP")));
            fila.SetSubItem(2, UtilFnc::NzStr(rs.Value("PRESENCIA")));
            fila.SetSubItem(3, UtilFnc::NzStr(rs.Value("REFERENCIA")));
            fila.SetSubItem(4, UtilFnc::NzStr(rs.Value("RTAARA")));
            fila.SetTag(UtilFnc::NzStr(rs.Value("TAG")));
            rs.MoveNext();
        }
        if (lista.ItemCount() > 0) lista.SetSelectedItem(&lista.Item(1));
        return true;
    } catch (const rt::Error&) {
        return false;
    }
}

void InsertaDocLista(forms::ListView& lista, const std::string& texto, const std::string& momento,
                     const std::string& presencia, const std::string& referencia,
                     const std::string& respuesta, const std::string& codigo) {
    forms::ListItem* fila = nullptr;
    // The code in the tag identifies a row, so inserting a code again updates its row, which keeps
    // its first text.
    for (int i = 1; i <= lista.ItemCount() && !fila; ++i)
        if (lista.Item(i).Tag() == codigo) fila = &lista.Item(i);
    const bool nueva = !fila;
    if (nueva) fila = &lista.AddItem(texto);
    fila->SetSubItem(1, momento);
    fila->SetSubItem(2, presencia);
    fila->SetSubItem(3, referencia);
    // The answer sits in the hidden fifth column; a row keeps the one it was added with.
    if (nueva) fila->SetSubItem(4, respuesta);
    fila->SetTag(codigo);
}

namespace {

// Lets two strings from the list go through ItemDb::VerifDocumento as if they were a tariff
// result. Id is empty and SetId ignores its value, since that check reads just the name and the
// value.
class Documento : public melquin::IVar {
  public:
    Documento(std::string nombre, std::string valor)
        : nombre_(std::move(nombre)), valor_(std::move(valor)) {}
    melquin::Text Name() const override { return nombre_; }
    void SetName(const melquin::Text& v) override { nombre_ = v.value_or(""); }
    melquin::Text Value() const override { return valor_; }
    void SetValue(const melquin::Text& v) override { valor_ = v.value_or(""); }
    melquin::Text Id() const override { return ""; }
    void SetId(const melquin::Text&) override {}

  private:
    std::string nombre_, valor_;
};

[[noreturn]] void FaltaDato(int32_t numero, const std::string& fila) {
    rt::Raise(numero, "DocsCompletos", Catalogo::GetMensaje(numero) + " - " + fila);
}

}  // namespace

bool DocumentoRequerido(const std::string& codigo, const std::string& respuesta) {
    return ItemDb::VerifDocumento(Documento(codigo, respuesta));
}

bool DocsCompletos(forms::ListView& lista) {
    return rt::Extending("BatchFnc.DocsCompletos", [&] {
        // The first incomplete row ends the check with an error that carries its text; the result
        // is true or an error, not false.
        for (int i = 1; i <= lista.ItemCount(); ++i) {
            const forms::ListItem& fila = lista.Item(i);
            const std::string presencia = fila.SubItem(2);
            if (presencia != Globales::gCodSi && presencia != Globales::gCodNo)
                FaltaDato(2151, fila.Text());
            if (presencia == Globales::gCodSi && fila.SubItem(3).empty())
                FaltaDato(1013, fila.Text());
            // Past the first test the presence is yes or no, so this is the case of no. With a
            // tariff answer of "SI" it raises 2230; with "NO" it depends on the document's
            // validity, moment and guarantee code.
            if (presencia != Globales::gCodSi && DocumentoRequerido(fila.Tag(), fila.SubItem(4)))
                FaltaDato(2230, fila.Text());
        }
        return true;
    });
}

}  // namespace BatchFnc
