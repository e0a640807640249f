#pragma once
// What tests read back of a list view.
#include <string>
#include <vector>

#include "forms/listview.h"

namespace testsupport {

// Each row of a list: its text and sub-items of every column, joined by "|".
inline std::vector<std::string> FilasLista(const forms::ListView& lista) {
    std::vector<std::string> r;
    for (int i = 1; i <= lista.ItemCount(); ++i) {
        const forms::ListItem& e = lista.Item(i);
        std::string s = e.Text();
        for (int c = 1; c < lista.ColumnCount(); ++c) s += "|" + e.SubItem(c);
        r.push_back(s);
    }
    return r;
}

}  // namespace testsupport
