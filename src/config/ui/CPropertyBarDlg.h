// The property panel: the parameter block of the connected logger or of the history, as a tree.
#pragma once

#include <QPixmap>
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

namespace durarodi {

class CPropertyTitleDlg;
struct PropertyLine;

// Shows the tree of texts the core builds for a block (source 0: headings only, 1: the connected
// logger's deviceParams, 2: the history's historyParams). While source 1 is on show it keeps the
// working-state, record-count and remaining-time lines so message 2027 can rewrite them. UI
// thread only.
class CPropertyBarDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 20;

    explicit CPropertyBarDlg(QWidget* parent);

    // Rebuilds the whole tree for the source. For source 1 it also sets the command bar's
    // DeviceStartRecord / DeviceStopRecord pair from the logger's work state.
    void showBlock(int source);
    // The source shown last.
    int source() const { return source_; }

    QTreeWidget* tree() const { return tree_; }
    CPropertyTitleDlg* titleStrip() const { return title_; }

    // The panel drawn tall enough for every line of the tree, for pictures of it.
    QPixmap fullLengthPicture();

public slots:
    // Message 2027 (wParam unused). lParam non-zero: the working-state line from deviceParams;
    // 0: the record-count and remaining-time lines. Lines not remembered (source 2 or 0 on
    // show) stay as they are.
    void refresh(int wParam, int lParam);

signals:
    // The title strip's close button (1248) was pressed.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidgetItem* addLine(const PropertyLine& line, QTreeWidgetItem* parent);
    void placeTree();
    int contentHeight() const;

    CPropertyTitleDlg* title_;
    QTreeWidget* tree_;
    int source_ = 0;
    QTreeWidgetItem* workStateItem_ = nullptr;
    QTreeWidgetItem* recordCountItem_ = nullptr;
    QTreeWidgetItem* remainingTimeItem_ = nullptr;
};

}  // namespace durarodi
