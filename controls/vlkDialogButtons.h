#pragma once
// The "OK" and "Cancel" buttons of a dialog: at the right end of a row,
// OK the default button, wired to accept and reject.

class QAbstractButton;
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
// Cancel abandons the dialog's inputs: a click on it takes no focus, so the
// field being typed in is not checked (and cannot hold the dialog open with
// its error box). Tab still reaches it. MakeOKCancelButtons does this itself.
void AbandonInputsOnClick(QAbstractButton& cancel);
// The two captions in the current language.
void RetranslateOKCancel(const TvlkDialogButtons& buttons);

}  // namespace quelvor
