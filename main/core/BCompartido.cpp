#include "BCompartido.h"

#include "CDataBase.h"
#include "Catalogo.h"
#include "Globales.h"
#include "TekalInfo.h"
#include "UtilFnc.h"
#include "rt/error.h"
#include "rt/text.h"

namespace BCompartido {
namespace {

// Rolls back, ignoring a failure of the roll back itself.
void RollBackQuietly(CDataBase& db) {
    try {
        db.RollBackTrans();
    } catch (...) {
    }
}

}  // namespace

void UnlockDDT(const std::string& iddtext) {
    CDataBase& db = Globales::DataBase();
    ado::RecordsetPtr rs;
    bool open = false;
    try {
        db.BeginTrans();
        open = true;
        if (db.GetRs("SELECT IDDT, CDDTTEKALID FROM DDT WHERE IDDTEXT = ?", {rt::Variant(iddtext)},
                     rs, CDataBase::kCmdText, CDataBase::kRsReadWrite)) {
            rs->SetValue("CDDTTEKALID", rt::Variant(rt::Null));
            rs->Update();
            rs->UpdateBatch();
            rs.reset();
            db.CommitTrans();
        } else {
            rs.reset();
            db.RollBackTrans();
        }
    } catch (...) {
        rs.reset();
        if (open) RollBackQuietly(db);
    }
}

void UnlockTodas() {
    CDataBase* db = nullptr;
    try {
        db = &Globales::DataBase();
        const std::string id = TekalInfo::GetTekalId();
        db->BeginTrans();
        try {
            db->ExecuteSQL("UPDATE DDT SET CDDTTEKALID = NULL WHERE CDDTTEKALID = ?",
                           {rt::Variant(id)});
            db->CommitTrans();
        } catch (...) {
            RollBackQuietly(*db);
        }
    } catch (...) {
        // No database or no installation identifier: nothing to release.
    }
}

void BorraDdtTerminadas() {
    ado::RecordsetPtr rs;
    CDataBase* db = nullptr;
    bool open = false;
    try {
        db = &Globales::DataBase();
        const std::string id = TekalInfo::GetTekalId();
        const char* kWhere = " FROM DDT WHERE CDDTETA IS NOT NULL AND CDDTTEKALID = ?";
        if (!db->GetRs(std::string("SELECT *") + kWhere, {rt::Variant(id)}, rs)) {
            rs.reset();
            return;
        }
        db->BeginTrans();
        open = true;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
            if (!Catalogo::BorraDetallado(UtilFnc::NzStr(rs->Value("IDDTEXT")),
                                          UtilFnc::NzStr(rs->Value("IDDT")))) {
                rs.reset();
                RollBackQuietly(*db);
                return;
            }
        }
        rs.reset();
        db->ExecuteSQL(std::string("DELETE") + kWhere, {rt::Variant(id)});
        db->CommitTrans();
    } catch (...) {
        if (open) RollBackQuietly(*db);
        rs.reset();
    }
}

bool RequiereIngBrutos(const std::string& iddtext) {
    ado::RecordsetPtr rs;
    std::string fecha;
    const bool found = Globales::DataBase().ValidaRef("STA", "ISTA", rt::Mid(iddtext, 6, 4), fecha,
                                                      "DSTAEFF", "DSTAFIN", rs);
    const bool requiere = found && UtilFnc::NzStr(rs->Value("CSTAINGBT")) == Globales::gCodSi;
    rs.reset();
    return requiere;
}

}  // namespace BCompartido
