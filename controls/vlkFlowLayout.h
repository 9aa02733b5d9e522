#pragma once
// A layout that sets its items in rows from left to right and starts a new
// row where the next item would not fit, as a wrapping tool bar does: every
// button stays in sight however narrow the window or long the captions.

#include <QLayout>

#include <vector>

namespace quelvor {

class TvlkFlowLayout : public QLayout {
 public:
  explicit TvlkFlowLayout(QWidget* parent = nullptr);
  ~TvlkFlowLayout() override;
  TvlkFlowLayout(const TvlkFlowLayout&) = delete;
  TvlkFlowLayout& operator=(const TvlkFlowLayout&) = delete;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  // The height the rows take in rect; places the items unless testOnly.
  int Arrange(const QRect& rect, bool testOnly) const;

  std::vector<QLayoutItem*> items_;
};

}  // namespace quelvor
