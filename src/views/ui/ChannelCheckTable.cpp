// The channel tables' rows, cells, check boxes and colours.
#include "views/ui/ChannelCheckTable.h"

#include <QHeaderView>

#include "views/ui/QtCanvas.h"

namespace durarodi {

// The column count, the header titles and the widths all come from the same span, so column c
// always gets the title and width of entry c; titles are decoded as UTF-8.
ChannelCheckTable::ChannelCheckTable(const QString& controlId, std::span<const Column> columns,
                                     QWidget* parent)
    : QTableWidget(parent) {
    setObjectName(controlId);
    setColumnCount(static_cast<int>(columns.size()));
    QStringList titles;
    for (const Column& c : columns)
        titles << QString::fromUtf8(c.title);
    setHorizontalHeaderLabels(titles);
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, columns[static_cast<size_t>(c)].width);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    // itemChanged also fires when a cell's text or colour changes, and when cells are created;
    // onItemChanged filters these out.
    connect(this, &QTableWidget::itemChanged, this, &ChannelCheckTable::onItemChanged);
    // A double click on any column reports only its row.
    connect(this, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { emit rowDoubleClicked(row); });
}

// A cell is created only on the first write to it. Its flags and colour are set only then, so
// later writes change just the text. Only column 0 is user-checkable, and no cell is editable.
void ChannelCheckTable::setCell(int row, int column, const QString& text) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (column == 0)
            flags |= Qt::ItemIsUserCheckable;
        cell->setFlags(flags);
        // A row past colours_ (a cell written before fillRows gave it a colour) keeps the default
        // foreground.
        if (static_cast<size_t>(row) < colours_.size())
            cell->setForeground(colours_[static_cast<size_t>(row)]);
        setItem(row, column, cell);
    }
    cell->setText(text);
}

void ChannelCheckTable::fillRows(const std::vector<RowLook>& looks,
                                 const std::function<std::string(size_t, size_t)>& text) {
    // Set while rows are rebuilt, so the itemChanged signals raised by setItem, setText and
    // setCheckState emit no visibilityToggled.
    filling_ = true;
    // Deletes every item while keeping the header, so setCell creates fresh cells that take the
    // new rows' colours.
    clearContents();
    setRowCount(static_cast<int>(looks.size()));
    // colours_ and checked_ are rebuilt before any cell is made, so each new cell takes its row's
    // colour and checked_ matches the check states set below.
    colours_.clear();
    checked_.clear();
    for (const RowLook& look : looks) {
        colours_.push_back(toQColor(look.colour));
        checked_.push_back(look.visible);
    }
    for (int i = 0; i < rowCount(); ++i) {
        for (int c = 0; c < columnCount(); ++c)
            setCell(i, c,
                    QString::fromStdString(text(static_cast<size_t>(i), static_cast<size_t>(c))));
        // Column 0's cell was just created by the loop above.
        item(i, 0)->setCheckState(looks[static_cast<size_t>(i)].visible ? Qt::Checked
                                                                        : Qt::Unchecked);
    }
    filling_ = false;
}

// Stores the colour so cells created later take it, then recolours the row's existing cells. An
// out-of-range row does nothing. The itemChanged signals this raises change no check state, so
// onItemChanged ignores them.
void ChannelCheckTable::setRowColour(int row, Colour colour) {
    if (row < 0 || static_cast<size_t>(row) >= colours_.size())
        return;
    colours_[static_cast<size_t>(row)] = toQColor(colour);
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* cell = item(row, c))
            cell->setForeground(colours_[static_cast<size_t>(row)]);
}

QString ChannelCheckTable::cellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

bool ChannelCheckTable::rowChecked(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell && cell->checkState() == Qt::Checked;
}

// Reads the foreground of the column 0 cell rather than colours_; with no cell the result is an
// invalid QColor.
QColor ChannelCheckTable::rowColour(int row) const {
    const QTableWidgetItem* cell = item(row, 0);
    return cell ? cell->foreground().color() : QColor();
}

// Only a change of the check state counts; texts and colours changing are ignored.
void ChannelCheckTable::onItemChanged(QTableWidgetItem* cell) {
    if (filling_ || cell->column() != 0)
        return;
    const int row = cell->row();
    if (row < 0 || static_cast<size_t>(row) >= checked_.size())
        return;
    const bool now = cell->checkState() == Qt::Checked;
    // Comparing with the stored state lets only a real transition emit. A colour or text change on
    // column 0 raises itemChanged with the same check state.
    if (now == checked_[static_cast<size_t>(row)])
        return;
    checked_[static_cast<size_t>(row)] = now;
    emit visibilityToggled(row, now);
}

}  // namespace durarodi
