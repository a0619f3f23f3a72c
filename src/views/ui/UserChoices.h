// The modal questions of the history window (colours, file names, the save menu, a time range),
// replaceable so tests can answer them without a dialog.
#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QMenu;
class QWidget;

namespace durarodi {

// A file name as typed in the "保存文本" dialog and the 1-based index of the file type chosen.
// An empty path means the dialog was cancelled.
struct SaveChoice {
    QString path;
    int filterIndex = 1;
};

struct TimeRange {
    int64_t start = 0;
    int64_t end = 0;
};

// Every member has a default that shows the real dialog. UI thread only.
struct UserChoices {
    // The standard colour dialog, starting at `initial`; nothing when cancelled.
    std::function<std::optional<QColor>(QWidget* parent, const QColor& initial)> colour;
    // The open-file dialog of the record file ("数据记录文件(*.qd)", "所有文件(*.*)", default
    // suffix qd); empty when cancelled.
    std::function<QString(QWidget* parent)> openRecordFile;
    // The "保存文本" dialog with its three file types.
    std::function<SaveChoice(QWidget* parent)> saveText;
    // Pops the menu up at `at` (global) and returns the identifier (QAction::data) of the item
    // chosen, 0 when dismissed.
    std::function<int(QMenu& menu, const QPoint& at)> popupMenu;
    // TimeQueryDialog preset to start and end; nothing when cancelled.
    std::function<std::optional<TimeRange>(QWidget* parent, int64_t start, int64_t end)> queryRange;
};

// The two file dialogs as the defaults show them, starting in the folder used last
// (settings().lastFolder, when it still exists). The screenshots use them too.
std::unique_ptr<QFileDialog> makeOpenRecordDialog(QWidget* parent);
std::unique_ptr<QFileDialog> makeSaveTextDialog(QWidget* parent);
// Where a file dialog starts: the folder used last if it still exists, else the user's home.
QString startFolder();
// After a file dialog was accepted: the chosen file's folder becomes the folder used last and is
// kept in the configuration file. Every file dialog of the program (open, save, report) calls it.
void rememberFolderOf(const QString& chosenFile);

// The process-wide set.
UserChoices& userChoices();
// Puts every default back.
void resetUserChoices();

}  // namespace durarodi
