// The excursion statistics window: table, refresh from the store, copy as CSV.
#include "history/ui/ExcursionWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <mutex>
#include <vector>

#include "history/ExcursionStatistics.h"
#include "history/ExcursionTable.h"
#include "settings/ProgramSettings.h"

namespace durarodi {

ExcursionWindow::ExcursionWindow(HistoryStore& store, QWidget* parent)
    : QDialog(parent), store_(store) {
    setObjectName(QStringLiteral("ExcursionWindow"));
    setWindowTitle(QString::fromUtf8(kExcursionWindowTitle));
    setModal(false);

    table_ = new QTableWidget(0, kExcursionColumnCount, this);
    table_->setObjectName(QStringLiteral("excursionTable"));
    QStringList titles;
    // The titles are string_views, so each conversion passes the size rather than relying on a
    // terminating null.
    for (std::string_view title : kExcursionColumnTitles)
        titles << QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    table_->setHorizontalHeaderLabels(titles);
    table_->verticalHeader()->hide();
    // The table is read-only, and a click selects a whole channel row.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    copy_ = new QPushButton(QString::fromUtf8(kExcursionCopyCaption), this);
    copy_->setObjectName(QStringLiteral("copyButton"));
    // The copied text is the CSV built by the last refresh, so it is empty until refresh has run.
    connect(copy_, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(QString::fromStdString(csv_)); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(copy_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    resize(1100, 260);
}

void ExcursionWindow::refresh() {
    std::vector<ChannelExcursions> figures;
    {
        // storeLock is held only while the figures are computed; the table is built afterwards
        // without the lock.
        std::lock_guard guard(store_.storeLock);
        figures = excursionStatistics(store_, store_.params, settings().units,
                                      viewRowWindow(store_));
    }
    // The CSV and the table come from the same figures, so the clipboard matches what is shown.
    csv_ = excursionCsv(figures);
    // setRowCount removes surplus rows when the record set has fewer channels; setItem hands each
    // new item to the table and replaces the old one.
    table_->setRowCount(static_cast<int>(figures.size()));
    for (int row = 0; row < static_cast<int>(figures.size()); ++row) {
        const ExcursionRowTexts cells = excursionRowTexts(figures[static_cast<size_t>(row)]);
        for (int column = 0; column < kExcursionColumnCount; ++column) {
            auto* item =
                new QTableWidgetItem(QString::fromStdString(cells[static_cast<size_t>(column)]));
            item->setTextAlignment(Qt::AlignCenter);
            table_->setItem(row, column, item);
        }
    }
    // Column widths follow the new texts after every refresh.
    table_->resizeColumnsToContents();
}

}  // namespace durarodi
