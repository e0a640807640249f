// Menus of the model as Qt menus. The shortcut is shown beside the caption but not
// given to Qt: the model runs shortcuts itself, in its order among the other keys.
#include <QAction>
#include <QMenu>

#include "convert.h"
#include "host_impl.h"

namespace qtui {

QString ActionText(const forms::Menu& menu) {
    QString text = Q(menu.Caption());
    if (!menu.Shortcut().Empty()) text += QLatin1Char('\t') + Q(menu.Shortcut().ToString());
    return text;
}

void ApplyMenuState(QAction& action, const forms::Menu& menu) {
    action.setSeparator(menu.IsSeparator());
    if (!menu.IsSeparator()) action.setText(ActionText(menu));
    action.setEnabled(menu.Enabled());
    action.setVisible(menu.Visible());
    action.setCheckable(menu.Checked());
    action.setChecked(menu.Checked());
}

void FillMenu(QMenu& qmenu, forms::Menu& menu, std::map<const forms::Menu*, QAction*>* actions) {
    for (forms::Menu* item : menu.Items()) {
        QAction* action = nullptr;
        if (!item->Items().empty() && !item->IsSeparator()) {
            QMenu* sub = qmenu.addMenu(Q(item->Caption()));
            FillMenu(*sub, *item, actions);
            action = sub->menuAction();
        } else {
            action = qmenu.addAction(QString());
        }
        action->setData(QVariant::fromValue(static_cast<void*>(item)));
        ApplyMenuState(*action, *item);
        if (actions) (*actions)[item] = action;
    }
}

}  // namespace qtui
