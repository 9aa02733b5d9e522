#pragma once
// Text pasted or dropped into an edit with a key filter passes the same
// filter as typed keys: the whole text is taken when every character of it
// would be accepted and it fits the edit's length, else nothing is.

#include <QClipboard>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QContextMenuEvent;
class QLineEdit;
class QMenu;
class QMouseEvent;

namespace quelvor {

// The character a key puts into an edit, or nothing when it is refused;
// `rest` is the text the key ends up in, without the key.
using TvlkCharFilter = std::function<std::optional<char32_t>(char32_t key, const QString& rest)>;
// A filter that takes or refuses characters as they are.
TvlkCharFilter AcceptingAsTyped(std::function<bool(char32_t)> accepts);

// The edit's text less its selection: what stays beside a typed or pasted text.
QString KeptText(const QLineEdit& edit);

// The text as it would go in beside `kept` (blanks and line breaks around it
// dropped, as a copied spreadsheet cell brings them), or nothing when a
// character is refused.
std::optional<QString> FilteredInsert(const QString& text, const QString& kept, const TvlkCharFilter& filter);

// Inserts the clipboard (or the selection) at the caret in place of the
// selected text. False when a character is refused or the result would pass
// `maxChars`; the edit is then unchanged.
bool PasteFiltered(QLineEdit& edit, const TvlkCharFilter& filter, int maxChars,
                   QClipboard::Mode mode = QClipboard::Clipboard);

// The Paste entry of a line edit's standard context menu, if any.
QAction* PasteAction(const QMenu& menu);
// Makes the Paste entry of an edit's standard context menu run `paste`.
void RoutePasteAction(QMenu& menu, const std::function<void()>& paste);

using TvlkCheckedPaste = std::function<void(QClipboard::Mode)>;
// The edit's standard context menu, its Paste entry running `paste`.
void ExecContextMenuWithCheckedPaste(QLineEdit& edit, QContextMenuEvent& event, const TvlkCheckedPaste& paste);
// The middle button pastes the selection on desktops that have one, through
// `paste`; true when the event was taken.
bool MiddleButtonPastesChecked(QLineEdit& edit, QMouseEvent& event, const TvlkCheckedPaste& paste);

}  // namespace quelvor
