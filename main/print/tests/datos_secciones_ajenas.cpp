// Until the PAC/origin, gross-income and third-party loaders are in this tree, the print
// job's tests link against these stand-ins, which add no line. Each one drops out by
// itself once its loader's source exists.
#include "print/CImpComp.h"

#if !__has_include("../CImpCompPACORI.cpp")
bool print::CImpComp::CargarPACORI(const std::string&) {
    return false;
}
#endif
#if !__has_include("../CImpCompIBrutos.cpp")
bool print::CImpComp::CargarIBrutos(const std::string&) {
    return false;
}
#endif
#if !__has_include("../CImpCompTerceros.cpp")
bool print::CImpComp::CargarTerceros(const std::string&) {
    return false;
}
#endif
