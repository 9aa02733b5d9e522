#pragma once
// The save dialog of every program: its question before replacing a file
// names where a symbolic link leads, which the toolkit's own names not.

#include <QFileDialog>

#include <functional>

namespace quelvor {

class TvlkSaveFileDialog : public QFileDialog {
 public:
  explicit TvlkSaveFileDialog(QWidget* parent = nullptr, const QString& caption = QString(),
                              const QString& directory = QString(), const QString& filter = QString());

  // Asks the replace question; true replaces. A message box unless set (tests).
  std::function<bool(const QString& question)> AskReplace;

  void accept() override;
};

}  // namespace quelvor
