#pragma once
// The "OK" and "Cancel" buttons of a dialog: at the right end of a row,
// OK the default button, wired to accept and reject.

class QDialog;
class QHBoxLayout;
class QPushButton;

namespace quelvor {

struct TvlkDialogButtons {
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;
  QHBoxLayout* Row = nullptr;  // not yet in a layout; stretch, OK, Cancel
};

TvlkDialogButtons MakeOKCancelButtons(QDialog& dialog);
// The two captions in the current language.
void RetranslateOKCancel(const TvlkDialogButtons& buttons);

}  // namespace quelvor
