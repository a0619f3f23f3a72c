// The small pictures of the history window's chart buttons and page tabs, drawn in code.
#pragma once

#include <QIcon>

namespace durarodi {

// The icon of chart button k: 0 "正常", 1 "缩放", 2 "拖动", 3 "查询", 4 "保存", 5 "打印".
QIcon chartButtonIcon(int k);
// The icon of tab page 0 ("曲线图") or 1 ("数据列表").
QIcon historyTabIcon(int page);

}  // namespace durarodi
