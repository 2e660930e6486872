/*
 * Refreshes in a fixed order: rows, then column widths measured from those rows, then the status
 * line. A hidden table's status line is replaced by a text for the empty window.
 */
#include "app/activation_refresh.h"

#include "platform/cp1251.h"
#include "scan/scan_messages.h"

namespace melvorin {

namespace {

std::string statusText(const SongTable& table, const TableState& state) {
  if (state.renameReport)
    return utf8ToCp1251("Переименовано ") + std::to_string(state.renamedCount) + utf8ToCp1251(" файла(ов).");
  // A rename report comes first, then an update report; the plain row count appears only when
  // neither is set.
  if (!state.updateReport.empty()) return state.updateReport;
  return processedFilesStatus(table.rowCount());
}

std::string emptyTableText(const TableState& state) {
  if (state.scanCounter == 0)
    return utf8ToCp1251("Выполните одно из действий, чтобы поместить Ваши караоке файлы в таблицу.");
  return utf8ToCp1251("В таблицу не помешено ни одного файла.");
}

}  // namespace

RefreshResult refreshTable(SongTable& table, TableState& state, const WidthInputs& widths) {
  // The request lasts for one refresh. It is copied before it is cleared, because the copy still
  // decides below whether the table is shown.
  const bool keptRows = state.keepRowsRequest;
  if (!keptRows) table.refreshFromStore();
  state.keepRowsRequest = false;

  RefreshResult result;
  result.layout =
      layoutColumns(table, widths.mode, widths.stored, widths.current, widths.measure, widths.gridLineWidth);
  result.statusText = statusText(table, state);
  state.tableShown = keptRows || table.storedRowCount() > 0;
  if (!state.tableShown) result.statusText = emptyTableText(state);
  return result;
}

}  // namespace melvorin
