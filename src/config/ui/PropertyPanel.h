// The property panel: the parameter block of the connected logger or of the history, as a tree.
#pragma once

#include <QPixmap>
#include <QWidget>

#include "device/DeviceParameterBlock.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace durarodi {

class PropertyTitleStrip;
struct PropertyLine;

// Shows the tree of texts the core builds for a block it is handed (source 0: headings only, 1:
// the connected logger's block, 2: the block of the record set on show in the history). While
// source 1 is on show it keeps the
// working-state, record-count and remaining-time lines so refreshWorkState and
// refreshRecordCount can rewrite them. UI
// thread only.
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 20;

    explicit PropertyPanel(QWidget* parent);

    // Rebuilds the whole tree for the source from `block` (not read for the headings), whose
    // channel list is derived in place first, as the tree is built. For source 1 it also sets
    // the command bar's DeviceStartRecord / DeviceStopRecord pair from the logger's work state.
    void showBlock(int source, DeviceParameterBlock& block);
    // The source shown last.
    int source() const { return source_; }

    QTreeWidget* tree() const { return tree_; }
    PropertyTitleStrip* titleStrip() const { return title_; }

    // The panel drawn tall enough for every line of the tree, for pictures of it.
    QPixmap fullLengthPicture();

public slots:
    // The working-state line from the logger's block `logger`. A line not remembered (source 2
    // or 0 on show) stays as it is.
    void refreshWorkState(const DeviceParameterBlock& logger);
    // The record-count and remaining-time lines from the logger's block, likewise.
    void refreshRecordCount(const DeviceParameterBlock& logger);

signals:
    // The title strip's close button (1248) was pressed.
    void closeRequested();
    // The logger block just shown says whether the logger records: the command bar shows the
    // matching pair of recording buttons.
    void recordingStateShown(bool recording);
    // showBlock has put another source on show.
    void sourceChanged(int source);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidgetItem* addLine(const PropertyLine& line, QTreeWidgetItem* parent);
    void placeTree();
    int contentHeight() const;

    PropertyTitleStrip* title_;
    QTreeWidget* tree_;
    int source_ = 0;
    QTreeWidgetItem* workStateItem_ = nullptr;
    QTreeWidgetItem* recordCountItem_ = nullptr;
    QTreeWidgetItem* remainingTimeItem_ = nullptr;
};

}  // namespace durarodi
