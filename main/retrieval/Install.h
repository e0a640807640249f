#pragma once
// The retrieval group's entry points: the reprint form and the retrieval of an
// officialised declaration.

namespace retrieval {

void Install();

}  // namespace retrieval
