#pragma once
// The general budget's liquidation lines: the aggregation of the declaration's budget
// concepts into the liquidation list, the guarantee-motive file MOTMEM.LOG, the due dates
// of amounts to guarantee and the late-filing fine question of the cover tariff request.
#include <filesystem>
#include <string>

#include "ado/recordset.h"
#include "budget/CLitMen.h"
#include "rt/decimal.h"

namespace budget::BPrgn {

// What the aggregation reads of the general budget form.
struct DatosPresup {
    std::string gTiptaxG;    // the TIPTAX code of the amounts to guarantee
    rt::Variant qddtRegSus;  // the cover row's QDDTREGSUS (days of the suspensive regime)
};

// The declaration's LQA concepts as liquidation lines of the list, the amounts to guarantee
// summed per motive into MOTMEM.LOG. False (after its message) when a "900" concept found no
// gross-income jurisdiction; the other concepts are listed all the same.
bool CargaLqaLit(const std::string& iddt, CLitMen& lista, const DatosPresup& presup);

// ---- MOTMEM.LOG: one row per guarantee motive (CODIGO, VALOR, VALOR_AFECT), saved as the
// data layer's record-set file.
std::filesystem::path RutaMotMem();
// Adds the amount to the motive's row (appended at its first addition); clears VALOR_AFECT.
void AcumulaMotMem(const std::string& motivo, const rt::Decimal& monto);
// Rounds every VALOR to 2 decimals; nothing when there is no file.
void RedondeaMotMem();
// Deletes the file when there is one (a budget starting or left).
void BorraMotMem();
// The file's record set, opened from disk; raises when there is no file.
ado::RecordsetPtr AbreMotMem();

// ---- Due dates of an amount to guarantee ("dd/mm/yyyy").
std::string VencimientoMga(const std::string& motivo, const std::string& fecha);
std::string VencimientoGarantia(const std::string& motivo, const std::string& fecha,
                                const DatosPresup& presup);
bool DestSuspensiva(const std::string& tipoDest);

// Whether the late-filing fine applies: fine and additional-count answers as TABON yes/no
// codes. False (both no) without a TPR row or without an answer of "sd_cst".
bool CalculaMultaPlazo(const std::string& iddt, const std::string& llegada, std::string& multa,
                       std::string& igco);

}  // namespace budget::BPrgn
