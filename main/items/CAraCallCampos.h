#pragma once
// The item as the tariff call sees it: the public fields of the tariff call record, which
// the item form, the total validation, the item store and the request loaders read and
// write directly. The tariff group's CAraCall adds the call itself, its result
// collections and its events on top of these fields.
#include <cstdint>
#include <optional>
#include <string>

#include "declaration/BCompartido.h"
#include "rt/decimal.h"

namespace items {

// Text fields start empty, flags False, numbers 0; an amount starts empty, which counts
// as 0 (the record keeps amounts as exact decimals). The converted freight and insurance
// keep "never set" apart from 0, since the cover block sends an unset one empty.
struct CAraCallCampos {
    CAraCallCampos() = default;
    CAraCallCampos(const CAraCallCampos&) = default;
    CAraCallCampos& operator=(const CAraCallCampos&) = default;
    // The tariff group's CAraCall is held and released through this record.
    virtual ~CAraCallCampos() = default;

    int32_t hWnd = 0;
    bool CArtCatal = false;
    rt::Decimal MontoFOBEstadistico;
    bool CertifInsp = false;
    rt::Decimal MDdtBasImp;
    std::string IddtApu;
    rt::Decimal ConvMDDTFOB;
    rt::Decimal ConvMARTFOB;
    rt::Decimal ConvMARTAJUINC;
    rt::Decimal ConvMARTJUDED;
    std::optional<rt::Decimal> ConvMARTFLE;
    rt::Decimal ConvMDDTASS;
    std::optional<rt::Decimal> ConvMARTASS;
    int32_t CallNumber = 0;
    rt::Decimal CotDivisa;
    std::string cddtdevfob;
    std::string CStaDbk;
    std::string CArtRegla;
    std::string CArtVerif;
    bool InvalidARA = false;
    std::string CArtNorma;
    rt::Decimal PorcAJUINC;
    rt::Decimal PorcAJUDED;
    std::string CArtPro;
    rt::Decimal Martvalde;
    std::string CArtCirvis;
    std::string LArtTXT;
    std::string LiqM;
    std::string LMan;
    rt::Decimal QartUnst;
    rt::Decimal QartValst;
    std::string CupoL;
    std::string DescCupoL;
    std::string CupoV;
    std::string DescCupoV;
    std::string CodAcuV;
    std::string CodAcu;
    std::string CuitImp;
    std::string Dddtdjv;
    std::string Dddtarvtrn;
    std::string Dartimponi;
    rt::Decimal MArtMonDsp;
    rt::Decimal MArtBasDiv;
    rt::Decimal MArtBasImp;
    std::string CArtSBItem;
    bool PosTieneSuf = false;
    std::string Iddt;
    std::string Nart;
    rt::Decimal MDDTFOB;
    rt::Decimal MARTFOB;
    rt::Decimal MARTAJUINC;
    rt::Decimal MArtAjuDed;
    rt::Decimal MDdtAjuInc;
    rt::Decimal MDdtAjuDed;
    rt::Decimal MDDTFLE;
    rt::Decimal MARTFLE;
    rt::Decimal MDdtAss;
    rt::Decimal MARTASS;
    std::string Iespnce;
    std::string Iespnalgat;
    std::string CArtAcu;
    std::string Ista;
    std::string Cartpayori;
    std::string Cartuso;
    std::string Cartpayprc;
    rt::Decimal Qartuntdcl;
    std::string CArtUntEst;
    std::string CArtUnDE;
    std::string Cartuntdcl;
    rt::Decimal Qartkgrnet;
    rt::Decimal Martcoefic;
    rt::Decimal Qartunde;
    rt::Decimal QartuntEst;
    std::string Nartprdfin;
    std::string Carttyp;
    rt::Decimal Martinstmp;
    rt::Decimal Martinscon;
    std::string CartcodEan;
    std::string nartext;
    std::string CartPagReg;
    std::string CartCalDst;
    std::string SufijosIng;
    std::string CDdtPaiDst;
    std::string CArtEta;
    std::string CArtStuDev;
    std::string DescVOR;
    // The item totals' FOB of the flagged item or sub-items, and the same valued at the
    // reference value (no value counts as 0).
    rt::Decimal gTotFobgarst;
    rt::Decimal gTotFobRecom;
    // The item's classification certificate (the record's CTC property).
    CCtc CTC;
};

}  // namespace items
