#pragma once
// What the sources of the suffix library share: the count of live objects.

namespace tiravo::detail {

void ObjetoCreado();
void ObjetoDestruido();

}  // namespace tiravo::detail
