// The view of a list view: a tree widget in report view, with columns, grid lines, tick
// boxes and small icons.
#include <QGuiApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "convert.h"
#include "keys.h"
#include "view_kinds.h"

namespace qtui {

using forms::Prop;

namespace {

// Draws the grid lines of a list view with GridLines on.
class GridDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Setting this flag repaints nothing by itself; Sync updates the viewport afterwards.
    bool grid = false;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        if (!grid) return;
        // The lines go over the finished cell, along its bottom and right edges only, so
        // neighbouring cells do not double them. Save and restore keep the grey pen from leaking
        // into the next cell.
        p->save();
        p->setPen(QColor(0xD0, 0xD0, 0xD0));
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->drawLine(option.rect.topRight(), option.rect.bottomRight());
        p->restore();
    }
};

// Shows the model's items as top-level rows of a tree. The widget counts rows and columns from 0
// and the model from 1, so each crossing adds or subtracts one. User input goes to the model
// through UserAction, and SyncSelection brings the resulting selection and ticks back.
class ListViewView : public RowsView<forms::ListView, QTreeWidget> {
  public:
    using RowsView::RowsView;
    bool NativeMouse() const override { return true; }

    void AfterRelease() override {
        if (control_) Resync();
    }
    void Resync() override {
        // The scope must be open before SyncSelection runs, since changing ticks and the current
        // row makes the widget emit signals that the handlers in Make would otherwise see.
        SyncScope scope(*this);
        SyncSelection();
    }

    void EnsureVisible(forms::Control&, int pos) override {
        if (!widget_ || !control_) return;
        if (QTreeWidgetItem* row = W()->topLevelItem(pos)) W()->scrollToItem(row);
    }

    // Page Up and Page Down move by the rows the list shows at once.
    void BeforeKey() override {
        if (!widget_ || !control_) return;
        QTreeWidgetItem* first = W()->topLevelItem(0);
        // The first row can stand for all because Make turns on uniform row heights. An empty list
        // has no row to measure, so the font height plus 4 is used instead.
        int rowPx = first ? W()->visualItemRect(first).height() : 0;
        if (rowPx <= 0) rowPx = W()->fontMetrics().height() + 4;
        // Whole-number division leaves out a partly visible row: a viewport of 200 pixels with
        // rows of 18 gives 11. The minimum of 1 keeps paging moving in a very low list.
        M().SetPageRows(std::max(1, W()->viewport()->height() / rowPx));
    }

  protected:
    void InsertRow(int pos) override {
        auto* row = new QTreeWidgetItem();
        // The row is filled before it joins the tree, so filling it raises no itemChanged.
        // Position 0 reads model item 1.
        FillRow(*row, M().Item(pos + 1));
        W()->insertTopLevelItem(pos, row);
    }
    void RemoveRow(int pos) override { delete W()->takeTopLevelItem(pos); }
    void UpdateRow(int pos) override {
        if (QTreeWidgetItem* row = W()->topLevelItem(pos)) FillRow(*row, M().Item(pos + 1));
    }
    void SyncColors() override { SetPaletteColors(QPalette::Base, QPalette::Text, false); }

    QWidget* Make(QWidget* parent) override {
        auto* w = new QTreeWidget(parent);
        w->setRootIsDecorated(false);
        w->setItemsExpandable(false);
        w->setUniformRowHeights(true);
        w->setAllColumnsShowFocus(true);
        w->setSortingEnabled(false);  // the model sorts
        w->header()->setStretchLastSection(false);
        w->header()->setSectionsMovable(false);
        w->header()->setSectionsClickable(true);
        // The widget is the delegate's parent and deletes it; delegate_ is only a borrowed
        // pointer. Sync uses it without a test, so Make has to run first.
        delegate_ = new GridDelegate(w);
        w->setItemDelegate(delegate_);
        QObject::connect(w, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* item, int) {
            if (syncing_ || !control_) return;
            const int row = W()->indexOfTopLevelItem(item) + 1;
            // The modifiers are read at the moment of the click and passed as a mask, so Shift and
            // Ctrl together arrive as 3.
            const int sh = ShiftOf(QGuiApplication::keyboardModifiers());
            UserAction([this, row, sh] { M().UserClickItem(M().Item(row), sh); });
        });
        QObject::connect(w, &QTreeWidget::itemDoubleClicked, [this](QTreeWidgetItem* item, int) {
            if (syncing_ || !control_) return;
            const int row = W()->indexOfTopLevelItem(item) + 1;
            UserAction([this, row] { M().UserDblClickItem(M().Item(row)); });
        });
        QObject::connect(w, &QTreeWidget::itemChanged, [this](QTreeWidgetItem* item, int column) {
            // Tick boxes exist only in column 0, so changes in other columns can't be a tick.
            if (syncing_ || !control_ || column != 0 || !M().Checkboxes()) return;
            const int row = W()->indexOfTopLevelItem(item) + 1;
            const bool ticked = item->checkState(0) == Qt::Checked;
            // indexOfTopLevelItem gives -1 for an item that is not a top-level row, which becomes
            // 0 after the shift and is left out here. The comparison stops changes of text or
            // colour from toggling the tick.
            if (row >= 1 && ticked != M().Item(row).Checked()) {
                UserAction([this, row] { M().UserToggleCheck(M().Item(row)); });
            }
        });
        QObject::connect(w->header(), &QHeaderView::sectionClicked, [this](int section) {
            // The widget has one section even when the model has no columns, so a click there must
            // not ask for column 1.
            if (syncing_ || !control_ || section >= M().ColumnCount()) return;
            UserAction([this, section] { M().UserClickColumn(M().Column(section + 1)); });
        });
        return w;
    }

    void Sync(Prop p) override {
        W()->setSelectionMode(M().MultiSelect() ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
        // Views other than the report show the rows as a list without headers.
        W()->setHeaderHidden(M().HideColumnHeaders() || M().View() != forms::ListViewMode::Report);
        delegate_->grid = M().GridLines();
        QPalette pal = W()->palette();
        // Hiding the selection means painting it in the ordinary background and text colours while
        // the window is inactive. The else branch is needed because the palette is read back from
        // the widget and may still hold those colours from an earlier Sync.
        if (M().HideSelection()) {
            pal.setColor(QPalette::Inactive, QPalette::Highlight,
                         pal.color(QPalette::Active, QPalette::Base));
            pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         pal.color(QPalette::Active, QPalette::Text));
        } else {
            pal.setColor(QPalette::Inactive, QPalette::Highlight,
                         pal.color(QPalette::Active, QPalette::Highlight));
            pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                         pal.color(QPalette::Active, QPalette::HighlightedText));
        }
        W()->setPalette(pal);
        // Columns come before rows: Rebuild fills as many cells as the model has columns, and the
        // widget's column count should match by then.
        if (p == Prop::Other || p == Prop::Columns || p == Prop::Style) SyncColumns();
        if (p == Prop::Other || p == Prop::Items || p == Prop::Columns || p == Prop::Style ||
            W()->topLevelItemCount() != M().ItemCount()) {
            Rebuild();
        } else {
            SyncSelection();
        }
        W()->viewport()->update();
    }

  private:
    // At least one column, so that the item text has a cell even when the model defines none.
    int Columns() const { return std::max(1, M().ColumnCount()); }

    void SyncColumns() {
        const int n = Columns();
        W()->setColumnCount(n);
        QStringList labels;
        for (int i = 1; i <= M().ColumnCount(); ++i) labels << Q(M().Column(i).Text());
        W()->setHeaderLabels(labels);
        for (int i = 1; i <= M().ColumnCount(); ++i) {
            const forms::ColumnHeader& col = M().Column(i);
            const int px = Px(col.Width());
            // A width of zero or less hides the column. It is hidden or shown on every pass, so a
            // column that gets a width again reappears.
            W()->setColumnHidden(i - 1, px <= 0);
            if (px > 0) W()->header()->resizeSection(i - 1, px);
            if (QTreeWidgetItem* h = W()->headerItem()) {
                h->setTextAlignment(i - 1, AlignOf(col.Alignment()) | Qt::AlignVCenter);
            }
        }
    }

    void FillRow(QTreeWidgetItem& row, const forms::ListItem& item) {
        const int n = Columns();
        const QColor itemColor = ToQColor(item.ForeColor());
        QFont bold = W()->font();
        bold.setBold(true);
        for (int col = 0; col < n; ++col) {
            const bool first = col == 0;
            // Column 0 comes from the item itself and the others from its sub-items: with three
            // columns, cells 1 and 2 read SubItemData(1) and SubItemData(2).
            if (first) {
                row.setText(0, Q(item.Text()));
                row.setForeground(0, itemColor);
                row.setToolTip(0, PlainToolTip(item.ToolTipText()));
                row.setFont(0, item.Bold() ? bold : W()->font());
            } else {
                const forms::ListSubItem& sub = item.SubItemData(col);
                row.setText(col, Q(sub.text));
                row.setForeground(col, ToQColor(sub.foreColor));
                row.setToolTip(col, PlainToolTip(sub.toolTipText));
                row.setFont(col, sub.bold ? bold : W()->font());
            }
            const forms::Alignment a =
                col < M().ColumnCount() ? M().Column(col + 1).Alignment() : forms::Alignment::Left;
            row.setTextAlignment(col, AlignOf(a) | Qt::AlignVCenter);
        }
        if (M().Checkboxes()) {
            row.setFlags(row.flags() | Qt::ItemIsUserCheckable);
            row.setCheckState(0, item.Checked() ? Qt::Checked : Qt::Unchecked);
        } else {
            // An empty check state removes the tick box from a row that had one; setting it to
            // Unchecked would still draw the box.
            row.setData(0, Qt::CheckStateRole, QVariant());
        }
        // The icon starts empty and is set at the end in every case, so a row refilled by
        // UpdateRow loses its old picture when the name is gone, is not in the image list or fails
        // to load.
        QIcon icon;
        if (forms::ImageList* images = M().SmallIcons(); images && !item.SmallIcon().empty()) {
            const int index = images->IndexOf(item.SmallIcon());
            if (index > 0) {
                const QPixmap pm = LoadPicture(images->Picture(index));
                if (!pm.isNull()) icon = QIcon(pm);
            }
        }
        row.setIcon(0, icon);
    }

    void Rebuild() override {
        W()->clear();
        // The rows are built outside the tree and added in one call, which saves a view update for
        // each. The tree owns them from then on, and the next clear() deletes them.
        QList<QTreeWidgetItem*> rows;
        rows.reserve(M().ItemCount());
        for (int i = 1; i <= M().ItemCount(); ++i) {
            auto* row = new QTreeWidgetItem();
            FillRow(*row, M().Item(i));
            rows << row;
        }
        W()->addTopLevelItems(rows);
        SyncSelection();
    }

    void SyncSelection() override {
        const int n = std::min(W()->topLevelItemCount(), M().ItemCount());
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem* row = W()->topLevelItem(i);
            const forms::ListItem& item = M().Item(i + 1);
            if (row->isSelected() != item.Selected()) row->setSelected(item.Selected());
            if (M().Checkboxes()) {
                const Qt::CheckState s = item.Checked() ? Qt::Checked : Qt::Unchecked;
                // Writing only on a difference avoids needless itemChanged signals and repaints.
                if (row->checkState(0) != s) row->setCheckState(0, s);
            }
        }
        forms::ListItem* focused = M().SelectedItem();
        QTreeWidgetItem* cur = focused ? W()->topLevelItem(focused->Index() - 1) : nullptr;
        if (W()->currentItem() != cur) {
            // NoUpdate moves the focus row without touching the selection just set. With no
            // selected item in the model, cur is null and the widget is left without a current
            // row.
            W()->setCurrentItem(cur, 0, QItemSelectionModel::NoUpdate);
        }
        if (cur) W()->scrollToItem(cur);
    }

    GridDelegate* delegate_ = nullptr;
};

}  // namespace

// The caller owns the returned view.
std::unique_ptr<ControlView> MakeListViewView(FormWindow& window, forms::Control& control) {
    return std::make_unique<ListViewView>(window, control);
}

}  // namespace qtui
