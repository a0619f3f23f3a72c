// The summary table's columns and its one row.
#include "views/ui/SummaryTableWidget.h"

#include <QHeaderView>
#include <array>

namespace durarodi {
namespace {

struct ColumnInfo {
    const char* title;
    int width;
};

constexpr std::array<ColumnInfo, kSummaryColumnCount> kColumns{{
    {"设备号", 72},
    {"数据来源", 80},
    {"通道数", 65},
    {"记录间隔", 80},
    {"数据总数", 80},
    {"曲线开始时间", 164},
    {"曲线结束时间", 164},
}};

}  // namespace

SummaryTableWidget::SummaryTableWidget(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("1042"));
    setColumnCount(kSummaryColumnCount);
    QStringList titles;
    for (const ColumnInfo& c : kColumns)
        titles << QString::fromUtf8(c.title);
    setHorizontalHeaderLabels(titles);
    for (int c = 0; c < kSummaryColumnCount; ++c)
        setColumnWidth(c, kColumns[static_cast<size_t>(c)].width);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setFixedHeight(24);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(22);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

int SummaryTableWidget::standardWidth(int column) {
    if (column < 0 || column >= kSummaryColumnCount)
        return 0;
    return kColumns[static_cast<size_t>(column)].width;
}

void SummaryTableWidget::fill(const SummaryRowTexts& texts) {
    setRowCount(0);
    setRowCount(1);
    for (int c = 0; c < kSummaryColumnCount; ++c) {
        auto* cell = new QTableWidgetItem(QString::fromStdString(texts[static_cast<size_t>(c)]));
        cell->setTextAlignment(Qt::AlignCenter);
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(0, c, cell);
    }
}

QString SummaryTableWidget::cellText(int column) const {
    const QTableWidgetItem* cell = rowCount() > 0 ? item(0, column) : nullptr;
    return cell ? cell->text() : QString();
}

}  // namespace durarodi
