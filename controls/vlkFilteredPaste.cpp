#include "controls/vlkFilteredPaste.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <memory>
#include <optional>

namespace quelvor {

std::optional<QString> FilteredInsert(const QString& text, const TvlkCharFilter& accepts) {
  const QString trimmed = text.trimmed();
  for (const QChar c : trimmed)
    if (c.unicode() < 32 || !accepts(c.unicode())) return std::nullopt;
  return trimmed;
}

bool PasteFiltered(QLineEdit& edit, const TvlkCharFilter& accepts, int maxChars, QClipboard::Mode mode) {
  if (edit.isReadOnly()) return false;
  const auto insert = FilteredInsert(QGuiApplication::clipboard()->text(mode), accepts);
  if (!insert) return false;
  const qsizetype kept = edit.text().size() - edit.selectedText().size();
  if (maxChars > 0 && kept + insert->size() > maxChars) return false;
  edit.insert(*insert);
  return true;
}

QAction* PasteAction(const QMenu& menu) {
  // The edit names its entry with its own (translated) text, then the shortcut.
  const QString paste = QLineEdit::tr("&Paste");
  for (QAction* action : menu.actions())
    if (action->text().section(QLatin1Char('\t'), 0, 0) == paste) return action;
  return nullptr;
}

void RoutePasteAction(QMenu& menu, const std::function<void()>& paste) {
  if (QAction* action = PasteAction(menu)) {
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    QObject::connect(action, &QAction::triggered, &menu, [paste] { paste(); });
  }
}

void ExecContextMenuWithCheckedPaste(QLineEdit& edit, QContextMenuEvent& event, const TvlkCheckedPaste& paste) {
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  RoutePasteAction(*menu, [paste] { paste(QClipboard::Clipboard); });
  menu->exec(event.globalPos());
}

bool MiddleButtonPastesChecked(QLineEdit& edit, QMouseEvent& event, const TvlkCheckedPaste& paste) {
  if (event.button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
  if (!edit.isReadOnly()) {
    edit.deselect();
    paste(QClipboard::Selection);
  }
  event.accept();
  return true;
}

}  // namespace quelvor
