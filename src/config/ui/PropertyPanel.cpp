// The property panel.
#include "config/ui/PropertyPanel.h"

#include <QHeaderView>
#include <QPainter>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "config/PropertyLines.h"
#include "config/ui/PropertyTitleStrip.h"
#include "settings/ProgramSettings.h"
#include "widgets/PanelTheme.h"

namespace durarodi {

namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A line and, as its tooltip, the same text: a narrow panel cuts long lines, the tooltip shows
// them whole.
void setLine(QTreeWidgetItem* item, const std::string& utf8) {
    item->setText(0, text(utf8));
    item->setToolTip(0, text(utf8));
}

}  // namespace

PropertyPanel::PropertyPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("PropertyPanel");
    title_ = new PropertyTitleStrip(this);
    title_->move(0, 0);
    connect(title_, &PropertyTitleStrip::closeRequested, this, &PropertyPanel::closeRequested);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName("propertyTree");
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->setUniformRowHeights(true);
    tree_->setRootIsDecorated(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setIndentation(16);
    tree_->setFrameShape(QFrame::Box);
    tree_->setStyleSheet(QStringLiteral("QTreeWidget { font-size: 12px; }"));
    DeviceParameterBlock none{};  // the headings read no block
    // The panel opens on the headings alone, before any logger or history is shown.
    showBlock(PanelSource::Headings, none);
}

QTreeWidgetItem* PropertyPanel::addLine(const PropertyLine& line, QTreeWidgetItem* parent) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    setLine(item, line.text);
    // Every row gets the same height, kItemHeight, which contentHeight relies on when it
    // multiplies the row count by it.
    item->setSizeHint(0, QSize(0, kItemHeight));
    for (const PropertyLine& child : line.children)
        addLine(child, item);
    item->setExpanded(line.expanded);
    // The lines the tree marks are remembered, so later refreshes can rewrite them in place
    // without rebuilding the tree.
    switch (line.remembered) {
        case RememberedLine::WorkState:
            workStateItem_ = item;
            break;
        case RememberedLine::RecordCount:
            recordCountItem_ = item;
            break;
        case RememberedLine::RemainingTime:
            remainingTimeItem_ = item;
            break;
        case RememberedLine::None:
            break;
    }
    return item;
}

void PropertyPanel::showBlock(int source, DeviceParameterBlock& block) {
    const PropertyTree lines = buildPropertyTree(block, source, settings().units);

    tree_->clear();
    // clear deletes every item, so the remembered pointers are reset before the rebuild fills in
    // only the ones this source marks.
    workStateItem_ = recordCountItem_ = remainingTimeItem_ = nullptr;
    for (const PropertyLine& branch : lines.branches)
        addLine(branch, nullptr);
    source_ = source;
    // Emitted on every rebuild, even when the source is unchanged.
    emit sourceChanged(source);

    // Only when the built tree says it decides the record buttons; the other sources leave those
    // buttons alone.
    if (lines.decidesRecordButtons)
        emit recordingStateShown(lines.recording);
}

void PropertyPanel::refreshWorkState(const DeviceParameterBlock& logger) {
    // Does nothing when the shown source has no working-state line.
    if (workStateItem_)
        setLine(workStateItem_, workStateLine(logger));
}

void PropertyPanel::refreshRecordCount(const DeviceParameterBlock& logger) {
    if (recordCountItem_)
        setLine(recordCountItem_, recordCountLine(logger));
    if (remainingTimeItem_)
        setLine(remainingTimeItem_, remainingTimeLine(logger));
}

void PropertyPanel::placeTree() {
    // 1 px from the left and right edges, 1 px below the title strip, 3 px above the bottom.
    const int top = title_->height() + 1;
    // For example, a 260 by 400 panel with a 26 px title puts the tree at (1, 27), 258 by 370.
    tree_->setGeometry(1, top, width() - 2, height() - top - 3);
}

void PropertyPanel::resizeEvent(QResizeEvent*) {
    placeTree();
}

void PropertyPanel::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), PanelTheme::fromColour(settings().dialogBackground));
}

int PropertyPanel::contentHeight() const {
    int rows = 0;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        bool shown = true;
        // A row counts only when every ancestor is expanded; a collapsed parent hides its whole
        // subtree.
        for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent())
            shown = shown && up->isExpanded();
        rows += shown ? 1 : 0;
    }
    // For example, two top lines, one expanded with five children and one collapsed with three: 2
    // + 5 = 7 rows, 7 × kItemHeight.
    return rows * kItemHeight;
}

QPixmap PropertyPanel::fullLengthPicture() {
    const QSize before = size();
    const int frame = 2 * tree_->frameWidth();
    // The height is the title, the 1 px gap, the shown rows, the tree's frame on both sides, the 3
    // px bottom margin and 2 px more.
    resize(width(), title_->height() + 1 + contentHeight() + frame + 3 + 2);
    QPixmap picture = grab();
    // The panel goes back to its earlier size once the picture is taken.
    resize(before);
    return picture;
}

}  // namespace durarodi
