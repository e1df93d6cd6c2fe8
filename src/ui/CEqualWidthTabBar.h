#pragma once

#include <QTabBar>

// A tab strip whose tabs are all as wide as the widest.
class CEqualWidthTabBar : public QTabBar
{
public:
  explicit CEqualWidthTabBar(QWidget* parent) : QTabBar(parent) {}

protected:
  QSize tabSizeHint(int index) const override;
  QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }
};
