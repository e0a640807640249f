#pragma once
// What the item routines reach of the open item form: its entry fields, buttons and tabs,
// its mode, the item in memory and the form members that other subsystems build. The
// item form implements it; the field indicators take it.
#include <cstdint>
#include <string>
#include <string_view>

#include "rt/decimal.h"

namespace dorquin {
class Dorquin;
}

namespace items {

class IFItem {
  public:
    virtual ~IFItem() = default;

    // gModo: 0 insert, 1 modify, 2 delete.
    virtual int16_t Modo() const = 0;
    // The entry field of that name ("AcCarttyp"); raises for a name the form lacks.
    virtual dorquin::Dorquin& Campo(std::string_view nombre) = 0;
    // Enables or disables the command button of that name ("BOk").
    virtual void HabilitaBoton(std::string_view nombre, bool habilitado) = 0;
    // Enables or disables a tab of the tab strip TInfo (0 "Montos" …, 5 the catalogued
    // information).
    virtual void HabilitaTab(int16_t tab, bool habilitado) = 0;
    // Empties the catalogued-information list lvwInfCat.
    virtual void VaciaInfCat() = 0;
    // gAyuCARTPayOri: 1 when the origin's pick list offers the provinces too.
    virtual void SetAyuCartPayOri(int16_t valor) = 0;

    // The item in memory: its internal number, and the cover's values it holds.
    virtual void SetNart(const std::string& nart) = 0;
    virtual rt::Decimal MDdtAjuInc() const = 0;
    virtual rt::Decimal MDdtAjuDed() const = 0;
    virtual std::string CDdtPaiDst() const = 0;

    // The form's members of other subsystems: the item-changed switch, and the enabling
    // of the complementary-information, cancellation and sub-item tabs.
    virtual void SetItemModif(bool modificado) = 0;
    virtual void Hab_InfCpl() = 0;
    virtual void DesHab_InfCpl() = 0;
    virtual void Hab_Canc() = 0;
    virtual void DesHab_Canc() = 0;
    virtual void Hab_SBT() = 0;
    virtual void DesHab_SBT() = 0;
};

}  // namespace items
