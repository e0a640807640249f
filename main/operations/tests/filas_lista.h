#pragma once
// What the group's tests read back of a list view.
#include <string>
#include <vector>

#include "forms/listview.h"

namespace operationstest {

// Each row of a list: its cells joined by "|".
inline std::vector<std::string> FilasDe(forms::ListView& lista) {
    std::vector<std::string> r;
    for (int i = 1; i <= lista.ItemCount(); ++i) {
        std::string l = lista.Item(i).Text();
        for (int c = 1; c < lista.ColumnCount(); ++c) l += "|" + lista.Item(i).SubItem(c);
        r.push_back(l);
    }
    return r;
}

}  // namespace operationstest
