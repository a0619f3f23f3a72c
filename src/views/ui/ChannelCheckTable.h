// A table of channels: one row per channel, a check box in column 0 that shows or hides the
// channel's curve, every cell drawn in the channel's colour. The history window's and the
// real-time window's channel tables are built on it.
#pragma once

#include <QTableWidget>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "history/HistoryStore.h"

namespace durarodi {

// Full-row selection, nothing editable, centred cells of fixed 20-pixel rows. UI thread only.
class ChannelCheckTable : public QTableWidget {
    Q_OBJECT
public:
    struct Column {
        const char* title;
        int width;
    };

    void setRowColour(int row, Colour colour);
    QString cellText(int row, int column) const;
    bool rowChecked(int row) const;
    QColor rowColour(int row) const;

signals:
    // The check box of a row went from unchecked to checked or back.
    void visibilityToggled(int row, bool visible);
    // A row was double-clicked.
    void rowDoubleClicked(int row);

protected:
    // The table with these columns; its objectName is the control identifier.
    ChannelCheckTable(const QString& controlId, std::span<const Column> columns, QWidget* parent);

    // How one row looks: its check state and colour (0x00BBGGRR).
    struct RowLook {
        bool visible = true;
        Colour colour = 0;
    };
    // Replaces every row; `text(row, column)` gives each cell's text. No visibilityToggled is
    // emitted for the check states set here.
    void fillRows(const std::vector<RowLook>& looks,
                  const std::function<std::string(size_t row, size_t column)>& text);
    void setCell(int row, int column, const QString& text);

private:
    void onItemChanged(QTableWidgetItem* item);

    std::vector<QColor> colours_;
    std::vector<bool> checked_;
    bool filling_ = false;
};

}  // namespace durarodi
