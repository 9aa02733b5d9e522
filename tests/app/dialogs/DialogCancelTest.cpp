// Cancel abandons what a dialog's fields hold, checked or not: a click on it
// closes the dialog while a field holds a text that is no number, with no
// error box on the way (which used to take the focus back and keep the
// dialog open).

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "app/dialogs/DAddPipeType.h"
#include "app/dialogs/DConcFromRho.h"
#include "app/dialogs/DPipes.h"
#include "controls/CvlkNumInp.h"
#include "core/UvlkStdConvs.h"
#include "tests/app/ProgramFixture.h"
#include "tests/controls/RecordingMessageBoxes.h"

namespace quelvor {
namespace {

TEST(DialogCancel, ClosesTheDialogWithoutCheckingTheFieldBeingTyped) {
  RecordingMessageBoxes boxes;
  QTemporaryDir folder;
  TPipeDialogEnvironment environment;
  environment.ProgramPipes = testing::ProgramFolders().Program + "Pipes.dat";
  environment.UserPipes = folder.filePath("Pipes.dat").toStdString();
  environment.Fittings = folder.filePath("Fittings.dat").toStdString();
  environment.LanguageCode = "en";
  environment.Boxes = &boxes;
  TPipesDlg pipes(environment);
  pipes.SetPipeLine(TvlkPipeLine{}, cuMillimeters, cuMillimeters, cuMeters, false);
  TAddPipeTypeDlg addPipeType(QStringLiteral("Add Pipe Type"), [] {});
  const std::unique_ptr<TvlkQuelvor> fluids = testing::OwnCatalogue("Propylene glycol - water");
  TConcFromRhoDlg concFromRho;
  concFromRho.SetFluid(*fluids, 0);

  const std::pair<QDialog*, const char*> cases[] = {
      {&pipes, "EditLength"}, {&addPipeType, "EditDin"}, {&concFromRho, "EditDensity"}};
  for (const auto& [dialog, editName] : cases) {
    SCOPED_TRACE(editName);
    boxes.errors.clear();
    auto* edit = dialog->findChild<TvlkNumInp*>(editName);
    auto* cancel = dialog->findChild<QPushButton*>("CancelBtn");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(cancel, nullptr);
    edit->SetMessageBoxes(boxes);
    const QSignalSpy rejected(dialog, &QDialog::rejected);
    dialog->show();
    QApplication::setActiveWindow(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    edit->setFocus();
    edit->setText("1.031,5");
    ASSERT_TRUE(edit->hasFocus());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(boxes.errors, QStringList{});
  }
}

}  // namespace
}  // namespace quelvor
