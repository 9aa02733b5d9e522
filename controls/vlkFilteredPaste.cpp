/*
 * Makes pasted text pass the same character filter as typed keys. FilteredInsert judges each
 * character against the edit's kept text, and PasteFiltered applies it to the clipboard. The
 * context-menu and middle-button helpers send their pastes to a checked paste the caller supplies,
 * in place of the edit's own.
 */
#include "controls/vlkFilteredPaste.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <memory>
#include <optional>
#include <utility>

namespace quelvor {

TvlkCharFilter AcceptingAsTyped(std::function<bool(char32_t)> accepts) {
  return [accepts = std::move(accepts)](char32_t key, const QString&) -> std::optional<char32_t> {
    if (!accepts(key)) return std::nullopt;
    return key;
  };
}

QString KeptText(const QLineEdit& edit) {
  QString kept = edit.text();
  if (edit.hasSelectedText()) kept.remove(edit.selectionStart(), edit.selectedText().size());
  return kept;
}

std::optional<QString> FilteredInsert(const QString& text, const QString& kept, const TvlkCharFilter& filter) {
  const QString trimmed = text.trimmed();
  QString insert;
  for (qsizetype i = 0; i < trimmed.size(); ++i) {
    const QChar c = trimmed.at(i);
    // Any control character left after trimming, such as a line break inside the text, refuses the
    // whole paste.
    if (c.unicode() < 32) return std::nullopt;
    // Each character is judged beside the kept text plus the rest of the paste, and the filter may
    // return a different character to insert.
    const auto character = filter(c.unicode(), kept + trimmed.left(i) + trimmed.mid(i + 1));
    if (!character) return std::nullopt;
    insert += QChar(*character);
  }
  return insert;
}

// Example: with 8 characters kept, 5 pasted and maxChars 10, the paste is refused before any
// filtering; maxChars of 0 or less sets no limit.
bool PasteFiltered(QLineEdit& edit, const TvlkCharFilter& filter, int maxChars, QClipboard::Mode mode) {
  if (edit.isReadOnly()) return false;
  const QString kept = KeptText(edit);
  const QString pasted = QGuiApplication::clipboard()->text(mode).trimmed();
  // Checked before filtering, which looks at the whole text for each character.
  if (maxChars > 0 && kept.size() + pasted.size() > maxChars) return false;
  const auto insert = FilteredInsert(pasted, kept, filter);
  if (!insert) return false;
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
    // Dropping every receiver stops the edit's own paste, which would bypass the filter; with the
    // menu as context, the new connection ends with the menu.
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
    // Deselected first so the paste goes in at the caret and leaves the selected text in place.
    edit.deselect();
    paste(QClipboard::Selection);
  }
  // The click is taken even for a read-only edit, so the caller does not pass it on.
  event.accept();
  return true;
}

}  // namespace quelvor
